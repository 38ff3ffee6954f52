/*
 * Plays effects and music through the engine's sound manager. An effect is a set of voices sharing
 * one id: AddSound creates them, PlaySound picks one by its start time and queues a Play command,
 * and StopSound queues a Stop for each. For music, PlayMusic points a channel at a track already
 * in the list and sets its fade state; the fade then advances as UpdateMusic updates the tracks.
 * Both volumes are members bound to config variables for as long as the object lives.
 */
#include "gametools/GameSounds.h"

#include "engine/Engine.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundCommand.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Config.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Timer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace GameTools {

namespace {

// Range, registration, defaults and removal all go by these names, and so does the saved setting;
// after a rename the stored value would no longer be found.
const char* const MusicVolumeName = "g_music_volume";
const char* const SoundVolumeName = "g_sound_volume";

// An effect is not started again within this many seconds of its last start.
constexpr float RestartGuard = 0.02f;

// The comparisons are negated so that NaN, which fails the first one, becomes 0 instead of passing
// through. 1.7 gives 1, -0.2 gives 0 and 0.4 stays.
float ClampVolume(float volume)
{
    if (!(volume > 0.0f))
        return 0.0f;
    if (!(volume < 1.0f))
        return 1.0f;
    return volume;
}

} // namespace

GameSounds::GameSounds(VantorEngine::Engine* engine, float musicVolume, float soundVolume)
    : GameSounds(engine, engine->config, engine->soundManager, engine->timeManager, musicVolume, soundVolume)
{}

GameSounds::GameSounds(VantorEngine::Engine* engine, VantorEngine::Config* config,
                       VantorEngine::SoundManager* soundManager, VantorEngine::TimeManager* timeManager,
                       float musicVolume, float soundVolume)
    : engine(engine), config(config), soundManager(soundManager), timeManager(timeManager), musicVolume(musicVolume),
      soundVolume(soundVolume)
{
    using VantorEngine::ConfigVariableType;
    // A volume means something only within [0, 1]; the range holds before the
    // settings file's value is read, so a value beyond it is said once.
    config->SetRange(MusicVolumeName, 0.0f, 1.0f);
    config->SetRange(SoundVolumeName, 0.0f, 1.0f);
    // The variable is bound to the member's address, so a saved value lands in the member while
    // the parameter still holds the default.
    config->Register(MusicVolumeName, VantorEngine::FloatToString(musicVolume, 6), ConfigVariableType::Float,
                     VantorEngine::ConfigVariableFlags::Saved, &this->musicVolume);
    config->Register(SoundVolumeName, VantorEngine::FloatToString(soundVolume, 6), ConfigVariableType::Float,
                     VantorEngine::ConfigVariableFlags::Saved, &this->soundVolume);
    // Passes the members, not the parameters, because registration may have replaced them. The
    // sound setter also reaches sounds already live in the manager.
    SetMusicVolume(this->musicVolume);
    SetSoundVolume(this->soundVolume);
}

GameSounds::~GameSounds()
{
    if (soundManager) {
        // AddSound creates no voices without a sound manager, so there is nothing to free in that
        // case.
        for (SoundVoice* voice : voices) {
            soundManager->DeleteSound(voice->sound);
            delete voice;
        }
        voices.clear();
    }
    ClearMusicTracks();
    // The config holds addresses of this object's members, so the variables must be released
    // before the object goes.
    config->Unregister(MusicVolumeName);
    config->Unregister(SoundVolumeName);
}

void GameSounds::UpdateMusic()
{
    // Goes through the tracks and not the channels, so a track replaced on its channel can still
    // finish its fade-out.
    for (MusicTrack* track : tracks)
        track->Update();
}

void GameSounds::AddSound(int32_t voiceCount, int32_t id, const std::string& fileName, bool looping)
{
    if (!soundManager)
        return;
    // Each voice gets its own sound of the same file. Another call with the same id adds further
    // voices; a count of zero or less adds none.
    for (int32_t i = 0; i < voiceCount; ++i) {
        SoundVoice* voice = new SoundVoice;
        voice->id = id;
        voice->fileName = fileName;
        voice->sound = soundManager->CreateSound(fileName);
        voice->looping = looping;
        voice->lastStartTime = 0.0f;
        voice->sound->SetLooping(looping);
        voice->sound->SetVolume(soundVolume);
        voices.push_back(voice);
    }
}

