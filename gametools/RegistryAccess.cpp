/*
 * Reads string values from the product key and writes them under key paths that the caller names.
 * Reading picks the current user's or the local machine's root, while creating and writing use the
 * current user's. Writing first builds the key path level by level, then stores the value.
 */
#include "gametools/RegistryAccess.h"

#include "platform/registry/Registry.h"

namespace GameTools {

namespace {

// The value buffer of a query: text and terminating zero must fit.
constexpr size_t ValueBufferSize = 4096;

} // namespace

const char* const MakerName = "Brindlecraft";
const char* const ProductName = "Saltmere";

std::string ProductKey()
{
    return std::string("SOFTWARE\\") + MakerName + "\\" + ProductName;
}

bool ReadRegistryString(const std::string& valueName, int32_t root, std::string& value)
{
    platform::RegistryRoot hostRoot = platform::RegistryRoot::CurrentUser;
    switch (root) {
    case RegistryLocalMachine:
        hostRoot = platform::RegistryRoot::LocalMachine;
        break;
    case RegistryClassesRoot:
    case RegistryCurrentConfig:
    case RegistryUsers:
        return false;
    default:
        break;
    }
    std::string text;
    if (!platform::Registry::ReadString(hostRoot, ProductKey(), valueName, text))
        return false;
    if (text.size() + 1 > ValueBufferSize)
        return false;
    // Assigned only on success, so value keeps its old content after a failure. The length test
    // above also counts bytes past a zero.
    value = text.substr(0, text.find('\0'));
    return true;
}

bool CreateRegistryKeyPath(const std::string& keyPath)
{
    for (size_t i = 0; i < keyPath.size(); ++i) {
        if (keyPath[i] != '\\' && i + 1 != keyPath.size())
            continue;
        if (!platform::Registry::CreateKey(platform::RegistryRoot::CurrentUser, keyPath.substr(0, i + 1)))
            return false;
    }
    return true;
}

bool WriteRegistryString(const std::string& value, const std::string& keyPath, const std::string& valueName)
{
    // The result is ignored because the check that follows decides whether the key is there.
    CreateRegistryKeyPath(keyPath);
    if (!platform::Registry::KeyExists(platform::RegistryRoot::CurrentUser, keyPath))
        return false;
    return platform::Registry::WriteString(platform::RegistryRoot::CurrentUser, keyPath, valueName, value);
}

} // namespace GameTools
