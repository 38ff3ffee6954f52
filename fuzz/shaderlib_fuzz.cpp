// Feeds arbitrary bytes to the shader library reader: the bytes are written
// as a library file and every entry the fuzzer names is read from it.
#include "engine/core/FileManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "fuzz/FuzzServices.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzServices services("shaderlib_fuzz");
    static VantorEngine::FileManager files(&services.log, &services.memory, services.folder, "");
    if (size < 1)
        return 0;
    // The first byte picks the entry; the rest is the file.
    const uint32_t entry = data[0] % 8;
    services.Write("lib.srf", data + 1, size - 1);
    VantorEngine::ShaderDescriptor descriptor;
    if (descriptor.Load("lib.srf", entry, &services.log, &services.memory, &files, nullptr)) {
        for (int frame = 0; frame < 3; ++frame)
            descriptor.Animate();
    }
    services.log.ClearFrameMessages();
    return 0;
}
