// The game's number settings as the settings file gives them: each keeps to
// the values that mean something, a value outside (or no number) is said once
// with the value in use, which the save writes back, so the next start says
// nothing.
#include "game/app/GameVariables.h"

#include "engine/core/Config.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "platform/folders/Folders.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using VantorEngine::Config;

// The members are built before the constructor's body runs, so temp already has its path when the
// program folder is pointed at it.
class GameVariablesTest : public ::testing::Test {
protected:
    GameVariablesTest() { platform::OverrideProgramFolder(temp.Path()); }
    // This body runs before the members are destroyed, so the override is replaced while temp
    // still exists.
    ~GameVariablesTest() override { platform::OverrideProgramFolder(""); }

    // Joins the texts with nothing between them, so one search covers all the messages collected
    // since the last clear.
    std::string LogText() const
    {
        std::string text;
        for (const auto& message : log.FrameMessagesCopy())
            text += message.text;
        return text;
    }

    // The order of these members matters: memory takes the address of log, and files takes both
    // addresses and temp's path. They are destroyed in reverse, so each outlives those built on
    // it.
    TestSupport::TempFolder temp;
    VantorEngine::Log log{"", "variables", "Test", false, false};
    VantorEngine::MemoryManager memory{&log};
    VantorEngine::FileManager files{&log, &memory, temp.Path(), ""};
};

