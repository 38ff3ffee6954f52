// The pick-ups with the data set's models in a real level, seen from the
// game camera, and the reliability of their pools: the level of the data set
// with the most chests, rocket and mine blocks played with every gun firing
// without pause and every bonus caught. The pictures are left in the build
// folder.
#include "game/playfield/Barrier.h"
#include "game/playfield/Bat.h"
#include "game/playfield/Block.h"
#include "game/playfield/Bonus.h"
#include "game/playfield/BonusManager.h"
#include "game/playfield/Brick.h"
#include "game/playfield/BulletManager.h"
#include "game/playfield/Chest.h"
#include "game/playfield/GameCamera.h"
#include "game/playfield/GameField.h"
#include "game/playfield/GameGeometry.h"
#include "game/playfield/GameLogic.h"
#include "game/playfield/Gun.h"
#include "game/playfield/GunPart.h"
#include "game/playfield/LevelMap.h"
#include "game/playfield/MineManager.h"
#include "game/scenery/Effects.h"
#include "game/scenery/Environment.h"
#include "game/scenery/Lighting.h"

#include "engine/core/Random.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "gametools/ScoreKeeper.h"
#include "tests/game/scenery/SceneryFixture.h"
#include "tools/contentkit/dataset/LevelsData.h"
#include "tools/contentkit/dataset/PickupsData.h"
#include "tools/contentkit/dataset/SceneryData.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace Corvalid;
using namespace VantorEngine;

namespace {

class PickupsSceneTest : public SceneryTest::SceneryFixture {
protected:
    PickupsSceneTest()
    {
        ContentKit::WriteLevelsData(temp.Path());
        ContentKit::WriteSceneryData(temp.Path());
        ContentKit::WritePickupsData(temp.Path());
        RandomSeed = 11;
        Set("r_fish", "0");
        Set("r_plankton", "0");
    }

    // The level's pieces in the order the level makes them.
    struct Level {
        Level(Engine* engine, bool sceneOn)
        {
            lighting = std::make_unique<Lighting>(engine, "reef.txt");
            effects = std::make_unique<Effects>(engine, lighting.get());
            if (sceneOn)
                environment = std::make_unique<Environment>("reef.txt", "reef.ptf", engine, effects.get());
            field = std::make_unique<GameField>(engine, "basic.fld");
            barrier = std::make_unique<Barrier>(engine, nullptr, effects.get());
            bat = std::make_unique<Bat>(engine, effects.get(), barrier.get(), nullptr);
            // A stand-in for the bat's head at its place on the near line.
            ShaderDescriptor descriptor;
            head = engine->modelManager->CreateBox(descriptor, Vector3(-10, -82, 0), Vector3(10, -78, 3));
            realHead = bat->headModel;
            bat->headModel = head;
            bat->batBox = head->octree->nodes[0].box;
            bat->bodyWorld = Matrix4::Translation(Vector3(0, -80, 0));
            bat->gunMount = bat->bodyWorld;
            geometry = std::make_unique<GameGeometry>(nullptr, engine, effects.get(), &scoreKeeper);
            mines = std::make_unique<MineManager>(engine, effects.get(), nullptr, &scoreKeeper, barrier.get());
            bullets = std::make_unique<BulletManager>(engine, nullptr, effects.get(), nullptr, field.get(),
                                                      geometry.get(), mines.get(), bat.get());
            for (int32_t type = 0; type < 3; ++type)
                guns.push_back(std::make_unique<Gun>(engine, bat.get(), effects.get(), nullptr, bullets.get(), type));
            this->engine = engine;
        }
        ~Level()
        {
            guns.clear();
            geometry.reset();
            bonuses.reset();
            bullets.reset();
            mines.reset();
            // The bat frees its own head.
            bat->headModel = realHead;
            engine->modelManager->DeleteModel(head);
        }
        void Load(int stage, int level, bool armed)
        {
            bonuses = std::make_unique<BonusManager>(engine, effects.get(), nullptr, 1, armed);
            const std::string map =
                "data\\levels\\stage" + std::to_string(stage) + "\\level" + std::to_string(level) + ".map";
            geometry->Load(bonuses.get(), mines.get(), nullptr, bullets.get(), stage, level, map, 1,
                           stage != 0 || level != 0);
        }
        // One frame of the level's pieces.
        void Update(bool fire)
        {
            for (auto& gun : guns) {
                if (fire && gun->charges > 0)
                    gun->fireRequest = true;
                gun->Update(false);
            }
            geometry->Update(1.0f);
            bullets->Update(1.0f);
            mines->Update(1.0f);
            bonuses->Update(lives, 1.0f);
            effects->Update();
        }

