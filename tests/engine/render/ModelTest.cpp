// Models loaded from files written by the kit and drawn by the model manager
// on the render device, checked pixel by pixel; procedural models, copies and
// shader swaps.
#include "engine/render/Model.h"

#include "engine/render/IndexBuffer.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/VertexBuffer.h"
#include "tests/engine/render/ModelFixture.h"
#include "tools/contentkit/meshes/ProceduralMeshes.h"
#include "tools/contentkit/writers/OctreeWriter.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using ContentKit::Mesh;
using ContentKit::ModelKind;
using ContentKit::ModelWriter;
using RenderTest::Near;
using RenderTest::Rgb;
using VantorEngine::Model;
using VantorEngine::ModelFlags;
using VantorEngine::Vector3;

// The Rgba values are written into a library's texture, the Rgb ones are what a read pixel is
// compared with. Black is the background, so it means that nothing was drawn there.
const ContentKit::Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
const Rgb redRgb{255, 0, 0}, greenRgb{0, 255, 0}, blueRgb{0, 0, 255}, blackRgb{0, 0, 0};

// A square of side 2 at z = 0 that reaches one unit either side of x: Square(3.0f) covers x from 2
// to 4 and y from -1 to 1. Squares at -3, 0 and 3 do not touch, so one probe at each centre tells
// which of them was drawn.
Mesh Square(float x)
{
    Mesh mesh = ContentKit::MakePlane(2.0f, 2.0f, 1);
    mesh.Translate(Vector3(x, 0.0f, 0.0f));
    return mesh;
}

// Adds two helpers to the fixture: one reads back the last drawn frame by world position, the
// other draws a frame at a chosen animation time. Call Frame or ShowAt before Seen, which draws
// nothing itself.
class ModelTest : public RenderTest::ModelFixture {
protected:
    // The drawn colour at a world point.
    Rgb Seen(const Vector3& point)
    {
        // The projected y and the rows of At run in opposite directions, hence the flip: y = 0
        // becomes row height - 1. The point must project onto the screen, because a negative
        // coordinate has no valid conversion to uint32_t.
        const VantorEngine::Vector2 pixel = cameras->ProjectToScreen(cameras->defaultCamera, point);
        return At(static_cast<uint32_t>(pixel.x), engine.height - 1 - static_cast<uint32_t>(pixel.y));
    }
    // Shows the model's animation at a time, without the clock moving.
    void ShowAt(Model* model, float time)
    {
        // Playing is switched off before the time is set, so that the frame drawn below uses
        // exactly this time instead of one moved on by the clock.
        model->animation->playing = 0;
        model->animation->loop = 0;
        model->animation->time = time;
        Frame();
    }
};

TEST_F(ModelTest, AStaticModelIsDrawnWithItsLibrarysTexture)
{
    ModelWriter writer(ModelKind::Static, 1, 0.0f, unlit);
    writer.AddSurface(Square(0.0f), 0);
    Install("data\\models\\square.mlf", writer.Build());
    InstallLibrary("square", "red", red);

    Model* model = manager->LoadModel("square.mlf", nullptr, 0);
    EXPECT_EQ(model->name, "data\\models\\square.mlf");
    EXPECT_EQ(model->camera, cameras->defaultCamera);
    // Without an octree file beside it the model logs the open failure once
    // and fits the default octree to its vertices.
    const auto errors = Errors();
    // ASSERT, not EXPECT, because the next line reads errors[0] and must not run on an empty list.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("square.otf"), std::string::npos) << errors[0];
    // EXPECT_FALSE around != is how these tests ask for equal vectors. The square is flat, so its
    // upper corner has z = 0.
    EXPECT_FALSE(model->octree->nodes[0].box.localMax != Vector3(1.0f, 1.0f, 0.0f));

    Frame();
    EXPECT_EQ(renderSystem->scenes, 1);
    EXPECT_EQ(renderSystem->draws, 1);
    EXPECT_TRUE(Near(Seen(Vector3(0.0f, 0.0f, 0.0f)), redRgb)) << Seen(Vector3());
    // x = 3 lies well outside the square, whose edge is at x = 1, so the background must show.
    EXPECT_TRUE(Near(Seen(Vector3(3.0f, 0.0f, 0.0f)), blackRgb));
    EXPECT_EQ(manager->visibleTriangleCount, 2u);
}

