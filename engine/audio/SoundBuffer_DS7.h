#pragma once
// A sound buffer on a secondary buffer of the platform's audio device. A
// stream's ring signals the end of each chunk through an event, which is how
// a stream that does not loop finds its end.
#include "engine/audio/SoundBuffer.h"

#include <array>
#include <cstdint>
#include <memory>

namespace platform {
class AudioBuffer;
class AudioDevice;
class AudioEvent;
} // namespace platform

namespace VantorEngine {

class SoundSystem_DS7;

class SoundBuffer_DS7 : public SoundBuffer {
public:
    // Loads the named file at once; a reader failure never escapes (the
    // buffer then holds the placeholder's silence).
    SoundBuffer_DS7(Log* log, MemoryManager* memoryManager, FileManager* fileManager, SoundSystem_DS7* soundSystem,
                    const std::string& name);
    // Shares the data of a loaded whole buffer.
    explicit SoundBuffer_DS7(SoundBuffer_DS7* source);
    ~SoundBuffer_DS7() override;

    void ReleaseReader() override;
    void CreateDeviceBuffer(SoundBuffer* source) override;
    void ReleaseDeviceBuffer() override;
    bool FillChunk(uint32_t chunk, const std::vector<uint8_t>& bytes, uint32_t count) override;
    void QueueChunk(uint32_t chunk) override;
    void UnqueueProcessedBuffers(std::vector<uint32_t>* chunks) override;

    // Starts (or, while playing, only changes the looping of) the playback;
    // a stream always loops its ring.
    void Play(bool looping);
    // Plays from the beginning, or goes on from a pause; a buffer that is
    // playing starts over. A stream is rewound and refilled when it starts over.
    void Start(bool looping);
    // Holds the playback where it is; the next Start goes on from there.
    void Pause();
    // Stops and rewinds; the stream counters are cleared and the next Start
    // begins the file again.
    void Stop();
    // Whether the device buffer plays, and whether it has lost its memory.
    bool IsPlaying(bool* lost = nullptr);
    // Volume v in [0, 1] as -1000 ln(1/v) hundredths of a decibel, -10000 below 0.0001.
    void SetVolume(float v);
    // The device volume SetVolume gives for v.
    static int32_t DeviceVolume(float v);

    SoundSystem_DS7* soundSystem;
    platform::AudioDevice* device;
    std::unique_ptr<platform::AudioBuffer> deviceBuffer;
    uint32_t lastPlayCursor = 0;
    // Bytes played since the last stop. 64 bits: a stream looping for days
    // never wraps it.
    uint64_t playedBytes = 0;
    // Set when a stream that does not loop has been stopped at its end.
    bool endFlag = false;
    uint64_t bytesByEvents = 0;
    std::array<std::shared_ptr<platform::AudioEvent>, ChunkCount> events;
};

} // namespace VantorEngine
