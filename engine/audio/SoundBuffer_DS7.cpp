/*
 * Plays sound data on a device buffer and works out from the play cursor which ring chunks need
 * new data. The constructors load at once; Start then prepares the stream and starts the device,
 * and the base's Update calls UnqueueProcessedBuffers each frame to get the due chunks. The cursor
 * drives the refills, while the chunk events only count towards the end of a stream that does not
 * loop. Most methods do nothing when deviceBuffer is null, so a sound without one stays silent.
 */
#include "engine/audio/SoundBuffer_DS7.h"

#include "engine/audio/SoundFileReader.h"
#include "engine/audio/SoundSystem_DS7.h"
#include "engine/core/Log.h"
#include "platform/audio/AudioBuffer.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioEvent.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VantorEngine {

SoundBuffer_DS7::SoundBuffer_DS7(Log* log, MemoryManager* memoryManager, FileManager* fileManager,
                                 SoundSystem_DS7* soundSystem, const std::string& name)
    : SoundBuffer(log, memoryManager, fileManager, name), soundSystem(soundSystem), device(soundSystem->device.get())
{
    // Load calls virtual methods that the base leaves pure, so it has to run here and not in the
    // base constructor.
    Load(nullptr);
}

SoundBuffer_DS7::SoundBuffer_DS7(SoundBuffer_DS7* source)
    : SoundBuffer(source->log, source->memoryManager, source->fileManager, source->name),
      soundSystem(source->soundSystem), device(source->device)
{
    Load(source);
}

SoundBuffer_DS7::~SoundBuffer_DS7()
{
    // The base destructor does not delete the reader, so it is done here.
    delete reader;
    reader = nullptr;
    ReleaseDeviceBuffer();
}

void SoundBuffer_DS7::ReleaseReader()
{
    SoundBuffer::ReleaseReader();
    ReleaseDeviceBuffer();
}

void SoundBuffer_DS7::CreateDeviceBuffer(SoundBuffer* source)
{
    if (deviceBuffer)
        return;
    if (source) {
        SoundBuffer_DS7* original = static_cast<SoundBuffer_DS7*>(source);
        if (!original->deviceBuffer || platform::Failed(device->DuplicateBuffer(*original->deviceBuffer, deviceBuffer)))
            log->Error("Sound System: DirectSound buffers overflow");
        return;
    }

    platform::AudioBufferDesc desc;
    desc.format.channels = uint16_t(channels);
    desc.format.samplesPerSecond = sampleRate;
    desc.format.bitsPerSample = uint16_t(bitsPerSample);
    desc.flags = platform::AudioBufferControlVolume;
    // Data with more than one channel gets no 3D control, even when use3DSound is set.
    if (channels == 1 && soundSystem->use3DSound)
        desc.flags |= platform::AudioBufferControl3D;
    if (streamed) {
        desc.flags |= platform::AudioBufferControlNotify;
        desc.bytes = RingSize;
    } else {
        desc.bytes = dataSize;
    }
    if (platform::Failed(device->CreateBuffer(desc, deviceBuffer))) {
        log->Error("Sound System: DirectSound buffers overflow");
        return;
    }

    if (streamed) {
        // One event at the end of each chunk; the last chunk ends where the
        // ring starts again.
        std::vector<platform::AudioNotifyPosition> positions(ChunkCount);
        for (uint32_t k = 0; k < ChunkCount; ++k) {
            events[k] = std::make_shared<platform::AudioEvent>();
            // Chunk 0 signals at 24576 and chunk 30 at 761856, while chunk 31 signals at 0, since
            // 786432 would lie outside the ring.
            positions[k].offset = k + 1 < ChunkCount ? (k + 1) * ChunkSize : 0;
            positions[k].event = events[k];
        }
        if (platform::Failed(deviceBuffer->SetNotificationPositions(positions))) {
            // Without its notifications the stream never stops at its end by itself.
            log->Error("Sound System: Failed to create notification event");
            events = {};
        }
    }
}

void SoundBuffer_DS7::ReleaseDeviceBuffer()
{
    events = {};
    deviceBuffer.reset();
}

bool SoundBuffer_DS7::FillChunk(uint32_t chunk, const std::vector<uint8_t>& bytes, uint32_t count)
{
    // Reporting success keeps Load from logging an incorrect file format when only the device
    // buffer is missing.
    if (!deviceBuffer)
        return true;
    platform::AudioLock lock;
    if (platform::Failed(deviceBuffer->Lock(chunk * ChunkSize, count, lock)))
        return false;
    // A locked range that wraps at the end of the buffer comes back in two parts, and both have to
    // be filled.
    std::memcpy(lock.first, bytes.data(), lock.firstBytes);
    if (lock.secondBytes > 0)
        std::memcpy(lock.second, bytes.data() + lock.firstBytes, lock.secondBytes);
    return !platform::Failed(deviceBuffer->Unlock(lock));
}

void SoundBuffer_DS7::QueueChunk(uint32_t)
{
    // The device plays the ring as it is: nothing to queue.
}

