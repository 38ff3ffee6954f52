#pragma once
// What fish need of the program around them beyond the engine: the escape
// sound, the interface space of the aquarium (its camera and cursor) and the
// active profile's one-shot submarine flag. The application fills it when it
// creates the fish manager; a missing entry leaves that part out (no sound,
// the default camera, a cursor that never touches a fish, no submarines).
#include "engine/core/Vector2.h"

#include <cstdint>
#include <functional>

namespace VantorEngine {
class Camera;
}

namespace Corvalid {

struct FishContext {
    // Plays a game sound by its number.
    std::function<void(int32_t)> playSound;
    // The camera of the 800 x 600 interface space when the engine has no
    // GUI manager.
    VantorEngine::Camera* interfaceCamera = nullptr;
    // The cursor in interface coordinates.
    std::function<VantorEngine::Vector2()> cursorPosition;
    // The active profile's one-shot submarine flag; null while no profile is active.
    std::function<uint8_t*()> submarineFlag;
};

} // namespace Corvalid
