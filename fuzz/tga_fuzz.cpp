// Feeds arbitrary bytes to the engine's TGA reader as a file held in memory.
#include "engine/core/FileBinary.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/render/Image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static VantorEngine::Log log("", "fuzz", "fuzz", false, false);
    static VantorEngine::MemoryManager memory(&log);
    VantorEngine::FileBinary file(data, &log, &memory, "fuzz.tga", false, false, true, static_cast<int32_t>(size));
    VantorEngine::Image image;
    if (image.ReadTga(file, &log, &memory, "fuzz.tga")) {
        // Touch every pixel, so a block shorter than the image is found.
        volatile uint8_t sum = 0;
        for (uint32_t i = 0; i < image.DataSize(); ++i)
            sum = static_cast<uint8_t>(sum + image.pixels[i]);
    }
    log.ClearFrameMessages();
    return 0;
}
