#pragma once
// The advisory lock on "usersdata" in the user-data folder. The game and the
// screensaver write the same profiles and profile list: each takes this lock
// around a read-modify-write of them. Taking it again on the same thread while
// it is held only counts up, so a save inside a locked update does not wait on
// itself.
#include <string>

namespace Corvalid {

class UserDataLock {
public:
    // Creates the folder when it is missing, then waits for the lock.
    explicit UserDataLock(const std::string& userDataFolder);
    ~UserDataLock();
    UserDataLock(const UserDataLock&) = delete;
    UserDataLock& operator=(const UserDataLock&) = delete;

    // "usersdata" below the user-data folder, as the engine writes paths.
    static std::string UsersDataFolder(const std::string& userDataFolder);
};

} // namespace Corvalid
