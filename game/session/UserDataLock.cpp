#include "game/session/UserDataLock.h"

#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "platform/folders/FolderLock.h"
#include "platform/folders/Folders.h"
#include "platform/folders/HostPath.h"
#include "platform/signal/TerminationSignal.h"

#include <memory>
#include <mutex>

namespace Corvalid {

namespace {

// One holder per process: the folder lock itself does not nest.
std::recursive_mutex& HolderMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}
int depth = 0;
std::unique_ptr<platform::FolderLock> held;

} // namespace

std::string UserDataLock::UsersDataFolder(const std::string& userDataFolder)
{
    return userDataFolder + "\\usersdata";
}

UserDataLock::UserDataLock(VantorEngine::Log* log, const std::string& userDataFolder)
{
    HolderMutex().lock();
    if (depth++ == 0) {
        const std::string host = platform::ToHostPath(VantorEngine::MakeAbsolutePath(UsersDataFolder(userDataFolder)));
        // Without the folder nothing is saved there, and each save says so.
        if (platform::CreatePrivateFolder(host)) {
            // The request to end (SIGTERM) ends the wait: the program then
            // saves what it saves at its end and ends.
            held = std::make_unique<platform::FolderLock>(host, LongestWait, platform::TerminationSignal::Received);
            if (!held->Held() && log)
                log->Warning("The user data in \"" + host + "\" is changed without its lock (" + held->Reason() + ")");
        }
    }
}

UserDataLock::~UserDataLock()
{
    if (--depth == 0)
        held.reset();
    HolderMutex().unlock();
}

} // namespace Corvalid
