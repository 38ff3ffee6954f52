// The default scenery data set drawn as a level would draw it: the
// environment with its plants, lighting, plankton and a blob shadow, under
// each detail switch. Every picture is left in the build folder.
#include "game/scenery/Effects.h"
#include "game/scenery/Environment.h"
#include "game/scenery/Fish.h"
#include "game/scenery/FishManager.h"
#include "game/scenery/Lighting.h"
#include "game/scenery/Plankton.h"
#include "game/scenery/Shadow.h"

#include "engine/core/BoundingBox.h"
#include "engine/core/LogMessage.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/SpriteBatch.h"
#include "tests/game/scenery/AquariumTank.h"
#include "tests/game/scenery/SceneryFixture.h"
#include "tools/contentkit/dataset/SceneryData.h"

#include <cmath>
#include <set>

using namespace Corvalid;
using namespace VantorEngine;

namespace {

// Draws whole levels from the default data set and judges them by the pixels read back. A test
// sets its detail switches, builds a Level, calls Run and then samples the frame that Run left in
// the fixture.
class ScenerySceneTest : public SceneryTest::SceneryFixture {
protected:
    ScenerySceneTest()
    {
        // Goes into the folder the engine already uses as its installation folder, and has to be
        // there before a Level or a FishManager reads its files.
        ContentKit::WriteSceneryData(temp.Path());
        RandomSeed = 99;
        Camera* camera = engine->cameraManager->defaultCamera;
        camera->position = Vector3(0.0f, -250.0f, 170.0f);
        // Zero angles look straight down, as the plankton test uses them; 0.95 tilts the view up
        // towards the field, which lies ahead of the camera in y.
        camera->angles = Vector3(0.95f, 0.0f, 0.0f);
    }

    // A level's scenery, built in the order the playfield builds it.
    struct Level {
        // Each part takes a raw pointer to an earlier one: Effects to the Lighting, Environment to
        // the Effects. The order therefore cannot be changed freely.
        Level(Engine* engine, const std::string& name, const BoundingBox& field)
        {
            lighting = std::make_unique<Lighting>(engine, name + ".txt");
            effects = std::make_unique<Effects>(engine, lighting.get());
            environment = std::make_unique<Environment>(name + ".txt", name + ".ptf", engine, effects.get());
            // With the plankton switched off the pointer stays null, which Update and the tests
            // have to allow for.
            if (effects->PlanktonOn())
                plankton = std::make_unique<Plankton>(engine, field);
        }
        // Users go before what they point to, so the Lighting goes last. The order in which the
        // members are declared would give the same sequence; keep the two in step.
        ~Level()
        {
            plankton.reset();
            environment.reset();
            effects.reset();
            lighting.reset();
        }
        void Update()
        {
            effects->Update();
            if (plankton)
                plankton->Update();
        }
        std::unique_ptr<Lighting> lighting;
        std::unique_ptr<Effects> effects;
        std::unique_ptr<Environment> environment;
        std::unique_ptr<Plankton> plankton;
    };

    // The level moves first and is then drawn, so the picture shows its newest state. Frame leaves
    // 0.05 as the frame time, which the next level.Update steps by; the very first update uses
    // whatever time the engine held before.
    void Run(Level& level, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            level.Update();
            Frame(0.05f);
        }
    }

    BoundingBox field{Vector3(-100.0f, -80.0f, 0.0f), Vector3(100.0f, 80.0f, 4.0f)};
};

// How much the pixels of a rectangle vary around their mean.
double Spread(const SceneryTest::SceneryFixture& fixture, const std::vector<uint8_t>& frame, uint32_t width,
              uint32_t height, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1)
{
    double sum = 0, sum2 = 0;
    long n = 0;
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x) {
            // Rows are stored bottom first, so y from the top is flipped. A pixel is blue, green,
            // red, alpha, which makes at[2] the red that gets the weight 0.3.
            const uint8_t* at = frame.data() + (size_t(height - 1 - y) * width + x) * 4;
            const double lum = 0.3 * at[2] + 0.59 * at[1] + 0.11 * at[0];
            sum += lum;
            sum2 += lum * lum;
            ++n;
        }
    (void)fixture;
    const double mean = sum / n;
    // Standard deviation from the running sums, without a second pass. Luminances 100 and 140 have
    // mean 120 and mean square 14800, and 14800 - 14400 = 400 gives 20. Rounding can push an even
    // area slightly below zero, so max keeps the root from becoming NaN. The rectangle must hold
    // at least one pixel, since both sums are divided by n.
    return std::sqrt(std::max(0.0, sum2 / n - mean * mean));
}

