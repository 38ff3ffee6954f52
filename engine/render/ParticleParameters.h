#pragma once
// The parameters of a particle system that a particle file stores and that
// copying a system copies. Keys come in sixes: key j belongs to the fraction
// j/5 of the emission cycle (emission and lifetime keys) or of a particle's
// lifetime (direction, jitter, colour, size and speed keys); values between
// two keys are interpolated.
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

#include <cstdint>

namespace VantorEngine {

struct ParticleParameters {
    static constexpr int KeyCount = 6;

    // Length of the emission cycle in seconds.
    float duration = 1.0f;
    uint8_t gravityOn = 0;
    // Fall acceleration.
    float gravity = 10.0f;
    uint8_t floorOn = 0;
    // World z of the floor.
    float floorHeight = -1.0f;
    // A particle's speed factor is multiplied by it at every floor hit.
    float bounceFactor = 0.9f;
    // A particle whose bounce stops it dies.
    uint8_t dieWhenStopped = 1;
    // A speed factor below it stops the particle.
    float minimumBounce = 0.4f;
    // 1: emission keys are particles per second, interpolated; 0: each key is
    // a burst of that many particles.
    uint8_t smoothEmission = 1;
    float emissionKeys[KeyCount] = {};
    // Lifetime centre and spread (seconds) of particles emitted at that point
    // of the cycle.
    float lifetimeKeys[KeyCount] = {};
    float lifetimeSpreadKeys[KeyCount] = {};
    Vector3 directionKeys[KeyCount];
    // Random +- per axis added to each direction key at emission.
    Vector3 jitterKeys[KeyCount];
    Color colourKeys[KeyCount];
    // Half the side of the particle's sprite.
    float sizeKeys[KeyCount] = {};
    float speedKeys[KeyCount] = {};
    // Random +- on each speed key at emission.
    float speedSpreadKeys[KeyCount] = {};

    ParticleParameters()
    {
        for (int j = 0; j < KeyCount; ++j) {
            jitterKeys[j] = Vector3(1.0f, 1.0f, 1.0f);
            colourKeys[j] = Color(1.0f, 1.0f, 1.0f, 1.0f);
            sizeKeys[j] = 1.0f;
            speedKeys[j] = 1.0f;
        }
    }
};

} // namespace VantorEngine
