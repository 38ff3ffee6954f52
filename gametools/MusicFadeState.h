#pragma once
#include <cstdint>

namespace GameTools {

// What a music track's volume is doing from frame to frame.
enum class MusicFadeState : int32_t {
    None = 0,
    FadeIn = 1,
    FadeOut = 2,
    FadeOutThenPause = 3,
    FadeOutThenStop = 4,
};

} // namespace GameTools
