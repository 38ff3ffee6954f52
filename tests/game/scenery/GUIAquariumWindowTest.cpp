// The aquarium backdrop: which tank each load shows, reloading, the front
// window's layer, and each of the four tanks of the default data set drawn
// with fish swimming between its layers (every picture left in the build
// folder).
#include "game/scenery/GUIAquariumWindow.h"
#include "game/scenery/Fish.h"
#include "game/scenery/FishManager.h"

#include "engine/core/Random.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameSounds.h"
#include "tests/game/scenery/SceneryFixture.h"
#include "tools/contentkit/dataset/AquariumData.h"
#include "tools/contentkit/dataset/SceneryData.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace Corvalid;
using namespace VantorEngine;

namespace {

class GUIAquariumWindowTest : public SceneryTest::SceneryFixture {
protected:
    GUIAquariumWindowTest()
    {
        sounds = std::make_unique<GameTools::GameSounds>(engine.get(), 0.225f, 0.9f);
        helper = std::make_unique<GameTools::GUIHelper>(engine.get(), sounds.get(), "ogg");
        RandomSeed = 7;
    }
    ~GUIAquariumWindowTest() override
    {
        helper.reset();
        sounds.reset();
    }

    std::unique_ptr<GameTools::GameSounds> sounds;
    std::unique_ptr<GameTools::GUIHelper> helper;
};

TEST_F(GUIAquariumWindowTest, TankChoiceFollowsTheSettingAndTheRunningCounter)
{
    GUIAquariumWindow aquarium(engine.get(), helper.get(), nullptr);
    EXPECT_EQ(aquarium.GetObstacleCount(), 0);

    // A fixed tank: every load shows it and the counter stays.
    Set("ss_aquarium_index", "2");
    for (int i = 0; i < 3; ++i) {
        aquarium.Load(false);
        EXPECT_EQ(aquarium.GetTank(), 2);
        EXPECT_EQ(aquarium.GetObstacleCount(), 8);
        EXPECT_EQ(aquarium.GetTankWindows().size(), 10u);
        aquarium.Unload();
        EXPECT_EQ(aquarium.GetObstacleCount(), 0);
    }
    EXPECT_EQ(engine->config->GetInt("i_aquarium_index"), 0);

    // Changing tanks: 0, 1, 2, 3 in turn, then a random tank.
    Set("ss_aquarium_index", "4");
    for (int expected = 0; expected < 4; ++expected) {
        aquarium.Load(false);
        EXPECT_EQ(aquarium.GetTank(), expected);
        aquarium.Unload();
    }
    EXPECT_EQ(engine->config->GetInt("i_aquarium_index"), 4);
    aquarium.Load(false);
    EXPECT_GE(aquarium.GetTank(), 0);
    EXPECT_LE(aquarium.GetTank(), 3);
    EXPECT_EQ(engine->config->GetInt("i_aquarium_index"), 5);
    aquarium.Unload();

    // Forced: tank 0 whatever the setting, and the counter stays.
    aquarium.Load(true);
    EXPECT_EQ(aquarium.GetTank(), 0);
    EXPECT_EQ(engine->config->GetInt("i_aquarium_index"), 5);
    aquarium.Unload();

    // A counter at its largest value gives a random tank and stays there.
    Set("i_aquarium_index", "2147483647");
    aquarium.Load(false);
    EXPECT_GE(aquarium.GetTank(), 0);
    EXPECT_LE(aquarium.GetTank(), 3);
    EXPECT_EQ(engine->config->GetInt("i_aquarium_index"), 2147483647);
}

TEST_F(GUIAquariumWindowTest, ReloadChangesTheTankOnlyWhenTheChoiceChanged)
{
    GUIAquariumWindow aquarium(engine.get(), helper.get(), nullptr);
    Set("ss_aquarium_index", "2");
    aquarium.Load(false);
    ASSERT_EQ(aquarium.GetTank(), 2);
    const GUIWindow* background = aquarium.GetObstacleWindow(0);

    // Same choice: the windows stay.
    aquarium.Reload(false);
    EXPECT_EQ(aquarium.GetObstacleWindow(0), background);

    aquarium.Reload(true);
    EXPECT_EQ(aquarium.GetTank(), 0);
    EXPECT_EQ(aquarium.GetTankWindows().size(), 10u);
    const GUIWindow* first = aquarium.GetObstacleWindow(0);
    aquarium.Reload(true);
    EXPECT_EQ(aquarium.GetObstacleWindow(0), first);
    EXPECT_EQ(aquarium.GetTankWindows().size(), 10u);

    // The setting changed: the new tank.
    Set("ss_aquarium_index", "3");
    aquarium.Reload(false);
    EXPECT_EQ(aquarium.GetTank(), 3);
    EXPECT_EQ(aquarium.GetTankWindows().size(), 10u);
}

TEST_F(GUIAquariumWindowTest, WindowsStandInLayersBelowTheFrontWindow)
{
    GUIAquariumWindow aquarium(engine.get(), helper.get(), nullptr);
    Set("ss_aquarium_index", "1");
    aquarium.Load(false);
    const std::vector<GUIWindow*>& windows = aquarium.GetTankWindows();
    const int layers[10] = {1, 3, 5, 7, 9, 11, 13, 15, 17, 18};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(windows[i]->layer, layers[i]) << i;
        if (i > 0) { // Each layer drawn in front of the one before it.
            EXPECT_LT(windows[i]->GetDepth(), windows[i - 1]->GetDepth()) << i;
        }
    }
    EXPECT_EQ(aquarium.GetFrontWindow()->layer, 20);
    EXPECT_LT(aquarium.GetFrontWindow()->GetDepth(), windows.back()->GetDepth());
    aquarium.Unload();
    EXPECT_EQ(aquarium.GetFrontWindow()->layer, 1);
}

