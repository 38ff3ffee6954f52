// The level geometry: what must be destroyed, the chests' jewels from the
// shared seeded generator, every level of the default data set built, and a
// refused level (missing, or with nothing to destroy) leaving nothing behind.
#include "tests/game/playfield/GeometryFixture.h"

#include "game/playfield/Brick.h"
#include "game/playfield/Chest.h"
#include "game/scenery/Effects.h"
#include "game/scenery/Lighting.h"

#include "engine/core/Error.h"
#include "engine/core/TimeManager.h"
#include "engine/render/AnimationController.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/SpriteBatch.h"
#include "tools/contentkit/dataset/BatData.h"
#include "tools/contentkit/dataset/LevelsData.h"
#include "tools/contentkit/dataset/SceneryData.h"

#include <set>

using namespace Corvalid;
using namespace VantorEngine;
using PlayfieldTests::GeometryFixture;

namespace {

// Blocks are made one at a time through the fixture's geometry, without a level map, so a test
// decides exactly which kinds and counts the geometry sees.
class GameGeometryTest : public GeometryFixture {
protected:
    // The three arguments are the chest's treasure counts, which the chest later shows as
    // treasureCounts[0] to [2]. The place does not matter to these tests, so all chests stand on
    // one spot.
    Chest* MakeChest(int32_t a, int32_t b, int32_t c)
    {
        BlockDescription description = Type(KindChest);
        description.chestValues[1] = a;
        description.chestValues[2] = b;
        description.chestValues[3] = c;
        return static_cast<Chest*>(Make(description, Vector3(0, 40, 0)));
    }

