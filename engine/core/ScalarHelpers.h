#pragma once
// Small scalar operations shared by the engine and the game.
#include <cmath>

namespace VantorEngine {

// The larger of two floats, by reference: b when they are equal.
inline const float& MaxFloat(const float& a, const float& b)
{
    return a > b ? a : b;
}

inline float Abs(float x)
{
    return std::fabs(x);
}

inline float Sqrt(float x)
{
    return std::sqrt(x);
}

// -1 for negative values, 1 otherwise (0 included).
inline float Sign(float x)
{
    return x < 0.0f ? -1.0f : 1.0f;
}

// x limited to [lower, upper]; when the bounds are crossed the lower one wins.
inline float Clamp(float lower, float upper, float x)
{
    float limited = x < upper ? x : upper;
    return lower > limited ? lower : limited;
}

// True for 0, 1 and the powers of two up to 65536 (the texture sizes a
// device may accept); false for every other value, larger powers included.
inline bool IsPowerOfTwo(int n)
{
    if (n < 0 || n > 65536)
        return false;
    return (n & (n - 1)) == 0;
}

} // namespace VantorEngine
