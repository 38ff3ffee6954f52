/*
 * Checks the box, the pairing and the movement of the Plankton specks against a fixed field. Each
 * speck travels between its start and its target and swaps the two on arrival, and specks i and
 * 511 - i share one segment in opposite directions. Update moves them by the time manager's
 * frameTime, so tests set that value before each call and then read places through PositionOf. The
 * look of a speck is kept in the sprite batch, reached through the speck's sprite index.
 */
#include "game/scenery/Plankton.h"

#include "engine/core/BoundingBox.h"
#include "engine/core/Random.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteManager.h"
#include "tests/game/scenery/SceneryFixture.h"

using namespace Corvalid;
using namespace VantorEngine;

namespace {

class PlanktonTest : public SceneryTest::SceneryFixture {
protected:
    // The seed is fixed before a test constructs its Plankton, so the random specks are the same
    // on each run.
    PlanktonTest() : field(Vector3(-100, -50, 0), Vector3(100, 60, 10)) { RandomSeed = 1234; }

    // The small margin absorbs float rounding for specks that sit right on a face of the box.
    static bool Inside(const Vector3& p, const Vector3& min, const Vector3& max)
    {
        const float e = 1e-3f;
        return p.x >= min.x - e && p.x <= max.x + e && p.y >= min.y - e && p.y <= max.y + e && p.z >= min.z - e &&
               p.z <= max.z + e;
    }
    // Distance of p from the segment a-b.
    static float OffSegment(const Vector3& p, const Vector3& a, const Vector3& b)
    {
        const Vector3 ab = b - a, ap = p - a;
        const float length2 = ab.x * ab.x + ab.y * ab.y + ab.z * ab.z;
        // t is how far along a-b the nearest point lies, and clamping keeps it between the ends.
        // For a = (0,0,0), b = (10,0,0) and p = (13,4,0), t is 1.3, clamped to 1, and the distance
        // is 5. A segment of no length gives t = 0 instead of a division by zero.
        float t = length2 > 0 ? (ap.x * ab.x + ap.y * ab.y + ap.z * ab.z) / length2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const Vector3 d = p - (a + ab * t);
        return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }

    BoundingBox field;
};

TEST_F(PlanktonTest, BoxIsTheFieldWidenedAndSpecksPairUp)
{
    Plankton plankton(engine.get(), field);
    // For this field x grows by 70 on both sides, while y and z grow only at the top, by 40 and
    // 10.
    EXPECT_EQ(plankton.GetBoxMin().x, -170.0f);
    EXPECT_EQ(plankton.GetBoxMin().y, -50.0f);
    EXPECT_EQ(plankton.GetBoxMin().z, 0.0f);
    EXPECT_EQ(plankton.GetBoxMax().x, 170.0f);
    EXPECT_EQ(plankton.GetBoxMax().y, 100.0f);
    EXPECT_EQ(plankton.GetBoxMax().z, 20.0f);

    const auto& specks = plankton.GetSpecks();
    ASSERT_EQ(specks.size(), Plankton::SpeckCount);
    for (uint32_t i = 0; i < specks.size(); ++i) {
        const auto& speck = specks[i];
        EXPECT_TRUE(Inside(speck.start, plankton.GetBoxMin(), plankton.GetBoxMax())) << i;
        // The mirrored index needs exactly 512 specks: with more, the unsigned subtraction would
        // wrap. Speck 0 pairs with 511, and 255 with 256.
        EXPECT_EQ(speck.target.x, specks[511 - i].start.x);
        EXPECT_EQ(speck.start.y, specks[511 - i].target.y);
        EXPECT_GE(speck.speed, 0.4f);
        EXPECT_LT(speck.speed, 0.8f);
        const Color& colour = plankton.GetBatch()->sprites[speck.sprite].colour;
        EXPECT_GE(colour.x, 90.0f / 255.0f - 1e-6f);
        EXPECT_LE(colour.x, 120.0f / 255.0f + 1e-6f);
        EXPECT_FLOAT_EQ(plankton.GetBatch()->sprites[speck.sprite].size, 0.25f);
    }
    EXPECT_EQ(plankton.GetBatch()->depthSort, 0);
    EXPECT_TRUE(plankton.GetBatch()->model->flags & ModelFlags::KeepSortKey);
    EXPECT_FLOAT_EQ(plankton.GetBatch()->model->sortKey, -0.7f);
}

TEST_F(PlanktonTest, SpecksSwingOnTheirSegmentAndNeverLeaveTheBox)
{
    Plankton plankton(engine.get(), field);
    std::vector<Vector3> before;
    for (const auto& speck : plankton.GetSpecks())
        before.push_back(plankton.PositionOf(speck));

    // A frame of no length must leave each speck exactly where it was, so the places are compared
    // without tolerance.
    engine->timeManager->frameTime = 0.0f;
    plankton.Update();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_FALSE(plankton.PositionOf(plankton.GetSpecks()[i]) != before[i]) << i;

    // Frames of every length, the longest far past any target.
    const float frames[] = {0.02f, 0.5f, 10.0f, 0.1f, 300.0f, 1.0f, 1000.0f, 0.033f};
    for (float dt : frames) {
        engine->timeManager->frameTime = dt;
        plankton.Update();
        for (const auto& speck : plankton.GetSpecks()) {
            const Vector3 at = plankton.PositionOf(speck);
            ASSERT_TRUE(Inside(at, plankton.GetBoxMin(), plankton.GetBoxMax())) << dt;
            // A turn swaps start and target but keeps the segment, so this check holds in either
            // direction of travel.
            ASSERT_LT(OffSegment(at, speck.start, speck.target), 1e-2f) << dt;
        }
    }
}

TEST_F(PlanktonTest, LongFrameLandsOnTheTargetAndTurnsBack)
{
    Plankton plankton(engine.get(), field);
    // Copied by value, because Update changes the speck in place and the old ends are needed
    // afterwards.
    const auto first = plankton.GetSpecks()[0];
    engine->timeManager->frameTime = 10000.0f;
    plankton.Update();
    const auto& turned = plankton.GetSpecks()[0];
    EXPECT_FALSE(plankton.PositionOf(turned) != first.target);
    EXPECT_FALSE(turned.target != first.start);
    EXPECT_FALSE(turned.start != first.target);
    EXPECT_NEAR(turned.direction.x, -first.direction.x, 1e-5f);

    // The partner runs the same segment the other way at its own speed.
    const auto& partner = plankton.GetSpecks()[511];
    // Speck 511 began with the ends of speck 0 swapped; after its own turn they equal the ones
    // speck 0 began with.
    EXPECT_FALSE(partner.start != first.start);
    EXPECT_FALSE(partner.target != first.target);
}

TEST_F(PlanktonTest, DeletingThePlanktonDeletesItsBatch)
{
    // The engine may hold batches of its own, so the counts are compared with the one taken
    // before.
    int batchesBefore = 0, batchesDuring = 0, batchesAfter = 0;
    engine->spriteManager->batches.ForEach([&](SpriteBatch*) { ++batchesBefore; });
    {
        Plankton plankton(engine.get(), field);
        engine->spriteManager->batches.ForEach([&](SpriteBatch*) { ++batchesDuring; });
    }
    engine->spriteManager->batches.ForEach([&](SpriteBatch*) { ++batchesAfter; });
    EXPECT_EQ(batchesDuring, batchesBefore + 1);
    EXPECT_EQ(batchesAfter, batchesBefore);
}

} // namespace