    // Which chests (by index) got a jewel under the given seed.
    std::vector<int32_t> JewelledChests(uint32_t seed)
    {
        // The seed is a global shared by the whole program, so it must be set right before
        // AssignJewels; any random number drawn in between would change the layout.
        RandomSeed = seed;
        geometry->AssignJewels();
        std::vector<int32_t> indices;
        for (Block* block : geometry->kindLists[KindChest])
            if (static_cast<Chest*>(block)->jewelCode != 0)
                indices.push_back(block->index);
        return indices;
    }
};

TEST_F(GameGeometryTest, OnlyBricksThatCanBreakAndRocketBlocksMustBeDestroyed)
{
    struct Case {
        BlockKind kind;
        int32_t hitPoints;
        bool explosive;
        bool counted;
    };
    // A brick counts if it has hit points or is explosive: 0 hit points alone make it unbreakable,
    // but an explosive one can still go off. Rocket blocks count too; the other kinds listed do
    // not, even with a hit point.
    const Case cases[] = {
        {KindBrick, 1, false, true},      {KindBrick, 3, false, true},       {KindBrick, 0, false, false},
        {KindBrick, 0, true, true},       {KindRocketBlock, 1, false, true}, {KindRailBlock, 1, false, false},
        {KindMineBlock, 1, false, false}, {KindBallKeeper, 1, false, false}, {KindTeleport, 1, false, false},
        {KindChest, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " hit points " << c.hitPoints);
        BlockDescription description = Type(c.kind, c.hitPoints);
        description.explosive = c.explosive;
        // The count is compared with its value before the block was made, so each case stands by
        // itself.
        const int32_t before = geometry->mustDestroyCount;
        Block* block = Make(description, Vector3(0, 40, 0));
        EXPECT_EQ(c.counted ? before + 1 : before, geometry->mustDestroyCount);
        EXPECT_EQ(c.kind, geometry->GetBlockKind(block));
        // Removing a block has to undo exactly what making it added. If the two disagreed, the
        // count would never reach zero, or would reach it too early.
        geometry->RemoveBlock(block);
        EXPECT_EQ(before, geometry->mustDestroyCount) << "removing it gives the count back";
    }
    EXPECT_TRUE(geometry->blocks.empty());
}

TEST_F(GameGeometryTest, BrokenChestsAddTheirTreasureAndIndexesStay)
{
    Block* first = MakeChest(1, 0, 0);
    // The second chest is given different amounts in each place, so a mix-up between the three
    // totals would show.
    Block* second = MakeChest(2, 3, 6);
    EXPECT_EQ(0, first->index);
    EXPECT_EQ(1, second->index);
    first->Appear();
    second->Appear();
    first->Hit(1, false);
    Step();
    // The first chest has left the list, but the second keeps index 1: an index names a block for
    // the whole level and is not its position in the list.
    EXPECT_EQ(1, second->index);
    second->Hit(1, false);
    Step();
    // The totals add up over both chests: 1 + 2, 0 + 3 and 0 + 6.
    EXPECT_EQ(3, geometry->treasureTotals[0]);
    EXPECT_EQ(3, geometry->treasureTotals[1]);
    EXPECT_EQ(6, geometry->treasureTotals[2]);
}

TEST_F(GameGeometryTest, JewelsGoToEverySixthSmallChestEveryThirdMiddleOneAndAllLargeOnes)
{
    // A chest's size follows from its largest treasure count: 1 is small, 3 is middle, 6 is large.
    // 13 small chests tell the first of every six from the last: counting from the first gives 3
    // jewels, counting full sixes only 2. Four middle chests do the same for every third, 2
    // against 1.
    for (int i = 0; i < 13; ++i)
        MakeChest(1, 0, 1);
    for (int i = 0; i < 4; ++i)
        MakeChest(0, 3, 0);
    for (int i = 0; i < 2; ++i)
        MakeChest(6, 0, 0);
    // Largest counts of 2, 4 and 5 belong to none of the three sizes and must stay without a
    // jewel.
    for (int32_t largest : {2, 4, 5})
        MakeChest(largest, 0, 0);

    // Indexed by the largest treasure count, which goes up to 6 here, hence seven entries.
    int counts[7] = {};
    // Making a chest gives it no jewel; only AssignJewels does, and it needs all chests of the
    // level in place to count through them.
    for (Block* block : geometry->kindLists[KindChest])
        ASSERT_EQ(0, static_cast<Chest*>(block)->jewelCode);
    geometry->AssignJewels();
    for (Block* block : geometry->kindLists[KindChest]) {
        const Chest* chest = static_cast<Chest*>(block);
        const int32_t largest =
            std::max({chest->treasureCounts[0], chest->treasureCounts[1], chest->treasureCounts[2]});
        if (chest->jewelCode != 0)
            ++counts[largest];
        // Codes from 4 up are allowed in small chests and codes up to 6 in large ones, so the two
        // ranges overlap at 4 to 6.
        if (largest == 1 && chest->jewelCode != 0) {
            EXPECT_GE(chest->jewelCode, 4) << "small chests hold pearls or emeralds";
        }
        if (largest == 6) {
            EXPECT_LE(chest->jewelCode, 6) << "large chests hold diamonds or pearls";
        }
    }
    // Only the number of jewels is checked, because which chests get them depends on the seed.
    EXPECT_EQ(3, counts[1]) << "the 1st, 7th and 13th of 13";
    EXPECT_EQ(2, counts[3]) << "the 1st and 4th of 4";
    EXPECT_EQ(2, counts[6]);
    EXPECT_EQ(0, counts[2] + counts[4] + counts[5]);
}

TEST_F(GameGeometryTest, TheJewelLayoutFollowsTheSharedSeed)
{
    // Twelve equal small chests leave the seed as the only thing that can change the layout.
    for (int i = 0; i < 12; ++i)
        MakeChest(1, 0, 0);
    const std::vector<int32_t> first = JewelledChests(1);
    EXPECT_EQ(first, JewelledChests(1)) << "the same seed lays them out the same way";
    std::set<std::vector<int32_t>> layouts;
    // The set merges equal layouts. More than three different ones out of eight seeds are enough,
    // so a few seeds may happen to agree.
    for (uint32_t seed : {2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u})
        layouts.insert(JewelledChests(seed));
    EXPECT_GT(layouts.size(), 3u) << "other seeds give other layouts";
}

// Works on the complete default data set, written to the temporary folder. The files have to be
// there before the lighting is made, since it reads its description from them, and the effects
// need the lighting.
class DataSetLevelsTest : public SceneryTest::SceneryFixture {
protected:
    DataSetLevelsTest()
    {
        ContentKit::WriteLevelsData(temp.Path());
        ContentKit::WriteSceneryData(temp.Path());
        lighting = std::make_unique<Lighting>(engine.get(), "lagoon.txt");
        effects = std::make_unique<Effects>(engine.get(), lighting.get());
    }
    // The effects hold a pointer to the lighting, so they go first; both are gone before the base
    // fixture takes down the engine.
    ~DataSetLevelsTest() override
    {
        effects.reset();
        lighting.reset();
    }
    std::unique_ptr<Lighting> lighting;
    std::unique_ptr<Effects> effects;
};

TEST_F(DataSetLevelsTest, EveryLevelIsBuiltWithSomethingToDestroy)
{
    const auto stages = ContentKit::LevelSourceFiles();
    ASSERT_FALSE(stages.empty());
    for (size_t stage = 0; stage < stages.size(); ++stage)
        for (size_t level = 0; level < stages[stage].size(); ++level) {
            const std::string mapPath =
                "data\\levels\\stage" + std::to_string(stage) + "\\level" + std::to_string(level) + ".map";
            SCOPED_TRACE(mapPath);
            // A new geometry for each level keeps one level's blocks and counts out of the next
            // one's checks.
            GameGeometry geometry(nullptr, engine.get(), effects.get(), nullptr);
            ASSERT_NO_THROW(geometry.Load(nullptr, nullptr, nullptr, nullptr, int32_t(stage), int32_t(level), mapPath,
                                          0, stage + level > 0));
            EXPECT_FALSE(geometry.blocks.empty());
            EXPECT_GT(geometry.mustDestroyCount, 0);
            int32_t counted = 0;
            for (Block* block : geometry.blocks) {
                EXPECT_TRUE(block->alive);
                // The rule is applied again to each block that was built, and the sum must match
                // the count kept while loading; a block counted twice or left out would show here.
                counted += GameGeometry::MustBeDestroyed(block, geometry.GetBlockKind(block));
            }
            EXPECT_EQ(counted, geometry.mustDestroyCount);
            EXPECT_TRUE(Logged("...Blocks count: " + std::to_string(geometry.blocks.size())));
        }
}

// The shipwreck level hides an anchor behind one stone of its hull: that
// stone gives way after five hits, every other stone of the level holds.
TEST_F(DataSetLevelsTest, TheHullsStoneGivesWayAfterFiveHitsAndTheAnchorRisesAndSways)
{
    ContentKit::WriteBatData(temp.Path());
    const auto stages = ContentKit::LevelSourceFiles();
    // The stage and level are used as indexes below, so a data set that is too small has to end
    // the test here.
    ASSERT_GT(stages.size(), size_t(GameGeometry::AnchorStage));
    ASSERT_GT(stages[GameGeometry::AnchorStage].size(), size_t(GameGeometry::AnchorLevel));
    const auto load = [&](GameGeometry& geometry, int32_t stage, int32_t level) {
        geometry.Load(nullptr, nullptr, nullptr, nullptr, stage, level,
                      "data\\levels\\stage" + std::to_string(stage) + "\\level" + std::to_string(level) + ".map", 0,
                      true);
    };
    {
        // The level just before it serves as the counterexample: the anchor belongs to one level
        // only, not to its whole stage.
        GameGeometry other(nullptr, engine.get(), effects.get(), nullptr);
        load(other, GameGeometry::AnchorStage, GameGeometry::AnchorLevel - 1);
        EXPECT_EQ(other.anchor, nullptr);
    }
    GameGeometry geometry(nullptr, engine.get(), effects.get(), nullptr);
    load(geometry, GameGeometry::AnchorStage, GameGeometry::AnchorLevel);
    ASSERT_NE(geometry.anchor, nullptr);
    EXPECT_FALSE(geometry.anchor->flags & ModelFlags::Visible);
    ASSERT_NE(geometry.anchor->animation, nullptr);
    Brick* hidden = nullptr;
    int32_t others = 0;
    for (Block* block : geometry.kindLists[KindBrick])
        if (block->properties & PropertyUnbreakable) {
            // The list holds bricks only, which makes the cast valid. The stone is picked by its
            // index in the level, so moving blocks about in the map would make another stone give
            // way.
            Brick* brick = static_cast<Brick*>(block);
            if (brick->index == GameGeometry::AnchorBrickIndex)
                hidden = brick;
            else {
                EXPECT_EQ(brick->hitPoints, GameGeometry::AnchorOtherHits);
                ++others;
            }
        }
    ASSERT_NE(hidden, nullptr) << "the hull's stone is the level's block 45";
    EXPECT_GT(others, 0);

    engine->timeManager->frameTime = 0.02f;
    // Starts at 1 so that it stops one hit short: with five hits needed, it makes four.
    for (int hit = 1; hit < GameGeometry::AnchorBrickHits; ++hit)
        hidden->Hit(0, false);
    // The hits alone do not show the anchor; the geometry notices in its update whether the stone
    // has gone, so one must run before each check.
    geometry.Update(1.0f);
    EXPECT_TRUE(hidden->alive) << "four hits leave it standing";
    EXPECT_FALSE(geometry.anchor->flags & ModelFlags::Visible);
    hidden->Hit(0, false);
    geometry.Update(1.0f);
    ASSERT_TRUE(geometry.anchor->flags & ModelFlags::Visible);
    AnimationController& animation = *geometry.anchor->animation;
    // The rising range plays once, without a loop, because its end is the signal to change over to
    // the swaying.
    EXPECT_EQ(animation.range, GameGeometry::AnchorRisingRange);
    EXPECT_TRUE(animation.playing);
    EXPECT_FALSE(animation.loop);
    // Risen, it sways from then on.
    for (int frame = 0; frame < 500 && animation.range == GameGeometry::AnchorRisingRange; ++frame) {
        // The animation moves first so that the geometry's update can see that the rising has
        // ended and start the swaying range. At 0.02 a frame, the 500 frames allow 10 seconds
        // before the loop gives up.
        animation.Update();
        geometry.Update(1.0f);
    }
    EXPECT_EQ(animation.range, GameGeometry::AnchorSwayingRange);
    EXPECT_TRUE(animation.loop);
}

TEST_F(DataSetLevelsTest, AMissingMapIsRefusedAndLeavesNothingBehind)
{
    GameGeometry geometry(nullptr, engine.get(), effects.get(), nullptr);
    // Load reports a refused level by throwing, and must first put the geometry back to empty: no
    // blocks, no entries in the lists by kind and nothing left to destroy.
    EXPECT_THROW(geometry.Load(nullptr, nullptr, nullptr, nullptr, 0, 0, "data\\levels\\stage0\\nothing.map", 0, false),
                 Error);
    EXPECT_TRUE(geometry.blocks.empty());
    for (const auto& list : geometry.kindLists)
        EXPECT_TRUE(list.empty());
    EXPECT_EQ(0, geometry.mustDestroyCount);
    EXPECT_TRUE(Logged("nothing.map"));
}

// Descriptions that leave every brick of the first level unbreakable: the
// level would end at once and store a time nobody could beat.
TEST_F(DataSetLevelsTest, ALevelWithNoBlockThatMustBeDestroyedIsRefusedAndLeavesNothingBehind)
{
    // Each type is a copy, changed and written over its own description file, so the map itself
    // stays the same and only its bricks become unbreakable.
    for (ContentKit::BlockTypeData type : ContentKit::LevelBlockTypes()) {
        if (type.kind != KindBrick)
            continue;
        type.hitPoints = 0;
        // Hit points of 0 are not enough, since an explosive brick still counts as one that must
        // be destroyed.
        type.explosive = false;
        ASSERT_TRUE(ContentKit::BlockDescriptionWriter::Write(temp.File("data"), type));
    }
    GameGeometry geometry(nullptr, engine.get(), effects.get(), nullptr);
    EXPECT_THROW(geometry.Load(nullptr, nullptr, nullptr, nullptr, 0, 0, "data\\levels\\stage0\\level0.map", 0, false),
                 Error);
    EXPECT_TRUE(geometry.blocks.empty());
    for (const auto& list : geometry.kindLists)
        EXPECT_TRUE(list.empty());
    EXPECT_EQ(0, geometry.mustDestroyCount);
    // The log names the path with forward slashes, although Load was given backslashes.
    EXPECT_TRUE(Logged("Game Geometry: Level \"data/levels/stage0/level0.map\" has no block that must be destroyed"));
}

TEST_F(GameGeometryTest, ABrickThatNeedsABonusIsRefusedWithoutOne)
{
    BlockDescription description = Type(KindBrick);
    description.bonusRequired = true;
    description.name = "bonusbox";
    // The check happens while the brick is being made, and the refused brick must not stay in the
    // block list.
    EXPECT_THROW(Make(description, Vector3(0, 40, 0)), Error);
    EXPECT_TRUE(Logged("Game Geometry: Not specify bonus type for \"bonusbox\" brick"));
    EXPECT_TRUE(geometry->blocks.empty());
    // The same description is accepted once the map flags carry a bonus, so it was the missing
    // bonus and nothing else that caused the refusal.
    EXPECT_NO_THROW(Make(description, Vector3(0, 40, 0), true, 0x0004));
}

} // namespace

