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
// Set once a wait has run out: the holder keeps the lock for longer than any
// save takes, and the rest of the run does not wait for it again.
bool waitRanOut = false;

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
            // After a wait that ran out, the lock is only tried: there is no
            // wait for the request to end to cut short either.
            const bool waited = !waitRanOut;
            held = waited ? std::make_unique<platform::FolderLock>(host, LongestWait,
                                                                   platform::TerminationSignal::Received)
                          : std::make_unique<platform::FolderLock>(host, std::chrono::milliseconds(0));
            if (log && !held->Replaced().empty())
                log->Warning(held->Replaced());
            if (held->WaitRanOut() && waited) {
                waitRanOut = true;
                if (log)
                    log->Warning("The user data in \"" + host + "\" is changed without its lock (" + held->Reason() +
                                 "); the rest of this run does not wait for it");
            } else if (!held->Held() && !held->WaitRanOut() && log) {
                log->Warning("The user data in \"" + host + "\" is changed without its lock (" + held->Reason() + ")");
            }
        }
    }
}

void UserDataLock::WaitAgain()
{
    std::lock_guard<std::recursive_mutex> lock(HolderMutex());
    waitRanOut = false;
}

UserDataLock::~UserDataLock()
{
    if (--depth == 0)
        held.reset();
    HolderMutex().unlock();
}

} // namespace Corvalid