// Both squares are in view, but the octree's single leaf names surface 1 only. A surface that no
// leaf lists is not drawn, which shows that the file is used and not an octree fitted to the
// vertices.
TEST_F(ModelTest, AnOctreeFileBesideTheModelChoosesItsSurfaces)
{
    ModelWriter writer(ModelKind::Static, 1, 0.0f, unlit);
    writer.AddSurface(Square(-3.0f), 0);
    writer.AddSurface(Square(3.0f), 0);
    Install("data\\models\\pair.mlf", writer.Build());
    InstallLibrary("pair", "green", green);
    // The 2 is the number of surfaces the octree is made for, and it has to suit the two surfaces
    // added to the model.
    ContentKit::OctreeWriter octree(2);
    ContentKit::OctreeNodeData leaf;
    // The box encloses the square at x = 3 and is flat in z, as the square is.
    leaf.min = Vector3(2.0f, -1.0f, 0.0f);
    leaf.max = Vector3(4.0f, 1.0f, 0.0f);
    leaf.leaf = true;
    leaf.firstSurface = 1;
    leaf.surfaceCount = 1;
    octree.Add(leaf);
    Install("data\\models\\pair.otf", octree.Build());

    manager->LoadModel("pair.mlf", nullptr, 0);
    EXPECT_TRUE(Errors().empty());
    Frame();
    EXPECT_TRUE(Near(Seen(Vector3(3.0f, 0.0f, 0.0f)), greenRgb));
    EXPECT_TRUE(Near(Seen(Vector3(-3.0f, 0.0f, 0.0f)), blackRgb));
    // All four triangles of the two squares are counted, but only the two of the leaf's surface
    // count as visible.
    EXPECT_EQ(manager->triangleCount, 4u);
    EXPECT_EQ(manager->visibleTriangleCount, 2u);
}

// The two frames hold the same square at x = -3 and x = 3. Halfway between them each vertex has
// moved by 0.5 * 6 = 3, so the square stands at x = 0 and both end positions are empty.
TEST_F(ModelTest, AMorphModelIsDrawnBetweenTwoFrames)
{
    ModelWriter writer(ModelKind::Morph, 2, 0.0f, unlit);
    writer.AddMorphSurface({Square(-3.0f), Square(3.0f)}, 0);
    Install("data\\models\\slide.mlf", writer.Build());
    InstallLibrary("slide", "green", green);
    Model* model = manager->LoadModel("slide.mlf", nullptr, 0);
    // The times below count in frames, 0 for the first and 1 for the second, so the test needs
    // both frames to be there.
    ASSERT_EQ(model->frameCount, 2u);

    ShowAt(model, 0.0f);
    EXPECT_TRUE(Near(Seen(Vector3(-3.0f, 0.0f, 0.0f)), greenRgb));
    EXPECT_TRUE(Near(Seen(Vector3(0.0f, 0.0f, 0.0f)), blackRgb));
    ShowAt(model, 0.5f);
    // A model that jumped from frame to frame instead of blending would show the square at one of
    // the ends here and leave the middle black.
    EXPECT_TRUE(Near(Seen(Vector3(0.0f, 0.0f, 0.0f)), greenRgb));
    EXPECT_TRUE(Near(Seen(Vector3(-3.0f, 0.0f, 0.0f)), blackRgb));
    EXPECT_TRUE(Near(Seen(Vector3(3.0f, 0.0f, 0.0f)), blackRgb));
}