        Engine* engine = nullptr;
        GameTools::ScoreKeeper scoreKeeper{0};
        std::unique_ptr<Lighting> lighting;
        std::unique_ptr<Effects> effects;
        std::unique_ptr<Environment> environment;
        std::unique_ptr<GameField> field;
        std::unique_ptr<Barrier> barrier;
        std::unique_ptr<Bat> bat;
        Model* head = nullptr;
        Model* realHead = nullptr;
        std::unique_ptr<GameGeometry> geometry;
        std::unique_ptr<MineManager> mines;
        std::unique_ptr<BulletManager> bullets;
        std::unique_ptr<BonusManager> bonuses;
        std::vector<std::unique_ptr<Gun>> guns;
        int32_t lives = 3;
    };

    static int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        int count = 0;
        for (size_t i = 0; i + 3 < a.size(); i += 4)
            if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24)
                ++count;
        return count;
    }
};

TEST_F(PickupsSceneTest, GunsFiringAndAMineFallingSeenFromTheGameCamera)
{
    Level level(engine.get(), true);
    GameCamera camera(engine.get());
    // The level of the data set that brings in the mine blocks: two of them.
    level.Load(3, 0, true);
    ASSERT_EQ(2u, level.geometry->kindLists[KindMineBlock].size());
    ASSERT_EQ(2u, level.mines->freeMines.size());
    for (int i = 0; i < 50; ++i) {
        level.Update(false);
        Frame(0.05f);
    }
    const std::vector<uint8_t> before = frame;
    SavePicture("pickups_level");

    level.geometry->kindLists[KindMineBlock][0]->Hit(1, false);
    level.guns[0]->AddCharges(4);
    level.guns[1]->AddCharges(12);
    level.guns[2]->AddCharges(2);
    level.bonuses->CreateBonus(9, 10, 20);
    for (int i = 0; i < 12; ++i) {
        level.Update(i % 6 == 5);
        Frame(0.05f);
    }
    SavePicture("pickups_guns_and_mine");
    EXPECT_GT(Differing(before, frame), 1500) << "guns, shots, the mine and the rocket bonus show";
    ASSERT_EQ(1u, level.mines->activeMines.size());
}

TEST_F(PickupsSceneTest, EveryBonusTypeFallingOverItsFlare)
{
    Level level(engine.get(), false);
    GameCamera camera(engine.get());
    // Bricks carrying each power-up and chests holding each jewel, made
    // straight through the geometry from the data set's models.
    Model* brick = engine->modelManager->LoadModel("blocks\\common\\bricks\\brick.mlf", nullptr, 0);
    Model* chest = engine->modelManager->LoadModel("blocks\\common\\chests\\chest.mlf", nullptr, 0);
    brick->flags &= ~ModelFlags::Visible;
    chest->flags &= ~ModelFlags::Visible;
    for (int32_t i = 0; i < 19; ++i) {
        BlockDescription description;
        description.kind = i < 10 ? KindBrick : KindChest;
        description.name = "test";
        description.hitPoints = 1;
        description.bonusRequired = i < 10;
        BlockSetup setup;
        setup.engine = engine.get();
        setup.geometry = level.geometry.get();
        setup.model = i < 10 ? brick : chest;
        setup.mapPosition = Vector3(200, 0, 0);
        Block* block = level.geometry->CreateBlock(i < 10 ? (MapBonusFirst << i) : 0, description, setup);
        if (i >= 10)
            static_cast<Chest*>(block)->jewelCode = i - 9;
    }
    engine->modelManager->DeleteModel(brick);
    engine->modelManager->DeleteModel(chest);
    level.bonuses = std::make_unique<BonusManager>(engine.get(), level.effects.get(), nullptr, 0, false);
    level.bonuses->Load(level.geometry.get());
    for (int32_t type = 0; type < Bonus::TypeCount; ++type)
        level.bonuses->CreateBonus(type, -63.0f + 14.0f * (type % 10), type < 10 ? 30.0f : 0.0f);
    level.Update(false);
    Frame(0.02f);
    SavePicture("pickups_bonuses");
    // The row of power-ups: every one drawn, each in its own colours.
    int lit = 0;
    for (uint32_t x = 0; x < width; x += 2)
        for (uint32_t y = 0; y < height; y += 2) {
            const SceneryTest::Rgb c = At(x, y);
            if (c.r + c.g + c.b > 300)
                ++lit;
        }
    EXPECT_GT(lit, 300) << "bright bonuses and flares on the dark floor";
}

