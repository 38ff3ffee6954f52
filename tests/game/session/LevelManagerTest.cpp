#include "game/session/LevelManager.h"

#include "engine/core/FatalError.h"
#include "game/session/LevelResult.h"
#include "tests/game/session/AppFixture.h"
#include "tools/contentkit/writers/LevelListWriter.h"

using Corvalid::LevelManager;

namespace {

class LevelManagerTest : public AppTests::AppFixture {
protected:
    void WriteStage(int stage, const std::string& text)
    {
        WriteInstalled("data/levels/stage" + std::to_string(stage) + "/levels.ini", text);
    }
};

TEST_F(LevelManagerTest, ReadsSharedAndPerLevelEnvironmentsWithCommentsAnywhere)
{
    WriteInstalled("data/levels/stages.ini", "// two stages\n2\n");
    // Shared environment; comments between a level's fields.
    WriteStage(0, "2 field_a.fld 0 reef // the stage's environment\n"
                  "plants_0.ptf // plants\n light_0.lgt 1 5 61.5\n"
                  "plants_1.ptf light_1.lgt // the lighting\n 2 0 70.25\n"
                  "300\n");
    // Per-level environments: the shared word is absent.
    WriteStage(1, "1 field_b.fld 1\ncave plants_2.ptf light_2.lgt 0 12 90 95 trailing words ignored");

    LevelManager levels(&log, &files);
    ASSERT_EQ(levels.GetStageCount(), 2);
    ASSERT_EQ(levels.GetLevelCount(0), 2);
    ASSERT_EQ(levels.GetLevelCount(1), 1);

    const Corvalid::LevelInfo& first = levels.GetLevel(0, 0);
    EXPECT_EQ(first.fieldFile, "field_a.fld");
    EXPECT_EQ(first.environmentName, "reef");
    EXPECT_EQ(first.plantsFile, "plants_0.ptf");
    EXPECT_EQ(first.lightingFile, "light_0.lgt");
    EXPECT_EQ(first.texturePack, 1);
    EXPECT_EQ(first.rocketThreshold, 5);
    EXPECT_FLOAT_EQ(first.referenceTime, 61.5f);
    EXPECT_EQ(first.mapPath, "data\\levels\\stage0\\level0.map");

    const Corvalid::LevelInfo& second = levels.GetLevel(0, 1);
    EXPECT_EQ(second.environmentName, "reef");
    EXPECT_EQ(second.lightingFile, "light_1.lgt");
    EXPECT_EQ(second.level, 1);
    EXPECT_FLOAT_EQ(second.referenceTime, 70.25f);
    EXPECT_EQ(levels.GetStageReferenceTime(0), 300);

    const Corvalid::LevelInfo& third = levels.GetLevel(1, 0);
    EXPECT_EQ(third.stage, 1);
    EXPECT_EQ(third.environmentName, "cave");
    EXPECT_EQ(third.fieldFile, "field_b.fld");
    EXPECT_EQ(third.rocketThreshold, 12);
    EXPECT_EQ(levels.GetStageReferenceTime(1), 95);
    EXPECT_TRUE(Logged(VantorEngine::LogMessageType::Message, "Level Manager: Found 2 stages with 3 levels..."));
}

TEST_F(LevelManagerTest, AStageWithoutLevelsAndExtraStageFoldersAreFine)
{
    WriteInstalled("data/levels/stages.ini", "1");
    WriteStage(0, "0 field.fld 0 reef 40");
    WriteStage(1, "this stage is not listed");
    LevelManager levels(&log, &files);
    ASSERT_EQ(levels.GetStageCount(), 1);
    EXPECT_EQ(levels.GetLevelCount(0), 0);
    EXPECT_EQ(levels.GetStageReferenceTime(0), 40);
    EXPECT_FALSE(levels.HasLevel(0, 0));
}

TEST_F(LevelManagerTest, MapPathsHaveNoLeadingZeros)
{
    EXPECT_EQ(LevelManager::MapPath(3, 12), "data\\levels\\stage3\\level12.map");
}

// Missing lists and negative counts end the program with a message naming the file.
TEST_F(LevelManagerTest, UnreadableListsAndNegativeCountsAreFatalDataErrors)
{
    struct Case {
        const char* what;
        const char* stages;
        const char* stage0;
        const char* expected;
    };
    const Case cases[] = {
        {"missing stage list", nullptr, nullptr, "/data/levels/stages.ini\" file"},
        {"missing list of stage 1", "2", "0 f.fld 0 reef 10", "/data/levels/stage1/levels.ini\" file"},
        {"negative stage count", "-1", nullptr, "Negative stage count -1 in \"data/levels/stages.ini\" file"},
        {"negative level count", "1", "-3 f.fld 0 reef 10",
         "Negative level count -3 in \"data/levels/stage0/levels.ini\" file"},
        {"huge stage count", "99999999999", nullptr, "Too large a stage count 2147483647"},
        {"huge level count", "1", "5000 f.fld 0 reef 10",
         "Too large a level count 5000 in \"data/levels/stage0/levels.ini\" file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(install.File("data"));
        if (c.stages)
            WriteInstalled("data/levels/stages.ini", c.stages);
        if (c.stage0)
            WriteStage(0, c.stage0);
        try {
            LevelManager levels(&log, &files);
            ADD_FAILURE() << "no fatal error";
        } catch (const VantorEngine::FatalError& error) {
            EXPECT_NE(error.message.find(c.expected), std::string::npos) << error.message;
            EXPECT_EQ(error.message.find('\\'), std::string::npos) << error.message;
        }
    }
}

TEST_F(LevelManagerTest, TheKitsWriterRoundTrips)
{
    ContentKit::LevelListStage stage;
    stage.fieldFile = "field_0.fld";
    stage.environmentName = "sandbay";
    stage.referenceTime = 420;
    for (int i = 0; i < 3; ++i) {
        ContentKit::LevelListLevel level;
        level.plantsFile = "plants_" + std::to_string(i) + ".ptf";
        level.lightingFile = "noon.lgt";
        level.texturePack = i;
        level.rocketThreshold = 3 * i;
        level.referenceTime = 45.5f + static_cast<float>(i);
        stage.levels.push_back(level);
    }
    ContentKit::LevelListStage perLevel = stage;
    perLevel.perLevelEnvironment = true;
    perLevel.levels[0].environmentName = "kelp";
    perLevel.levels[1].environmentName = "wreck";
    perLevel.levels[2].environmentName = "trench";

    WriteInstalled("data/levels/stages.ini", ContentKit::WriteStageCount(2));
    WriteStage(0, ContentKit::WriteStageLevels(stage));
    WriteStage(1, ContentKit::WriteStageLevels(perLevel));
    LevelManager levels(&log, &files);
    ASSERT_EQ(levels.GetStageCount(), 2);
    for (int s = 0; s < 2; ++s) {
        ASSERT_EQ(levels.GetLevelCount(s), 3);
        EXPECT_EQ(levels.GetStageReferenceTime(s), 420);
        for (int i = 0; i < 3; ++i) {
            const Corvalid::LevelInfo& info = levels.GetLevel(s, i);
            EXPECT_EQ(info.plantsFile, stage.levels[static_cast<size_t>(i)].plantsFile);
            EXPECT_EQ(info.texturePack, i);
            EXPECT_EQ(info.rocketThreshold, 3 * i);
            EXPECT_FLOAT_EQ(info.referenceTime, 45.5f + static_cast<float>(i));
        }
    }
    EXPECT_EQ(levels.GetLevel(0, 2).environmentName, "sandbay");
    EXPECT_EQ(levels.GetLevel(1, 1).environmentName, "wreck");
    EXPECT_THROW(ContentKit::WriteStageLevels(ContentKit::LevelListStage{}), std::invalid_argument);
}

} // namespace

namespace {

// Reference times and rocket thresholds are numbers the level tally and the
// rocket convert and compare: one that is not finite or out of its range is
// put right with a warning where the list is read.
TEST_F(LevelManagerTest, NumbersOutsideTheirRangeArePutRightWhenRead)
{
    WriteInstalled("data/levels/stages.ini", "1");
    WriteStage(0, "4 f.fld 0 reef "
                  "p l 0 0 nan "
                  "p l -2 -7 -5 "
                  "p l 1 3 1e30 "
                  "p l 2 9999 45.5 "
                  "-60");
    LevelManager levels(&log, &files);
    ASSERT_EQ(levels.GetLevelCount(0), 4);
    EXPECT_FLOAT_EQ(levels.GetLevel(0, 0).referenceTime, 0.0f);
    EXPECT_FLOAT_EQ(levels.GetLevel(0, 1).referenceTime, 0.0f);
    EXPECT_EQ(levels.GetLevel(0, 1).texturePack, 0);
    EXPECT_EQ(levels.GetLevel(0, 1).rocketThreshold, 0);
    EXPECT_FLOAT_EQ(levels.GetLevel(0, 2).referenceTime, Corvalid::LevelResult::LongestTime);
    EXPECT_EQ(levels.GetLevel(0, 3).rocketThreshold, LevelManager::MostBlocks);
    EXPECT_FLOAT_EQ(levels.GetLevel(0, 3).referenceTime, 45.5f);
    EXPECT_EQ(levels.GetStageReferenceTime(0), 0);
    EXPECT_TRUE(Logged(VantorEngine::LogMessageType::Warning, "reference time nan is not a number"));
}

} // namespace
