#pragma once
// The game's registry access: string values under the product key, and
// string values under key paths of the current user's root. The registry
// itself is the platform's (two small files, one per root).
#include <cstdint>
#include <string>

namespace GameTools {

// The root a value is read from, by index.
enum RegistryRoot : int32_t {
    RegistryClassesRoot = 0,
    RegistryCurrentConfig = 1,
    RegistryCurrentUser = 2,
    RegistryLocalMachine = 3,
    RegistryUsers = 4,
};

extern const char* const MakerName;   // "Brindlecraft"
extern const char* const ProductName; // "Saltmere"
// "SOFTWARE\" + maker + "\" + product.
std::string ProductKey();

// A string value under the product key of the root. False when the key or
// the value is missing, the value is not a string or longer than 4095 bytes,
// or the root is one this system does not keep (classes, configuration and
// users); any index other than 0 to 4 means the current user. The text ends at
// its first zero byte.
bool ReadRegistryString(const std::string& valueName, int32_t root, std::string& value);

// Creates, under the current user, the key named by the path up to each
// backslash (that backslash included) and then the whole path. False at the
// first key that cannot be created; true for an empty path.
bool CreateRegistryKeyPath(const std::string& keyPath);

// Creates the key path and writes the string value under it in the current
// user's root; true when the value was written.
bool WriteRegistryString(const std::string& value, const std::string& keyPath, const std::string& valueName);

} // namespace GameTools
