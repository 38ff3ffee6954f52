// Feeds arbitrary bytes to the engine's TGA reader as a file held in memory.
#include "engine/render/Image.h"
#include "fuzz/FuzzServices.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzServices services("tga_fuzz");
    auto file = services.MemoryFile("fuzz.tga", data, size);
    VantorEngine::Image image;
    if (image.ReadTga(*file, &services.log, &services.memory, "fuzz.tga")) {
        // Touch every pixel, so a block shorter than the image is found.
        volatile uint8_t sum = 0;
        for (uint32_t i = 0; i < image.DataSize(); ++i)
            sum = static_cast<uint8_t>(sum + image.pixels[i]);
    }
    services.log.ClearFrameMessages();
    return 0;
}