// The four tanks of the default data set with 13 fish swimming between their
// layers: water above, sand below, plants, light rays and fish; the fish and
// the plants move between two frames.
TEST_F(GUIAquariumWindowTest, EachTankDrawsWaterSandPlantsRaysAndFish)
{
    ContentKit::WriteSceneryData(temp.Path());
    ContentKit::WriteAquariumData(temp.Path());
    FishManager fish(engine.get(), FishContext{});
    GUIAquariumWindow aquarium(engine.get(), helper.get(), nullptr);

    for (int tank = 0; tank < 4; ++tank) {
        SCOPED_TRACE(tank);
        Set("ss_aquarium_index", std::to_string(tank));
        aquarium.Load(false);
        fish.Activate(true, &aquarium);
        ASSERT_EQ(fish.GetActive().size(), 13u);
        // Each fish is drawn just in front of one of the background and plant
        // layers, behind the rays (more negative depths are drawn later).
        const std::vector<GUIWindow*>& windows = aquarium.GetTankWindows();
        // The tank's own models, not fallback boxes: the plants and the rays
        // sway and shimmer through frames, and play.
        for (size_t i = 1; i < windows.size(); ++i) {
            EXPECT_GT(windows[i]->model->frameCount, 1u) << i;
            EXPECT_TRUE(windows[i]->model->animation->playing) << i;
        }
        for (const Fish* swimmer : fish.GetActive()) {
            const float depth = swimmer->GetModel()->sortKey;
            bool justInFront = false;
            for (int layer = 0; layer < 8; ++layer)
                justInFront =
                    justInFront || (depth < windows[layer]->GetDepth() && depth > windows[layer + 1]->GetDepth());
            EXPECT_TRUE(justInFront) << depth;
            EXPECT_GT(depth, windows[8]->GetDepth());
        }
        for (int i = 0; i < 40; ++i) {
            fish.Update();
            Frame(0.05f);
        }
        SavePicture("aquarium_tank_" + std::to_string(tank));
        const std::vector<uint8_t> first = frame;

        // Water: blue above; sand: warmer and lighter than the water below it.
        const SceneryTest::Rgb water = Mean(300, 20, 500, 80);
        const SceneryTest::Rgb sand = Mean(0, 560, 800, 600);
        EXPECT_GT(water.b, water.r + 30);
        EXPECT_GT(sand.r, water.r + 40);

        for (int i = 0; i < 10; ++i) {
            fish.Update();
            Frame(0.05f);
        }
        long changed = 0;
        for (size_t i = 0; i < first.size(); i += 4)
            changed += std::abs(int(first[i + 1]) - int(frame[i + 1])) > 30;
        EXPECT_GT(changed, 1500);
        fish.Activate(false, nullptr);
        aquarium.Unload();
    }
}

} // namespace