// One bone carries the whole square, so each pose moves all of it. The pixels check the drawn
// vertices and the octree box checks that the bounds follow the same pose.
TEST_F(ModelTest, ASkinnedModelFollowsItsBoneInTwoPoses)
{
    ModelWriter writer(ModelKind::Skinned, 2, 0.0f, unlit);
    writer.AddBone({"root", Vector3(-1.0f, -1.0f, 0.0f), Vector3(1.0f, 1.0f, 0.0f), false});
    ContentKit::ModelBonePose left, right;
    left.translation = Vector3(-3.0f, 0.0f, 0.0f);
    // The second pose also turns the square a quarter about z and doubles it.
    right.translation = Vector3(3.0f, 0.0f, 0.0f);
    // A rotation by an angle stores the sine and cosine of half of it: for 90 degrees both are sin
    // 45 = cos 45 = sqrt(0.5), about 0.7071.
    right.rotation = VantorEngine::Quaternion(0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f));
    right.scale = Vector3(2.0f, 2.0f, 2.0f);
    writer.SetPose(0, 0, left);
    writer.SetPose(1, 0, right);
    const Mesh square = ContentKit::MakePlane(2.0f, 2.0f, 1);
    // One list of weights per vertex, in the order of the square's vertices. Each holds a single
    // entry for bone 0 with the full weight 1, so no other bone shares in the result. Position and
    // normal are given as they are in the square, and the pose then places them.
    std::vector<std::vector<ContentKit::ModelWeight>> weights;
    for (const auto& vertex : square.vertices)
        weights.push_back({{0, 1.0f, vertex.position, vertex.normal}});
    writer.AddSkinnedSurface(square, weights, 0);
    Install("data\\models\\bone.mlf", writer.Build());
    InstallLibrary("bone", "blue", blue);
    Model* model = manager->LoadModel("bone.mlf", nullptr, 0);

    ShowAt(model, 0.0f);
    EXPECT_TRUE(Near(Seen(Vector3(-3.0f, 0.0f, 0.0f)), blueRgb));
    EXPECT_TRUE(Near(Seen(Vector3(3.0f, 0.0f, 0.0f)), blackRgb));
    // The bounds come from the posed vertices: the square is modelled about the origin, yet the
    // box is centred where the bone took it.
    EXPECT_FALSE(model->octree->nodes[0].box.centre != Vector3(-3.0f, 0.0f, 0.0f));

    ShowAt(model, 1.0f);
    EXPECT_TRUE(Near(Seen(Vector3(-3.0f, 0.0f, 0.0f)), blackRgb));
    // y = 1.8 is covered only because the pose doubles the square: its half side grows from 1 to
    // 2. The next probe, at 2.5, lies beyond the doubled edge.
    EXPECT_TRUE(Near(Seen(Vector3(3.0f, 1.8f, 0.0f)), blueRgb));
    EXPECT_TRUE(Near(Seen(Vector3(3.0f, 2.5f, 0.0f)), blackRgb));
    // Centre 3 plus half side 2 gives x = 5, and y ends at 2. The quarter turn maps a square onto
    // itself, so it leaves these bounds unchanged.
    EXPECT_FALSE(model->octree->nodes[0].box.worldMax != Vector3(5.0f, 2.0f, 0.0f));
}

