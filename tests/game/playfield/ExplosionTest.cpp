// Block bursts: the fragment sets of the explosion manager, fragments that
// fly out, sink through the field and end, explosions taken over when a set
// runs short, and the flight of a single fragment.
#include "tests/game/playfield/GeometryFixture.h"

#include "game/playfield/Explosion.h"
#include "game/playfield/ExplosionManager.h"
#include "game/playfield/Fragment.h"

#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"

using namespace Corvalid;
using namespace VantorEngine;
using PlayfieldTests::GeometryFixture;

namespace {

constexpr int32_t FragmentCount = 3;

// Blocks are made through the geometry and tied to a fragment set, so that breaking one starts an
// explosion in the geometry's own manager.
class ExplosionTest : public GeometryFixture {
protected:
    // Blocks of one model that break into fragments, sharing one set.
    std::vector<Block*> MakeBlocks(const std::vector<Vector3>& places, bool fragments = true)
    {
        BlockDescription description = Type(KindBrick);
        description.fragments = fragments;
        std::vector<Block*> made;
        for (const Vector3& at : places) {
            made.push_back(Make(description, at));
            made.back()->Appear();
        }
        // The number of blocks is passed along because it decides how many explosions the set
        // gets. The returned id is then stored in each block; a block finds its explosions by that
        // id.
        const int32_t set = geometry->explosionManager->Load("brick.mlf", "common\\bricks",
                                                             static_cast<int32_t>(places.size()), FragmentCount);
        for (Block* block : made)
            block->fragmentSet = set;
        return made;
    }

    // Reads the manager's first explosion, so MakeBlocks must have loaded a set before; with no
    // entry, at(0) throws instead of reading past the end.
    Explosion& Only() { return *geometry->explosionManager->entries.at(0).explosion; }

