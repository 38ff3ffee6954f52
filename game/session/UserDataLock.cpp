#include "game/session/UserDataLock.h"

#include "engine/core/FileManager.h"
#include "platform/folders/FolderLock.h"
#include "platform/folders/Folders.h"
#include "platform/folders/HostPath.h"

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

UserDataLock::UserDataLock(const std::string& userDataFolder)
{
    HolderMutex().lock();
    if (depth++ == 0) {
        const std::string host = platform::ToHostPath(VantorEngine::MakeAbsolutePath(UsersDataFolder(userDataFolder)));
        platform::CreateFolder(host);
        held = std::make_unique<platform::FolderLock>(host);
    }
}

UserDataLock::~UserDataLock()
{
    if (--depth == 0)
        held.reset();
    HolderMutex().unlock();
}

} // namespace Corvalid
