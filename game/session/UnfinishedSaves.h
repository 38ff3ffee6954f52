#pragma once
// A save writes the new file beside the old one (its name followed by
// ".new") and renames it over the old file once it is whole. A crash, a kill
// or a power cut in between leaves that file behind; it holds nothing the
// user needs, and every save makes its own afresh. At start the files left
// so beside each of the user's files are removed, and each removal is said
// in the log.
#include <string>
#include <vector>

namespace VantorEngine {
class FileManager;
class Log;
} // namespace VantorEngine

namespace Corvalid {

class UnfinishedSaves {
public:
    // Removes what stands beside the profile list, the high-score table and
    // every profile of the user-data folder, and beside each file of
    // otherHostPaths (the settings file, the user's registry file), under the
    // lock the game and the screensaver take to save them. A folder there is
    // left and said; what cannot be removed is said with the system's reason.
    static void Remove(VantorEngine::Log* log, const VantorEngine::FileManager& fileManager,
                       const std::string& userDataFolder, const std::vector<std::string>& otherHostPaths);

private:
    static void RemoveBeside(VantorEngine::Log* log, const std::string& targetHostPath);
};

} // namespace Corvalid