void GameSounds::RemoveSound(int32_t id)
{
    if (!soundManager)
        return;
    // Partitioning keeps every pointer, whereas remove_if would leave the tail unspecified and the
    // voices there could not be deleted. With 3 removed, ids 3, 5, 3, 7 become 5, 7, then 3, 3,
    // and that tail is freed.
    auto kept = std::stable_partition(voices.begin(), voices.end(), [id](SoundVoice* v) { return v->id != id; });
    for (auto it = kept; it != voices.end(); ++it) {
        soundManager->DeleteSound((*it)->sound);
        delete *it;
    }
    voices.erase(kept, voices.end());
}

void GameSounds::PlaySound(int32_t id)
{
    if (!soundManager)
        return;
    const float now = timeManager->defaultTimer->GetTime();
    // The voice that started longest ago. The search starts above every
    // possible start time, so an effect keeps sounding however long the
    // program has run.
    SoundVoice* picked = nullptr;
    float oldest = std::numeric_limits<float>::max();
    for (SoundVoice* voice : voices) {
        if (voice->id != id)
            continue;
        // One recent start blocks the whole effect, even if other voices are idle. With starts at
        // 1.00 and 1.50, a call at 1.51 does nothing, while one at 1.60 picks the voice from 1.00.
        if (std::fabs(now - voice->lastStartTime) < RestartGuard)
            return;
        if (voice->lastStartTime < oldest) {
            oldest = voice->lastStartTime;
            picked = voice;
        }
    }
    if (!picked)
        return;
    if (!(picked->looping && picked->sound->GetState() == VantorEngine::SoundState::Playing))
        soundManager->QueueCommand(VantorEngine::SoundCommand::Play, picked->sound);
    // Stamped even when a playing loop was left alone, so the guard and the search for the oldest
    // voice count this call as a start.
    picked->lastStartTime = now;
}

void GameSounds::StopSound(int32_t id)
{
    if (!soundManager)
        return;
    for (SoundVoice* voice : voices) {
        if (voice->id == id)
            soundManager->QueueCommand(VantorEngine::SoundCommand::Stop, voice->sound);
    }
}

void GameSounds::SetSoundLooping(int32_t id, bool looping)
{
    if (!soundManager)
        return;
    for (SoundVoice* voice : voices) {
        if (voice->id != id)
            continue;
        // PlaySound consults the voice's flag, not the sound's, so the two must change together.
        voice->looping = looping;
        voice->sound->SetLooping(looping);
    }
}

VantorEngine::SoundState GameSounds::GetSoundState(int32_t id) const
{
    if (!soundManager)
        return VantorEngine::SoundState::Stopped;
    for (const SoundVoice* voice : voices) {
        if (voice->id == id)
            return voice->sound->GetState();
    }
    return VantorEngine::SoundState::Stopped;
}

void GameSounds::AddMusicTrack(int32_t trackId, const std::string& fileName, bool looping)
{
    MusicTrack* track = new MusicTrack(engine, soundManager, timeManager, trackId, fileName, looping);
    track->SetTargetVolume(musicVolume);
    tracks.push_back(track);
}

void GameSounds::RemoveMusicTrack(int32_t trackId)
{
    auto kept =
        std::stable_partition(tracks.begin(), tracks.end(), [trackId](MusicTrack* t) { return t->trackId != trackId; });
    for (auto it = kept; it != tracks.end(); ++it)
        delete *it;
    tracks.erase(kept, tracks.end());
}

void GameSounds::ClearMusicTracks()
{
    for (MusicTrack* track : tracks)
        delete track;
    tracks.clear();
}

MusicTrack* GameSounds::FindMusicTrack(int32_t trackId) const
{
    for (MusicTrack* track : tracks) {
        if (track->trackId == trackId)
            return track;
    }
    return nullptr;
}

MusicTrack* GameSounds::FindMusicChannel(int32_t channel) const
{
    const auto found = channels.find(channel);
    return found == channels.end() ? nullptr : found->second;
}

