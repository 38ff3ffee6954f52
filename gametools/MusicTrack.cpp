/*
 * Ramps one sound's volume frame by frame, up to a target or down to silence, and may pause or
 * stop it at the end. The fade state, speed and target are public fields; Update reads them on
 * each call and clears the state when the fade is over. Play and Pause go through the sound
 * manager's queue, while volume changes and the stop act on the sound directly.
 */
#include "gametools/MusicTrack.h"

#include "engine/Engine.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundCommand.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/TimeManager.h"

#include <cmath>

namespace GameTools {

MusicTrack::MusicTrack(VantorEngine::Engine* engine, int32_t trackId, const std::string& fileName, bool looping)
    : MusicTrack(engine, engine->soundManager, engine->timeManager, trackId, fileName, looping)
{}

MusicTrack::MusicTrack(VantorEngine::Engine* engine, VantorEngine::SoundManager* soundManager,
                       VantorEngine::TimeManager* timeManager, int32_t trackId, const std::string& fileName,
                       bool looping)
    : engine(engine), soundManager(soundManager), timeManager(timeManager), trackId(trackId)
{
    if (!soundManager)
        return;
    sound = soundManager->CreateSound(fileName);
    sound->SetLooping(looping);
}

MusicTrack::~MusicTrack()
{
    if (soundManager)
        soundManager->DeleteSound(sound);
}

void MusicTrack::Update()
{
    if (!soundManager)
        return;
    const float dt = timeManager->frameTime;
    float volume = sound->volume;
    switch (fadeState) {
    case MusicFadeState::FadeIn:
        volume += fadeSpeed * dt;
        if (volume >= targetVolume) {
            volume = targetVolume;
            fadeState = MusicFadeState::None;
        }
        break;
    case MusicFadeState::FadeOut:
    case MusicFadeState::FadeOutThenPause:
    case MusicFadeState::FadeOutThenStop:
        volume -= fadeSpeed * dt;
        // Fading out ignores targetVolume and ends only below 0; the state is then cleared, so the
        // stop or pause happens once.
        if (volume < 0.0f) {
            if (fadeState == MusicFadeState::FadeOutThenStop)
                sound->Stop();
            else if (fadeState == MusicFadeState::FadeOutThenPause)
                Pause();
            volume = 0.0f;
            fadeState = MusicFadeState::None;
        }
        break;
    case MusicFadeState::None:
        break;
    }
    sound->SetVolume(volume);
}

void MusicTrack::SetVolume(float volume)
{
    if (soundManager)
        sound->SetVolume(volume);
}

void MusicTrack::SetTargetVolume(float volume)
{
    // Compares with the old target, so targetVolume may change only afterwards. With volume and
    // old target at 0.8, a new 0.5 applies at once; at 0.3 on the way to 0.8, the volume stays and
    // Update climbs to 0.5.
    if (sound && std::fabs(sound->volume - targetVolume) < 0.0001f)
        sound->SetVolume(volume);
    targetVolume = volume;
    if (sound && sound->volume > volume)
        sound->SetVolume(volume);
}

void MusicTrack::Play()
{
    // Otherwise a fade-out under way would go on and silence the restarted track.
    fadeState = MusicFadeState::None;
    if (soundManager)
        soundManager->QueueCommand(VantorEngine::SoundCommand::Play, sound);
}

void MusicTrack::Pause()
{
    if (soundManager)
        soundManager->QueueCommand(VantorEngine::SoundCommand::Pause, sound);
}

} // namespace GameTools
