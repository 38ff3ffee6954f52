#pragma once
// Result codes of the graphics device. The render system logs failures with
// the code as a signed decimal number and compares a few of them (a lost
// surface, a wrong mode), so each code keeps the numeric value the engine's
// message table is keyed by. A failure is negative, success is 0.
#include <cstdint>

namespace platform {

enum class GraphicsResult : int32_t {
    Ok = 0,
    // The frame and the textures uploaded for it are gone (the window lost its
    // context, or the test seam); RecoverAfterLoss brings them back.
    SurfaceLost = static_cast<int32_t>(0x887601C2u),
    // What was lost cannot be recovered because the display mode changed.
    WrongMode = static_cast<int32_t>(0x8876024Bu),
    // The full-screen window lost the display (minimised): checking the
    // display access fails with this code until the window is back.
    NoExclusiveMode = static_cast<int32_t>(0x887600E1u),
    // Another application holds the display exclusively.
    ExclusiveModeAlreadySet = static_cast<int32_t>(0x88760245u),
    // A parameter was refused (a stage or light index out of range, an unknown
    // light type, indices beyond the vertex count...).
    InvalidParams = static_cast<int32_t>(0x80070057u),
    Generic = static_cast<int32_t>(0x80004005u),
    OutOfMemory = static_cast<int32_t>(0x8007000Eu),
    Unsupported = static_cast<int32_t>(0x80004001u),
    // A light index beyond the device's active lights: the device's own code,
    // which has no text in the engine's table.
    LightSetFailed = static_cast<int32_t>(0x887602EEu),
};

inline bool Failed(GraphicsResult result)
{
    return static_cast<int32_t>(result) < 0;
}
inline int32_t Code(GraphicsResult result)
{
    return static_cast<int32_t>(result);
}

} // namespace platform
