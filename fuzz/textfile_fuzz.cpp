// The text-file reader on any bytes, in every way of reading: lines with and
// without comments, words, wide lines, tokens and numbers. No content may make
// it crash, hang or leak.
#include "engine/core/FileTextual.h"
#include "fuzz/FuzzServices.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

std::unique_ptr<VantorEngine::FileTextual> Reader(FuzzServices& services, const uint8_t* data, size_t size)
{
    VantorEngine::FileBinary* raw = services.MemoryFile("fuzz.txt", data, size).release();
    return std::make_unique<VantorEngine::FileTextual>(&services.log, &services.memory, raw, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzServices services("textfile_fuzz");
    if (size > (1u << 20))
        return 0;
    // Every read takes at least one character, so each loop ends within the
    // input's size plus the one empty line after a final line end.
    const size_t bound = size + 4;

    for (int way = 0; way < 4; ++way) {
        auto file = Reader(services, data, size);
        std::string text;
        std::u16string wide;
        size_t reads = 0;
        bool more = true;
        while (more && reads++ <= bound) {
            switch (way) {
            case 0:
                more = file->ReadLine(text, (reads & 1) != 0, false);
                break;
            case 1:
                more = file->ReadLine(text, false, true);
                break;
            case 2:
                more = file->ReadWideLine(wide);
                break;
            default:
                more = file->ReadToken(text);
                break;
            }
        }
        if (more)
            __builtin_trap(); // the reader kept answering past its input
    }

    auto file = Reader(services, data, size);
    for (size_t i = 0; i < bound; ++i) {
        file->ReadInt();
        file->ReadFloat();
        file->ReadVector3();
    }
    file->Rewind();
    std::string line;
    while (file->ReadLine(line, true, false)) {}
    services.log.ClearFrameMessages();
    return 0;
}
