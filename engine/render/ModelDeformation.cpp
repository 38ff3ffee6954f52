/*
 * Computes animated vertices on the processor and writes them into raw vertex bytes, from weighted
 * bones or from two blended morph frames. Both paths put the position at byte 0 and the normal at
 * byte 12 of each stride, and bytes they don't write keep their values.
 */
#include "engine/render/ModelDeformation.h"

#include "engine/render/Skeleton.h"

#include <cstring>

namespace VantorEngine {

namespace {

void StoreVector(uint8_t* destination, const Vector3& v)
{
    const float xyz[3] = {v.x, v.y, v.z};
    std::memcpy(destination, xyz, sizeof xyz);
}

} // namespace

void SkinVertices(const ModelSkinEntry* skin, uint32_t vertexCount, const Skeleton& skeleton, uint8_t* vertices,
                  uint32_t stride)
{
    for (uint32_t v = 0; v < vertexCount; ++v) {
        Vector3 position;
        Vector3 normal;
        for (const ModelSkinWeight& w : skin[v].weights) {
            // A bone index past the skeleton adds nothing, and the remaining weights are not
            // scaled up to make good its share.
            if (w.bone >= skeleton.bones.size())
                continue;
            const Bone& bone = skeleton.bones[w.bone];
            // Each weight carries its own position and normal for its bone to move, so the
            // vertex's previous contents are never read.
            position = position + bone.transform.TransformPoint(w.position) * w.weight;
            normal = normal + bone.normalMatrix.TransformPoint(w.normal) * w.weight;
        }
        uint8_t* vertex = vertices + static_cast<size_t>(v) * stride;
        StoreVector(vertex, position);
        StoreVector(vertex + 12, normal);
    }
}

void MorphSurface(const ModelVertex* records, uint32_t span, uint32_t currentFrame, uint32_t nextFrame, float blend,
                  uint8_t* vertices, uint32_t firstVertex, uint32_t stride, uint32_t textureOffset)
{
    // Frames lie span records apart: with span 100, frame 2 starts at record 200. firstVertex
    // shifts only the destination.
    const ModelVertex* from = records + static_cast<size_t>(currentFrame) * span;
    const ModelVertex* to = records + static_cast<size_t>(nextFrame) * span;
    const float keep = 1.0f - blend;
    for (uint32_t j = 0; j < span; ++j) {
        uint8_t* vertex = vertices + static_cast<size_t>(firstVertex + j) * stride;
        StoreVector(vertex, from[j].position * keep + to[j].position * blend);
        StoreVector(vertex + 12, from[j].normal * keep + to[j].normal * blend);
        const float uv[2] = {from[j].u * keep + to[j].u * blend, from[j].v * keep + to[j].v * blend};
        std::memcpy(vertex + textureOffset, uv, sizeof uv);
    }
}

} // namespace VantorEngine