void SoundBuffer_DS7::UnqueueProcessedBuffers(std::vector<uint32_t>* chunks)
{
    if (!chunks)
        return;
    chunks->clear();
    if (!deviceBuffer)
        return;
    uint32_t status = 0;
    soundSystem->CheckResult("SoundBuffer_DS7::IsPlaying", deviceBuffer->GetStatus(status));
    if (!(status & platform::AudioStatusPlaying) || endFlag)
        return;
    uint32_t playCursor = 0, writeCursor = 0;
    if (platform::Failed(deviceBuffer->GetCurrentPosition(playCursor, writeCursor)))
        return;

    // A cursor that went from 780000 to 1000 has wrapped, and 1000 + 786432 - 780000 gives 7432
    // bytes. The cursor cannot show full laps, so updates must come less than one ring apart.
    const uint64_t advance =
        playCursor >= lastPlayCursor ? playCursor - lastPlayCursor : uint64_t(playCursor) + RingSize - lastPlayCursor;
    // A chunk is due once the cursor is RefillLag past its end. Each end of
    // the window takes the lag of its own played count (smaller at the start
    // of a pass), so this window starts exactly where the last one ended and
    // no chunk is listed twice, however long an update took.
    const auto dueBefore = [](uint64_t played) { return played - std::min<uint64_t>(played, RefillLag); };
    // With playedBytes going from 70000 to 80000 and a lag of 49152, the window runs from 20848 to
    // 30848. The end of chunk 0 at 24576 lies inside it, so chunk 0 is refilled.
    uint64_t windowStart = dueBefore(playedBytes);
    playedBytes += advance;
    uint64_t windowEnd = dueBefore(playedBytes);
    // Bring the window below two rings without moving it within the ring.
    if (windowEnd >= 2 * uint64_t(RingSize)) {
        // The shift is a whole number of rings, so chunk indices stay the same: a windowEnd of
        // 2000000 drops by 786432 to 1213568. The window is shorter than a ring, so windowStart
        // cannot go below zero.
        const uint64_t shift = (windowEnd - RingSize) / RingSize * RingSize;
        windowStart -= shift;
        windowEnd -= shift;
    }
    for (uint32_t k = 0; k < 2 * ChunkCount; ++k) {
        const uint64_t chunkEnd = uint64_t(k) * ChunkSize + ChunkSize;
        const uint32_t chunk = k % ChunkCount;
        if (windowStart <= chunkEnd && chunkEnd < windowEnd &&
            std::find(chunks->begin(), chunks->end(), chunk) == chunks->end())
            chunks->push_back(chunk);
    }
    lastPlayCursor = playCursor;

    if (loop)
        return;
    for (const std::shared_ptr<platform::AudioEvent>& event : events) {
        if (!event || !event->TryTake())
            continue;
        bytesByEvents += ChunkSize;
        // With 800000 bytes of data the limit is 824576: 33 events make 811008 and play on, the
        // 34th makes 835584 and stops the device. By then the data has been played and silence
        // follows it.
        if (bytesByEvents > uint64_t(dataSize) + ChunkSize && !endFlag) {
            soundSystem->CheckResult("SoundBuffer_DS7::UnqueueProcessedBuffers", deviceBuffer->Stop());
            endFlag = true;
        }
    }
}

void SoundBuffer_DS7::Play(bool looping)
{
    if (!deviceBuffer)
        return;
    soundSystem->CheckResult("SoundBuffer_DS7::Play", deviceBuffer->Play(streamed || looping));
    endFlag = false;
}

void SoundBuffer_DS7::Start(bool looping)
{
    // Stop has to come first: it sets the stream to Stopped, and StartStream would return without
    // a refill while the state is still Playing.
    if (IsPlaying())
        Stop();
    StartStream();
    Play(looping);
}

void SoundBuffer_DS7::Pause()
{
    // The cursor and the counters are left alone, so the refill window goes on from the same place
    // after the pause.
    if (deviceBuffer)
        soundSystem->CheckResult("SoundBuffer_DS7::Pause", deviceBuffer->Stop());
    PauseStream();
}

bool SoundBuffer_DS7::IsPlaying(bool* lost)
{
    if (lost)
        *lost = false;
    if (!deviceBuffer)
        return false;
    uint32_t status = 0;
    soundSystem->CheckResult("SoundBuffer_DS7::IsPlaying", deviceBuffer->GetStatus(status));
    if (lost)
        *lost = (status & platform::AudioStatusLost) != 0;
    return (status & platform::AudioStatusPlaying) != 0;
}

void SoundBuffer_DS7::Stop()
{
    StopStream();
    if (!deviceBuffer)
        return;
    soundSystem->CheckResult("SoundBuffer_DS7::Stop", deviceBuffer->Stop());
    // The cursor and the counters go back to zero together. An old lastPlayCursor of 500000 would
    // turn a new cursor of 1000 into an advance of 287432 bytes.
    soundSystem->CheckResult("SoundBuffer_DS7::Stop", deviceBuffer->SetCurrentPosition(0));
    lastPlayCursor = 0;
    playedBytes = 0;
    bytesByEvents = 0;
    // Chunk ends passed before the stop must not count for the next pass.
    for (const std::shared_ptr<platform::AudioEvent>& event : events)
        if (event)
            event->TryTake();
}

void SoundBuffer_DS7::SetVolume(float v)
{
    if (!deviceBuffer)
        return;
    soundSystem->CheckResult("SoundBuffer_DS7::SetVolume", deviceBuffer->SetVolume(DeviceVolume(v)));
}

int32_t SoundBuffer_DS7::DeviceVolume(float v)
{
    // This also keeps zero out of the division below. A v of 1 gives 0, 0.5 gives -693 and 0.1
    // gives -2302, as the cast drops the fraction.
    if (v < 0.0001f)
        return -10000;
    const float r = 1.0f / v;
    const float l = std::log(r);
    return int32_t(-1000.0f * l);
}

} // namespace VantorEngine
