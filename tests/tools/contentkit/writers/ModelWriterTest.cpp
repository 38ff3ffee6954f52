// Model and octree files written by the kit come back through the engine's
// readers field for field; what the readers would refuse is never written.
#include "tools/contentkit/writers/ModelWriter.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/render/ModelFile.h"
#include "engine/render/Octree.h"
#include "tests/support/TempFolder.h"
#include "tools/contentkit/meshes/ProceduralMeshes.h"
#include "tools/contentkit/writers/OctreeWriter.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using ContentKit::Mesh;
using ContentKit::ModelKind;
using ContentKit::ModelWriter;
using VantorEngine::ModelFile;
using VantorEngine::Vector3;

class ModelWriterTest : public ::testing::Test {
protected:
    // Builds the file in memory and parses it with the engine's reader. A message in the log fails
    // the test even when the reader accepts the file.
    ModelFile Read(const ModelWriter& writer)
    {
        // Declared before the file object that is given its pointer, so the bytes outlive it.
        const std::string bytes = writer.Build();
        VantorEngine::FileBinary file(bytes.data(), &log, &memory, "kit.mlf", false, false, true,
                                      static_cast<int32_t>(bytes.size()));
        ModelFile model;
        EXPECT_TRUE(model.Read(file, "kit.mlf", 0, &log));
        EXPECT_TRUE(log.FrameMessagesCopy().empty());
        return model;
    }
    static void ExpectVertex(const VantorEngine::ModelVertex& read, const ContentKit::MeshVertex& written)
    {
        // Vectors are compared through operator!=, so false means equal. No tolerance is needed,
        // since the floats must come back unchanged.
        EXPECT_FALSE(read.position != written.position);
        EXPECT_FALSE(read.normal != written.normal);
        EXPECT_EQ(read.u, written.u);
        EXPECT_EQ(read.v, written.v);
    }

    VantorEngine::Log log{"", "kit", "Test", false, false};
    VantorEngine::MemoryManager memory{&log};
};

TEST_F(ModelWriterTest, AStaticModelOfTwoSurfaces)
{
    const Mesh box = ContentKit::MakeBox(Vector3(-1, -1, -1), Vector3(1, 1, 1));
    const Mesh sphere = ContentKit::MakeSphere(1.0f, 8, 4);
    ModelWriter writer(ModelKind::Static);
    writer.AddSurface(box, 2);
    writer.AddSurface(sphere, 5);
    const ModelFile model = Read(writer);
    // Visible, lists, lighting, Z test, class A, clockwise culling: all a
    // model needs to be drawn.
    EXPECT_EQ(model.flags, 0x422C9u);
    EXPECT_EQ(model.frameCount, 1u);
    // Both surfaces share one vertex buffer, the sphere's vertices following the box's.
    ASSERT_EQ(model.vertexBufferSize, box.vertices.size() + sphere.vertices.size());
    ASSERT_EQ(model.surfaces.size(), 2u);
    EXPECT_EQ(model.surfaces[1].shaderEntry, 5u);
    // The sphere's indices count from its own first vertex, so the writer has to shift them by the
    // number of box vertices.
    EXPECT_EQ(model.surfaces[1].indices[0], sphere.indices[0] + box.vertices.size());
    ExpectVertex(model.vertices[3], box.vertices[3]);
    ExpectVertex(model.vertices[box.vertices.size() + 7], sphere.vertices[7]);
}

TEST_F(ModelWriterTest, AMorphModelStoresEveryFrame)
{
    Mesh first = ContentKit::MakePlane(1.0f, 1.0f, 2);
    Mesh second = first;
    // The second frame is the first raised by 1 in z. It keeps the same indices, as one triangle
    // list serves every frame.
    second.Translate(Vector3(0, 0, 1));
    ModelWriter writer(ModelKind::Morph, 2, 12.0f);
    writer.AddMorphSurface({first, second}, 0);
    const ModelFile model = Read(writer);
    // Differs from the static model's flags only in the two lowest bits: 0x1 is off and 0x2 is on.
    EXPECT_EQ(model.flags, 0x422CAu);
    EXPECT_EQ(model.frameCount, 2u);
    EXPECT_EQ(model.speed, 12.0f);
    // The buffer size counts the vertices of one frame, while the vertex array holds all frames
    // one after another. Vertex 4 of frame 1 is therefore at one frame's length plus 4.
    EXPECT_EQ(model.vertexBufferSize, first.vertices.size());
    ASSERT_EQ(model.vertices.size(), 2 * first.vertices.size());
    EXPECT_EQ(model.surfaces[0].indexSpan, first.vertices.size());
    ExpectVertex(model.vertices[first.vertices.size() + 4], second.vertices[4]);
}

