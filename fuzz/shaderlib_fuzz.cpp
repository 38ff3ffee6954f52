// Feeds arbitrary bytes to the shader library reader: the bytes are written
// as a library file and every entry the fuzzer names is read from it.
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/render/ShaderDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string Folder()
{
    static const std::string folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("shaderlib_fuzz_" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static VantorEngine::Log log("", "fuzz", "fuzz", false, false);
    static VantorEngine::MemoryManager memory(&log);
    static VantorEngine::FileManager files(&log, &memory, Folder(), "");
    if (size < 1)
        return 0;
    // The first byte picks the entry; the rest is the file.
    const uint32_t entry = data[0] % 8;
    if (std::FILE* file = std::fopen((Folder() + "/lib.srf").c_str(), "wb")) {
        std::fwrite(data + 1, 1, size - 1, file);
        std::fclose(file);
    }
    VantorEngine::ShaderDescriptor descriptor;
    if (descriptor.Load("lib.srf", entry, &log, &memory, &files, nullptr)) {
        for (int frame = 0; frame < 3; ++frame)
            descriptor.Animate();
    }
    log.ClearFrameMessages();
    return 0;
}
