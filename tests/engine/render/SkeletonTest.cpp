// Bone poses between keyframes, bone matrices and boxes, and skinned and
// morphed vertices.
#include "engine/render/Skeleton.h"

#include "engine/core/BoundingBox.h"
#include "engine/render/ModelDeformation.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace VantorEngine;

// Reads three floats at byte vertex * stride + offset; vertex 1 with stride 36 and offset 12
// starts at byte 48. The bytes are copied out because a byte buffer must not be read through a
// float pointer. The caller keeps the range inside the buffer.
Vector3 Stored(const std::vector<uint8_t>& vertices, size_t vertex, size_t stride, size_t offset)
{
    float xyz[3];
    std::memcpy(xyz, vertices.data() + vertex * stride + offset, sizeof xyz);
    return Vector3(xyz[0], xyz[1], xyz[2]);
}

Skeleton Posed(std::vector<BoneKeyframe> keys, uint32_t boneCount)
{
    // The frame count is the number of keys divided by boneCount, which must not be 0: two keys
    // for two bones are one frame, with key i belonging to bone i. Update has to follow
    // Interpolate, since it builds the matrices from the interpolated pose.
    Skeleton skeleton(nullptr, boneCount, nullptr);
    skeleton.Interpolate(keys.data(), static_cast<uint32_t>(keys.size() / boneCount), 0, 0, 0.0f);
    skeleton.Update();
    return skeleton;
}

TEST(SkeletonTest, AVertexLandsWhereItsWeightedBonesPutIt)
{
    BoneKeyframe moved;
    moved.translation = Vector3(4.0f, 0.0f, 0.0f);
    const Skeleton skeleton = Posed({moved, BoneKeyframe()}, 2);

    std::vector<ModelSkinEntry> skin(2);
    // Bone 0 carries the origin to (4, 0, 0) and bone 1 leaves it, so the position is 0.25 * 4 +
    // 0.75 * 0 = 1 along x. The normals are not translated, and their weighted sum stays (0, 0,
    // 1).
    skin[0].weights = {{0, 0.25f, Vector3(), Vector3(0.0f, 0.0f, 1.0f)},
                       {1, 0.75f, Vector3(), Vector3(0.0f, 0.0f, 1.0f)}};
    skin[0].weightCount = 2;
    // skin[1] has no weights.
    for (uint32_t stride : {32u, 36u}) {
        SCOPED_TRACE(stride);
        // The 0x7F fill tells bytes that were written from bytes that were not, which a buffer of
        // zeros could not do.
        std::vector<uint8_t> vertices(2 * stride, 0x7F);
        SkinVertices(skin.data(), 2, skeleton, vertices.data(), stride);
        EXPECT_FALSE(Stored(vertices, 0, stride, 0) != Vector3(1.0f, 0.0f, 0.0f));
        EXPECT_FALSE(Stored(vertices, 0, stride, 12) != Vector3(0.0f, 0.0f, 1.0f));
        // A vertex without weights is written as zero, position and normal alike, and does not
        // keep the old contents of the buffer.
        EXPECT_FALSE(Stored(vertices, 1, stride, 0) != Vector3());
        EXPECT_FALSE(Stored(vertices, 1, stride, 12) != Vector3());
        // The texture coordinate (and colour) bytes are untouched.
        EXPECT_EQ(vertices[24], 0x7F);
        EXPECT_EQ(vertices[stride - 1], 0x7F);
    }
}

