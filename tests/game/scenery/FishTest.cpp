/*
 * Checks how fish and submarines are loaded, chosen, moved and scattered, working on model and
 * description files written into a temporary folder. The fixture writes the two models and ties
 * the context's callbacks to its own fields, so a test can raise the submarine flag and read back
 * the sounds played. Descriptions have to be on disk before a FishManager is built, because its
 * pool is filled during construction. From then on Activate and ActivateInGame move fish between
 * the pool and the active list, Update advances them and Scatter sets their escape delays. Tests
 * of a single Fish go without the manager and give it a FishSpace themselves.
 */
#include "game/scenery/Fish.h"
#include "game/scenery/FishManager.h"
#include "game/scenery/FishSpace.h"

#include "engine/core/Error.h"
#include "engine/core/Random.h"
#include "engine/render/AnimationController.h"
#include "engine/render/Light.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderDescriptor.h"
#include "gametools/GameSoundTable.h"
#include "tests/game/scenery/AquariumTank.h"
#include "tests/game/scenery/SceneryFixture.h"
#include "tools/contentkit/meshes/ProceduralMeshes.h"
#include "tools/contentkit/meshes/SceneryMeshes.h"
#include "tools/contentkit/writers/ModelPackageWriter.h"
#include "tools/contentkit/writers/SceneryTextWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

using namespace Corvalid;
using namespace VantorEngine;

namespace {

TEST(FishSpaceTest, IntervalsOfARowKeepApart)
{
    // AddBox returns the index of the row it adds, counting from 0. Two equal boxes still give two
    // separate rows, which the cases below use to show that a reservation in row 0 does not block
    // row 1.
    FishSpace space(nullptr);
    EXPECT_EQ(space.AddBox(BoundingBox(Vector3(0, 0, 0), Vector3(1, 1, 1)), nullptr), 0);
    EXPECT_EQ(space.AddBox(BoundingBox(Vector3(0, 0, 0), Vector3(1, 1, 1)), nullptr), 1);
    ASSERT_TRUE(space.TryReserve(100, 110, 0));
    struct Case {
        float start, end;
        int32_t row;
        bool taken;
    };
    // All cases are tried against the reservation 100 to 110 in row 0, and a successful one stays
    // in place for those after it. Touching ends count as a clash, so 90 to 100 is refused while
    // 110.5 to 120.5 fits. A row index that was never added gives false rather than an error.
    const Case cases[] = {
        {105, 115, 0, false},                           // starts within one length of the first
        {90, 100, 0, false},                            // exactly one length before: still too close
        {110.5f, 120.5f, 0, true}, {100, 110, 1, true}, // another row
        {-1000, -990, 5, false},                        // no such row
    };
    for (const Case& c : cases)
        EXPECT_EQ(space.TryReserve(c.start, c.end, c.row), c.taken) << c.start << " row " << c.row;
    // Clear drops the rows themselves, not just their reservations, so a space has to be given its
    // boxes again before it is reused.
    space.Clear();
    EXPECT_TRUE(space.GetRows().empty());
}

class FishTest : public SceneryTest::SceneryFixture {
protected:
    FishTest()
    {
        // A fixed seed makes the random choices of tanks, speeds and delays repeat from run to
        // run.
        RandomSeed = 7;
        ContentKit::ModelPackageWriter::Write(
            temp.File("data/models/fish/body.mlf"),
            {{ContentKit::FishBodyFrames(12.0f, 6.0f, 8), ContentKit::ModelPackageWriter::Textured("")}});
        ContentKit::ModelPackageWriter::Write(
            temp.File("data/models/fish/submarine.mlf"),
            {{{ContentKit::SubmarineMesh(14.0f, 2.2f)}, ContentKit::ModelPackageWriter::Textured("")}});
        // Both callbacks capture the fixture, so they stay valid for managers and fish that live
        // inside a test body. The flag is handed out as a pointer because the manager also writes
        // to it.
        context.playSound = [this](int32_t sound) { sounds.push_back(sound); };
        context.submarineFlag = [this] { return &submarineFlag; };
    }

