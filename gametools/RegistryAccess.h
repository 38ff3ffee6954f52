#pragma once
// The program's registry access: reading a string value under the product key,
// and creating a key path and writing a string value for the current user.
#include <string>

namespace GameTools {

// The root key index of ReadRegistryString; any other value means CurrentUser.
// The host keeps two roots: LocalMachine is the installation's own, every
// other root reads the current user's.
enum RegistryRoot {
    ClassesRoot = 0,
    CurrentConfig = 1,
    CurrentUser = 2,
    LocalMachine = 3,
    Users = 4,
};

// "SOFTWARE\Brindlecraft\Saltmere".
extern const std::string productKey;

// The text of a string value under the product key; false when the key or the
// value is missing or the value is not a string.
bool ReadRegistryString(const std::string& valueName, int root, std::string& value);
// Creates, for the current user, every key along the path; false at the first failure.
bool CreateRegistryKeyPath(const std::string& keyPath);
// Writes a string value for the current user, creating the key path first.
bool WriteRegistryString(const std::string& value, const std::string& keyPath, const std::string& valueName);

} // namespace GameTools
