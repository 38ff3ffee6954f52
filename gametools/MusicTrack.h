#pragma once
// One music file of the game, played on a channel of the game sounds and
// faded in and out frame by frame toward its target volume.
#include "gametools/MusicFadeState.h"

#include <cstdint>
#include <string>

namespace VantorEngine {
class Engine;
class Sound;
class SoundManager;
class TimeManager;
} // namespace VantorEngine

namespace GameTools {

class MusicTrack {
public:
    // Creates the track's sound and sets its looping when there is a sound
    // manager; without one the track stays silent.
    MusicTrack(VantorEngine::Engine* engine, int32_t trackId, const std::string& fileName, bool looping);
    // The same over the engine's services themselves; the engine may be null.
    MusicTrack(VantorEngine::Engine* engine, VantorEngine::SoundManager* soundManager,
               VantorEngine::TimeManager* timeManager, int32_t trackId, const std::string& fileName, bool looping);
    ~MusicTrack();
    MusicTrack(const MusicTrack&) = delete;
    MusicTrack& operator=(const MusicTrack&) = delete;

    // Moves the volume one frame along the fade.
    void Update();
    void SetVolume(float volume);
    // A track at its old target (or louder than the new one) takes the new
    // target at once; a fade under way moves toward it.
    void SetTargetVolume(float volume);
    // Queued on the sound manager; Play ends any fade.
    void Play();
    void Pause();

    VantorEngine::Engine* engine;
    VantorEngine::SoundManager* soundManager;
    VantorEngine::TimeManager* timeManager;
    VantorEngine::Sound* sound = nullptr;
    int32_t trackId;
    float targetVolume = 0.0f;
    MusicFadeState fadeState = MusicFadeState::None;
    // Volume units per second.
    float fadeSpeed = 0.0f;
};

} // namespace GameTools