TEST_F(ModelWriterTest, ASkinnedModelKeepsBonesPosesAndWeights)
{
    ModelWriter writer(ModelKind::Skinned, 3, 8.0f, 0x40000 | 0x8 | 0x400);
    writer.AddBone({"hip", Vector3(-1, -1, -1), Vector3(1, 1, 1), false});
    writer.AddBone({"tail", Vector3(0, 0, 0), Vector3(2, 1, 1), true});
    ContentKit::ModelBonePose pose;
    pose.translation = Vector3(1, 2, 3);
    pose.scale = Vector3(2, 2, 2);
    // Frame 2, bone 1. The other five poses are left unset to show what the writer fills in.
    writer.SetPose(2, 1, pose);
    const Mesh capsule = ContentKit::MakeCapsule(0.5f, 1.0f, 6, 3);
    std::vector<std::vector<ContentKit::ModelWeight>> weights;
    // Every vertex hangs half on each bone. Positions and normals are stored per weight, so the
    // fixed (1, 0, 0) for bone 1 shows that the second weight is not a copy of the first.
    for (const auto& vertex : capsule.vertices)
        weights.push_back({{0, 0.5f, vertex.position, vertex.normal}, {1, 0.5f, Vector3(1, 0, 0), vertex.normal}});
    writer.AddSkinnedSurface(capsule, weights, 1);
    const ModelFile model = Read(writer);
    // The flags passed in make 0x40408, and the writer adds 0x4 for the skinned kind, as it uses
    // 0x1 for static and 0x2 for morph.
    EXPECT_EQ(model.flags, 0x4040Cu);
    ASSERT_EQ(model.bones.size(), 2u);
    EXPECT_EQ(model.bones[1].name, "tail");
    EXPECT_EQ(model.bones[1].unbounded, 1);
    EXPECT_FALSE(model.bones[1].box.localMax != Vector3(2, 1, 1));
    // Three frames of two bones, stored frame by frame: the pose of frame 2, bone 1 is at 2 * 2 +
    // 1 = 5.
    ASSERT_EQ(model.keyframes.size(), 6u);
    EXPECT_FALSE(model.keyframes[2 * 2 + 1].translation != Vector3(1, 2, 3));
    EXPECT_FALSE(model.keyframes[2 * 2 + 1].scale != Vector3(2, 2, 2));
    // A pose never set has a rotation with w = 1, the identity quaternion, not all zeros.
    EXPECT_EQ(model.keyframes[0].rotation.w, 1.0f);
    ASSERT_EQ(model.skin.size(), capsule.vertices.size());
    EXPECT_EQ(model.skin[5].weightCount, 2u);
    EXPECT_EQ(model.skin[5].weights[1].bone, 1u);
    EXPECT_FALSE(model.skin[5].weights[1].position != Vector3(1, 0, 0));
    EXPECT_FALSE(model.skin[5].weights[0].normal != capsule.vertices[5].normal);
}

TEST_F(ModelWriterTest, WhatTheReaderWouldRefuseIsNeverWritten)
{
    const Mesh plane = ContentKit::MakePlane(1, 1, 1);
    EXPECT_THROW(ModelWriter(ModelKind::Morph, 0), std::invalid_argument);
    ModelWriter morph(ModelKind::Morph, 2);
    // One mesh for two frames; a morph surface needs one for each.
    EXPECT_THROW(morph.AddMorphSurface({plane}, 0), std::invalid_argument);
    EXPECT_THROW(morph.AddSurface(plane, 0), std::invalid_argument);
    Mesh broken = plane;
    // The extra index lies beyond the plane's vertices and also leaves a count that is no multiple
    // of three.
    broken.indices.push_back(99);
    ModelWriter still(ModelKind::Static);
    EXPECT_THROW(still.AddSurface(broken, 0), std::invalid_argument);
    ModelWriter skinned(ModelKind::Skinned);
    skinned.AddBone({"only", Vector3(), Vector3(), false});
    std::vector<std::vector<ContentKit::ModelWeight>> weights(plane.vertices.size());
    // Only bone 0 exists, so a weight on bone 1 points past the bones.
    weights[0].push_back({1, 1.0f, Vector3(), Vector3()});
    EXPECT_THROW(skinned.AddSkinnedSurface(plane, weights, 0), std::invalid_argument);
    // Bone 0 is valid here, so it is frame 1 that has to be refused.
    EXPECT_THROW(skinned.SetPose(1, 0, {}), std::invalid_argument);
}

TEST_F(ModelWriterTest, OctreesComeBackThroughTheReader)
{
    TestSupport::TempFolder temp;
    ContentKit::OctreeWriter writer(3);
    // The root spans the whole box and its two leaves split it at x = 0. The last two numbers of a
    // leaf are its first surface and its count: 0, 2 and 2, 1 cover surfaces 0 to 2 without a gap.
    writer.Add({Vector3(-5, -5, -5), Vector3(5, 5, 5), false, 0, 0, 0});
    writer.Add({Vector3(-5, -5, -5), Vector3(0, 5, 5), true, 9, 0, 2});
    writer.Add({Vector3(0, -5, -5), Vector3(5, 5, 5), true, 0, 2, 1});
    ASSERT_TRUE(writer.Write(temp.File("kit.otf")));
    VantorEngine::FileManager files(&log, &memory, temp.Path(), "");
    const VantorEngine::Octree octree = VantorEngine::Octree::Load(temp.File("kit.otf"), &memory, &log, &files, 3);
    ASSERT_EQ(octree.nodeCount, 3u);
    EXPECT_EQ(octree.nodes[1].value, 9u);
    EXPECT_FALSE(octree.nodes[2].box.localMin != Vector3(0, -5, -5));
    uint32_t order[3] = {}, count = 0;
    // Collecting over the whole tree must give each of the three surfaces once, with that of the
    // second leaf last.
    octree.CollectSurfaces(order, count);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(order[2], 2u);

    ContentKit::OctreeWriter tooFew(1);
    EXPECT_THROW(tooFew.Add({Vector3(), Vector3(), true, 0, 1, 1}), std::invalid_argument);
    // The refused node has left the writer usable: this one is accepted, and only its repetition
    // fails.
    tooFew.Add({Vector3(), Vector3(), true, 0, 0, 1});
    EXPECT_THROW(tooFew.Add({Vector3(), Vector3(), true, 0, 0, 1}), std::invalid_argument);
}

} // namespace
