#pragma once
// The game's sound desk over the engine's sound manager: effects known by
// small numbers, each with one or more voices so that an effect can sound
// over itself, and music tracks played on numbered channels with fades. It
// owns the game's two volume settings, "g_music_volume" and
// "g_sound_volume". Without a sound manager (no sound device) every
// operation does nothing and the state queries report Stopped.
#include "engine/audio/SoundState.h"
#include "gametools/MusicTrack.h"
#include "gametools/SoundVoice.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace VantorEngine {
class Config;
class Engine;
class SoundManager;
class TimeManager;
} // namespace VantorEngine

namespace GameTools {

class GameSounds {
public:
    // Registers the two volume variables (a value in the settings file
    // replaces the default at once) and applies them.
    GameSounds(VantorEngine::Engine* engine, float musicVolume, float soundVolume);
    // The same over the engine's services themselves; the engine may be null
    // and so may the sound manager.
    GameSounds(VantorEngine::Engine* engine, VantorEngine::Config* config, VantorEngine::SoundManager* soundManager,
               VantorEngine::TimeManager* timeManager, float musicVolume, float soundVolume);
    // Deletes every voice and track; the variables keep their values for saving.
    ~GameSounds();
    GameSounds(const GameSounds&) = delete;
    GameSounds& operator=(const GameSounds&) = delete;

    // Once per frame: every track moves along its fade.
    void UpdateMusic();

    void AddSound(int32_t voiceCount, int32_t id, const std::string& fileName, bool looping);
    void RemoveSound(int32_t id);
    // Starts the voice of the effect that started longest ago; nothing when
    // any voice of it started within the last 20 ms. A looping voice that is
    // playing keeps playing.
    void PlaySound(int32_t id);
    void StopSound(int32_t id);
    void SetSoundLooping(int32_t id, bool looping);
    // The state of the effect's first voice; stopped for an effect it does not have.
    VantorEngine::SoundState GetSoundState(int32_t id) const;

    void AddMusicTrack(int32_t trackId, const std::string& fileName, bool looping);
    // The channels keep what was assigned to them: a removed track must not
    // be played on its channel again.
    void RemoveMusicTrack(int32_t trackId);
    void ClearMusicTracks();
    MusicTrack* FindMusicTrack(int32_t trackId) const;
    MusicTrack* FindMusicChannel(int32_t channel) const;

    // Fades the track in on the channel from silence; a different track on
    // the channel fades out to a stop meanwhile.
    void PlayMusic(int32_t trackId, int32_t channel, float fadeInSpeed);
    void PauseMusic(int32_t channel, bool pause, bool fade, float fadeSpeed);
    void PauseAllMusic(bool pause, bool fade, float fadeSpeed);
    void StopMusic(int32_t channel, float fadeOutSpeed);
    // Stopped also when the channel has no track or there is no sound manager.
    VantorEngine::SoundState GetMusicState(int32_t channel) const;

    // Both clamp to [0, 1]. The sound volume reaches every sound that is not
    // music, the widgets' sounds included.
    void SetMusicVolume(float volume);
    void SetSoundVolume(float volume);
    float GetDefaultMusicVolume() const;
    float GetDefaultSoundVolume() const;

    VantorEngine::Engine* engine;
    VantorEngine::Config* config;
    VantorEngine::SoundManager* soundManager;
    VantorEngine::TimeManager* timeManager;
    std::vector<SoundVoice*> voices;
    std::vector<MusicTrack*> tracks;
    float musicVolume;
    float soundVolume;
    // Channel to the track assigned to it; the tracks list owns the tracks.
    std::map<int32_t, MusicTrack*> channels;
};

} // namespace GameTools
