#pragma once
// The bits of a model's flag word. A model file stores the word and the
// caller of the loader may add bits. Exactly one of Static, Morph and
// Skinned is set in a model that holds vertices.
#include <cstdint>

namespace VantorEngine {

struct ModelFlags {
    // The vertices sit in the vertex buffer once and never change.
    static constexpr uint32_t Static = 0x1;
    // The vertex buffer is refilled each frame from two stored frames.
    static constexpr uint32_t Morph = 0x2;
    // The vertex buffer is recomputed each frame from bones and weights.
    static constexpr uint32_t Skinned = 0x4;
    // Surfaces are triangle lists; without it triangle strips.
    static constexpr uint32_t TriangleList = 0x8;
    // Vertex format 1 (36 bytes, with a packed colour) instead of format 0.
    static constexpr uint32_t VertexColours = 0x20;
    // Lighting on (and normals renormalised) while the model is drawn.
    static constexpr uint32_t Lighting = 0x40;
    static constexpr uint32_t ZTest = 0x80;
    // Draw class A: drawn first, nearest first (backdrops last).
    static constexpr uint32_t DrawClassA = 0x200;
    // Draw class B: drawn after class A, largest key first.
    static constexpr uint32_t DrawClassB = 0x400;
    // The owner sets the sort key; the update does not compute it.
    static constexpr uint32_t KeepSortKey = 0x800;
    // Drawn with the camera's z-biased projection.
    static constexpr uint32_t ZBias = 0x1000;
    // Clockwise triangles culled (single pass).
    static constexpr uint32_t CullClockwise = 0x2000;
    // Two passes: counter-clockwise triangles culled, then clockwise ones.
    static constexpr uint32_t TwoPasses = 0x4000;
    // The bounding box is refitted to the vertices every frame (not skinned).
    static constexpr uint32_t RefitBox = 0x8000;
    // Updated and drawn.
    static constexpr uint32_t Visible = 0x40000;
    static constexpr uint32_t NoZWrite = 0x80000;
    // May be drawn in one call with like models drawn just before or after
    // it (set by code, never read from a file; see ModelBatch).
    static constexpr uint32_t Batched = 0x1000000;
    // A backdrop: drawn after the other class-A models, at the far end of the
    // depth range and depth-tested there, so that it fills only the pixels
    // those models left uncovered instead of being drawn over (set by code,
    // never read from a file).
    static constexpr uint32_t Backdrop = 0x2000000;

    // What the box and the torus use: visible, cull, class A, Z test,
    // lighting, lists, static.
    static constexpr uint32_t SolidStatic = 0x422C9;
    static constexpr uint32_t AnimationKinds = Static | Morph | Skinned;
};

} // namespace VantorEngine