    // Writes count valid descriptions, fish_00.ini onwards. The remainder keeps the atlas cell
    // between 0 and 28, since 29 is refused: fish 28 gets cell 28 and fish 29 starts again at cell
    // 0.
    void WriteFish(int count)
    {
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "data/fish/fish_%02d.ini", i);
            WriteData(name, ContentKit::SceneryTextWriter::BuildFish({"body.mlf", i % 29}));
        }
    }

    FishContext context;
    std::vector<int32_t> sounds;
    // Nonzero asks the next ActivateInGame for submarines; that call sets it back to 0.
    uint8_t submarineFlag = 0;
};

TEST_F(FishTest, DescriptionGivesTheBodyAndItsAtlasCell)
{
    WriteData("data/fish/striped.ini", "body.mlf 17\r\n");
    FishSpace space(engine.get());
    Fish fish(engine.get(), &context, &space, "data\\fish\\striped.ini", nullptr);
    EXPECT_EQ(fish.GetAtlasCell(), 17);
    EXPECT_FALSE(fish.IsSubmarine());
    EXPECT_FALSE(fish.IsVisible());
    const ShaderDescriptor& drawn = *fish.GetModel()->surfaces[0]->descriptor;
    EXPECT_EQ(drawn.stages[0].type, ShaderStage::TypeSpriteSheet);
    EXPECT_EQ(drawn.stages[0].columns, 8u);
    EXPECT_EQ(drawn.stages[0].rows, 4u);
    // The cell number is used directly as the sprite sheet frame, so 17 in the file becomes frame
    // 17 of the 8 by 4 sheet. The line break after the number does not disturb the parsing.
    EXPECT_FLOAT_EQ(drawn.stages[0].currentFrame, 17.0f);
    EXPECT_EQ(drawn.stages[0].textureName, "fish\\fish.jpg");
    const uint32_t flags = fish.GetModel()->flags;
    EXPECT_TRUE(flags & ModelFlags::DrawClassB);
    EXPECT_TRUE(flags & ModelFlags::NoZWrite);
    EXPECT_FALSE(flags & ModelFlags::DrawClassA);
}

// A bad description is refused with an error line; the manager swims without it.
TEST_F(FishTest, BadDescriptionsAreSkippedWithAnErrorLine)
{
    // These three good files share the folder with the bad ones written below, so the manager at
    // the end finds both kinds.
    WriteFish(3);
    struct Case {
        const char* file;
        std::string text;
        const char* logged;
    };
    const Case cases[] = {
        {"data/fish/cell29.ini", "body.mlf 29", "names atlas cell 29"},
        {"data/fish/negative.ini", "body.mlf -1", "names atlas cell -1"},
        {"data/fish/cut.ini", "body.mlf", "ends too early"},
        // Damaged bytes: the description is said, not a model of their name.
        {"data/fish/garbage.ini", std::string("\x89\x01\xfe\x02 7", 6),
         "is damaged: its first word is not a model file name (.mlf)"},
        {"data/fish/noextension.ini", "body 7", "is damaged: its first word is not a model file name (.mlf)"},
        {"data/fish/folder.ini", "../body.mlf 7", "is damaged: its first word is not a model file name (.mlf)"},
    };
    FishSpace space(engine.get());
    for (const Case& c : cases) {
        WriteData(c.file, c.text);
        // Several cases expect the same text, so old messages are cleared first; otherwise an
        // earlier case could satisfy the check for a later one.
        engine->log->ClearFrameMessages();
        std::string name = std::string(c.file);
        std::replace(name.begin(), name.end(), '/', '\\');
        EXPECT_THROW(Fish(engine.get(), &context, &space, name, nullptr), Error) << c.file;
        EXPECT_TRUE(Logged(c.logged)) << c.file;
        // The file is named as it lies on disk, and no model is looked for.
        EXPECT_TRUE(Logged("\"" + temp.File(c.file) + "\"")) << c.file;
        EXPECT_FALSE(Logged("Failed to open")) << c.file;
    }
    // A description that does not exist throws as well, just like a damaged one.
    EXPECT_THROW(Fish(engine.get(), &context, &space, "data\\fish\\none.ini", nullptr), Error);

    FishManager manager(engine.get(), context);
    // Six bad files lie beside the three good ones, yet only the good ones and the submarines
    // reach the pool. One bad file therefore costs one fish and does not stop the manager from
    // being built.
    EXPECT_EQ(manager.GetPool().size(), 3u + FishManager::SubmarineCount);
    EXPECT_FALSE(manager.GetLight()->enabled);
    EXPECT_EQ(manager.GetLight()->type, Light::Point);
    EXPECT_FLOAT_EQ(manager.GetLight()->position.y, 700.0f);
}

