// The Ogg Vorbis reader on any bytes: the decoder runs over the file opened
// from memory, decodes one pass in pieces, rewinds and decodes a little more.
// A bad stream must be refused with a FileError or end its read, never crash,
// hang or leak.
#include "engine/audio/SoundFileReaderOGG.h"
#include "engine/core/FileError.h"
#include "fuzz/FuzzChecks.h"
#include "fuzz/FuzzServices.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzServices services("ogg_fuzz");
    VantorEngine::FileBinary* file = services.MemoryFile("data\\sounds\\input.ogg", data, size).release();
    try {
        VantorEngine::SoundFileReaderOGG reader(&services.log, &services.memory, nullptr, "input.ogg", file);
        ReadSoundPieces(reader, 8192, 256);
        reader.Rewind();
        ReadSoundPieces(reader, 1000, 1);
    } catch (const VantorEngine::FileError&) {
        // Refused, with the decoder cleared and the file released.
    }
    services.log.ClearFrameMessages();
    return 0;
}
