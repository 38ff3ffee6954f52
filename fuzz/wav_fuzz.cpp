// The WAV reader on any bytes: the file is opened from memory as a pack entry
// would be, then read through in pieces twice, around a rewind. A bad file
// must be refused with a FileError, never crash, hang or leak.
#include "engine/audio/SoundFileReaderWAV.h"
#include "engine/core/FileError.h"
#include "fuzz/FuzzChecks.h"
#include "fuzz/FuzzServices.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzServices services("wav_fuzz");
    VantorEngine::FileBinary* file = services.MemoryFile("data\\sounds\\input.wav", data, size).release();
    try {
        VantorEngine::SoundFileReaderWAV reader(&services.log, &services.memory, nullptr, "input.wav", file);
        for (int pass = 0; pass < 2; ++pass) {
            // A stated size may be far beyond the file: the reader ends at the file's end.
            ReadSoundPieces(reader, 4096, 4096);
            reader.Rewind();
        }
    } catch (const VantorEngine::FileError&) {
        // Refused, with the file released by the reader.
    }
    services.log.ClearFrameMessages();
    return 0;
}
