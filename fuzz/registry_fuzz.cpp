// The registry's text file on any bytes: the input is the user's registry
// file, whose keys and values are then read, written and read back, and from
// which the language is chosen. No content may crash, hang or leak.
#include "engine/core/FileManager.h"
#include "fuzz/FuzzServices.h"
#include "gametools/LanguageManager.h"
#include "gametools/RegistryAccess.h"
#include "platform/registry/Registry.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzServices services("registry_fuzz");
    if (size > (1u << 16))
        return 0;
    services.Write("user.reg", data, size);
    services.Write("machine.reg", nullptr, 0);
    platform::SetRegistryFiles(services.folder + "/machine.reg", services.folder + "/user.reg");

    using platform::Registry;
    using platform::RegistryRoot;
    const std::string key = GameTools::ProductKey();
    std::string value;
    for (const char* name : {"Language", "Version", "InstallPath", ""})
        Registry::ReadString(RegistryRoot::CurrentUser, key, name, value);
    Registry::KeyExists(RegistryRoot::CurrentUser, key);
    Registry::KeyExists(RegistryRoot::CurrentUser, "Control Panel\\Desktop");

    // The language comes from the registry value when its files exist.
    // The folder holds no packs: one file manager serves every input.
    static VantorEngine::FileManager files(&services.log, &services.memory, services.folder, "");
    GameTools::LanguageManager languages(&files);

    // Written back and read again: what was read must survive the round trip.
    if (Registry::ReadString(RegistryRoot::CurrentUser, key, "Language", value) &&
        Registry::WriteString(RegistryRoot::CurrentUser, key, "Language", value)) {
        std::string again;
        if (!Registry::ReadString(RegistryRoot::CurrentUser, key, "Language", again) || again != value)
            __builtin_trap();
    }
    platform::SetRegistryFiles("", "");
    services.log.ClearFrameMessages();
    return 0;
}
