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
#include "tests/support/Contrast.h"
#include "tools/contentkit/dataset/BatData.h"
#include "tools/contentkit/dataset/LevelsData.h"
#include "tools/contentkit/dataset/SceneryData.h"
#include "tools/contentkit/levels/LevelSource.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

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

namespace {

// A level of the data set as the player sees it at its start, with the
// scenery its source names: every block in place, the walls drawn where the
// balls turn.
class LevelPictureTest : public PlayfieldSceneTest {
protected:
    struct Shown {
        std::vector<uint8_t> all, withoutBlocks, withoutWalls;
    };

    Shown Show(size_t stage, size_t level, const std::string& picture)
    {
        const auto sources = ContentKit::LevelSourceFiles();
        const ContentKit::LevelSource source = ContentKit::LevelSourceReader::ReadFile(sources[stage][level].string());
        Lighting lighting(engine.get(), source.lighting);
        Effects effects(engine.get(), &lighting);
        Environment environment(source.environment, source.plants, engine.get(), &effects);
        GameField field(engine.get(), source.field);
        GameCamera camera(engine.get());
        auto geometry = std::make_unique<GameGeometry>(nullptr, engine.get(), &effects, nullptr);
        geometry->Load(nullptr, nullptr, nullptr, nullptr, int32_t(stage), int32_t(level),
                       "data\\levels\\stage" + std::to_string(stage) + "\\level" + std::to_string(level) + ".map",
                       source.texturePack, true);
        for (int i = 0; i < 50; ++i) { // every block has appeared
            geometry->Update(0.0f);
            effects.Update();
            Frame(0.05f);
        }
        SavePicture(picture);
        Shown shown;
        shown.all = frame;
        for (Block* block : geometry->blocks)
            block->model->flags &= ~ModelFlags::Visible;
        Frame(0.0f);
        shown.withoutBlocks = frame;
        for (Block* block : geometry->blocks)
            block->model->flags |= ModelFlags::Visible;
        for (Model* model : environment.GetSceneModels())
            if (model->name.find("walls") != std::string::npos)
                model->flags &= ~ModelFlags::Visible;
        Frame(0.0f);
        shown.withoutWalls = frame;
        geometry.reset();
        return shown;
    }

    // The contrast of the blocks against the floor behind them: the middle
    // luminance of the pixels the blocks change, drawn with them and
    // without them (their shadows, drawn with them, count with the blocks).
    static double BlockContrast(const Shown& shown)
    {
        std::vector<double> blocks, floor;
        for (size_t i = 0; i + 3 < shown.all.size(); i += 4) {
            const uint8_t* a = &shown.all[i];
            const uint8_t* b = &shown.withoutBlocks[i];
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) <= 24)
                continue;
            blocks.push_back(TestSupport::RelativeLuminance(a[0], a[1], a[2]));
            floor.push_back(TestSupport::RelativeLuminance(b[0], b[1], b[2]));
        }
        return TestSupport::ContrastRatio(TestSupport::Median(blocks), TestSupport::Median(floor));
    }

    // Pixels of the rows y0 .. y1 (from the top) that differ between two frames.
    int DifferingRows(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, uint32_t y0, uint32_t y1) const
    {
        int count = 0;
        for (uint32_t y = y0; y < y1; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                const size_t i = (size_t(height - 1 - y) * width + x) * 4;
                count += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 24;
            }
        return count;
    }
};

// The first level fills the upper part of the field with bricks, and the
// walls around the field show.
TEST_F(LevelPictureTest, TheFirstLevelFillsTheFarFieldWithBricksBetweenDrawnWalls)
{
    const Shown first = Show(0, 0, "level_1-1");
    // The bricks cover a good part of the band of the screen the far half
    // of the field takes (three thin rows of small bricks covered a quarter
    // of this).
    const uint32_t top = height / 6, bottom = height / 2;
    EXPECT_GT(DifferingRows(first.all, first.withoutBlocks, top, bottom), int(width * height / 32));
    EXPECT_GT(DifferingRows(first.all, first.withoutWalls, 0, height), int(width * height / 20)) << "the walls show";
}

// One level of every stage: each stage's scenery is its own, and its walls
// show around the field.
TEST_F(LevelPictureTest, EveryStageHasItsOwnSceneryAndDrawnWalls)
{
    const auto sources = ContentKit::LevelSourceFiles();
    // A picture of each stage: the heart of bricks that hold lives, the
    // jellyfish, the pyramid, the turning bricks of the channel, the
    // shipwreck, the tidal wave, the submarine, the sunken chests and the
    // leviathan.
    const size_t shownLevel[] = {6, 4, 3, 5, 2, 6, 3, 1, 10};
    std::vector<SceneryTest::Rgb> waters;
    for (size_t stage = 0; stage < sources.size(); ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        const size_t level = stage < std::size(shownLevel) ? std::min(shownLevel[stage], sources[stage].size() - 1) : 0;
        const Shown shown = Show(stage, level, "level_" + std::to_string(stage + 1) + "-" + std::to_string(level + 1));
        EXPECT_GT(DifferingRows(shown.all, shown.withoutWalls, 0, height), int(width * height / 25));
        const double contrast = BlockContrast(shown);
        std::printf("stage %zu: blocks against the floor %.2f:1\n", stage + 1, contrast);
        // The abyss's dark floor needs bright bricks.
        if (stage == 8) {
            EXPECT_GE(contrast, 3.0) << "the blocks against the floor";
        }
        frame = shown.all;
        waters.push_back(Mean(width * 3 / 8, 2, width * 5 / 8, height / 20));
    }
    // Deeper and darker, stage by stage, and no two stages share their water.
    for (size_t stage = 1; stage < waters.size(); ++stage) {
        const auto light = [](const SceneryTest::Rgb& c) { return c.r + c.g + c.b; };
        EXPECT_LE(light(waters[stage]), light(waters[stage - 1]) + 6) << "stage " << stage;
        for (size_t other = 0; other < stage; ++other) {
            const SceneryTest::Rgb& a = waters[stage];
            const SceneryTest::Rgb& b = waters[other];
            EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 12)
                << "stages " << other << " and " << stage;
        }
    }
}

} // namespace
