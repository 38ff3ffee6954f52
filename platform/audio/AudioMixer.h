#pragma once
// Our own software mixer: adds every playing secondary buffer into one
// interleaved stereo 16-bit stream at the device's rate. It is reached from
// the audio output thread and from the engine's threads, so every access to
// it and to its voices happens under its lock.
#include "platform/audio/AudioTypes.h"
#include "platform/audio/AudioVoice.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

class AudioMixer {
public:
    explicit AudioMixer(uint32_t mixRate);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    uint32_t MixRate() const { return mixRate; }
    // The lock that guards the voices and the device state below.
    std::mutex& Mutex() { return mutex; }

    void Add(const std::shared_ptr<AudioVoice>& voice);
    void Remove(const AudioVoice* voice);

    // Mixes the next frames of every playing voice into out (two samples per
    // frame), moves their cursors and signals the notifications they pass.
    void Mix(int16_t* out, size_t frames);

    // Loses the memory of the primary buffer and of every voice: they stop,
    // their data becomes silence and they answer BufferLost until restored.
    void LoseEverything();

    // Test failures: the next call of the kind answers the given code.
    void InjectFailure(AudioCall call, AudioResult result);

    // Runs one device or buffer call under the lock: an injected failure for
    // the call answers instead of the body, which then changes nothing.
    template <typename Body>
    AudioResult Run(AudioCall call, Body body)
    {
        std::lock_guard<std::mutex> guard(mutex);
        const AudioResult failure = TakeFailure(call);
        return failure != AudioResult::Ok ? failure : body();
    }

    // Device state, guarded by the lock.
    bool formatChangeAllowed = false;
    bool primaryLost = false;
    AudioFormat primaryFormat;

private:
    static constexpr size_t BlockFrames = 1024;

    void MixVoice(AudioVoice& voice, float* sum, size_t frames);
    AudioResult TakeFailure(AudioCall call);

    const uint32_t mixRate;
    std::mutex mutex;
    std::vector<std::shared_ptr<AudioVoice>> voices;
    std::map<AudioCall, AudioResult> failures;
    float sum[BlockFrames * 2];
};

} // namespace platform
