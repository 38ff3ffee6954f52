#pragma once
// One particle of a particle system, drawn as one sprite of the system's
// batch. Its direction and speed keys are its own: the system's keys with the
// random jitter and spread drawn at emission.
#include "engine/core/Vector3.h"

#include <cstdint>

namespace VantorEngine {

struct Particle {
    uint8_t free = 1;
    uint32_t spriteIndex = 0;
    // Seconds.
    float lifetime = 0.0f;
    float age = 0.0f;
    // The current direction of travel.
    Vector3 direction;
    // Unit length.
    Vector3 directionKeys[6];
    float speedKeys[6] = {};
    // 1 until floor hits reduce it.
    float speedFactor = 1.0f;
    float fallSpeed = 0.0f;
};

} // namespace VantorEngine
