/*
 * Passes playback requests to one device buffer and records in state what was last asked of it.
 * GetState answers from that record without asking the device, so a sound that has run out still
 * counts as Playing until the next Update finds its buffer idle and stops it.
 */
#include "engine/audio/Sound_DS7.h"

#include "engine/audio/SoundBuffer_DS7.h"
#include "engine/audio/SoundSystem_DS7.h"
#include "platform/audio/AudioBuffer.h"

namespace VantorEngine {

Sound_DS7::Sound_DS7(Log* log, MemoryManager* memoryManager, SoundBufferManager* bufferTable,
                     SoundSystem_DS7* soundSystem, const std::string& name)
    : Sound(log, memoryManager, bufferTable, name), soundSystem(soundSystem),
      deviceSoundBuffer(static_cast<SoundBuffer_DS7*>(buffer))
{
    ApplySettings();
}

// The playback state is not copied: a clone of a playing sound starts out Stopped.
Sound_DS7::Sound_DS7(const Sound_DS7& other)
    : Sound(other), soundSystem(other.soundSystem), deviceSoundBuffer(static_cast<SoundBuffer_DS7*>(buffer))
{
    ApplySettings();
}

void Sound_DS7::ApplySettings()
{
    deviceSoundBuffer->SetVolume(volume);
    SetPosition(position);
}

bool Sound_DS7::Play()
{
    deviceSoundBuffer->Start(looping);
    state = SoundState::Playing;
    return true;
}

void Sound_DS7::Pause()
{
    deviceSoundBuffer->Pause();
    state = SoundState::Paused;
}

void Sound_DS7::Stop()
{
    deviceSoundBuffer->Stop();
    state = SoundState::Stopped;
}

void Sound_DS7::SetLooping(bool flag)
{
    Sound::SetLooping(flag);
    // Otherwise only the stored flag changes; an idle buffer receives it from the next Play
    // through Start.
    if (!deviceSoundBuffer->streamed && deviceSoundBuffer->IsPlaying())
        deviceSoundBuffer->Play(flag);
}

void Sound_DS7::SetVolume(float v)
{
    volume = v;
    deviceSoundBuffer->SetVolume(v);
}

void Sound_DS7::SetPosition(const Vector3& p)
{
    // The device has no 3D positioning, so no buffer has a 3D side to move.
    position = p;
}

SoundState Sound_DS7::GetState()
{
    return state;
}

void Sound_DS7::Update()
{
    SoundBuffer_DS7& b = *deviceSoundBuffer;
    if (b.deviceBuffer) {
        bool lost = false;
        b.IsPlaying(&lost);
        if (lost) {
            // Returning early keeps state as it is, so the next Update can try again; going on
            // could mark a playing sound Stopped.
            if (platform::Failed(b.deviceBuffer->Restore()))
                return;
            if (!b.streamed) {
                b.Load(nullptr);
            } else {
                // Stop overwrites state, so the old value is saved first. A paused stream is
                // started and paused again to get back to Paused.
                const SoundState was = state;
                Stop();
                if (was == SoundState::Paused) {
                    Play();
                    Pause();
                } else if (was == SoundState::Playing) {
                    Play();
                }
            }
        }
    }
    if (state == SoundState::Playing && !b.IsPlaying())
        Stop();
}

} // namespace VantorEngine
