// A level of the default data set built and drawn from the game camera: the
// field and its environment, the blocks on their paths with their shadows.
// The pictures are left in the build folder.
#include "game/playfield/Block.h"
#include "game/playfield/Explosion.h"
#include "game/playfield/ExplosionManager.h"
#include "game/playfield/GameCamera.h"
#include "game/playfield/GameField.h"
#include "game/playfield/GameGeometry.h"
#include "game/scenery/Effects.h"
#include "game/scenery/Environment.h"
#include "game/scenery/Lighting.h"

#include "engine/core/Random.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "game/scenery/Shadow.h"
#include "tests/game/scenery/SceneryFixture.h"
#include "tools/contentkit/dataset/BatData.h"
#include "tools/contentkit/dataset/LevelsData.h"
#include "tools/contentkit/dataset/SceneryData.h"

#include <cstdlib>

using namespace Corvalid;
using namespace VantorEngine;

namespace {

class PlayfieldSceneTest : public SceneryTest::SceneryFixture {
protected:
    PlayfieldSceneTest()
    {
        ContentKit::WriteLevelsData(temp.Path());
        ContentKit::WriteSceneryData(temp.Path());
        RandomSeed = 5;
        // Only the blocks move between the compared frames.
        Set("r_fish", "0");
        Set("r_plankton", "0");
        Set("r_particles", "0");
        Set("r_caustic", "0");
    }

    // Pixels whose colour differs by more than a little between two frames.
    static int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
    {
        int count = 0;
        for (size_t i = 0; i + 3 < a.size(); i += 4)
            if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24)
                ++count;
        return count;
    }
};

TEST_F(PlayfieldSceneTest, AMovingLevelSeenFromTheGameCamera)
{
    Lighting lighting(engine.get(), "lagoon.txt");
    Effects effects(engine.get(), &lighting);
    Environment environment("lagoon.txt", "lagoon.ptf", engine.get(), &effects);
    GameField field(engine.get(), "basic.fld");
    GameCamera camera(engine.get());
    auto geometry = std::make_unique<GameGeometry>(nullptr, engine.get(), &effects, nullptr);
    // Blue and green rows, swaying red bricks, a turning stone.
    geometry->Load(nullptr, nullptr, nullptr, nullptr, 0, 4, "data\\levels\\stage0\\level4.map", 0, true);
    ASSERT_GT(geometry->blocks.size(), 20u);

    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            geometry->Update(1.0f);
            effects.Update();
            Frame(0.05f);
        }
    };
    run(1);
    const std::vector<uint8_t> before = frame;
    SavePicture("playfield_level_start");
    run(50); // every block has appeared after at most 1.7 s
    for (Block* block : geometry->blocks)
        EXPECT_TRUE(block->IsVisible());
    const std::vector<uint8_t> first = frame;
    SavePicture("playfield_level");
    EXPECT_GT(Differing(before, first), 5000) << "the blocks showed up";

    run(10);
    SavePicture("playfield_level_later");
    EXPECT_GT(Differing(first, frame), 300) << "the moving blocks moved";

    // The blocks' own models hidden for one frame: their shadows lie on the
    // floor under them.
    geometry->Update(1.0f);
    for (Block* block : geometry->blocks) {
        ASSERT_NE(nullptr, block->shadow);
        block->model->flags &= ~ModelFlags::Visible;
    }
    effects.Update();
    Frame(0.05f);
    const std::vector<uint8_t> shadows = frame;
    SavePicture("playfield_shadows");

    // With the blocks gone only the field and its environment remain.
    for (Block* block : geometry->blocks)
        block->Hit(1, false);
    run(1);
    EXPECT_TRUE(geometry->blocks.empty());
    SavePicture("playfield_field_only");
    EXPECT_GT(Differing(first, frame), 5000);
    EXPECT_GT(Differing(shadows, frame), 500) << "the shadows are gone with the blocks";
    geometry.reset();
}

// Every brick of a level broken at once: the pieces of the data set's
// fragment models fly up in the bricks' own colours, sink through the floor
// and are gone.
TEST_F(PlayfieldSceneTest, BrokenBricksBurstIntoTheirFragments)
{
    ContentKit::WriteBatData(temp.Path());
    Lighting lighting(engine.get(), "lagoon.txt");
    Effects effects(engine.get(), &lighting);
    Environment environment("lagoon.txt", "lagoon.ptf", engine.get(), &effects);
    GameCamera camera(engine.get());
    auto geometry = std::make_unique<GameGeometry>(nullptr, engine.get(), &effects, nullptr);
    geometry->Load(nullptr, nullptr, nullptr, nullptr, 0, 4, "data\\levels\\stage0\\level4.map", 0, true);
    ASSERT_FALSE(geometry->explosionManager->entries.empty());
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            geometry->Update(1.0f);
            effects.Update();
            Frame(0.05f);
        }
    };
    run(50);
    for (Block* block : geometry->blocks)
        block->Hit(1, false);
    run(4);
    SavePicture("playfield_bricks_bursting");
    const std::vector<uint8_t> bursting = frame;
    int running = 0;
    for (const auto& entry : geometry->explosionManager->entries)
        running += entry.explosion->running;
    EXPECT_GT(running, 0);
    run(40);
    for (const auto& entry : geometry->explosionManager->entries)
        EXPECT_FALSE(entry.explosion->running) << "every piece has sunk after two seconds";
    SavePicture("playfield_bricks_burst");
    EXPECT_GT(Differing(bursting, frame), 1000) << "the pieces were in the air";
    geometry.reset();
}

} // namespace
