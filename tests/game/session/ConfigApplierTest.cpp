#include "game/session/ConfigApplier.h"

#include "tests/game/session/AppFixture.h"
#include "tools/contentkit/dataset/AppData.h"

using Corvalid::ConfigApplier;
using VantorEngine::LogMessageType;

namespace {

class ConfigApplierTest : public AppTests::AppFixture {
protected:
    void SetUp() override { config.SetValue("v_mode", "1024x768x32"); }
};

TEST_F(ConfigApplierTest, ThePresetsLinesAreAppliedAndTheSettingsSaved)
{
    WriteInstalled("data/config/p.ini",
                   "// a preset\r\nR_SHADOWS 0 // off\r\n\r\nr_texture_anisotropy 4\r\nv_mode 800x600x32");
    ConfigApplier apply("data\\config\\p.ini", &log, &files, &config, false);
    EXPECT_FALSE(variables.r_shadows);
    EXPECT_EQ(config.GetValueString("r_texture_anisotropy"), "4");
    EXPECT_NE(ReadBytes(temp.File("config/Test.ini")).find("r_shadows 0"), std::string::npos);
}

TEST_F(ConfigApplierTest, AVideoModeLineCountsOnlyWhenAskedAndOnlyAChangeAsksForANewMode)
{
    struct Case {
        const char* line;
        bool applyVideoMode;
        const char* mode;
        bool updateIssued;
    };
    const Case cases[] = {
        {"v_mode 800x600x32", false, "1024x768x32", false},
        {"v_mode 800x600x32", true, "800x600x32", true},
        {"V_MODE 1024X768X32", true, "1024x768x32", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        config.SetValue("v_mode", "1024x768x32");
        config.SetCommandIdle("g_update_video_mode", true);
        WriteInstalled("data/config/p.ini", c.line);
        ConfigApplier apply("data\\config\\p.ini", &log, &files, &config, c.applyVideoMode);
        EXPECT_EQ(config.GetValueString("v_mode"), c.mode);
        EXPECT_EQ(!config.IsCommandIdle("g_update_video_mode"), c.updateIssued);
    }
}

TEST_F(ConfigApplierTest, AMissingPresetIsLoggedAndTheSettingsAreStillSaved)
{
    ConfigApplier apply(ConfigApplier::PresetFile(1), &log, &files, &config, true);
    EXPECT_TRUE(Logged(LogMessageType::Error, "/data/config/medium.ini\" file"));
    EXPECT_TRUE(std::filesystem::exists(temp.File("config/Test.ini")));
}

// The first start's graphics check applies its preset and saves, but a
// settings file that is there and cannot be read (a folder in its place,
// which no user may read as a file, root neither) is never written over: the
// preset is applied in memory, and the save, like every save of that run,
// leaves the place as it was.
TEST_F(ConfigApplierTest, APresetAppliedOverAnUnreadableSettingsFileLeavesItAlone)
{
    std::filesystem::create_directories(temp.File("config/Test.ini"));
    config.Load();
    WriteInstalled("data/config/p.ini", "r_shadows 0\r\n");
    ConfigApplier apply("data\\config\\p.ini", &log, &files, &config, true);
    EXPECT_FALSE(variables.r_shadows);
    EXPECT_TRUE(std::filesystem::is_directory(temp.File("config/Test.ini")));
    EXPECT_TRUE(std::filesystem::is_empty(temp.File("config/Test.ini")));
    EXPECT_FALSE(std::filesystem::exists(temp.File("config/Test.ini.new")));
    EXPECT_TRUE(Logged(LogMessageType::Error, "cannot be read"));
}

// The installed data set's presets are what the game reads.
TEST_F(ConfigApplierTest, TheDataSetsPresetsLoad)
{
    ContentKit::WriteAppData(install.Path());
    for (int quality : {2, 0}) {
        ConfigApplier apply(ConfigApplier::PresetFile(quality), &log, &files, &config, true);
        EXPECT_EQ(variables.r_shadows, quality == 2);
    }
    EXPECT_EQ(config.GetValueString("v_mode"), "800x600x32");
    EXPECT_FALSE(Logged(LogMessageType::Error, ""));
}

} // namespace
