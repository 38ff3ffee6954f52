#pragma once
#include <cstdint>

namespace VantorEngine {

// What a sound is doing.
enum class SoundState : int32_t {
    Playing = 0,
    Paused = 1,
    Stopped = 2,
};

} // namespace VantorEngine