TEST_F(ScenerySceneTest, EveryLevelLooksUnderWater)
{
    for (const std::string& name : ContentKit::SceneryLevelNames()) {
        Level level(engine.get(), name, field);
        EXPECT_EQ(level.environment->GetBackgroundModels().size(), 1u);
        EXPECT_GE(level.environment->GetSceneModels().size(), 3u + 16u);
        Run(level, 3);
        SavePicture("scenery_" + name);

        // Water above the floor: blue-green, bluer than red.
        const SceneryTest::Rgb water = Mean(300, 10, 500, 40);
        EXPECT_GT(water.b, water.r + 20) << name;
        EXPECT_GT(water.g, water.r) << name;
        // The backdrop lightens the water towards the surface.
        const SceneryTest::Rgb deeper = Mean(300, 100, 500, 115);
        EXPECT_GT(water.g + water.b, deeper.g + deeper.b + 10) << name;
        // The floor in the middle of the field stays light enough to play
        // over, down to the abyss.
        const SceneryTest::Rgb sand = Mean(360, 420, 440, 470);
        // The three channels are added, so a grey of 34 each, 102 in all, is just light enough.
        EXPECT_GT(sand.r + sand.g + sand.b, 100) << name;
    }
}

TEST_F(ScenerySceneTest, CausticSwitchAddsMovingLightToTheFloor)
{
    // Run overwrites the fixture's frame, so the pictures to be compared are copied out.
    std::vector<uint8_t> on, onLater;
    {
        Level level(engine.get(), "lagoon", field);
        Run(level, 2);
        on = frame;
        SavePicture("scenery_caustic_on");
        // Eight more frames of 0.05 let 0.4 seconds pass between the two pictures.
        Run(level, 8);
        onLater = frame;
    }
    const double spreadOn = Spread(*this, on, width, height, 330, 400, 470, 480);
    // Changed only after the first level is gone and before the next is built, because the missing
    // caustic model is checked straight after construction.
    Set("r_caustic", "0");
    Level level(engine.get(), "lagoon", field);
    for (Model* model : level.environment->GetSceneModels())
        EXPECT_EQ(model->name.find("caustic"), std::string::npos);
    Run(level, 2);
    SavePicture("scenery_caustic_off");
    const double spreadOff = Spread(*this, frame, width, height, 330, 400, 470, 480);
    // The caustic web darkens between its bright lines and moves with time.
    EXPECT_GT(spreadOn, spreadOff + 3.0) << spreadOn << " " << spreadOff;
    long moved = 0;
    for (size_t i = 0; i < on.size(); i += 4)
        moved += std::abs(int(on[i + 1]) - int(onLater[i + 1])) > 12;
    EXPECT_GT(moved, 2000);
}

TEST_F(ScenerySceneTest, ShadowSwitchDecidesWhetherTheFloorDarkensUnderAnObject)
{
    // Caustics off, so that only the shadow differs between the two frames.
    Set("r_caustic", "0");
    const BoundingBox owner(Vector3(-30.0f, -30.0f, 2.0f), Vector3(30.0f, 30.0f, 10.0f));
    SceneryTest::Rgb withShadow{}, withoutShadow{};
    // Kept outside both scopes: the second level casts no shadow to project, so it is sampled at
    // the spot found in the first.
    uint32_t x = 0, y = 0;
    {
        Level level(engine.get(), "lagoon", field);
        ASSERT_TRUE(level.effects->Shadows());
        Shadow* shadow = level.effects->CreateShadow("effects\\shadow.jpg", "effects\\shadow_alpha.jpg", owner, 0);
        Run(level, 2);
        SavePicture("scenery_shadow_on");
        // The floor under the shadow's middle, shifted away from the light.
        engine->cameraManager->viewportWidth = width;
        engine->cameraManager->viewportHeight = height;
        const Vector2 seen = engine->cameraManager->ProjectToScreen(engine->cameraManager->defaultCamera,
                                                                    shadow->GetModel()->octree->nodes[0].box.centre);
        x = static_cast<uint32_t>(seen.x);
        // The projection counts y from the bottom and Mean from the top: in a picture 600 high,
        // 200 becomes 399.
        y = height - 1 - static_cast<uint32_t>(seen.y);
        // The sample reaches 6 pixels to each side, so these limits keep it from running over the
        // right or bottom edge.
        ASSERT_LT(x, width - 10);
        ASSERT_LT(y, height - 10);
        withShadow = Mean(x - 6, y - 6, x + 6, y + 6);
    }
    Set("r_shadows", "0");
    {
        Level level(engine.get(), "lagoon", field);
        EXPECT_FALSE(level.effects->Shadows());
        EXPECT_EQ(level.effects->GetShadowModel(), nullptr);
        Run(level, 2);
        SavePicture("scenery_shadow_off");
        withoutShadow = Mean(x - 6, y - 6, x + 6, y + 6);
    }
    // The shadow has to be plainly visible: if the channels add up to 300 with it, they must
    // exceed 420 without it.
    EXPECT_LT(withShadow.r + withShadow.g + withShadow.b + 120, withoutShadow.r + withoutShadow.g + withoutShadow.b)
        << x << "," << y;
}