TEST_F(FishTest, SwimmingSpeedFollowsTheAnimationSpeed)
{
    WriteFish(1);
    FishSpace space(engine.get());
    space.AddBox(BoundingBox(Vector3(-200, 90, 20), Vector3(200, 100, 70)), nullptr);
    Fish fish(engine.get(), &context, &space, "data\\fish\\fish_00.ini", nullptr);
    fish.Activate(Fish::Aquarium);
    // The speed is set after Activate because activation picks an animation speed of its own and
    // would overwrite it.
    fish.GetModel()->animation->speed = 10.0f;
    EXPECT_NEAR(fish.SwimSpeed(), 20.3f, 1e-4f);
    fish.Activate(Fish::Game);
    fish.GetModel()->animation->speed = 10.0f;
    // For the same animation speed a fish in the game swims at 0.35 of its aquarium speed: 20.3 *
    // 0.35 = 7.105.
    EXPECT_NEAR(fish.SwimSpeed(), 7.105f, 1e-4f);
}

TEST_F(FishTest, AquariumShowsThirteenDifferentRegularFish)
{
    struct Case {
        int regular;
        size_t shown;
    };
    // With 20 regular fish the tank stops at 13. With 5 it shows just those 5, neither repeating a
    // fish nor filling up with submarines.
    for (const Case& c : {Case{20, 13}, Case{5, 5}}) {
        // The 20 files of the first case would otherwise still be there and give the second case
        // too many fish.
        std::filesystem::remove_all(temp.File("data/fish"));
        WriteFish(c.regular);
        FishManager manager(engine.get(), context);
        SceneryTest::AquariumTank tank(engine.get());
        // Activating again without switching off in between must first give back the fish already
        // shown, or the active list would grow past the limit.
        for (int round = 0; round < 3; ++round) {
            manager.Activate(true, tank.get());
            ASSERT_EQ(manager.GetActive().size(), c.shown) << c.regular;
            std::set<const Fish*> distinct(manager.GetActive().begin(), manager.GetActive().end());
            EXPECT_EQ(distinct.size(), c.shown);
            for (const Fish* fish : manager.GetActive()) {
                EXPECT_FALSE(fish->IsSubmarine());
                EXPECT_FALSE(fish->GetModel()->flags & ModelFlags::DrawClassA);
            }
            // Fish are moved between the two lists, not copied, so their sum stays the number
            // loaded plus the submarines.
            EXPECT_EQ(manager.GetPool().size() + manager.GetActive().size(),
                      static_cast<size_t>(c.regular + FishManager::SubmarineCount));
            EXPECT_TRUE(manager.GetLight()->enabled);
        }
        manager.Activate(false, nullptr);
        EXPECT_TRUE(manager.GetActive().empty());
        EXPECT_FALSE(manager.GetLight()->enabled);
        // The submarines stay at the back of the pool.
        EXPECT_TRUE(manager.GetPool().back()->IsSubmarine());
        // Regular fish have to return to the front, because a level takes its fish from the start
        // of the pool.
        EXPECT_FALSE(manager.GetPool().front()->IsSubmarine());
    }
}

