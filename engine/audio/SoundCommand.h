#pragma once
#include <cstdint>

namespace VantorEngine {

class Sound;

// A deferred call on a sound, run by the sound manager's next update.
struct SoundCommand {
    enum Type : int32_t {
        Play = 0,
        Pause = 1,
        Stop = 2,
    };

    Type command;
    Sound* sound;
};

} // namespace VantorEngine