// A failed load still returns a usable model. Each case damages the file in another way, and all
// must end in the same box with exactly one logged error.
TEST_F(ModelTest, AModelThatCannotBeLoadedBecomesTheUnitBoxWithItsErrorLine)
{
    ModelWriter writer(ModelKind::Static);
    writer.AddSurface(Square(0.0f), 0);
    const std::string good = writer.Build();
    std::string corrupt = good;
    corrupt[13] = 0x03; // static and morph at once
    // The file loses its last 10 bytes and the stored size is lowered to match, so the size check
    // passes and the read itself runs out. Only the lowest byte of the size is rewritten, so the
    // full and the cut length must agree in their higher bytes.
    std::string cut = good.substr(0, good.size() - 10);
    cut[0] = static_cast<char>(cut.size());
    Install("data\\models\\corrupt.mlf", corrupt);
    Install("data\\models\\cut.mlf", cut);
    // Here the stored size is left alone and is one more than the file's length, so the file is
    // refused for its format and not for a failed read.
    Install("data\\models\\wrongsize.mlf", good.substr(0, good.size() - 1));
    Install("data\\models\\fish\\long.mlf", corrupt);

    // Every message names the file as it lies on disk, not the name the
    // caller gave below the models' folder.
    const std::string models = temp.Path() + "/install/data/models/";
    const struct {
        const char* file;
        std::string error;
    } cases[] = {
        {"missing.mlf", "Failed to open \"" + models + "missing.mlf\" file"},
        {"corrupt.mlf", "Incorrect \"" + models + "corrupt.mlf\" file format"},
        {"cut.mlf", "Failed to read "},
        {"wrongsize.mlf", "Incorrect \"" + models + "wrongsize.mlf\" file format"},
        {"fish\\long.mlf", "Incorrect \"" + models + "fish/long.mlf\" file format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Without this the errors of the earlier cases would still be counted and the check for
        // exactly one would fail from the second case on.
        engine.log->ClearFrameMessages();
        Model* model = manager->LoadModel(c.file, nullptr, 0);
        ASSERT_NE(model, nullptr);
        const auto errors = Errors();
        // One line also means that the replacement box logs nothing about a missing octree file,
        // unlike a model that loads without one.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        EXPECT_EQ(model->flags, ModelFlags::SolidStatic);
        // Six faces with four corners of their own make 24 vertices, and two triangles per face
        // make 12.
        EXPECT_EQ(model->vertexBuffer->vertexCount, 24);
        EXPECT_EQ(model->surfaces[0]->triangleCount, 12u);
        EXPECT_FALSE(model->octree->nodes[0].box.localMin != Vector3(-0.5f, -0.5f, -0.5f));
        EXPECT_FALSE(model->octree->nodes[0].box.localMax != Vector3(0.5f, 0.5f, 0.5f));
    }
}

TEST_F(ModelTest, ProceduralBoxAndTorus)
{
    VantorEngine::ShaderDescriptor descriptor;
    // The last argument becomes the descriptor's flags; 0 is the plain one.
    descriptor.SetDefault(log(), memory(), files.get(), &time, 0);
    Model box;
    // These models are made without the manager, so the test hands over each service that the
    // manager would otherwise supply.
    box.CreateBox(log(), memory(), files.get(), &time, renderSystem, cameras.get(), lights.get(), shaders.get(),
                  descriptor, Vector3(-0.5f, -0.5f, -0.5f), Vector3(0.5f, 0.5f, 0.5f), nullptr);
    EXPECT_EQ(box.surfaces[0]->triangleCount, 12u);
    EXPECT_FALSE(box.octree->nodes[0].box.worldMax != Vector3(0.5f, 0.5f, 0.5f));

    Model torus;
    torus.CreateTorus(log(), memory(), files.get(), &time, renderSystem, cameras.get(), lights.get(), shaders.get(),
                      descriptor, 1.5f, 0.7f);
    // 81 vertices are a grid of 9 by 9, and 128 triangles are 8 by 8 quads of two. Each direction
    // thus has 8 steps and one more row of vertices than steps.
    EXPECT_EQ(torus.vertexBuffer->vertexCount, 81);
    EXPECT_EQ(torus.surfaces[0]->triangleCount, 128u);
    // The vertex data starts with the position as three floats. They are copied out because the
    // buffer is raw storage.
    float first[3];
    std::memcpy(first, torus.vertexBuffer->vertices.data(), sizeof first);
    // Both angles of the first vertex are 0.1, not 0. Its distance from the axis is 1.5 + 0.7 *
    // cos 0.1, about 2.1965, which gives x of about 2.1855, y of about 0.2193 and z of about
    // 0.0699.
    const float ring = 1.5f + 0.7f * std::cos(0.1f);
    EXPECT_NEAR(first[0], std::cos(0.1f) * ring, 1e-5f);
    EXPECT_NEAR(first[1], std::sin(0.1f) * ring, 1e-5f);
    EXPECT_NEAR(first[2], 0.7f * std::sin(0.1f), 1e-5f);
}

TEST_F(ModelTest, ACopyIsIndependentOfItsSource)
{
    VantorEngine::ShaderDescriptor descriptor;
    descriptor.SetDefault(log(), memory(), files.get(), &time, 0);
    Model* source = manager->CreateBox(descriptor, Vector3(-1.0f, -1.0f, -1.0f), Vector3(1.0f, 1.0f, 1.0f));
    // The clone asks for vertex colours that the source was not given. Its buffer gets another
    // format, and the new colours start as opaque white.
    Model* copy = manager->CloneModel(source, ModelFlags::VertexColours);
    EXPECT_EQ(copy->vertexBuffer->format, 1);
    EXPECT_FALSE(copy->vertexBuffer->GetColor() != VantorEngine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    // Source and copy are moved to different places. If they shared an octree, both boxes would
    // report the later move.
    copy->Transform(VantorEngine::Matrix4::Translation(Vector3(4.0f, 0.0f, 0.0f)));
    source->Transform(VantorEngine::Matrix4::Translation(Vector3(0.0f, 9.0f, 0.0f)));
    EXPECT_FALSE(copy->octree->nodes[0].box.centre != Vector3(4.0f, 0.0f, 0.0f));
    EXPECT_FALSE(source->octree->nodes[0].box.centre != Vector3(0.0f, 9.0f, 0.0f));
    // The source has one surface, so deleting it must release one registration. The copy keeps its
    // own, and its surface can still be read afterwards.
    const uint32_t registered = shaders->LiveDescriptorCount();
    manager->DeleteModel(source);
    EXPECT_EQ(shaders->LiveDescriptorCount(), registered - 1);
    EXPECT_EQ(copy->surfaces[0]->triangleCount, 12u);
}

TEST_F(ModelTest, SavedShadersComeBackAfterASwap)
{
    VantorEngine::ShaderDescriptor plain, blended;
    plain.SetDefault(log(), memory(), files.get(), &time, 0);
    blended.SetDefault(log(), memory(), files.get(), &time, 1);
    Model* model = manager->CreateBox(plain, Vector3(), Vector3(1.0f, 1.0f, 1.0f));
    // Counted after the box exists, so the later checks see only what saving, swapping and
    // restoring add or release.
    const uint32_t registered = shaders->LiveDescriptorCount();

    model->RestoreShaders(); // nothing saved: nothing changes
    EXPECT_EQ(model->surfaces[0]->descriptor->flags, 0u);
    model->SaveShaders();
    model->SaveShaders(); // only the last is kept
    // The second save has to release what the first one held, or the count would be two higher
    // here.
    EXPECT_EQ(shaders->LiveDescriptorCount(), registered + 1);
    model->SetShader(blended);
    EXPECT_EQ(model->surfaces[0]->descriptor->flags, 1u);
    model->RestoreShaders();
    EXPECT_EQ(model->surfaces[0]->descriptor->flags, 0u);
    // Restoring hands the saved descriptor back to the surface and holds nothing any more, shown
    // by -1. The blended one is released, so the count returns to its starting value.
    EXPECT_EQ(model->surfaces[0]->heldDescriptorIndex, -1);
    EXPECT_EQ(shaders->LiveDescriptorCount(), registered);
}

// Without 0x8 the indices form a strip with n - 2 triangles, so 4 indices give 2. With it they
// form a list with n / 3, so 7 give 2 and the odd index is dropped. Strips of 2 and 0 indices must
// give 0: an unsigned n - 2 would wrap to a huge number for 0.
TEST_F(ModelTest, TrianglesOfStripsAndLists)
{
    const struct {
        uint32_t flags;
        uint32_t indices;
        uint32_t triangles;
    } cases[] = {{0x0, 4, 2}, {0x8, 6, 2}, {0x0, 2, 0}, {0x0, 0, 0}, {0x8, 7, 2}};
    for (const auto& c : cases) {
        Model* model = manager->CreateModel(ModelFlags::Static | c.flags, 8, nullptr);
        model->SetSurface(0, c.indices, shaders->RegisterFromFile("none.srf", 0));
        EXPECT_EQ(model->surfaces[0]->triangleCount, c.triangles) << c.flags << " " << c.indices;
    }
}

} // namespace

namespace {

// Counts over all slots and not up to the first free one, because used slots may have gaps between
// them.
int BlocksInUse(const VantorEngine::MemoryManager& memory)
{
    int used = 0;
    for (int i = 0; i < VantorEngine::MemoryManager::SlotCount; ++i)
        used += memory.slots[i].inUse ? 1 : 0;
    return used;
}

// The same Model is loaded three times without a Clear in between, so each load has to give up
// what the last one took. A block lost per load would leave the final count above the first.
TEST_F(ModelTest, LoadingAgainAndAgainKeepsNoMemoryBlock)
{
    ModelWriter writer(ModelKind::Static);
    writer.AddSurface(Square(0.0f), 0);
    Install("data\\models\\again.mlf", writer.Build());
    Model model;
    const int before = BlocksInUse(*memory());
    for (int i = 0; i < 3; ++i)
        model.Load(log(), memory(), files.get(), &time, renderSystem, cameras.get(), lights.get(), shaders.get(),
                   "again.mlf", nullptr, 0);
    model.Clear();
    EXPECT_EQ(BlocksInUse(*memory()), before);
}

} // namespace
