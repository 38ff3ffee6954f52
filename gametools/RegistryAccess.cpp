#include "gametools/RegistryAccess.h"

#include "platform/Registry.h"

namespace GameTools {

const std::string productKey = std::string("SOFTWARE\\") + "Brindlecraft" + "\\" + "Saltmere";

namespace {

platform::RegistryRoot HostRoot(int root) {
    return root == LocalMachine ? platform::RegistryRoot::LocalMachine : platform::RegistryRoot::CurrentUser;
}

} // namespace

bool ReadRegistryString(const std::string& valueName, int root, std::string& value) {
    std::string text;
    if (!platform::Registry::ReadString(HostRoot(root), productKey, valueName, text)) return false;
    // A value holds text up to its first zero byte.
    value = text.substr(0, text.find('\0'));
    return true;
}

bool CreateRegistryKeyPath(const std::string& keyPath) {
    // Every prefix ending in a backslash, and the whole path, in order.
    for (std::size_t i = 0; i < keyPath.size(); ++i) {
        if (keyPath[i] != '\\' && i + 1 != keyPath.size()) continue;
        if (!platform::Registry::CreateKey(platform::RegistryRoot::CurrentUser, keyPath.substr(0, i + 1)))
            return false;
    }
    return true;
}

bool WriteRegistryString(const std::string& value, const std::string& keyPath, const std::string& valueName) {
    CreateRegistryKeyPath(keyPath);
    if (!platform::Registry::KeyExists(platform::RegistryRoot::CurrentUser, keyPath)) return false;
    return platform::Registry::WriteString(platform::RegistryRoot::CurrentUser, keyPath, valueName, value);
}

} // namespace GameTools
