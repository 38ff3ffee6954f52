#include "tools/contentkit/dataset/LevelsData.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/render/Shader.h"
#include "game/playfield/FieldFile.h"
#include "game/playfield/LevelFiles.h"
#include "game/session/LevelManager.h"
#include "tests/support/TempFolder.h"
#include "tools/contentkit/dataset/SceneryData.h"
#include "tools/contentkit/levels/LevelChecker.h"
#include "tools/contentkit/levels/LevelCompiler.h"
#include "tools/contentkit/levels/LevelSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace ContentKitTests {

// The default levels: every source compiles and passes the checker, and the
// written files read back through the game's readers.
TEST(LevelsDataTest, EveryLevelCompilesChecksAndReadsBack)
{
    TestSupport::TempFolder install;
    ContentKit::WriteLevelsData(install.Path());
    VantorEngine::Log log{install.Path(), "levels", "Test", true, false};
    VantorEngine::MemoryManager memory{&log};
    VantorEngine::FileManager files{&log, &memory, install.Path(), "Data"};

    for (const auto& [name, walls] : ContentKit::LevelFields()) {
        Corvalid::FieldFile field;
        EXPECT_NO_THROW(field.Read(&files, "Data\\Fields\\" + name)) << name;
    }
    // Every brick texture the levels name, in each pack; a hard brick has one
    // numbered frame per hit point, as the shader loads them.
    for (const auto& type : ContentKit::LevelBlockTypes()) {
        if (type.kind != 0)
            continue;
        const std::string texture = type.textureFrames > 1 ? type.name + "_0.jpg" : "";
        for (int frame = 0; frame < type.textureFrames && !texture.empty(); ++frame)
            for (const char* pack : {"pack0", "pack1", "pack2"})
                EXPECT_TRUE(files.Exists(std::string("data\\textures\\blocks\\bricks\\") + pack + "\\" +
                                         VantorEngine::Shader::NumberedName(texture, frame, type.textureFrames)))
                    << type.name << " frame " << frame;
    }

    const auto stages = ContentKit::LevelSourceFiles();
    ASSERT_GE(stages.size(), 2u);
    ContentKit::LevelCompiler compiler;
    for (size_t stage = 0; stage < stages.size(); ++stage) {
        ASSERT_FALSE(stages[stage].empty());
        for (size_t level = 0; level < stages[stage].size(); ++level) {
            SCOPED_TRACE(stages[stage][level].string());
            const ContentKit::LevelSource source =
                ContentKit::LevelSourceReader::ReadFile(stages[stage][level].string());
            const ContentKit::LevelMapData map = compiler.Add(source);
            bool fieldKnown = false;
            for (const auto& [name, walls] : ContentKit::LevelFields())
                if (name == source.field) {
                    fieldKnown = true;
                    const auto check =
                        ContentKit::LevelChecker::Check(map, compiler.Tables(), ContentKit::LevelBlockTypes(), walls);
                    EXPECT_TRUE(check.Passed()) << (check.errors.empty() ? "" : check.errors.front());
                    EXPECT_TRUE(check.warnings.empty()) << check.warnings.front();
                }
            EXPECT_TRUE(fieldKnown);
            // The scenery's environments, each with its plants and lighting.
            bool environmentKnown = false;
            for (const std::string& name : ContentKit::SceneryLevelNames())
                environmentKnown =
                    environmentKnown || (source.environment == name + ".txt" && source.plants == name + ".ptf" &&
                                         source.lighting == name + ".txt");
            EXPECT_TRUE(environmentKnown) << source.environment;

            Corvalid::LevelFiles files_(&log, &files);
            const std::string mapPath =
                "data\\levels\\stage" + std::to_string(stage) + "\\level" + std::to_string(level) + ".map";
            ASSERT_NO_THROW(files_.Load(mapPath, true));
            EXPECT_EQ(files_.map.instances.size(), source.blocks.size());
            bool chest = false;
            for (const auto& entry : files_.entries)
                chest = chest || entry.kind == Corvalid::KindChest;
            // The chests tip shows in the first stage's second level.
            if (stage == 0 && level == 1) {
                EXPECT_TRUE(chest);
            }
        }
    }
}

// Every installed level is sound by every rule of the level checker, the
// faults of the layout (overlapping blocks, outlets without room, blocks no
// ball reaches, bonuses their bricks never drop) included. Each fault found
// is named with its level file.
TEST(LevelsDataTest, EveryInstalledLevelPassesEveryRuleOfTheLevelChecker)
{
    TestSupport::TempFolder install;
    const std::vector<std::string> faults = ContentKit::WriteLevelsData(install.Path());
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults";
}

