// Feeds arbitrary bytes to the engine's TGA reader as a file held in memory.
#include "engine/render/Image.h"
#include "fuzz/FuzzChecks.h"
#include "fuzz/FuzzServices.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzServices services("tga_fuzz");
    auto file = services.MemoryFile("fuzz.tga", data, size);
    VantorEngine::Image image;
    if (image.ReadTga(*file, &services.log, &services.memory, "fuzz.tga")) {
        TouchEveryPixel(image);
    }
    services.log.ClearFrameMessages();
    return 0;
}
