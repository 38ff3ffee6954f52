#pragma once
// Values the graphics device takes: state enumerations, colours, the material
// and the light record.
#include <cstdint>

namespace platform {

// What Clear clears (bit set).
enum ClearFlags : uint32_t {
    ClearColor = 1u,
    ClearDepth = 2u,
    ClearStencil = 4u,
};

enum class PrimitiveType { TriangleList, TriangleStrip };

// The two vertex layouts drawn from system memory.
enum class VertexLayout {
    // 32 bytes: position x, y, z; normal x, y, z; u, v (floats).
    PositionNormalUv,
    // 36 bytes: position, normal, colour packed ARGB (alpha in bits 24-31,
    // red 16-23, green 8-15, blue 0-7), u, v.
    PositionNormalColorUv,
};

// Transforms, each given as 16 floats in the device's row-vector form
// (a point is a row vector multiplied on the left: p' = p x M).
enum class TransformKind { World, View, Projection, Texture };

// Culling by the winding of a triangle as it appears on the screen
// (y pointing down): Clockwise removes the triangles whose vertices run
// clockwise on the screen.
enum class CullMode { None, Clockwise, CounterClockwise };

enum class BlendFactor {
    Zero,
    One,
    SourceColor,
    InverseSourceColor,
    SourceAlpha,
    InverseSourceAlpha,
    DestinationAlpha,
    InverseDestinationAlpha,
    DestinationColor,
    InverseDestinationColor,
    SourceAlphaSaturate, // min(source alpha, 1 - destination alpha)
};

enum class TextureFilter { None, Point, Linear, Anisotropic };

enum class TextureAddress { Wrap, Clamp };

// Texture-stage operations: each stage combines two arguments into the
// current colour (or alpha) handed to the next stage.
enum class StageOperation {
    Disable, // this stage and every later one do nothing
    SelectArg1,
    SelectArg2,
    Modulate, // arg1 x arg2
    Modulate2x,
    Modulate4x,
    Add,               // arg1 + arg2
    AddSigned,         // arg1 + arg2 - 0.5
    Subtract,          // arg1 - arg2
    BlendDiffuseAlpha, // arg1 x a + arg2 x (1 - a), a = the vertex alpha
    BlendTextureAlpha, // a = the stage texture's alpha
    BlendCurrentAlpha, // a = the previous stage's alpha
};

enum class StageArgument {
    Texture, // the stage's texture
    Diffuse, // the lit or vertex colour
    Current, // the previous stage's result (the diffuse colour at stage 0)
};

struct DeviceColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

struct DeviceMaterial {
    DeviceColor ambient;
    DeviceColor diffuse;
    DeviceColor specular;
    DeviceColor emissive;
    float power = 0.0f;
};

enum class LightType { Unset, Point, Spot, Directional };

// A light in world space. The direction is where the light travels.
struct DeviceLight {
    LightType type = LightType::Unset;
    DeviceColor diffuse;
    DeviceColor specular;
    DeviceColor ambient;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float direction[3] = {0.0f, 0.0f, 1.0f};
    float range = 0.0f; // not used: lights reach everything
    float falloff = 1.0f;
    float attenuation0 = 1.0f; // constant
    float attenuation1 = 0.0f; // linear
    float attenuation2 = 0.0f; // quadratic
    float innerCone = 0.0f;    // full cone angles in radians (spot lights)
    float outerCone = 0.0f;
};

// Packs a colour into the device's ARGB word: each channel 1.0 or more is
// 255, 0 or less is 0, otherwise x * 255 + 0.5 cut to an integer.
uint32_t PackColor(const DeviceColor& color);

} // namespace platform
