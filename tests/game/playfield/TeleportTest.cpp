// Teleports' effects: an inlet's runs from the moment the block has
// appeared, an outlet's flashes when a ball arrives; with particles off there
// is no effect and the ball still travels. Teleports are never hit.
#include "game/playfield/Teleport.h"
#include "game/playfield/Ball.h"
#include "game/playfield/BallManager.h"
#include "game/playfield/Barrier.h"
#include "game/playfield/Bat.h"
#include "game/playfield/GameGeometry.h"
#include "game/playfield/LevelMap.h"
#include "game/playfield/MineManager.h"
#include "game/scenery/Effects.h"
#include "game/scenery/Lighting.h"

#include "engine/core/Random.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderDescriptor.h"
#include "tests/game/scenery/SceneryFixture.h"
#include "tools/contentkit/dataset/SceneryData.h"

using namespace Corvalid;
using namespace VantorEngine;

namespace {

// Writes the scenery data set into the temporary folder, since the test builds its lighting from
// one of those files, and fixes the random seed so that each run draws the same numbers.
class TeleportTest : public SceneryTest::SceneryFixture {
protected:
    TeleportTest()
    {
        ContentKit::WriteSceneryData(temp.Path());
        RandomSeed = 3;
    }

    // Builds a teleport through the geometry, an inlet for value 0 and an outlet otherwise, and
    // starts its appearance. The block becomes visible only through later updates of the geometry.
    // The caller keeps the model and deletes it after the geometry has dropped its blocks.
    Teleport* MakeTeleport(GameGeometry& geometry, Effects& effects, Model* model, int32_t value, Vector3 at)
    {
        BlockDescription description;
        description.kind = KindTeleport;
        description.name = value == 0 ? "in" : "out";
        description.value = value;
        BlockSetup setup;
        setup.engine = engine.get();
        setup.effects = &effects;
        setup.geometry = &geometry;
        setup.model = model;
        setup.mapPosition = at;
        // Three equal keyframes without offset or rotation, one for each of the geometry's three
        // frames, keep the teleport standing at its map position.
        setup.keyframes.assign(3, PathKeyframe{Vector3(), Quaternion(0, 0, 0, 1)});
        auto* teleport = static_cast<Teleport*>(geometry.CreateBlock(MapChannelFirst, description, setup));
        teleport->Appear();
        return teleport;
    }
};

TEST_F(TeleportTest, InletEffectRunsOnceShownAndTheOutletFlashesWhenABallArrives)
{
    for (const char* particles : {"1", "0"}) {
        SCOPED_TRACE(testing::Message() << "r_particles " << particles);
        // The switch has to be set before the effects are built, because they read it once, when
        // they are made.
        Set("r_particles", particles);
        Lighting lighting(engine.get(), "lagoon.txt");
        Effects effects(engine.get(), &lighting);
        ShaderDescriptor descriptor;
        Model* model = engine->modelManager->CreateBox(descriptor, Vector3(-4, -2, 0), Vector3(4, 2, 4));
        GameGeometry geometry(nullptr, engine.get(), &effects, nullptr);
        geometry.frames = 3;
        geometry.keyframesPerSecond = 1.0f;
        Teleport* inlet = MakeTeleport(geometry, effects, model, 0, Vector3(0, 30, 0));
        Teleport* outlet = MakeTeleport(geometry, effects, model, 1, Vector3(30, 60, 0));
        const bool on = particles[0] == '1';
        ASSERT_EQ(on, inlet->emitter != nullptr);
        ASSERT_EQ(on, outlet->emitter != nullptr);
        if (on) {
            EXPECT_EQ(1, inlet->emitter->looping);
            EXPECT_EQ(0, outlet->emitter->looping);
            // One frame of 0.01 seconds is too short for the block to appear, so the looping
            // emitter must still be silent.
            engine->timeManager->frameTime = 0.01f;
            geometry.Update(1.0f);
            EXPECT_FALSE(inlet->IsVisible());
            EXPECT_EQ(0, inlet->emitter->emitting) << "not before the block has appeared";
        }
        // Forty frames of 0.05 seconds make two seconds, enough for the appearance to finish.
        engine->timeManager->frameTime = 0.05f;
        for (int i = 0; i < 40; ++i)
            geometry.Update(1.0f);
        ASSERT_TRUE(inlet->IsVisible());
        if (on) {
            EXPECT_EQ(1, inlet->emitter->emitting);
            EXPECT_EQ(0, outlet->emitter->emitting) << "an outlet waits for a ball";
        }

        // A ball into the inlet comes out of the outlet, which flashes.
        Barrier barrier(engine.get(), nullptr, &effects);
        Bat bat(engine.get(), &effects, &barrier, nullptr);
        // A box stands in for the head; the bat frees its own.
        Model* ownHead = bat.headModel;
        bat.headModel = engine->modelManager->CreateBox(descriptor, Vector3(-8, -78, 0), Vector3(8, -76, 3));
        MineManager mines(engine.get(), &effects, nullptr, nullptr, &barrier);
        {
            // The inner scope destroys the balls before the bat's head, the blocks and their model
            // go.
            BallManager balls(&geometry, engine.get(), &effects, nullptr, &mines, &bat, &barrier, nullptr, nullptr, 1,
                              3);
            balls.right = 80;
            balls.left = -80;
            balls.top = 100;
            Ball* ball = balls.AddBall(1);
            // Taken off the bat and sent straight up from y 10, the ball meets the inlet at y 30
            // with x still 0.
            ball->heldBat = nullptr;
            ball->position = Vector2(0, 10);
            ball->direction = Vector2(0, 1);
            // The way up keeps x at 0, so reaching x 10 means the ball has passed to the outlet at
            // x 30. Thirty frames, 1.5 seconds, bound the wait if it never does.
            for (int i = 0; i < 30 && ball->position.x < 10; ++i) {
                engine->timeManager->frameTime = 0.05f;
                balls.Update(3, 1.0f);
            }
            EXPECT_NEAR(30.0f, ball->position.x, 4.0f);
            EXPECT_GT(ball->position.y, 55.0f);
            if (on) {
                EXPECT_EQ(1, outlet->emitter->emitting);
            }
            EXPECT_TRUE(inlet->alive) << "not even a super ball breaks a teleport";
        }
        // The bat's destructor runs later and frees the head it then holds, so the box is deleted
        // here and the bat's own head put back.
        engine->modelManager->DeleteModel(bat.headModel);
        bat.headModel = ownHead;
        geometry.Clear();
        engine->modelManager->DeleteModel(model);
    }
}

} // namespace
