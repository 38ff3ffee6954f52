#pragma once
// The per-frame vertex work of animated models, written into a locked vertex
// buffer of either format: both keep the position at byte 0 and the normal at
// byte 12 of each vertex; the texture coordinate sits at byte 24 (format 0,
// 32-byte vertices) or 28 (format 1, 36-byte vertices, colour at 24).
#include "engine/render/ModelSkinEntry.h"
#include "engine/render/ModelVertex.h"

#include <cstdint>

namespace VantorEngine {

class Skeleton;

// Every vertex from its weights: position = sum of weight x (bone transform x
// weight position), normal = sum of weight x (bone normal matrix x weight
// normal), both from zero and not renormalised. Texture coordinates and
// colours stay. Weights naming bones the skeleton lacks are skipped.
void SkinVertices(const ModelSkinEntry* skin, uint32_t vertexCount, const Skeleton& skeleton, uint8_t* vertices,
                  uint32_t stride);

// One surface of a morph model: its span of vertices from firstVertex, each
// blended between the records of frames f and g (weight t of g), position,
// normal and texture coordinate alike; colours stay. records points at the
// surface's first record (frame 0, its first vertex).
void MorphSurface(const ModelVertex* records, uint32_t span, uint32_t currentFrame, uint32_t nextFrame, float blend,
                  uint8_t* vertices, uint32_t firstVertex, uint32_t stride, uint32_t textureOffset);

} // namespace VantorEngine
