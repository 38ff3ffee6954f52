#pragma once
// The advisory lock on "usersdata" in the user-data folder. The game and the
// screensaver write the same profiles and profile list: each takes this lock
// around a read-modify-write of them. Taking it again on the same thread while
// it is held only counts up, so a save inside a locked update does not wait on
// itself.
//
// The wait is bounded: a holder that keeps the lock for longer than any save
// takes (a program of the user's that hangs), or the program's request to
// end, lets the change go on without the lock, said in the log. A save is
// never half written either way; without the lock it may only miss what the
// other program changed at the same moment, where refusing it would lose the
// player's own change for certain. Once a wait has run out, the rest of the
// run takes the lock only where it is free at once, and says nothing more of
// it: a holder that kept it that long keeps it, and every change would wait
// in vain.
#include <chrono>
#include <string>

namespace VantorEngine {
class Log;
}

namespace Corvalid {

class UserDataLock {
public:
    // The longest wait for the lock.
    static constexpr std::chrono::milliseconds LongestWait{10000};

    // Creates the folder when it is missing (for the user alone), then waits
    // for the lock. The log, when given, hears of a change made without it.
    UserDataLock(VantorEngine::Log* log, const std::string& userDataFolder);
    ~UserDataLock();
    UserDataLock(const UserDataLock&) = delete;
    UserDataLock& operator=(const UserDataLock&) = delete;

    // The next take waits in full again, as at the start of a run (for tests
    // that play several runs in one process).
    static void WaitAgain();

    // "usersdata" below the user-data folder, as the engine writes paths.
    static std::string UsersDataFolder(const std::string& userDataFolder);
};

} // namespace Corvalid
