// The WAV reader on any bytes: the file is opened from memory as a pack entry
// would be, then read through in pieces twice, around a rewind. A bad file
// must be refused with a FileError, never crash, hang or leak.
#include "engine/audio/SoundFileReaderWAV.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

struct Setting {
    VantorEngine::Log log{"", "wav_fuzz", "Fuzz", false, false};
    VantorEngine::MemoryManager memory{&log};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setting setting;
    auto* file = new VantorEngine::FileBinary(data, &setting.log, &setting.memory, "data\\sounds\\input.wav", false,
                                              false, true, int32_t(size));
    try {
        VantorEngine::SoundFileReaderWAV reader(&setting.log, &setting.memory, nullptr, "input.wav", file);
        std::vector<uint8_t> piece(4096);
        for (int pass = 0; pass < 2; ++pass) {
            // A stated size may be far beyond the file: the reader ends at the file's end.
            for (int reads = 0; reads < 4096; ++reads) {
                uint32_t got = 0;
                bool end = false;
                reader.Read(piece.data(), uint32_t(piece.size()), got, end);
                if (got > piece.size())
                    __builtin_trap();
                if (end)
                    break;
            }
            reader.Rewind();
        }
    } catch (const VantorEngine::FileError&) {
        // Refused, with the file released by the reader.
    }
    setting.log.ClearFrameMessages();
    return 0;
}
