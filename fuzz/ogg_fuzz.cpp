// The Ogg Vorbis reader on any bytes: the decoder runs over the file opened
// from memory, decodes one pass in pieces, rewinds and decodes a little more.
// A bad stream must be refused with a FileError or end its read, never crash,
// hang or leak.
#include "engine/audio/SoundFileReaderOGG.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

struct Setting {
    VantorEngine::Log log{"", "ogg_fuzz", "Fuzz", false, false};
    VantorEngine::MemoryManager memory{&log};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setting setting;
    auto* file = new VantorEngine::FileBinary(data, &setting.log, &setting.memory, "data\\sounds\\input.ogg", false,
                                              false, true, int32_t(size));
    try {
        VantorEngine::SoundFileReaderOGG reader(&setting.log, &setting.memory, nullptr, "input.ogg", file);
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
    setting.log.ClearFrameMessages();
    return 0;
}
