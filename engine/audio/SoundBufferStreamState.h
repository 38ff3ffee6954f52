#pragma once
#include <cstdint>

namespace VantorEngine {

// Where a streamed buffer stands: stopped (the next play rewinds the reader
// and refills the whole ring), paused (the next play goes on without a
// refill) or playing (chunks are refilled as the cursor leaves them).
enum class SoundBufferStreamState : int32_t {
    Stopped = 0,
    Paused = 1,
    Playing = 2,
};

} // namespace VantorEngine