TEST_F(ScenerySceneTest, LowDetailDrawsTheLowEnvironmentWithoutPlants)
{
    // Has to be set before the Level is built, since the number of models is fixed by what the
    // Environment loads.
    Set("r_environment_detail", "0");
    Level level(engine.get(), "reef", field);
    // sandfloor, caustic overlay, walls and rocks; no plants.
    EXPECT_EQ(level.environment->GetSceneModels().size(), 4u);
    Run(level, 2);
    SavePicture("scenery_low_detail");
    const SceneryTest::Rgb sand = Mean(360, 420, 440, 470);
    // Red above blue is the reverse of what the water test expects near the top of the picture, so
    // the sand keeps a warm colour here.
    EXPECT_GT(sand.r, sand.b);
}

TEST_F(ScenerySceneTest, PlanktonIsDrawnOnlyInsideItsBox)
{
    // The switch goes first, then the level; the remaining models are hidden below, so that bright
    // pixels can only come from specks.
    Set("r_caustic", "0");
    Level level(engine.get(), "lagoon", field);
    ASSERT_TRUE(level.plankton);
    // Look straight down on the box from above, the specks made large and
    // white so that every one shows.
    Camera* camera = engine->cameraManager->defaultCamera;
    camera->position = Vector3(0.0f, 10.0f, 260.0f);
    camera->angles = Vector3(0.0f, 0.0f, 0.0f);
    for (const auto& speck : level.plankton->GetSpecks()) {
        level.plankton->GetBatch()->sprites[speck.sprite].size = 1.5f;
        level.plankton->GetBatch()->sprites[speck.sprite].colour = Color(1, 1, 1, 1);
    }
    for (Model* model : level.environment->GetSceneModels())
        model->flags &= ~ModelFlags::Visible;
    for (Model* model : level.environment->GetBackgroundModels())
        model->flags &= ~ModelFlags::Visible;
    engine->renderSystem->backgroundColor = Color(0, 0, 0, 1);
    // Forty frames of 0.05 give the specks two seconds of movement before the picture is judged.
    Run(level, 40);
    SavePicture("scenery_plankton");

    // Where the box's corners are seen; nothing bright lies outside them.
    engine->cameraManager->viewportWidth = width;
    engine->cameraManager->viewportHeight = height;
    const Vector3 low = level.plankton->GetBoxMin(), high = level.plankton->GetBoxMax();
    // The top face of the box is nearest to the camera above and so looks largest; its outline
    // also encloses everything lower down.
    const Vector2 a = engine->cameraManager->ProjectToScreen(camera, Vector3(low.x, low.y, high.z));
    const Vector2 b = engine->cameraManager->ProjectToScreen(camera, Vector3(high.x, high.y, high.z));
    // Taking the smaller and the larger of each pair works whichever way round the corners
    // project. The 4 pixels leave room for a sprite that is centred on the edge but reaches over
    // it.
    const float left = std::min(a.x, b.x) - 4, right = std::max(a.x, b.x) + 4;
    const float bottom = std::min(a.y, b.y) - 4, top = std::max(a.y, b.y) + 4;
    long inside = 0, outside = 0;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Here y counts from the bottom, like the projected corners, while At counts from the
            // top, hence the flip.
            const SceneryTest::Rgb c = At(x, height - 1 - y);
            // Dim pixels are left out of both counts; the background was set to black, so they are
            // no evidence of a speck.
            if (c.r + c.g + c.b < 120)
                continue;
            if (x >= left && x <= right && y >= bottom && y <= top)
                ++inside;
            else
                ++outside;
        }
    // Without this lower limit an empty picture would pass the check that nothing lies outside.
    EXPECT_GT(inside, 500);
    EXPECT_EQ(outside, 0);
}

