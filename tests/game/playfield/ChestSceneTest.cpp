// A chest of the default data set in the playfield: closed, it opens at a
// simple ball's hit (the lid swings back, the treasure rises) and its rays
// turn over it for good.
#include "tests/game/playfield/BatFixture.h"

#include "game/playfield/Chest.h"
#include "game/playfield/GameGeometry.h"

#include "engine/render/AnimationController.h"
#include "engine/render/ModelManager.h"
#include "gametools/ScoreKeeper.h"

using namespace Corvalid;
using namespace VantorEngine;
using PlayfieldTests::BatFixture;

namespace {

// Rendering comes from BatFixture; the chest is built by hand instead of from a level map, so the
// test sets each value that a map would otherwise supply.
class ChestSceneTest : public BatFixture {};

TEST_F(ChestSceneTest, AChestOpensAtASimpleBallAndItsRaysTurnOverIt)
{
    GameTools::ScoreKeeper scoreKeeper(0);
    GameGeometry geometry(nullptr, engine.get(), effects.get(), &scoreKeeper);
    Model* chestModel = engine->modelManager->LoadModel("blocks\\common\\chests\\chest_0.mlf", nullptr, 0);
    Model* glowModel = engine->modelManager->LoadModel("blocks\\common\\chests\\chest_0_glow.mlf", nullptr, 0);
    ASSERT_EQ(chestModel->frameCount, 21u);
    BlockSetup setup;
    setup.engine = engine.get();
    setup.effects = effects.get();
    setup.geometry = &geometry;
    setup.model = chestModel;
    setup.texturePath = "blocks\\chests\\chest_0_gems.jpg";
    setup.shadowTexture = "blocks\\chests\\shadow.jpg";
    setup.shadowOpacity = "blocks\\chests\\shadow_alpha.jpg";
    setup.mapPosition = Vector3(0, -20, 0);
    // Both keyframes hold the same place and no rotation, so the chest stands still and the
    // sampled picture areas stay on it.
    setup.keyframes.assign(2, PathKeyframe{Vector3(), Quaternion(0, 0, 0, 1)});
    setup.extraModel = glowModel;
    BlockDescription description;
    description.kind = KindChest;
    description.name = "chest_large";
    // Opening kind 2 makes the chest start closed; with kind 0 or 1 it would be open from the
    // start and the first hit would break it.
    description.chestValues[0] = 2;
    // No level is loaded here, so the geometry gets its path length by hand; it has to match the
    // two keyframes in the setup.
    geometry.frames = 2;
    geometry.keyframesPerSecond = 0.0f;
    Chest* chest = static_cast<Chest*>(geometry.CreateBlock(0, description, setup));
    // The test goes on reading chest->model and chest->glowModel after these deletions, so the
    // block must hold models that outlive the two loaded here.
    engine->modelManager->DeleteModel(chestModel);
    engine->modelManager->DeleteModel(glowModel);
    chest->Appear();
    ASSERT_TRUE(chest->glowModel);
    Handle().Show();
    // Each pass moves the blocks first and then plays 0.05 of time, so run(60) covers 3.0 and
    // run(40) covers 2.0, enough for the lid to finish its swing.
    const auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            geometry.Update(1.0f);
            Play(0.05f);
        }
    };
    run(60);
    EXPECT_EQ(chest->properties, ChestClosed);
    Frame(0.02f);
    SavePicture("chest_closed");
    // The brightness has to be taken before the hit, since the same rectangle is measured again
    // once the lid is up.
    const SceneryTest::Rgb closedLid = Mean(388, 336, 412, 352);

    chest->Hit(0, true);
    EXPECT_TRUE(chest->alive);
    run(40);
    EXPECT_EQ(chest->model->animation->range, 1u) << "the open pose, once the lid has swung";
    EXPECT_TRUE(chest->glowModel->animation->playing);
    EXPECT_TRUE(chest->glowModel->animation->loop);
    Frame(0.02f);
    SavePicture("chest_open");
    // The lid stands up behind the chest, where only the rays were.
    const SceneryTest::Rgb openLid = Mean(388, 336, 412, 352);
    // The three channels together must gain more than 30, about 10 each, so a small shading
    // difference does not count as an opened lid.
    EXPECT_GT(openLid.r + openLid.g + openLid.b, closedLid.r + closedLid.g + closedLid.b + 30)
        << openLid.r << " " << openLid.g << " " << openLid.b << " / " << closedLid.r << " " << closedLid.g << " "
        << closedLid.b;
    // The gems inside, green where the closed lid was brown.
    const SceneryTest::Rgb gems = Mean(394, 354, 406, 360);
    EXPECT_GT(gems.g, gems.r) << gems.r << " " << gems.g << " " << gems.b;
}

} // namespace
