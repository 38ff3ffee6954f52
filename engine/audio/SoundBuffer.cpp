/*
 * Decides whether a sound file is held whole or streamed, and moves its PCM from the reader
 * through the staging bytes into the device buffer. Load opens the reader, has the subclass create
 * the device buffer and then fills a whole buffer at once, while a stream waits for StartStream.
 * From then on Update asks the subclass which chunks are due and refills them through ReadChunk
 * for as long as streamState is Playing.
 */
#include "engine/audio/SoundBuffer.h"

#include "engine/audio/SoundFileReaderEMP.h"
#include "engine/audio/SoundFileReaderOGG.h"
#include "engine/audio/SoundFileReaderWAV.h"
#include "engine/core/FileError.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "platform/folders/HostPath.h"

#include <algorithm>

namespace VantorEngine {

SoundBuffer::SoundBuffer(Log* log, MemoryManager* memoryManager, FileManager* fileManager, const std::string& name)
    : log(log), memoryManager(memoryManager), fileManager(fileManager), name(ToLowerCopy(name))
{}

SoundBuffer::~SoundBuffer() = default;

void SoundBuffer::Update()
{
    if (!streamed || streamState != SoundBufferStreamState::Playing)
        return;
    std::vector<uint32_t> chunks;
    UnqueueProcessedBuffers(&chunks);
    for (uint32_t chunk : chunks) {
        if (ReadChunk(chunk, ChunkSize))
            QueueChunk(chunk);
    }
}

void SoundBuffer::ReleaseReader()
{
    delete reader;
    reader = nullptr;
}

void SoundBuffer::Load(SoundBuffer* source)
{
    OpenReader(source);
    // The size, the format and the streamed flag set by OpenReader shape the device buffer, so
    // this order is fixed.
    CreateDeviceBuffer(source);
    if (source)
        return;
    if (streamed) {
        loop = false;
        streamState = SoundBufferStreamState::Stopped;
        return;
    }
    if (dataSize == 0 || !ReadChunk(0, dataSize))
        log->Error("\"" + platform::ToShownPath(name) + "\" sound file - incorrect format");
    delete reader;
    reader = nullptr;
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<uint8_t>().swap(staging);
}

void SoundBuffer::OpenReader(SoundBuffer* source)
{
    if (reader)
        return;
    if (source) {
        dataSize = source->dataSize;
        sampleRate = source->sampleRate;
        bitsPerSample = source->bitsPerSample;
        channels = source->channels;
        streamed = false;
        return;
    }

    if (name.empty()) {
        reader = new SoundFileReaderEMP(log, memoryManager, fileManager);
    } else {
        // The constructor has lower-cased the name, so "WAV" and "wav" choose the same reader.
        const std::string extension = GetExtension(name);
        try {
            if (extension == "wav")
                reader = new SoundFileReaderWAV(log, memoryManager, fileManager, name);
            else if (extension == "ogg")
                reader = new SoundFileReaderOGG(log, memoryManager, fileManager, name);
            else
                log->Error("Failed to load \"" + platform::ToShownPath(name) + "\" sound file - unknown type");
        } catch (const FileError& error) {
            log->Error(error.message);
        }
        if (!reader)
            reader = new SoundFileReaderEMP(log, memoryManager, fileManager);
    }
    dataSize = reader->dataSize;
    sampleRate = reader->sampleRate;
    bitsPerSample = reader->bitsPerSample;
    channels = reader->channels;
    // RingSize is 24576 * 32 = 786432 bytes: a file of exactly that size is still held whole, one
    // byte more makes it a stream.
    streamed = dataSize > RingSize;
}

void SoundBuffer::StartStream()
{
    if (!streamed || streamState == SoundBufferStreamState::Playing)
        return;
    // A paused stream skips the refill because its ring still holds the data ahead of the cursor.
    if (streamState == SoundBufferStreamState::Stopped && reader) {
        reader->Rewind();
        for (uint32_t chunk = 0; chunk < ChunkCount; ++chunk)
            if (ReadChunk(chunk, ChunkSize))
                QueueChunk(chunk);
    }
    streamState = SoundBufferStreamState::Playing;
}

void SoundBuffer::PauseStream()
{
    if (streamed)
        streamState = SoundBufferStreamState::Paused;
}

void SoundBuffer::StopStream()
{
    if (streamed)
        streamState = SoundBufferStreamState::Stopped;
}

bool SoundBuffer::ReadChunk(uint32_t chunk, uint32_t count)
{
    staging.resize(count);
    uint32_t total = 0;
    bool end = true;
    if (reader) {
        uint32_t got = 0;
        reader->Read(staging.data(), count, got, end);
        total = got;
        // A looping stream starts over as often as it takes to fill the chunk.
        while (streamed && loop && total < count) {
            reader->Rewind();
            reader->Read(staging.data() + total, count - total, got, end);
            total += got;
            // A reader that gives nothing right after a rewind would otherwise keep this loop
            // running forever.
            if (got == 0)
                break;
        }
    }
    // If a stream that does not loop yields 10000 of 24576 bytes, the other 14576 become silence,
    // so old ring data is not heard again.
    std::fill(staging.begin() + total, staging.end(), uint8_t(bitsPerSample == 8 ? 0x80 : 0));
    if (!FillChunk(chunk, staging, count))
        return false;
    if (!streamed)
        return total == count;
    return loop || total > 0 || !end;
}

} // namespace VantorEngine