// The whole data set reads without a single error line: every level file,
// every fish description and every particle template.
TEST_F(ScenerySceneTest, DataSetLoadsWithoutErrorsAndFishSwimBehindTheLevel)
{
    FishContext context;
    // Returns the texts and not a count, so a failed comparison prints the error lines themselves.
    auto errors = [this] {
        std::vector<std::string> lines;
        for (const auto& message : engine->log->FrameMessagesCopy())
            if (message.type == LogMessageType::Error)
                lines.push_back(message.text);
        return lines;
    };
    // Clearing right before the construction limits the check to what the FishManager reports
    // while reading its files.
    engine->log->ClearFrameMessages();
    FishManager fish(engine.get(), context);
    EXPECT_EQ(fish.GetPool().size(), 29u + FishManager::SubmarineCount);
    // A set drops duplicates, so 29 entries for 29 fish mean that no two share an atlas cell.
    // Submarines are left out of the count.
    std::set<int32_t> cells;
    for (const Fish* one : fish.GetPool())
        if (!one->IsSubmarine())
            cells.insert(one->GetAtlasCell());
    EXPECT_EQ(cells.size(), 29u);
    EXPECT_EQ(errors(), std::vector<std::string>{});

    for (const std::string& name : ContentKit::SceneryLevelNames()) {
        // Cleared for each level, so an error is reported under the name of the level that caused
        // it.
        engine->log->ClearFrameMessages();
        Level level(engine.get(), name, field);
        EXPECT_EQ(errors(), std::vector<std::string>{}) << name;
        for (int i = 0; i < Effects::TemplateCount; ++i)
            EXPECT_GT(level.effects->GetTemplate(Effects::Template(i))->parameters.duration, 0.0f);
    }

    // A level with its fish swimming behind the field, for a person to look at.
    Level level(engine.get(), "reef", field);
    fish.ActivateInGame(true);
    ASSERT_EQ(fish.GetActive().size(), 8u);
    Camera* camera = engine->cameraManager->defaultCamera;
    camera->position = Vector3(0.0f, -60.0f, 70.0f);
    camera->angles = Vector3(1.2f, 0.0f, 0.0f);
    for (int i = 0; i < 20; ++i) {
        // Fish and level both move before the frame is drawn; 20 passes of 0.05 make one second of
        // swimming.
        fish.Update();
        level.Update();
        Frame(0.05f);
    }
    SavePicture("scenery_reef_with_fish");
    // The level was declared after the fish and is destroyed first, so the fish are taken out of
    // the game while it still exists.
    fish.ActivateInGame(false);
}

// Fish of the aquarium swim in the 800 x 600 interface space in front of the
// water, and move between two frames.
TEST_F(ScenerySceneTest, AquariumFishSwimAcrossTheInterfaceSpace)
{
    FishContext context;
    // The context has to be complete before it is handed to the FishManager below. The camera's
    // size matches the 800 x 600 space the fish swim in.
    context.interfaceCamera = engine->cameraManager->CreateCamera(true);
    context.interfaceCamera->width = 800.0f;
    context.interfaceCamera->height = 600.0f;
    // Seen from in front of the deepest layer.
    context.interfaceCamera->position = Vector3(0.0f, 0.0f, -1000.0f);
    FishManager fish(engine.get(), context);
    SceneryTest::AquariumTank tank(engine.get());
    fish.Activate(true, tank.get());
    ASSERT_EQ(fish.GetActive().size(), 13u);
    engine->renderSystem->backgroundColor = Color(0.05f, 0.25f, 0.4f, 1.0f);

    // Returns a copy of the last picture, so a second call can run on without changing the first
    // result.
    auto frameWithFish = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            fish.Update();
            // Set again on each pass, so the frame about to be drawn has the very background that
            // the pixel count compares with.
            engine->renderSystem->backgroundColor = Color(0.05f, 0.25f, 0.4f, 1.0f);
            Frame(0.05f);
        }
        return frame;
    };
    const std::vector<uint8_t> first = frameWithFish(30);
    SavePicture("scenery_aquarium_fish");
    const std::vector<uint8_t> later = frameWithFish(10);

    long fishPixels = 0, changed = 0;
    for (size_t i = 0; i < first.size(); i += 4) {
        const int r = first[i + 2], g = first[i + 1], b = first[i];
        // 13, 64 and 102 are the background 0.05, 0.25 and 0.4 scaled to 255. A pixel counts as
        // fish when its differences add up to more than 60: (60, 64, 80) gives 47 + 0 + 22 = 69
        // and counts.
        fishPixels += std::abs(r - 13) + std::abs(g - 64) + std::abs(b - 102) > 60;
        // The two pictures are ten frames, or half a second, apart; fish that stood still would
        // leave this count near zero.
        changed += std::abs(int(first[i + 1]) - int(later[i + 1])) > 30;
    }
    EXPECT_GT(fishPixels, 2000);
    EXPECT_GT(changed, 500);
    // The tank was declared after the fish and is destroyed before them, so they are taken out of
    // it first, and only then does their camera go.
    fish.Activate(false, nullptr);
    engine->cameraManager->DestroyCamera(context.interfaceCamera);
}

} // namespace
