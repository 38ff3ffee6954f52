#pragma once
// The one pseudo-random generator of the whole program: a single global seed
// advanced by a linear congruential step. Every draw anywhere advances the same
// seed, so the sequence one user sees depends on every other draw. The engine
// and the application seed it by assigning the tick count to RandomSeed.
// There is no locking: it is used from one thread at a time.
#include <cstdint>

namespace VantorEngine {

// 0 until the first seeding.
extern std::uint32_t RandomSeed;

// One step: advances the seed and returns its bits 16..30, a number in 0..32767.
// Every function below takes exactly one step.
inline int RandomNext()
{
    RandomSeed = RandomSeed * 1103515245u + 12345u;
    return static_cast<int>((RandomSeed >> 16) & 0x7FFFu);
}

// r / 32768: a float in [0, 1); never 1.
inline float RandomFloat()
{
    return static_cast<float>(RandomNext()) / 32768.0f;
}

// A float in [-1, 1): -1 is possible, 1 is not.
inline float RandomSigned()
{
    float f = static_cast<float>(RandomNext()) / 32768.0f;
    return 2.0f * f - 1.0f;
}

// From a up to, not including, b (from a down to, not including, b when
// b < a).
inline float RandomRange(float a, float b)
{
    float f = static_cast<float>(RandomNext()) / 32768.0f;
    return a + (b - a) * f;
}

// A whole number from min to max inclusive. Only 15 random bits are drawn, so
// a span wider than 32768 is not covered beyond min + 32767. When max < min the
// range is empty and the result is min (the step is still taken).
int RandomInt(int min, int max);

// A float in [centre - spread, centre + spread).
inline float RandomAround(float centre, float spread)
{
    float f = static_cast<float>(RandomNext()) / 32768.0f;
    return centre + spread * (2.0f * f - 1.0f);
}

} // namespace VantorEngine
