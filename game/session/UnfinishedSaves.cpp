/*
 * Gathers the names of the files a save may have been cut short on and clears what was left beside
 * each. Remove holds the user-data lock from its first removal to its last and works out the
 * targets: the paths handed in, the two shared lists, then the profiles found on disk.
 * RemoveBeside handles one target, given as the final file's host path rather than the leftover's,
 * and turns the outcome into a log line. A failure on one target does not stop the others.
 */
#include "game/session/UnfinishedSaves.h"

#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "game/session/SharedUserFile.h"
#include "game/session/UserDataLock.h"
#include "platform/folders/Folders.h"
#include "platform/folders/SafeFileWriter.h"

#include <algorithm>
#include <filesystem>

namespace Corvalid {

namespace {

bool EndsWith(const std::string& name, const std::string& ending)
{
    // Only the name is lowered, so the ending must be given in lower case: "ANNA.PRF" matches
    // ".prf". The strict comparison refuses a name that is nothing but the ending, and keeps the
    // subtraction from wrapping round on a shorter name.
    return name.size() > ending.size() && VantorEngine::ToLowerCopy(name.substr(name.size() - ending.size())) == ending;
}

} // namespace

void UnfinishedSaves::Remove(VantorEngine::Log* log, const VantorEngine::FileManager& fileManager,
                             const std::string& userDataFolder, const std::vector<std::string>& otherHostPaths)
{
    // Under the lock the other program holds while it saves these files.
    UserDataLock lock(log, userDataFolder);
    for (const std::string& path : otherHostPaths)
        RemoveBeside(log, path);
    const std::string users = UserDataLock::UsersDataFolder(userDataFolder);
    RemoveBeside(log, SharedUserFile::HostPath(fileManager, users + "\\profiles.pmf"));
    RemoveBeside(log, SharedUserFile::HostPath(fileManager, users + "\\highscores.hsf"));
    // Every profile, and every profile whose first save was cut short.
    namespace fs = std::filesystem;
    const std::string profiles = SharedUserFile::HostPath(fileManager, users + "\\profiles");
    std::vector<std::string> names;
    std::error_code error;
    // Names are collected first and files removed later, so the folder does not change under the
    // iterator. A folder that is missing or cannot be listed sets error, and the loop ends without
    // throwing.
    for (fs::directory_iterator entry(profiles, error), end; !error && entry != end; entry.increment(error)) {
        std::string name = entry->path().filename().string();
        // Cutting comes before the test below: "anna.prf.new" becomes "anna.prf" and then passes
        // as a profile, even when no "anna.prf" exists yet.
        if (EndsWith(name, ".prf.new"))
            name.resize(name.size() - 4);
        if (EndsWith(name, ".prf"))
            names.push_back(name);
    }
    // A profile with a leftover is listed twice, once from each file. unique drops only
    // neighbouring equals, hence the sort.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string& name : names)
        RemoveBeside(log, profiles + "/" + name);
}

void UnfinishedSaves::RemoveBeside(VantorEngine::Log* log, const std::string& targetHostPath)
{
    std::string leftover;
    std::string reason;
    switch (platform::SafeFileWriter::RemoveLeftover(targetHostPath, leftover, reason)) {
    // The usual case, and the only one that logs nothing.
    case platform::Removal::Nothing:
        break;
    case platform::Removal::Removed:
        log->Message("The unfinished save \"" + leftover + "\" is removed");
        break;
    case platform::Removal::Failed: {
        // A folder only another user may enter (one a run as root made)
        // cannot even be looked into: whether anything stands there is not
        // known, and the folder's owner is the cause.
        const std::string others =
            platform::AnotherUsersFolderReason(std::filesystem::path(leftover).parent_path().string());
        if (!others.empty())
            log->Warning("What a cut-short save may have left beside \"" + targetHostPath +
                         "\" cannot be looked for: its folder " + others);
        else
            log->Warning("The unfinished save \"" + leftover + "\" could not be removed (" + reason + ")");
        break;
    }
    case platform::Removal::Folder:
        log->Warning("A folder stands at \"" + leftover + "\", where \"" + targetHostPath +
                     "\" is saved before it takes its place: it is left as it is, and that file is not saved "
                     "while it is there");
        break;
    }
}

} // namespace Corvalid