    static bool Shown(const Fragment& fragment) { return (fragment.model->flags & ModelFlags::Visible) != 0; }
    // The place is read from the centre of the model's root octree box, so it shows where the
    // model really stands and not what the fragment's own fields say.
    static Vector3 Where(const Fragment& fragment) { return fragment.model->octree->nodes[0].box.centre; }
};

TEST_F(ExplosionTest, OneExplosionPerFiveBlocksOfAModelAndAtLeastOne)
{
    ExplosionManager manager(engine.get(), engine->modelManager, nullptr);
    // The number is the block count divided by five and rounded down, but at least one: 9 gives 1,
    // 14 gives 2, 15 gives 3, and 0 still gives 1.
    const std::pair<int32_t, size_t> cases[] = {{1, 1}, {9, 1}, {10, 2}, {14, 2}, {15, 3}, {0, 1}};
    for (const auto& [blocks, explosions] : cases) {
        SCOPED_TRACE(blocks);
        // The manager keeps the sets of the earlier cases, so a case counts only the entries added
        // after this point.
        const size_t before = manager.entries.size();
        const int32_t id = manager.Load("brick.mlf", "common\\bricks", blocks, FragmentCount);
        EXPECT_EQ(manager.entries.size() - before, explosions);
        for (size_t i = before; i < manager.entries.size(); ++i) {
            // All explosions of one load carry the id that Load returned; that shared id is what
            // makes them a set.
            EXPECT_EQ(manager.entries[i].setId, id);
            EXPECT_EQ(manager.entries[i].explosion->fragments.size(), size_t(FragmentCount));
            EXPECT_FALSE(manager.entries[i].explosion->running);
        }
    }
    // Six loads of the same model give six sets: a repeated load opens a new set instead of
    // returning an earlier one.
    EXPECT_EQ(manager.setCounter, 6);
}

TEST_F(ExplosionTest, ABrokenBlocksFragmentsFlyOutSinkThroughTheFieldAndEnd)
{
    Block* block = MakeBlocks({Vector3(20, 40, 0)})[0];
    for (const auto& fragment : Only().fragments)
        EXPECT_FALSE(Shown(*fragment)) << "hidden until the block breaks";
    // The hit only breaks the block; the step after it takes the block out and starts the
    // explosion at its place.
    block->Hit(1, false);
    Step();
    ASSERT_TRUE(geometry->blocks.empty());
    ASSERT_TRUE(Only().running);
    // Starts far below any place a fragment reaches, so the first visible fragment sets it.
    float highest = -1000.0f;
    for (const auto& fragment : Only().fragments) {
        EXPECT_TRUE(Shown(*fragment));
        EXPECT_NEAR(Where(*fragment).x, 20.0f, 1.0f) << "they start where the block stood";
        EXPECT_NEAR(Where(*fragment).y, 40.0f, 1.0f);
    }
    float time = 0.0f;
    // The limit of 5 ends the loop even if the explosion never stops; the check on running after
    // the loop then fails instead of the test hanging.
    while (Only().running && time < 5.0f) {
        Step(0.02f);
        time += 0.02f;
        // Fragments that have ended are hidden and no longer count towards the highest point.
        for (const auto& fragment : Only().fragments)
            if (Shown(*fragment))
                highest = std::max(highest, Where(*fragment).z);
    }
    EXPECT_FALSE(Only().running);
    EXPECT_GT(highest, 5.0f) << "thrown up first";
    EXPECT_LT(time, 2.0f) << "without bubbles they end as soon as they have sunk";
    for (const auto& fragment : Only().fragments) {
        EXPECT_FALSE(Shown(*fragment));
        EXPECT_FALSE(fragment->alive);
    }
}

TEST_F(ExplosionTest, ASetRunningShortTakesOverItsExplosionOnlyAfterItsFirstFrame)
{
    for (const bool sameFrame : {false, true}) {
        SCOPED_TRACE(sameFrame ? "same frame" : "next frame");
        // Two blocks are fewer than five, so their set holds a single explosion and the second
        // break finds no free one.
        std::vector<Block*> blocks = MakeBlocks({Vector3(-40, 40, 0), Vector3(40, 40, 0)});
        ASSERT_EQ(geometry->explosionManager->entries.size(), 1u);
        Explosion& explosion = *geometry->explosionManager->entries.back().explosion;
        blocks[0]->Hit(1, false);
        if (!sameFrame)
            Step();
        // With a step in between, the explosion has already run a frame and moves to the second
        // block at x = 40. With both hits before one step it is still in its first frame, so it
        // stays with the first block at x = -40.
        blocks[1]->Hit(1, false);
        Step();
        EXPECT_TRUE(explosion.running);
        EXPECT_NEAR(Where(*explosion.fragments[0]).x, sameFrame ? -40.0f : 40.0f, 2.0f);
        // Clearing also drops the fragment set; the next pass expects to find exactly one entry
        // again.
        geometry->Clear();
    }
}

TEST_F(ExplosionTest, ABlockWithoutFragmentsBurstsIntoNothing)
{
    // The set is loaded and given to the block all the same, so the idle explosion below is due to
    // the description's fragments flag and not to a missing set.
    Block* block = MakeBlocks({Vector3(0, 40, 0)}, false)[0];
    block->Hit(1, false);
    Step();
    EXPECT_TRUE(geometry->blocks.empty());
    EXPECT_FALSE(Only().running);
}

// No way out from the point: the lift alone, (0, 0, 1.5) made unit length,
// plus the lift again.
TEST_F(ExplosionTest, AFragmentAtTheExplosionPointGoesStraightUpAndShrinksToATenth)
{
    ShaderDescriptor descriptor;
    Model* piece = engine->modelManager->CreateBox(descriptor, Vector3(-1, -1, -1), Vector3(1, 1, 1));
    {
        // The fragment has its own scope so that it is gone before the box it was built from is
        // deleted at the end.
        Fragment fragment(engine.get(), 2, nullptr, piece, 1.0f, 1.0f, 1.5f);
        Matrix4 world = Matrix4::Translation(Vector3(5, 10, 20));
        fragment.Start(world, *piece->surfaces[0]->descriptor, Vector3(5, 10, 20));
        EXPECT_NEAR(fragment.velocity.x, 0.0f, 1e-6f);
        EXPECT_NEAR(fragment.velocity.y, 0.0f, 1e-6f);
        // The unit vector upwards gives 1 and the lift adds 1.5, which makes 2.5.
        EXPECT_NEAR(fragment.velocity.z, 2.5f, 1e-6f);
        // Eight updates of 0.1 come to 0.8 s, past the 0.6 s at which shrinking ends, so the scale
        // must have stopped at its lower limit.
        engine->timeManager->frameTime = 0.1f;
        for (int i = 0; i < 8; ++i)
            fragment.Update();
        EXPECT_FLOAT_EQ(fragment.scale.m[0], 0.1f) << "a tenth after 0.6 s, and no smaller";
        // The box reaches 1 from its middle, so a tenth of the scale leaves a half size of 0.1;
        // this shows that the shrinking reaches the model and not only the scale matrix.
        EXPECT_NEAR(fragment.model->octree->nodes[0].box.halfSize.z, 0.1f, 0.02f);
    }
    engine->modelManager->DeleteModel(piece);
}

} // namespace
