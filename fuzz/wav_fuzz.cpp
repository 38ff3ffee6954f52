// The WAV reader on any bytes: the file is opened from memory as a pack entry
// would be, then read through in pieces twice, around a rewind. A bad file
// must be refused with a FileError, never crash, hang or leak.
#include "engine/audio/SoundFileReaderWAV.h"
#include "engine/core/FileError.h"
#include "fuzz/FuzzServices.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzServices services("wav_fuzz");
    VantorEngine::FileBinary* file = services.MemoryFile("data\\sounds\\input.wav", data, size).release();
    try {
        VantorEngine::SoundFileReaderWAV reader(&services.log, &services.memory, nullptr, "input.wav", file);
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
    services.log.ClearFrameMessages();
    return 0;
}
