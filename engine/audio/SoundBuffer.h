#pragma once
// The sound data of one file on the device. A short file is decoded once into
// a device buffer of its own size and its reader closed (a "whole" buffer); a
// long file is streamed through a ring of 32 chunks that are refilled from the
// open reader as the play cursor leaves them. This base holds the file data,
// the stream bookkeeping and the chunk reading; the device side is the
// subclass's.
#include "engine/audio/SoundBufferStreamState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VantorEngine {

class FileManager;
class Log;
class MemoryManager;
class SoundFileReader;

class SoundBuffer {
public:
    static constexpr uint32_t ChunkSize = 0x6000;
    static constexpr uint32_t ChunkCount = 32;
    static constexpr uint32_t RingSize = ChunkSize * ChunkCount;
    // A chunk is refilled once the cursor is this far past its end.
    static constexpr uint32_t RefillLag = 2 * ChunkSize;

    SoundBuffer(Log* log, MemoryManager* memoryManager, FileManager* fileManager, const std::string& name);
    virtual ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // Per frame: a playing stream refills the chunks the cursor has left.
    virtual void Update();
    virtual void ReleaseReader();
    // Opens the reader (or copies the source's format), creates the device
    // buffer and, for a whole file, reads all of it in.
    virtual void Load(SoundBuffer* source);
    virtual void CreateDeviceBuffer(SoundBuffer* source) = 0;
    virtual void ReleaseDeviceBuffer() = 0;
    // Writes count staging bytes into the device buffer at the chunk's offset.
    virtual bool FillChunk(uint32_t chunk, const std::vector<uint8_t>& bytes, uint32_t count) = 0;
    virtual void QueueChunk(uint32_t chunk) = 0;
    // Empties the list and adds the chunks that are due for a refill.
    virtual void UnqueueProcessedBuffers(std::vector<uint32_t>* chunks) = 0;

    // Reads count bytes into the staging bytes (rewinding a looping stream as
    // often as needed, padding the rest with silence) and writes them into the
    // chunk. A whole buffer answers whether every byte came; a stream answers
    // false only when it does not loop and its reader has ended with nothing.
    bool ReadChunk(uint32_t chunk, uint32_t count);
    // Chooses and creates the reader by the name's extension, or copies the
    // format of a source buffer; unreadable files get the silent placeholder.
    void OpenReader(SoundBuffer* source);

    // A stream about to play: from stopped it rewinds the reader and refills
    // the whole ring, from paused it goes on where it was; it is playing from
    // then on. A whole buffer has nothing to prepare.
    void StartStream();
    // The stream's next start goes on from here (paused) or starts over (stopped).
    void PauseStream();
    void StopStream();

    Log* log;
    MemoryManager* memoryManager;
    FileManager* fileManager;
    std::string name;
    uint32_t dataSize = 0;
    uint32_t sampleRate = 0;
    uint32_t bitsPerSample = 0;
    uint32_t channels = 0;
    bool streamed = false;
    bool loop = false;
    SoundFileReader* reader = nullptr;
    std::vector<uint8_t> staging;
    SoundBufferStreamState streamState = SoundBufferStreamState::Stopped;
};

} // namespace VantorEngine
