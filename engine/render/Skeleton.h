#pragma once
// The bones of a skinned model. Each frame the model blends two keyframes per
// bone (Interpolate) and rebuilds the bone matrices and boxes (Update); the
// vertices then follow their weighted bones (SkinVertices).
#include "engine/render/Bone.h"
#include "engine/render/BoneKeyframe.h"

#include <cstdint>
#include <vector>

namespace VantorEngine {

class BoundingBox;
class Log;
class MemoryManager;

class Skeleton {
public:
    // boneCount bones with empty names and cleared boxes; rotations identity,
    // translations and scales zero until the first interpolation.
    Skeleton(MemoryManager* memoryManager, uint32_t boneCount, Log* log);

    // Every bone's pose between its keyframes of two frames: translation and
    // scale blended linearly, rotation by spherical interpolation. keyframes
    // holds frameCount x bone count records; frames past the last are taken
    // as the last.
    void Interpolate(const BoneKeyframe* keyframes, uint32_t frameCount, uint32_t currentFrame, uint32_t nextFrame,
                     float blend);
    // Rebuilds every bone's matrices from its pose (scale first, then rotate,
    // then translate) and moves its box with the transform.
    void Update();
    // The union of the bone-space boxes, moved by their bones, of every bone
    // whose unbounded flag is 0, as a local box updated without transform.
    // Without such bones the box is the inverted +100000 .. -100000.
    void FitBox(BoundingBox& box) const;

    Log* log;
    MemoryManager* memoryManager;
    uint32_t boneCount;
    std::vector<Bone> bones;
};

} // namespace VantorEngine
