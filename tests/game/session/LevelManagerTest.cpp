/*
 * These tests write stage and level lists into a temporary installation, build a level manager on
 * them and check what it offers, logs or throws. The constructor does all the reading, so the
 * files must be in place before it runs. The outcomes fall into three groups: a missing or
 * unreadable stage list and impossible counts throw a fatal error, broken lists log errors and
 * keep the levels read whole, and numbers out of range are replaced and the level kept. Stages and
 * levels count from 0 in folders and calls but from 1 in most messages about broken lists.
 */
#include "game/session/LevelManager.h"

#include "engine/core/FatalError.h"
#include "game/session/LevelResult.h"
#include "tests/game/session/AppFixture.h"
#include "tools/contentkit/writers/LevelListWriter.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using Corvalid::LevelManager;

namespace {

class LevelManagerTest : public AppTests::AppFixture {
protected:
    // Writes the text unchanged, so a test controls line ends and missing pieces exactly. The
    // stage number counts from 0, as in the folder names.
    void WriteStage(int stage, const std::string& text)
    {
        WriteInstalled("data/levels/stage" + std::to_string(stage) + "/levels.ini", text);
    }
};

TEST_F(LevelManagerTest, ReadsSharedAndPerLevelEnvironmentsWithCommentsAnywhere)
{
    // The comment line is skipped, and the count is the first word after it.
    WriteInstalled("data/levels/stages.ini", "// two stages\n2\n");
    // Shared environment; comments between a level's fields.
    WriteStage(0, "2 field_a.fld 0 reef // the stage's environment\n"
                  "plants_0.ptf // plants\n light_0.lgt 1 5 61.5\n"
                  "plants_1.ptf light_1.lgt // the lighting\n 2 0 70.25\n"
                  "300\n");
    // Per-level environments: the shared word is absent.
    WriteStage(1, "1 field_b.fld 1\ncave plants_2.ptf light_2.lgt 0 12 90 95 trailing words ignored");

    // The header gives the level count, the field file, a flag and, when the flag is 0, one
    // environment for the whole stage. Each level then gives plants, lighting, texture pack,
    // rocket threshold and reference time, and the stage's reference time ends the list. With the
    // flag at 1, each level begins with its own environment, as "cave" does here.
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
    // The list holds no map path: it is built from the stage and level numbers, with the
    // backslashes the game's paths use.
    EXPECT_EQ(first.mapPath, "data\\levels\\stage0\\level0.map");

    const Corvalid::LevelInfo& second = levels.GetLevel(0, 1);
    EXPECT_EQ(second.environmentName, "reef");
    EXPECT_EQ(second.lightingFile, "light_1.lgt");
    EXPECT_EQ(second.level, 1);
    EXPECT_FLOAT_EQ(second.referenceTime, 70.25f);
    // The 300 after the last level belongs to the stage and must not be taken for part of another
    // level.
    EXPECT_EQ(levels.GetStageReferenceTime(0), 300);

    const Corvalid::LevelInfo& third = levels.GetLevel(1, 0);
    EXPECT_EQ(third.stage, 1);
    EXPECT_EQ(third.environmentName, "cave");
    EXPECT_EQ(third.fieldFile, "field_b.fld");
    EXPECT_EQ(third.rocketThreshold, 12);
    // Reading stops after the stage's 95, so the words behind it cause no trouble.
    EXPECT_EQ(levels.GetStageReferenceTime(1), 95);
    EXPECT_TRUE(Logged(VantorEngine::LogMessageType::Message, "Level Manager: Found 2 stages with 3 levels..."));
}

TEST_F(LevelManagerTest, AStageWithoutLevelsAndExtraStageFoldersAreFine)
{
    WriteInstalled("data/levels/stages.ini", "1");
    // With no levels, the stage's reference time of 40 follows the header directly.
    WriteStage(0, "0 field.fld 0 reef 40");
    // The count in stages.ini decides which folders are read. This second list holds no usable
    // numbers, yet it does no harm because one stage is listed.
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

// A missing stage list and negative counts end the program with a message
// naming the file.
TEST_F(LevelManagerTest, UnreadableListsAndNegativeCountsAreFatalDataErrors)
{
    // A null text means that the file is not written at all, which differs from an empty file.
    struct Case {
        const char* what;
        const char* stages;
        const char* stage0;
        std::string expected;
    };
    const Case cases[] = {
        {"missing stage list", nullptr, nullptr, "/data/levels/stages.ini\" file"},
        {"negative stage count", "// the count\n-1", nullptr,
         "Negative stage count -1 in \"" + install.File("data/levels/stages.ini") + "\" file, line 2"},
        {"negative level count", "1", "-3 f.fld 0 reef 10",
         "Negative level count -3 in \"" + install.File("data/levels/stage0/levels.ini") + "\" file, line 1"},
        {"huge stage count", "99999999999", nullptr, "Too large a stage count 2147483647"},
        {"huge level count", "1", "5000 f.fld 0 reef 10",
         "Too large a level count 5000 in \"" + install.File("data/levels/stage0/levels.ini") + "\" file, line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lists left from the case before would otherwise stand in for the files this case leaves
        // out.
        std::filesystem::remove_all(install.File("data"));
        if (c.stages)
            WriteInstalled("data/levels/stages.ini", c.stages);
        if (c.stage0)
            WriteStage(0, c.stage0);
        try {
            LevelManager levels(&log, &files);
            // Reached when the constructor returns normally; without it a case that raises no
            // error would pass unnoticed.
            ADD_FAILURE() << "no fatal error";
        } catch (const VantorEngine::FatalError& error) {
            EXPECT_NE(error.message.find(c.expected), std::string::npos) << error.message;
            // The message has to name the file by its path on disk, so no backslash of the game's
            // own paths may appear in it.
            EXPECT_EQ(error.message.find('\\'), std::string::npos) << error.message;
        }
    }
}

// A stage list that is there but cannot be read ends the program with the
// file and the reason, after the opening's own error: here a folder stands
// in its place (a file no one may read, which root reads all the same, is
// played by the real game as an ordinary user).
TEST_F(LevelManagerTest, AStageListThatCannotBeReadIsFatalWithTheReason)
{
    const std::string stages = install.File("data/levels/stages.ini");
    // This makes stages.ini itself a folder, so the path exists but cannot be read as a file.
    std::filesystem::create_directories(stages);
    try {
        LevelManager levels(&log, &files);
        ADD_FAILURE() << "no fatal error";
    } catch (const VantorEngine::FatalError& error) {
        // The reason travels in the exception, while the failed opening is logged on its own; both
        // are checked because they come by different ways.
        EXPECT_EQ("Failed to read the stage list: \"" + stages + "\" cannot be read (a folder stands in its place)",
                  error.message);
    }
    EXPECT_TRUE(Logged(VantorEngine::LogMessageType::Error, "Failed to open \"" + stages + "\" file"));
}

// An empty or damaged list is said with the file, as it lies on disk, and
// the line; the game keeps only what it could read whole, so no level is
// offered that would fail when played.
TEST_F(LevelManagerTest, EmptyAndBrokenListsAreSaidWithTheFileAndLine)
{
    const std::string stages = "\"" + install.File("data/levels/stages.ini") + "\"";
    const std::string stage0 = "\"" + install.File("data/levels/stage0/levels.ini") + "\"";
    const std::string stage1 = "\"" + install.File("data/levels/stage1/levels.ini") + "\"";
    // As stage 0's list: a folder stands in its place.
    const char* const folder = "(a folder)";
    struct Case {
        const char* what;
        const char* stages;
        const char* stage0;
        int32_t levels; // of stage 0; -1: there is no stage
        std::vector<std::string> errors;
    };
    // Three rules run through the cases. A word that is no number is used as far as its digits go,
    // so "4y" gives 4, "6o" gives 6 and "x" gives 0, and the level stays. A list that ends early
    // keeps the levels before the break: of three levels with the third cut, two remain. A missing
    // list ends the stages at that point: with 99 listed and one installed, stage 1 stays and
    // stages 2 to 99 are left out.
    const Case cases[] = {
        {"empty stage list", "", nullptr, -1, {"The stage list " + stages + " is empty: there is no level to play"}},
        {"no stages", "// none\r\n0\r\n", nullptr, -1,
         {"The stage list " + stages + " lists no stages: there is no level to play"}},
        {"a word for the stage count", "two", nullptr, -1,
         {stages + ", line 1: the stage count \"two\" is not a whole number, 0 is used",
          "The stage list " + stages + " lists no stages: there is no level to play"}},
        {"a word for the level count", "1", "// stage\r\nabc f.fld 0 reef 10", 0,
         {stage0 + ", line 2: the level count \"abc\" is not a whole number, 0 is used"}},
        {"empty level list", "1", "", 0, {"The level list " + stage0 + " is empty: stage 1 has no levels"}},
        {"ends within the header", "1", "2\r\nf.fld", 0,
         {stage0 + ", line 2: the list ends within its header: stage 1's 2 levels are left out"}},
        {"ends within a level", "1", "3 f.fld 0 reef\r\np l 0 0 60\r\np l 0 0 60\r\np l", 2,
         {stage0 + ", line 4: the list ends within level 3 of 3: levels 3 to 3 of stage 1 are left out"}},
        {"per-level environments cut short", "1", "3 f.fld 1\r\ncave p l 0 0 60\r\ncave", 1,
         {stage0 + ", line 3: the list ends within level 2 of 3: levels 2 to 3 of stage 1 are left out"}},
        {"words for numbers", "1", "2 f.fld 0 reef\r\np l x 0 60\r\np l 0 4y 6o\r\n10", 2,
         {stage0 + ", line 2: level 1's texture pack \"x\" is not a whole number, 0 is used",
          stage0 + ", line 3: level 2's rocket threshold \"4y\" is not a whole number, 4 is used",
          stage0 + ", line 3: level 2's reference time \"6o\" is not a number, 6.000000 is used"}},
        {"no stage reference time", "1", "1 f.fld 0 reef\r\np l 0 0 60\r\n", 1,
         {stage0 + ", line 3: the list ends before the stage's reference time, 0 is used"}},
        // A stage count beyond the installed lists: the stages read whole stay.
        {"more stages than installed", "99", "1 f.fld 0 reef\r\np l 0 0 60\r\n10", 1,
         {stages + ", line 1: the stage count is 99, but " + stage1 + " is missing: stages 2 to 99 are left out"}},
        {"no list of the first stage", "// two\r\n2\r\n", nullptr, -1,
         {stages + ", line 2: the stage count is 2, but " + stage0 + " is missing: stages 1 to 2 are left out"}},
        {"a folder in the place of a list", "1", folder, -1,
         {stages + ", line 1: the stage count is 1, but " + stage0 +
          " cannot be read (a folder stands in its place): stages 1 to 1 are left out"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(install.File("data"));
        WriteInstalled("data/levels/stages.ini", c.stages);
        if (c.stage0 == folder)
            std::filesystem::create_directories(install.File("data/levels/stage0/levels.ini"));
        else if (c.stage0)
            WriteStage(0, c.stage0);
        // The manager is built right after this, so the errors gathered below all come from this
        // case.
        log.ClearFrameMessages();
        LevelManager levels(&log, &files);
        // The cases leave either no stage or just the first one, so a level count of -1 is enough
        // to tell which.
        EXPECT_EQ(levels.GetStageCount(), c.levels < 0 ? 0 : 1);
        if (c.levels >= 0) {
            EXPECT_EQ(levels.GetLevelCount(0), c.levels);
        }
        std::vector<std::string> errors;
        for (const auto& message : log.FrameMessagesCopy())
            if (message.type == VantorEngine::LogMessageType::Error)
                errors.push_back(message.text);
        // Stops the test on a different number of errors, since the loop below uses one index for
        // both lists.
        ASSERT_EQ(errors.size(), c.errors.size()) << (errors.empty() ? "" : errors[0]);
        // Errors must come in the order listed. The added exclamation mark closes the expected
        // text, so a message that runs on with further words does not match.
        for (size_t i = 0; i < errors.size(); ++i)
            EXPECT_NE(errors[i].find(c.errors[i] + "!"), std::string::npos) << errors[i];
        // Every level kept is whole.
        for (int32_t level = 0; level < std::max(c.levels, 0); ++level)
            EXPECT_FALSE(levels.GetLevel(0, level).lightingFile.empty()) << level;
        // A level the lists lack names the list that says so.
        EXPECT_EQ(levels.MissingLevelReason(0, std::max(c.levels, 0)),
                  c.levels < 0 ? stages + " lists 0 stages" : stage0 + " lists " + std::to_string(c.levels) + " levels");
    }
}

// Writes two stages with the content kit and reads them back with the game's own reader, so the
// two must agree on the order of the fields in both forms of the list.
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
        // Values such as 45.5 and 46.5 are exact in binary, so the trip through text loses
        // nothing.
        level.referenceTime = 45.5f + static_cast<float>(i);
        stage.levels.push_back(level);
    }
    // Copied after the levels are filled in, so the two stages differ in their environments alone
    // and one set of checks serves both.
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
    // The shared environment must reach the last level as well, and the other stage must give each
    // level its own.
    EXPECT_EQ(levels.GetLevel(0, 2).environmentName, "sandbay");
    EXPECT_EQ(levels.GetLevel(1, 1).environmentName, "wreck");
    // A stage left at its defaults is refused with an exception instead of being written as a
    // list.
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
    // The pieces join into one line, which the reader accepts because it goes by words and not by
    // lines. Each level has a different number out of range, and the final -60 is the stage's
    // reference time.
    WriteStage(0, "4 f.fld 0 reef "
                  "p l 0 0 nan "
                  "p l -2 -7 -5 "
                  "p l 1 3 1e30 "
                  "p l 2 9999 45.5 "
                  "-60");
    LevelManager levels(&log, &files);
    // All four levels stay: a number out of range is replaced, and its level is not left out as in
    // a list that ends early.
    ASSERT_EQ(levels.GetLevelCount(0), 4);
    // A time that is not a number becomes 0. Negative values also become 0, while 1e30 comes down
    // to the longest time and 9999 to the most blocks.
    EXPECT_FLOAT_EQ(levels.GetLevel(0, 0).referenceTime, 0.0f);
    EXPECT_FLOAT_EQ(levels.GetLevel(0, 1).referenceTime, 0.0f);
    EXPECT_EQ(levels.GetLevel(0, 1).texturePack, 0);
    EXPECT_EQ(levels.GetLevel(0, 1).rocketThreshold, 0);
    EXPECT_FLOAT_EQ(levels.GetLevel(0, 2).referenceTime, Corvalid::LevelResult::LongestTime);
    EXPECT_EQ(levels.GetLevel(0, 3).rocketThreshold, LevelManager::MostBlocks);
    // Numbers are put right one by one: this level's threshold was lowered, but its valid time of
    // 45.5 stays.
    EXPECT_FLOAT_EQ(levels.GetLevel(0, 3).referenceTime, 45.5f);
    EXPECT_EQ(levels.GetStageReferenceTime(0), 0);
    EXPECT_TRUE(Logged(VantorEngine::LogMessageType::Warning, "reference time nan is not a number"));
}

} // namespace