// Each case is started twice on one settings file. With "r_environment_detail 9" the first start
// says the value once, uses 2 and saves "r_environment_detail 2"; the second reads that 2 and has
// to stay quiet.
TEST_F(GameVariablesTest, NumberSettingsOutsideTheirMeaningAreSaidOnceAndSavedAsUsed)
{
    struct Case {
        std::string line;
        // The message's text between "Console variable " and the closing "!".
        std::string said; // empty: read quietly and kept
        // Name, one space and value as the file holds them; the value in play is compared with it
        // too, so a float needs its six decimals.
        std::string saved;
    };
    // A number with a comma counts up to the comma: "0,5" gives 0 and "1,5" gives 1, while nan and
    // inf fall back to the same value as a missing one.
    const Case cases[] = {
        // 0 the low environment without plants, 1 and 2 the high one with them.
        {"r_environment_detail -7", "\"r_environment_detail\" -7 is out of range, 0 is used", "r_environment_detail 0"},
        {"r_environment_detail 9", "\"r_environment_detail\" 9 is out of range, 2 is used", "r_environment_detail 2"},
        {"r_environment_detail 2", "", "r_environment_detail 2"},
        {"r_environment_detail 0", "", "r_environment_detail 0"},
        // 0 the low-polygon block models, 1 the high ones.
        {"r_geometry_detail -1", "\"r_geometry_detail\" -1 is out of range, 0 is used", "r_geometry_detail 0"},
        {"r_geometry_detail 5", "\"r_geometry_detail\" 5 is out of range, 1 is used", "r_geometry_detail 1"},
        {"r_geometry_detail 0", "", "r_geometry_detail 0"},
        {"r_graphics_quality zz9", "\"r_graphics_quality\" zz9 is not a plain number, 0 is used",
         "r_graphics_quality 0"},
        {"ss_aquarium_index 9", "\"ss_aquarium_index\" 9 is out of range, 4 is used", "ss_aquarium_index 4"},
        // The count of aquarium loads: never below 0, up to the largest int.
        {"i_aquarium_index -3", "\"i_aquarium_index\" -3 is out of range, 0 is used", "i_aquarium_index 0"},
        {"i_aquarium_index 2147483647", "", "i_aquarium_index 2147483647"},
        {"i_aquarium_index 99999999999", "\"i_aquarium_index\" 99999999999 is out of range, 2147483647 is used",
         "i_aquarium_index 2147483647"},
        {"i_aquarium_index 5", "", "i_aquarium_index 5"},
        // The mouse speed and the screensaver's music volume, from 0 to 1: a
        // number beyond the float range is out of range as well.
        {"c_bat_speed 1e39", "\"c_bat_speed\" 1e39 is out of range, 1 is used", "c_bat_speed 1.000000"},
        {"c_bat_speed 1e400", "\"c_bat_speed\" 1e400 is out of range, 1 is used", "c_bat_speed 1.000000"},
        {"c_bat_speed -1e39", "\"c_bat_speed\" -1e39 is out of range, 0 is used", "c_bat_speed 0.000000"},
        {"c_bat_speed nan", "\"c_bat_speed\" nan is not a number, 0.4 is used", "c_bat_speed 0.400000"},
        {"c_bat_speed inf", "\"c_bat_speed\" inf is not a number, 0.4 is used", "c_bat_speed 0.400000"},
        {"c_bat_speed 0,5", "\"c_bat_speed\" 0,5 is not a plain number, 0.000000 is used", "c_bat_speed 0.000000"},
        {"c_bat_speed", "\"c_bat_speed\" has no value, 0.400000 is used", "c_bat_speed 0.400000"},
        {"c_bat_speed 0.600000", "", "c_bat_speed 0.600000"},
        {"ss_music_volume 1e39", "\"ss_music_volume\" 1e39 is out of range, 1 is used", "ss_music_volume 1.000000"},
        {"ss_music_volume -1e400", "\"ss_music_volume\" -1e400 is out of range, 0 is used", "ss_music_volume 0.000000"},
        {"ss_music_volume nan", "\"ss_music_volume\" nan is not a number, 0.225 is used", "ss_music_volume 0.225000"},
        {"ss_music_volume -inf", "\"ss_music_volume\" -inf is not a number, 0.225 is used", "ss_music_volume 0.225000"},
        {"ss_music_volume 1,5", "\"ss_music_volume\" 1,5 is not a plain number, 1.000000 is used",
         "ss_music_volume 1.000000"},
        {"ss_music_volume \\\\ none", "\"ss_music_volume\" has no value, 0.225000 is used", "ss_music_volume 0.225000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Written once per case and outside the loop of starts, so the second start reads what the
        // first one saved.
        temp.Write("user/Saltmere.ini", c.line + "\r\n");
        std::string saved;
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run == 0 ? "first start" : "second start");
            // The log is shared by all cases and starts; without this, earlier messages would
            // spoil the count below.
            log.ClearFrameMessages();
            // Declared outside the block, so it outlives the config it is registered with.
            Corvalid::GameVariables variables;
            {
                Config config("1024x768x32", "Saltmere", &log, &memory, &files, temp.Path() + "\\user", false, false,
                              false);
                // The log is checked only after all three steps, so a value complained about by
                // two of them would fail the count of one.
                config.Load();
                Corvalid::GameVariables::Limit(&config);
                variables.Register(&config);
                if (run == 0 && !c.said.empty()) {
                    EXPECT_EQ(log.FrameMessagesCopy().size(), 1u) << LogText();
                    EXPECT_NE(LogText().find("Console variable " + c.said + "!"), std::string::npos) << LogText();
                } else {
                    EXPECT_EQ(LogText(), "");
                }
                // Taken from the saved form, as the line itself may be a bare name: "c_bat_speed
                // 0.400000" gives "c_bat_speed".
                const std::string name = c.saved.substr(0, c.saved.find(' '));
                EXPECT_EQ(name + " " + config.GetValueString(name), c.saved);
                config.Save();
            }
            // Read once config is gone, so the file is seen as that start leaves it.
            const std::string file = temp.Read("user/Saltmere.ini");
            // The line end keeps a longer value from matching, such as 55 where 5 is expected.
            EXPECT_NE(file.find(c.saved + "\r\n"), std::string::npos) << file;
            if (run == 1) {
                // Compares the whole file, so a change to another setting's line fails as well.
                EXPECT_EQ(file, saved) << "the second start changed nothing";
            }
            saved = file;
        }
    }
}

} // namespace
