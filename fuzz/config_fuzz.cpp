// The configuration on any bytes: the input is the settings file that Load
// reads, and each of its lines is also run as a console line. Variables of
// every type are registered after the load, so waiting lines meet their
// variables too. No content may crash, hang or leak.
#include "engine/core/Config.h"
#include "engine/core/ConfigVariableType.h"
#include "engine/core/FileManager.h"
#include "fuzz/FuzzServices.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzServices services("config_fuzz");
    if (size > (1u << 16))
        return 0;
    services.Write("fuzz.ini", data, size);
    // The folder holds no packs: one file manager serves every input.
    static VantorEngine::FileManager files(&services.log, &services.memory, services.folder, "");
    VantorEngine::Config config("", "fuzz", &services.log, &services.memory, &files, services.folder, false, true,
                                false);
    config.Load();

    int32_t number = 0;
    float fraction = 0.0f;
    bool flag = false;
    std::string text;
    using Type = VantorEngine::ConfigVariableType;
    config.Register("fuzz_int", "1", Type::Int, VantorEngine::ConfigVariableFlags::Saved, &number);
    config.Register("fuzz_float", "0.5", Type::Float, VantorEngine::ConfigVariableFlags::Saved, &fraction);
    config.Register("fuzz_bool", "1", Type::Bool, VantorEngine::ConfigVariableFlags::Saved, &flag);
    config.Register("fuzz_string", "x", Type::String, VantorEngine::ConfigVariableFlags::Saved, &text);
    config.Register("fuzz_command", "", Type::Command, VantorEngine::ConfigVariableFlags::None, nullptr);
    config.Register("fuzz_locked", "7", Type::Int,
                    VantorEngine::ConfigVariableFlags::ReadOnly | VantorEngine::ConfigVariableFlags::Saved, &number);

    // Every line of the input as typed at the console.
    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= input.size()) {
        const size_t end = input.find_first_of("\r\n", start);
        const std::string line = input.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const VantorEngine::ExecuteResult result = config.ExecuteLine(line);
        config.GetValueString(result.name);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    config.Update();
    for (int32_t i = 0; !config.GetVariableName(i).empty(); ++i)
        config.GetValueString(config.GetVariableName(i));
    int32_t width = 0, height = 0, bits = 0;
    VantorEngine::ParseVideoMode(config.engineVariables.v_mode, &width, &height, &bits);
    config.Unregister("fuzz_string");
    config.Unregister("fuzz_int");
    config.Unregister("fuzz_float");
    config.Unregister("fuzz_bool");
    config.Unregister("fuzz_locked");
    services.log.ClearFrameMessages();
    return 0;
}
