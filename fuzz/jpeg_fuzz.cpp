// Feeds arbitrary bytes to the engine's JPEG reader, through its own source
// manager over an engine file held in memory.
#include "engine/render/Image.h"
#include "fuzz/FuzzChecks.h"
#include "fuzz/FuzzServices.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzServices services("jpeg_fuzz");
    auto file = services.MemoryFile("fuzz.jpg", data, size);
    VantorEngine::Image image;
    if (image.ReadJpeg(*file, &services.log, &services.memory, "fuzz.jpg")) {
        TouchEveryPixel(image);
    }
    services.log.ClearFrameMessages();
    return 0;
}