void GameSounds::PlayMusic(int32_t trackId, int32_t channel, float fadeInSpeed)
{
    MusicTrack* requested = FindMusicTrack(trackId);
    if (!soundManager || !requested)
        return;
    MusicTrack* current = FindMusicChannel(channel);
    if (!current) {
        channels[channel] = requested;
    } else if (current == requested) {
        if (current->sound->GetState() == VantorEngine::SoundState::Playing)
            return;
    } else {
        // The outgoing track fades at a fixed speed, independent of fadeInSpeed. The channel
        // passes to the new track at once, so later pauses and stops on it reach the new one.
        current->fadeState = MusicFadeState::FadeOutThenStop;
        current->fadeSpeed = 1.0f;
        channels[channel] = requested;
    }
    // Silenced before it starts, or its first moment could be heard at an earlier level.
    requested->sound->SetVolume(0.0f);
    requested->Play();
    requested->fadeSpeed = fadeInSpeed;
    requested->fadeState = MusicFadeState::FadeIn;
}

void GameSounds::PauseMusic(int32_t channel, bool pause, bool fade, float fadeSpeed)
{
    MusicTrack* track = FindMusicChannel(channel);
    if (!track || !track->soundManager)
        return;
    const VantorEngine::SoundState state = track->sound->GetState();
    if (pause) {
        if (state != VantorEngine::SoundState::Playing)
            return;
        if (fade) {
            // A track on its way to a stop keeps that course; turning it into a pause would let it
            // be resumed later.
            if (track->fadeState != MusicFadeState::FadeOutThenStop) {
                track->fadeState = MusicFadeState::FadeOutThenPause;
                track->fadeSpeed = fadeSpeed;
            }
        } else if (track->fadeState == MusicFadeState::FadeOutThenStop) {
            track->sound->Stop();
        } else {
            track->Pause();
        }
        return;
    }
    if (state != VantorEngine::SoundState::Paused)
        return;
    if (fade) {
        track->SetVolume(0.0f);
        track->Play();
        track->fadeSpeed = fadeSpeed;
        track->fadeState = MusicFadeState::FadeIn;
    } else {
        // A fade into the pause may have left the volume low, so the target level is restored
        // before playing.
        track->SetVolume(track->targetVolume);
        track->Play();
    }
}

void GameSounds::PauseAllMusic(bool pause, bool fade, float fadeSpeed)
{
    for (const auto& entry : channels)
        PauseMusic(entry.first, pause, fade, fadeSpeed);
}

void GameSounds::StopMusic(int32_t channel, float fadeOutSpeed)
{
    MusicTrack* track = FindMusicChannel(channel);
    if (!track || !track->soundManager)
        return;
    switch (track->sound->GetState()) {
    case VantorEngine::SoundState::Paused:
        // A paused track is silent already, so it needs no fade.
        track->sound->Stop();
        break;
    case VantorEngine::SoundState::Playing:
        track->fadeState = MusicFadeState::FadeOutThenStop;
        track->fadeSpeed = fadeOutSpeed;
        break;
    case VantorEngine::SoundState::Stopped:
        break;
    }
}

VantorEngine::SoundState GameSounds::GetMusicState(int32_t channel) const
{
    const MusicTrack* track = FindMusicChannel(channel);
    if (!track || !track->soundManager)
        return VantorEngine::SoundState::Stopped;
    return track->sound->GetState();
}

void GameSounds::SetMusicVolume(float volume)
{
    musicVolume = ClampVolume(volume);
    for (MusicTrack* track : tracks)
        track->SetTargetVolume(musicVolume);
}

void GameSounds::SetSoundVolume(float volume)
{
    soundVolume = ClampVolume(volume);
    if (!soundManager)
        return;
    // The manager's list can hold music too, so the tracks' sounds are recognised by pointer and
    // left to the music volume.
    for (VantorEngine::Sound* sound : soundManager->LiveSounds()) {
        const bool isMusic = std::any_of(tracks.begin(), tracks.end(),
                                         [sound](const MusicTrack* track) { return track->sound == sound; });
        if (!isMusic)
            sound->SetVolume(soundVolume);
    }
}

float GameSounds::GetDefaultMusicVolume() const
{
    // This is the value given to the constructor, not the saved or current one.
    return config->GetDefaultFloat(MusicVolumeName);
}

float GameSounds::GetDefaultSoundVolume() const
{
    return config->GetDefaultFloat(SoundVolumeName);
}

} // namespace GameTools
