#pragma once
// A sound on the platform's audio device.
#include "engine/audio/Sound.h"

namespace VantorEngine {

class SoundBuffer_DS7;
class SoundSystem_DS7;

class Sound_DS7 : public Sound {
public:
    // Stopped, with its buffer's volume and position applied.
    Sound_DS7(Log* log, MemoryManager* memoryManager, SoundBufferManager* bufferTable, SoundSystem_DS7* soundSystem,
              const std::string& name);
    Sound_DS7(const Sound_DS7& other);

    // Restores a lost buffer, and marks a sound whose playback has ended Stopped.
    void Update() override;
    // Starts from the beginning, or goes on from a pause; always true.
    bool Play() override;
    void Pause() override;
    void Stop() override;
    // A whole buffer that plays changes its looping without a restart.
    void SetLooping(bool looping) override;
    void SetVolume(float volume) override;
    void SetPosition(const Vector3& position) override;
    SoundState GetState() override;

    SoundSystem_DS7* soundSystem;
    SoundBuffer_DS7* deviceSoundBuffer;
    SoundState state = SoundState::Stopped;

private:
    void ApplySettings();
};

} // namespace VantorEngine
