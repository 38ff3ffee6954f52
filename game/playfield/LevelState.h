#pragma once
// The state of the level in play, kept as an int32 in GameLogic::state.
#include <cstdint>

namespace Corvalid {

enum LevelState : int32_t {
    LevelPlaying = 0,
    LevelPaused = 1,
    LevelComplete = 2,
    LevelGameOver = 3,
};

} // namespace Corvalid
