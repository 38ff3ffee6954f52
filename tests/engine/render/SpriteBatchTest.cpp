#include "engine/render/SpriteBatch.h"

#include "engine/render/IndexBuffer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/VertexBuffer.h"
#include "tests/engine/render/SpriteSceneFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using RenderTestSupport::Near;
using RenderTestSupport::Rgb;
using VantorEngine::Color;
using VantorEngine::SpriteBatch;
using VantorEngine::Vector3;

constexpr float pi = 3.14159265f;

class SpriteBatchTest : public RenderTestSupport::SpriteSceneFixture {
protected:
    SpriteBatch* MakeBatch(uint32_t count)
    {
        auto descriptor = PlainDescriptor();
        return sprites->CreateBatch(count, *descriptor, nullptr);
    }

    // The position of vertex v of the batch's model.
    static Vector3 Corner(const SpriteBatch& batch, uint32_t v)
    {
        const VantorEngine::VertexBuffer& vertices = *batch.model->vertexBuffer;
        float xyz[3];
        std::memcpy(xyz, vertices.vertices.data() + size_t(v) * vertices.VertexSize(), sizeof xyz);
        return Vector3(xyz[0], xyz[1], xyz[2]);
    }
};

TEST_F(SpriteBatchTest, NearerSpriteCoversTheFartherFromEitherSide)
{
    // Red lies on the +z side of green. Seen from +z the red sprite is nearer
    // and is drawn last (farthest first, no depth writes); seen from -z the
    // green one is. Either way each sprite faces the camera as a square.
    SpriteBatch* batch = MakeBatch(4);
    const uint32_t red = batch->AddSprite(Vector3(0.0f, 0.0f, 1.0f), 1.0f, Color(1, 0, 0, 1));
    const uint32_t green = batch->AddSprite(Vector3(0.0f, 0.0f, -1.0f), 1.0f, Color(0, 1, 0, 1));
    ASSERT_NE(red, green);

    struct Side {
        const char* name;
        Vector3 position;
        float pitch;
        Rgb centre;
    } sides[] = {
        {"from +z", Vector3(0.0f, 0.0f, 10.0f), 0.0f, {255, 0, 0}},
        {"from -z", Vector3(0.0f, 0.0f, -10.0f), pi, {0, 255, 0}},
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(side.name);
        PlaceCamera(side.position, side.pitch);
        Frame(0.02f);
        EXPECT_TRUE(Near(side.centre, Seen(Vector3(0.0f, 0.0f, 0.0f))));
        // Inside the square along the camera's own right and up axes, outside
        // beyond it.
        EXPECT_TRUE(Near(side.centre, Seen(camera->rightAxis * 0.7f + camera->upAxis * 0.7f)));
        EXPECT_TRUE(Near({0, 0, 0}, Seen(camera->rightAxis * 1.6f)));
        EXPECT_TRUE(Near({0, 0, 0}, Seen(camera->upAxis * -1.6f)));
    }

    // Seen edge-on from +x, a square lying in a fixed plane would vanish; a
    // sprite turns to face the camera.
    PlaceCamera(Vector3(10.0f, 0.0f, 0.0f), pi / 2.0f, -pi / 2.0f);
    Frame(0.02f);
    EXPECT_TRUE(Near({255, 0, 0}, Seen(Vector3(0.0f, 0.0f, 1.0f))));
    EXPECT_TRUE(Near({0, 255, 0}, Seen(Vector3(0.0f, 0.0f, -1.0f))));
    EXPECT_TRUE(Near({0, 0, 0}, Seen(Vector3(0.0f, 0.0f, 2.6f))));
}