TEST_F(PickupsSceneTest, NoPoolRunsDryInTheBusiestLevelWithEveryGunFiringAndEveryBonusCaught)
{
    // No frames are drawn here, so no particle system would ever run out.
    Set("r_particles", "0");
    // The level of the data set with the most chests, rocket and mine blocks.
    int best = -1, bestStage = 0, bestLevel = 0;
    const auto stages = ContentKit::LevelSourceFiles();
    for (int stage = 0; stage < static_cast<int>(stages.size()); ++stage)
        for (int index = 0; index < static_cast<int>(stages[stage].size()); ++index) {
            Level probe(engine.get(), false);
            probe.Load(stage, index, true);
            const auto& lists = probe.geometry->kindLists;
            const int count =
                static_cast<int>(lists[KindChest].size() + lists[KindRocketBlock].size() + lists[KindMineBlock].size());
            if (count > best) {
                best = count;
                bestStage = stage;
                bestLevel = index;
            }
        }
    ASSERT_GT(best, 3);
    SCOPED_TRACE(::testing::Message() << "stage " << bestStage << " level " << bestLevel << " with " << best
                                      << " chests, rocket and mine blocks");

    Level level(engine.get(), false);
    level.Load(bestStage, bestLevel, true);
    level.lives = 1; // the last-life substitution may take its life object
    const size_t pool = level.bonuses->freeBonuses.size();
    level.bonuses->rocketCountdown = 1.0f;
    for (auto& gun : level.guns)
        gun->AddCharges(1000);
    engine->timeManager->frameTime = 0.05f;
    int caught = 0;
    const auto anythingToBreak = [&] {
        const auto& lists = level.geometry->kindLists;
        return level.geometry->mustDestroyCount > 0 || !lists[KindChest].empty() || !lists[KindRocketBlock].empty() ||
               !lists[KindRailBlock].empty() || !lists[KindMineBlock].empty();
    };
    // Blocks are hit in turn, one every ten frames, until every brick that
    // must go, every chest and every rocket, rail and mine block has broken;
    // then the last bonuses fall for a while.
    size_t next = 0;
    int quiet = 0;
    for (int frameIndex = 0; frameIndex < 30000 && quiet < 400; ++frameIndex) {
        // Every block breaks, every bonus is caught as it falls and every
        // rocket and rail shot that reaches the bat arms its gun again.
        if (frameIndex % 10 == 0) {
            const std::vector<Block*>& blocks = level.geometry->blocks;
            for (size_t tried = 0; tried < blocks.size(); ++tried) {
                Block* block = blocks[(next + tried) % blocks.size()];
                if (block->alive && level.geometry->GetBlockKind(block) != KindTeleport) {
                    // A brick or chest that breaks drops its own bonus.
                    ASSERT_NO_THROW(block->Hit(1, frameIndex % 20 == 0)) << "frame " << frameIndex;
                    next = (next + tried + 1) % std::max<size_t>(blocks.size(), 1);
                    break;
                }
            }
        }
        quiet = anythingToBreak() ? 0 : quiet + 1;
        for (Bonus* bonus : level.bonuses->activeBonuses)
            if (bonus->active && !bonus->caught) {
                bonus->Catch();
                ++caught;
            }
        ASSERT_NO_THROW(level.Update(true)) << "frame " << frameIndex;
        engine->timeManager->frameTime = 0.05f;
    }
    // Everything the level can drop was dropped and caught; at most the life
    // kept for the substitution is left.
    EXPECT_FALSE(anythingToBreak());
    EXPECT_GE(caught + 1, static_cast<int>(pool));
    EXPECT_LE(level.bonuses->freeBonuses.size(), 1u);
    EXPECT_TRUE(level.geometry->kindLists[KindRocketBlock].empty());
    EXPECT_TRUE(level.geometry->kindLists[KindMineBlock].empty());
}

} // namespace

namespace {

TEST_F(PickupsSceneTest, ARocketGunPartLeftEmptyReloadsWhenChargesCome)
{
    Level level(engine.get(), false);
    level.Load(0, 0, false);
    Gun& gun = *level.guns[1];
    GunPart& left = *gun.leftPart;
    ASSERT_NE(left.loadedModel->animation, nullptr);
    ASSERT_GT(left.loadedModel->frameCount, 24u) << "the data set's rocket pod is animated";
    gun.AddCharges(2);
    for (int i = 0; i < 20; ++i) {
        level.Update(false);
        Frame(0.05f);
    }
    EXPECT_TRUE(left.loadedModel->flags & ModelFlags::Visible) << "risen and loaded";

    // The shot leaves one charge: the left part fired its last rocket for now.
    level.Update(true);
    EXPECT_EQ(1, gun.charges);
    EXPECT_TRUE(left.lastShot);
    for (int i = 0; i < 30; ++i) {
        level.Update(false);
        Frame(0.05f);
    }
    EXPECT_EQ(uint32_t(GunRangeReload), left.rangePlaying);
    EXPECT_FALSE(left.loadedModel->flags & ModelFlags::Visible) << "no rocket on it";
    EXPECT_TRUE(left.emptyModel->flags & ModelFlags::Visible);

    gun.AddCharges(12);
    EXPECT_EQ(uint32_t(GunRangeAfterShot), left.rangePlaying);
    for (int i = 0; i < 30; ++i) {
        level.Update(false);
        Frame(0.05f);
    }
    EXPECT_EQ(uint32_t(GunRangeReload), left.rangePlaying);
    EXPECT_TRUE(left.loadedModel->flags & ModelFlags::Visible) << "reloaded";
    SavePicture("pickups_rocket_gun_reloaded");
}

} // namespace
