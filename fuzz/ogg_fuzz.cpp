// The Ogg Vorbis reader on any bytes: the decoder runs over the file opened
// from memory, decodes one pass in pieces, rewinds and decodes a little more.
// A bad stream must be refused with a FileError or end its read, never crash,
// hang or leak.
#include "engine/audio/SoundFileReaderOGG.h"
#include "engine/core/FileError.h"
#include "fuzz/FuzzServices.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzServices services("ogg_fuzz");
    VantorEngine::FileBinary* file = services.MemoryFile("data\\sounds\\input.ogg", data, size).release();
    try {
        VantorEngine::SoundFileReaderOGG reader(&services.log, &services.memory, nullptr, "input.ogg", file);
        std::vector<uint8_t> piece(8192);
        // A stream may claim hours of samples; a bounded number of pieces is enough.
        for (int reads = 0; reads < 256; ++reads) {
            uint32_t got = 0;
            bool end = false;
            reader.Read(piece.data(), uint32_t(piece.size()), got, end);
            if (got > piece.size())
                __builtin_trap();
            if (end)
                break;
        }
        reader.Rewind();
        uint32_t got = 0;
        bool end = false;
        reader.Read(piece.data(), 1000, got, end);
    } catch (const VantorEngine::FileError&) {
        // Refused, with the decoder cleared and the file released.
    }
    services.log.ClearFrameMessages();
    return 0;
}
