/*
 * Poses a set of bones from keyframes and measures the space they take up. Interpolate writes
 * translation, rotation and scale, Update turns these into matrices and world boxes, and FitBox
 * joins the boxes, so they have to run in that order. Bones are independent here: no parent
 * transform is applied.
 */
#include "engine/render/Skeleton.h"

#include "engine/core/BoundingBox.h"

#include <algorithm>

namespace VantorEngine {

Skeleton::Skeleton(MemoryManager* memoryManager, uint32_t boneCount, Log* log)
    : log(log), memoryManager(memoryManager), boneCount(boneCount), bones(boneCount)
{
    for (Bone& bone : bones)
        bone.box.Clear();
}

void Skeleton::Interpolate(const BoneKeyframe* keyframes, uint32_t frameCount, uint32_t currentFrame,
                           uint32_t nextFrame, float blend)
{
    // The bones keep their last pose in this case. The test also keeps frameCount - 1 below from
    // wrapping round.
    if (frameCount == 0 || !keyframes)
        return;
    const uint64_t f = std::min(currentFrame, frameCount - 1);
    const uint64_t g = std::min(nextFrame, frameCount - 1);
    for (uint32_t b = 0; b < boneCount; ++b) {
        // Keyframes lie frame after frame, one per bone: with 20 bones, bone 5 of frame 3 is at
        // 65. The 64-bit index keeps the product from overflowing.
        const BoneKeyframe& from = keyframes[f * boneCount + b];
        const BoneKeyframe& to = keyframes[g * boneCount + b];
        Bone& bone = bones[b];
        bone.translation = from.translation * (1.0f - blend) + to.translation * blend;
        bone.rotation = Quaternion::Slerp(from.rotation, to.rotation, blend);
        bone.scale = from.scale * (1.0f - blend) + to.scale * blend;
    }
}

void Skeleton::Update()
{
    for (Bone& bone : bones) {
        bone.normalMatrix = bone.rotation.ToMatrix();
        bone.transform = Matrix4::Translation(bone.translation) * bone.normalMatrix * Matrix4::Scaling(bone.scale);
        // The box computes its world bounds from this matrix, so it must be set before the box is
        // updated.
        bone.box.transform = bone.transform;
        bone.box.Update(true);
    }
}

void Skeleton::FitBox(BoundingBox& box) const
{
    Vector3 min(100000.0f, 100000.0f, 100000.0f);
    Vector3 max(-100000.0f, -100000.0f, -100000.0f);
    for (const Bone& bone : bones) {
        if (bone.unbounded)
            continue;
        min = Vector3(std::min(min.x, bone.box.worldMin.x), std::min(min.y, bone.box.worldMin.y),
                      std::min(min.z, bone.box.worldMin.z));
        max = Vector3(std::max(max.x, bone.box.worldMax.x), std::max(max.y, bone.box.worldMax.y),
                      std::max(max.z, bone.box.worldMax.z));
    }
    // If no bone is bounded, the start values arrive here unchanged, with the minimum above the
    // maximum.
    box.Set(min, max);
}

} // namespace VantorEngine