TEST_F(FishTest, LevelShowsRegularFishOrTheSubmarinesOnce)
{
    WriteFish(10);
    FishManager manager(engine.get(), context);
    // Copied before activation, since activating takes these fish out of the pool.
    const std::vector<Fish*> firstEight(manager.GetPool().begin(), manager.GetPool().begin() + 8);

    Set("r_fish", "0");
    manager.ActivateInGame(true);
    EXPECT_TRUE(manager.GetActive().empty());

    Set("r_fish", "1");
    manager.ActivateInGame(true);
    EXPECT_EQ(manager.GetActive(), firstEight);

    submarineFlag = 1;
    manager.ActivateInGame(true);
    // The request is used up by the activation that serves it, which is why the next call below
    // brings regular fish again.
    EXPECT_EQ(submarineFlag, 0);
    ASSERT_EQ(manager.GetActive().size(), 8u);
    for (const Fish* fish : manager.GetActive()) {
        EXPECT_TRUE(fish->IsSubmarine());
        EXPECT_TRUE(fish->GetTrail()->emitting);
    }

    manager.ActivateInGame(true);
    for (const Fish* fish : manager.GetActive())
        EXPECT_FALSE(fish->IsSubmarine());
    manager.ActivateInGame(false);
    EXPECT_TRUE(manager.GetActive().empty());
    for (const Fish* fish : manager.GetPool())
        EXPECT_FALSE(fish->IsVisible());
}

TEST_F(FishTest, FishSwimAndScatterOnlyOnce)
{
    WriteFish(8);
    FishManager manager(engine.get(), context);
    manager.ActivateInGame(true);
    ASSERT_EQ(manager.GetActive().size(), 8u);
    // Update takes its time step from here: 20 calls cover 1 second and the 160 calls further down
    // cover 8 seconds.
    engine->timeManager->frameTime = 0.05f;
    std::vector<Vector3> before;
    for (const Fish* fish : manager.GetActive())
        before.push_back(fish->GetPosition());
    for (int i = 0; i < 20; ++i)
        manager.Update();
    int moved = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        const Fish& fish = *manager.GetActive()[i];
        if (!fish.IsVisible())
            continue;
        moved += fish.GetPosition() != before[i];
    }
    // An active fish may be invisible and is skipped above, so the test asks for at least half of
    // the eight and not for all.
    EXPECT_GE(moved, 4);

    manager.Scatter();
    std::vector<float> delays;
    for (const Fish* fish : manager.GetActive()) {
        EXPECT_GE(fish->escapeTimer, 0.5f);
        EXPECT_LT(fish->escapeTimer, 7.5f);
        delays.push_back(fish->escapeTimer);
    }
    // A second scatter must leave running delays alone. Drawing them anew would keep putting off
    // the escape, so the values are compared exactly.
    manager.Scatter();
    for (size_t i = 0; i < delays.size(); ++i)
        EXPECT_EQ(manager.GetActive()[i]->escapeTimer, delays[i]);

    // Every visible fish starts its escape once its delay has run out.
    for (int i = 0; i < 160; ++i)
        manager.Update();
    int escaping = 0, visible = 0;
    for (const Fish* fish : manager.GetActive()) {
        visible += fish->IsVisible();
        escaping += fish->IsEscaping();
    }
    EXPECT_EQ(escaping, visible);
    // One sound for each visible fish: an escape plays it once when it starts, not on every
    // update, and invisible fish stay silent.
    EXPECT_EQ(static_cast<int>(sounds.size()), visible);
    for (int32_t sound : sounds)
        EXPECT_EQ(sound, GameTools::SoundBonusBarrier);
}

TEST_F(FishTest, SubmarineNeverCruisesAtTheTwoSlowestLevels)
{
    FishSpace space(engine.get());
    space.AddBox(BoundingBox(Vector3(-200, 90, 20), Vector3(200, 100, 70)), nullptr);
    // This name stands in place of a description path and makes the fish a submarine, so no
    // description file is written here.
    Fish submarine(engine.get(), &context, &space, "Submarine", nullptr);
    EXPECT_TRUE(submarine.IsSubmarine());
    std::set<float> speeds;
    for (int i = 0; i < 200; ++i) {
        // Reservations from earlier rounds would fill the single row, so each round starts with an
        // empty space and adds the box again.
        space.Clear();
        space.AddBox(BoundingBox(Vector3(-200, 90, 20), Vector3(200, 100, 70)), nullptr);
        submarine.Activate(Fish::Game);
        if (submarine.IsVisible())
            speeds.insert(submarine.GetModel()->animation->speed);
    }
    // The set is compared whole, so it fails on an unexpected speed and also when one of the three
    // never turns up. The 200 rounds give each of them ample chances to be drawn.
    EXPECT_EQ(speeds, (std::set<float>{18.0f, 22.0f, 26.0f}));
}

} // namespace