TEST(SkeletonTest, PosesBlendBetweenTwoFrames)
{
    // One bone, two frames: at rest, then moved by (2, 0, 0), turned a
    // quarter about z and scaled by 3.
    BoneKeyframe rest;
    BoneKeyframe turned;
    turned.translation = Vector3(2.0f, 0.0f, 0.0f);
    const float half = std::sqrt(0.5f);
    // A turn by an angle about z is (0, 0, sin, cos) of half that angle; for 90 degrees both are
    // the square root of 0.5.
    turned.rotation = Quaternion(0.0f, 0.0f, half, half);
    turned.scale = Vector3(3.0f, 3.0f, 3.0f);
    const std::vector<BoneKeyframe> keys = {rest, turned};

    Skeleton skeleton(nullptr, 1, nullptr);
    skeleton.Interpolate(keys.data(), 2, 0, 1, 0.5f);
    // Halfway between the frames the translation is (0 + 2) / 2 = 1 and the scale (1 + 3) / 2 = 2.
    // These are fields of the pose itself, so no Update is needed to read them.
    EXPECT_FALSE(skeleton.bones[0].translation != Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(skeleton.bones[0].scale != Vector3(2.0f, 2.0f, 2.0f));
    skeleton.Interpolate(keys.data(), 2, 0, 1, 1.0f);
    // The matrices read below are built here; without this call they would not follow the new
    // pose.
    skeleton.Update();
    // Scale first, then rotate, then translate: (1, 0, 0) -> (3, 0, 0) ->
    // (0, 3, 0) -> (2, 3, 0).
    EXPECT_FALSE(skeleton.bones[0].transform.TransformPoint(Vector3(1.0f, 0.0f, 0.0f)) != Vector3(2.0f, 3.0f, 0.0f));
    // The normal matrix applies the turn alone: the scale of 3 and the shift of 2 must not reach a
    // normal.
    EXPECT_FALSE(skeleton.bones[0].normalMatrix.TransformPoint(Vector3(1.0f, 0.0f, 0.0f)) != Vector3(0.0f, 1.0f, 0.0f));
    // Frames past the stored ones are read as the last.
    skeleton.Interpolate(keys.data(), 2, 7, 9, 0.0f);
    EXPECT_FALSE(skeleton.bones[0].translation != Vector3(2.0f, 0.0f, 0.0f));
}

TEST(SkeletonTest, TheModelBoxCoversTheBoundedBonesOnly)
{
    BoneKeyframe doubled;
    doubled.scale = Vector3(2.0f, 2.0f, 2.0f);
    BoneKeyframe far;
    far.translation = Vector3(100.0f, 0.0f, 0.0f);
    Skeleton skeleton(nullptr, 2, nullptr);
    for (Bone& bone : skeleton.bones)
        bone.box.Set(Vector3(-1.0f, -1.0f, -1.0f), Vector3(1.0f, 1.0f, 1.0f));
    // Bone 1 sits at x = 100 and is marked unbounded. If FitBox counted it, the model's box would
    // reach 101.
    skeleton.bones[1].unbounded = 1;
    const std::vector<BoneKeyframe> keys = {doubled, far};
    skeleton.Interpolate(keys.data(), 1, 0, 0, 0.0f);
    skeleton.Update();
    // The bone's box of -1 to 1 is doubled by its scale, giving the 2 that FitBox then takes over
    // into the model's box.
    EXPECT_FALSE(skeleton.bones[0].box.worldMax != Vector3(2.0f, 2.0f, 2.0f));

    BoundingBox box;
    skeleton.FitBox(box);
    EXPECT_FALSE(box.localMin != Vector3(-2.0f, -2.0f, -2.0f));
    EXPECT_FALSE(box.localMax != Vector3(2.0f, 2.0f, 2.0f));
}

TEST(SkeletonTest, MorphingBlendsTwoFramesOfASurface)
{
    // A surface of span 2 over three frames; vertex j of frame f sits at
    // (f, j, 0) with texture coordinate (f, j).
    std::vector<ModelVertex> records;
    // The records are stored frame after frame, so vertex j of frame f is record f * 2 + j.
    for (int f = 0; f < 3; ++f)
        for (int j = 0; j < 2; ++j) {
            ModelVertex record;
            record.position = Vector3(static_cast<float>(f), static_cast<float>(j), 0.0f);
            record.normal = Vector3(0.0f, 0.0f, 1.0f);
            record.u = static_cast<float>(f);
            record.v = static_cast<float>(j);
            records.push_back(record);
        }
    std::vector<uint8_t> vertices(4 * 36, 0);
    // Blends frames 1 and 2 by 0.25 into the buffer from vertex 2 on, so x and u become 1 + 0.25 *
    // (2 - 1) = 1.25, while y and v keep j. The texture coordinate is at byte 28 of each 36-byte
    // vertex.
    MorphSurface(records.data(), 2, 1, 2, 0.25f, vertices.data(), 2, 36, 28);
    EXPECT_FALSE(Stored(vertices, 2, 36, 0) != Vector3(1.25f, 0.0f, 0.0f));
    EXPECT_FALSE(Stored(vertices, 3, 36, 0) != Vector3(1.25f, 1.0f, 0.0f));
    float uv[2];
    std::memcpy(uv, vertices.data() + 3 * 36 + 28, sizeof uv);
    EXPECT_FLOAT_EQ(uv[0], 1.25f);
    EXPECT_FLOAT_EQ(uv[1], 1.0f);
    // Vertices outside the surface's span are not touched.
    EXPECT_FALSE(Stored(vertices, 0, 36, 0) != Vector3());
}

} // namespace