namespace {

// The particle systems a block type names are loaded and cloned into its
// blocks, hidden and playing once, and a broken block lets them play where
// it stood; bottom blocks rise in a burst of bubbles when they appear.
TEST_F(DataSetLevelsTest, BlocksCarryTheirTypesParticleSystemsAndAppearInBubbles)
{
    ASSERT_TRUE(effects->Particles());
    const auto stages = ContentKit::LevelSourceFiles();
    GameGeometry geometry(nullptr, engine.get(), effects.get(), nullptr);
    Block* explosive = nullptr;
    // Levels are loaded one after another into the same geometry, each replacing the last. Both
    // loop conditions stop as soon as a brick is found, because another load would delete the
    // block that the pointer refers to.
    for (size_t stage = 0; stage < stages.size() && !explosive; ++stage)
        for (size_t level = 0; level < stages[stage].size() && !explosive; ++level) {
            geometry.Load(nullptr, nullptr, nullptr, nullptr, int32_t(stage), int32_t(level),
                          "data\\levels\\stage" + std::to_string(stage) + "\\level" + std::to_string(level) + ".map", 0,
                          true);
            for (Block* block : geometry.blocks)
                if (block->properties & PropertyExplosive)
                    explosive = block;
        }
    ASSERT_NE(explosive, nullptr) << "a level with an explosive brick";
    ASSERT_EQ(explosive->attachedParticles.size(), 1u);
    const ParticleSystem* attached = explosive->attachedParticles[0];
    // Until the block breaks, its particle system is neither emitting nor visible, and it is set
    // to play once only.
    EXPECT_EQ(attached->looping, 0);
    EXPECT_EQ(attached->emitting, 0);
    ASSERT_NE(attached->batch, nullptr);
    EXPECT_FALSE(attached->batch->model->flags & ModelFlags::Visible);

    // Counted so that the check in the loop cannot pass merely because no block stands at the
    // bottom.
    int bursts = 0;
    for (const Block* block : geometry.blocks)
        if (block->below.empty()) {
            EXPECT_NE(block->appearBurst, nullptr);
            bursts += block->appearBurst != nullptr;
        }
    EXPECT_GT(bursts, 0);
    // Once a block has appeared its bubbles rise, and when they are gone the
    // burst is deleted.
    engine->timeManager->frameTime = 0.05f;
    // Has to be noted while the frames run: the burst is deleted when its bubbles are gone, so
    // afterwards there is nothing left to look at.
    bool risen = false;
    // 200 frames of 0.05 cover 10 seconds, time for the blocks to appear and for their bubbles to
    // run out. The geometry's update starts the bursts and the particle manager's update plays
    // them, so both are needed in each frame.
    for (int frame = 0; frame < 200; ++frame) {
        geometry.Update(1.0f);
        engine->particleSystemManager->Update();
        for (const Block* block : geometry.blocks)
            risen = risen || (block->appearBurst && block->appearBurst->emitting);
    }
    EXPECT_TRUE(risen);
    for (const Block* block : geometry.blocks)
        EXPECT_EQ(block->appearBurst, nullptr) << "the bubbles ran out";

    // Other systems may have been released already, so the hit is measured by the growth of the
    // list.
    const size_t released = effects->GetReleasedSystems().size();
    explosive->Hit(0, false);
    // The system passes from the block to the effects, so it can go on playing after the block has
    // been taken out.
    EXPECT_TRUE(explosive->attachedParticles.empty());
    ASSERT_EQ(effects->GetReleasedSystems().size(), released + 1);
    const ParticleSystem* playing = effects->GetReleasedSystems().back();
    EXPECT_EQ(playing->emitting, 1);
    EXPECT_TRUE(playing->batch->model->flags & ModelFlags::Visible);
    // The block's centre is read before the geometry is updated again, while the broken block is
    // still there.
    EXPECT_NEAR(playing->emitterPosition.x, explosive->Centre().x, 1e-4f);
}

} // namespace