// The level lists are written from the level sources: the game's list reader
// finds every compiled level with the field, scenery and times of its source.
TEST(LevelsDataTest, TheLevelListsNameEveryCompiledLevelAsItsSourceDescribesIt)
{
    TestSupport::TempFolder install;
    ContentKit::WriteLevelsData(install.Path());
    VantorEngine::Log log{install.Path(), "lists", "Test", true, false};
    VantorEngine::MemoryManager memory{&log};
    VantorEngine::FileManager files{&log, &memory, install.Path(), "Data"};
    const Corvalid::LevelManager lists(&log, &files);

    const auto stages = ContentKit::LevelSourceFiles();
    ASSERT_EQ(lists.GetStageCount(), static_cast<int32_t>(stages.size()));
    for (size_t stage = 0; stage < stages.size(); ++stage) {
        ASSERT_EQ(lists.GetLevelCount(static_cast<int32_t>(stage)), static_cast<int32_t>(stages[stage].size()));
        float stageTime = 0.0f;
        for (size_t level = 0; level < stages[stage].size(); ++level) {
            SCOPED_TRACE(stages[stage][level].string());
            const auto source = ContentKit::LevelSourceReader::ReadFile(stages[stage][level].string());
            const Corvalid::LevelInfo& info = lists.GetLevel(static_cast<int32_t>(stage), static_cast<int32_t>(level));
            EXPECT_EQ(info.fieldFile, source.field);
            EXPECT_EQ(info.environmentName, source.environment);
            EXPECT_EQ(info.plantsFile, source.plants);
            EXPECT_EQ(info.lightingFile, source.lighting);
            EXPECT_EQ(info.texturePack, source.texturePack);
            EXPECT_EQ(info.rocketThreshold, source.rocketThreshold);
            EXPECT_FLOAT_EQ(info.referenceTime, source.referenceTime);
            EXPECT_TRUE(files.Exists(info.mapPath)) << info.mapPath;
            stageTime += source.referenceTime;
        }
        EXPECT_EQ(lists.GetStageReferenceTime(static_cast<int32_t>(stage)), static_cast<int32_t>(stageTime + 0.5f));
    }
}

} // namespace ContentKitTests

namespace ContentKitTests {

// The shape of the data set that the game and the map rely on, and the
// levels that have a part to play: the chest of the first stage's second
// level, and the stone of stage 4, level 10 that gives way after a few hits
// (block index 45, an unbreakable brick) to show the anchor.
TEST(LevelsDataTest, TheStagesHaveTheirSizesAndTheLevelsWithARoleHoldTheirBlocks)
{
    const auto stages = ContentKit::LevelSourceFiles();
    ASSERT_GE(stages.size(), 5u);
    ASSERT_LE(stages.size(), 9u);
    size_t total = 0;
    for (size_t stage = 0; stage < stages.size(); ++stage) {
        EXPECT_GE(stages[stage].size(), 6u) << "stage " << stage;
        EXPECT_LE(stages[stage].size(), 18u) << "stage " << stage;
        total += stages[stage].size();
    }
    EXPECT_LE(total, 128u) << "the map's two thumbnail sheets hold 128 levels";

    const auto type = [](const std::string& name) -> const ContentKit::BlockTypeData& {
        for (const auto& candidate : ContentKit::LevelBlockTypes())
            if (candidate.name == name)
                return candidate;
        throw std::runtime_error("no block type " + name);
    };
    bool chest = false;
    for (const auto& block : ContentKit::LevelSourceReader::ReadFile(stages[0][1].string()).blocks)
        chest = chest || type(block.type).kind == 6;
    EXPECT_TRUE(chest) << "stage 0, level 1 holds a chest";

    ASSERT_GE(stages[4].size(), 11u);
    const auto wreck = ContentKit::LevelSourceReader::ReadFile(stages[4][10].string());
    ASSERT_GT(wreck.blocks.size(), 45u);
    const ContentKit::BlockTypeData& anchorStone = type(wreck.blocks[45].type);
    EXPECT_EQ(anchorStone.kind, 0);
    EXPECT_EQ(anchorStone.hitPoints, 0) << wreck.blocks[45].type << " is not unbreakable";
}

} // namespace ContentKitTests
