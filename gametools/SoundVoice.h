#pragma once
// One voice of a game effect: an effect with several voices can sound over
// itself, each voice on a sound of its own.
#include <cstdint>
#include <string>

namespace VantorEngine {
class Sound;
} // namespace VantorEngine

namespace GameTools {

struct SoundVoice {
    int32_t id = 0;
    std::string fileName;
    VantorEngine::Sound* sound = nullptr;
    bool looping = false;
    // Seconds of the engine's default timer when the voice last started.
    float lastStartTime = 0.0f;
};

} // namespace GameTools