TEST_F(SpriteBatchTest, QuadsAreBuiltFromTheLiveSpritesOnly)
{
    SpriteBatch* batch = MakeBatch(4);
    VantorEngine::IndexBuffer& indices = *batch->model->surfaces[0]->indexBuffer;
    PlaceCamera(Vector3(0.0f, -10.0f, 0.0f), pi / 2.0f); // right +x, up +z
    Frame(0.02f);
    EXPECT_EQ(0u, indices.indexCount) << "nothing drawn";
    EXPECT_FALSE(batch->centre != Vector3());

    const uint32_t a = batch->AddSprite(Vector3(0.0f, 5.0f, 0.0f), 1.0f, Color(1, 1, 1, 1));
    const uint32_t b = batch->AddSprite(Vector3(2.0f, 1.0f, 0.0f), 0.5f, Color(1, 1, 1, 1));
    Frame(0.02f);
    EXPECT_EQ(12u, indices.indexCount);
    // Farther first: a lies deeper along the look axis, so it is quad 0.
    EXPECT_EQ(&batch->sprites[a], batch->drawList[0]);
    EXPECT_NEAR(15.0f, batch->sprites[a].depth, 1e-4f);
    EXPECT_NEAR(11.0f, batch->sprites[b].depth, 1e-4f);
    // A sprite of size 1 at (0, 5, 0) seen with right +x and up +z covers x
    // and z from -1 to 1.
    const Vector3 expected[4] = {{-1, 5, -1}, {-1, 5, 1}, {1, 5, -1}, {1, 5, 1}};
    for (uint32_t v = 0; v < 4; ++v)
        EXPECT_FALSE(Corner(*batch, v) != expected[v]) << "vertex " << v;
    EXPECT_FALSE(batch->centre != Vector3(1.0f, 3.0f, 0.0f));

    // A quarter turn about the look axis takes the lower-left corner to the
    // lower-right; a turn of 0.00005 is no turn.
    batch->sprites[a].rotation = pi / 2.0f;
    batch->sprites[b].rotation = 0.00005f;
    Frame(0.02f);
    EXPECT_NEAR(1.0f, std::fabs(Corner(*batch, 0).x), 1e-4f);
    EXPECT_NEAR(1.0f, std::fabs(Corner(*batch, 0).z), 1e-4f);
    EXPECT_TRUE(Corner(*batch, 0) != Vector3(-1, 5, -1)) << "turned";
    EXPECT_FALSE(Corner(*batch, 4) != Vector3(1.5f, 1.0f, -0.5f)) << "not turned";

    // Without depth sorting the quads follow the sprite order and the depths
    // keep their last values.
    batch->depthSort = 0;
    batch->sprites[a].depth = 42.0f;
    Frame(0.02f);
    EXPECT_EQ(&batch->sprites[b], batch->drawList[0]) << "sprite " << b << " comes before sprite " << a;
    EXPECT_EQ(42.0f, batch->sprites[a].depth);

    // A hidden batch is not rebuilt.
    batch->sprites[b].free = 1;
    batch->freeSprites.push_back(b);
    batch->model->flags &= ~VantorEngine::ModelFlags::Visible;
    Frame(0.02f);
    EXPECT_EQ(12u, indices.indexCount);
    batch->model->flags |= VantorEngine::ModelFlags::Visible;
    Frame(0.02f);
    EXPECT_EQ(6u, indices.indexCount);
}

TEST_F(SpriteBatchTest, ManagerReusesSlotsAndDeletesItsBatches)
{
    SpriteBatch* first = MakeBatch(2);
    SpriteBatch* second = MakeBatch(2);
    EXPECT_EQ(2u, sprites->batches.liveIndices.size());
    sprites->DeleteBatch(first);
    sprites->DeleteBatch(nullptr);
    EXPECT_EQ(1u, sprites->batches.liveIndices.size());
    SpriteBatch* third = MakeBatch(3);
    EXPECT_EQ(third, sprites->batches.slots[0]) << "the freed slot is reused";
    EXPECT_EQ(second, sprites->batches.slots[1]);
    EXPECT_EQ(3u, third->spriteCount);
}

} // namespace
