#include "engine/core/Config.h"

#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/core/StringUtils.h"
#include "platform/folders/Folders.h"
#include "tests/platform/folders/FullDisk.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sstream>
#include <tuple>
#include <utility>

namespace {

using VantorEngine::Config;
using VantorEngine::ConfigVariableFlags;
using VantorEngine::ConfigVariableType;
using VantorEngine::ExecuteResult;
using VantorEngine::FileManager;
using VantorEngine::Log;
using VantorEngine::MemoryManager;
using VantorEngine::ParseVideoMode;

// Lines the settings keep (names not the program's), more than the full disk
// has room for.
std::string UnknownLines()
{
    std::string lines;
    for (int i = 10; i < 50; ++i)
        lines += "zz_kept_" + std::to_string(i) + " " + std::string(200, 'x') + "\r\n";
    return lines;
}

class ConfigTest : public ::testing::Test {
protected:
    ConfigTest()
    {
        platform::OverrideProgramFolder(temp.Path());
        log.ClearFrameMessages();
    }
    ~ConfigTest() override { platform::OverrideProgramFolder(""); }

    std::unique_ptr<Config> MakeConfig(bool forceVideoMode = false, bool forceFullscreen = false)
    {
        return std::make_unique<Config>("1024x768x32", "Saltmere", &log, &memory, &files, temp.Path() + "\\user",
                                        forceVideoMode, forceFullscreen, true);
    }

    std::string LogText() const
    {
        std::string text;
        for (const auto& message : log.FrameMessagesCopy())
            text += message.text;
        return text;
    }

    TestSupport::TempFolder temp;
    Log log{"", "config", "Test", false, false};
    MemoryManager memory{&log};
    FileManager files{&log, &memory, temp.Path(), ""};
};

struct LineCase {
    const char* line;
    int32_t code;
    const char* name;
};

TEST_F(ConfigTest, ConsoleLinesGiveTheirCodesAndLowerCaseNames)
{
    const LineCase cases[] = {
        {"  \\\\V_Mode 1024x768x32  ", ExecuteResult::Done, "v_mode"},
        {"v_vsync", ExecuteResult::NoValue, "v_vsync"},
        {"s_stop_engine 1", ExecuteResult::ReadOnly, "s_stop_engine"},
        {"s_stop_engine", ExecuteResult::NoValue, "s_stop_engine"},
        {"exit", ExecuteResult::Done, "exit"},
        {"EXIT now please", ExecuteResult::Done, "exit"},
        {"g_not_registered 5", ExecuteResult::Unknown, "g_not_registered"},
        {"v_mode  800x600x32", ExecuteResult::Unknown, "v_mode800x600x32"},
        {"v_mode \\\\ only a remark", ExecuteResult::NoValue, "v_mode"},
        {"", ExecuteResult::Empty, ""},
        {" \t ", ExecuteResult::Empty, ""},
        {"\\\\\\", ExecuteResult::Empty, ""},
    };
    for (const LineCase& c : cases) {
        auto config = MakeConfig();
        const ExecuteResult result = config->ExecuteLine(c.line);
        EXPECT_EQ(result.code, c.code) << '"' << c.line << '"';
        EXPECT_EQ(result.name, c.name) << '"' << c.line << '"';
    }
}

TEST_F(ConfigTest, LinesSetValuesOfEveryTypeAndIssueCommands)
{
    auto config = MakeConfig();
    auto& v = config->engineVariables;
    EXPECT_EQ(config->ExecuteLine("  \\\\V_Mode 1024x600x16  ").code, ExecuteResult::Done);
    EXPECT_EQ(v.v_mode, "1024x600x16");
    config->ExecuteLine("v_vsync 0 \\\\ remark");
    EXPECT_FALSE(v.v_vsync);
    config->ExecuteLine("r_texture_anisotropy 12abc");
    EXPECT_EQ(v.r_texture_anisotropy, 12);
    config->ExecuteLine("v_gamma 1.25");
    EXPECT_FLOAT_EQ(v.v_gamma, 1.25f);
    config->ExecuteLine("s_volume loud");
    EXPECT_FLOAT_EQ(v.s_volume, 0.0f);
    config->ExecuteLine("s_stop_engine 1");
    EXPECT_FALSE(v.s_stop_engine);

    EXPECT_TRUE(config->IsCommandIdle("exit"));
    config->ExecuteLine("exit now");
    EXPECT_FALSE(config->IsCommandIdle("exit"));
    config->SetCommandIdle("exit", true);
    EXPECT_TRUE(config->IsCommandIdle("exit"));
    EXPECT_FALSE(config->IsCommandIdle("no_such_command"));
}

TEST_F(ConfigTest, TheValueIsTakenAfterTheNameEvenBehindBackslashesAndBlanks)
{
    auto config = MakeConfig();
    EXPECT_EQ(config->ExecuteLine("\\ v_gamma 0.5").code, ExecuteResult::Done);
    EXPECT_FLOAT_EQ(config->engineVariables.v_gamma, 0.5f);
    EXPECT_EQ(config->ExecuteLine("\\\t\\v_contrast 1.5").code, ExecuteResult::Done);
    EXPECT_FLOAT_EQ(config->engineVariables.v_contrast, 1.5f);
    EXPECT_EQ(config->ExecuteLine("\\\\ \\\\ v_mode 640x480x16").code, ExecuteResult::Done);
    EXPECT_EQ(config->engineVariables.v_mode, "640x480x16");
}

TEST_F(ConfigTest, ValuesReadAsTextByType)
{
    auto config = MakeConfig();
    config->SetValue("V_BRIGHTNESS", "0.5");
    config->SetValue("c_invert_mouse", "2");
    config->SetValue("s_stop_engine", "1"); // read-only for lines, not for SetValue
    config->SetValue("r_texture_anisotropy", "-3");
    EXPECT_EQ(config->GetValueString("v_brightness"), "0.500000");
    EXPECT_EQ(config->GetValueString("v_contrast"), "1.000000");
    EXPECT_EQ(config->GetValueString("c_invert_mouse"), "1");
    EXPECT_EQ(config->GetValueString("s_stop_engine"), "1");
    EXPECT_EQ(config->GetValueString("r_texture_anisotropy"), "1"); // kept from 1 to 16
    EXPECT_EQ(config->GetValueString("v_mode"), "1024x768x32");
    EXPECT_EQ(config->GetValueString("exit"), "");
    EXPECT_EQ(config->GetValueString("nothing"), "");
    EXPECT_EQ(config->GetInt("r_texture_anisotropy"), 1);
    EXPECT_TRUE(config->GetBool("c_invert_mouse"));
    EXPECT_EQ(config->GetDefaultString("V_Fullscreen"), "1");
    EXPECT_EQ(config->GetDefaultString("nothing"), "");
    EXPECT_EQ(config->variables.size(), 24u);
    EXPECT_EQ(config->GetVariableName(0), "c_invert_mouse");
    EXPECT_EQ(config->GetVariableName(23), "v_vsync");
}

TEST_F(ConfigTest, ResetConfigPutsEveryWritableVariableBackOnTheNextUpdate)
{
    auto config = MakeConfig();
    config->ExecuteLine("v_vsync 0");
    config->SetValue("s_stop_engine", "1");
    config->SetCommandIdle("exit", false);
    config->Update();
    EXPECT_FALSE(config->engineVariables.v_vsync);

    config->ExecuteLine("reset_config");
    config->Update();
    EXPECT_TRUE(config->engineVariables.v_vsync);
    EXPECT_TRUE(config->engineVariables.s_stop_engine);
    EXPECT_TRUE(config->IsCommandIdle("exit"));
    EXPECT_TRUE(config->IsCommandIdle("reset_config"));
}

TEST_F(ConfigTest, TheFileNameFolderAndVideoModeHaveDefaults)
{
    Config bare("", "", &log, &memory, &files, "", true, false, false);
    EXPECT_EQ(bare.iniPath, "Vantor Engine.ini");
    EXPECT_EQ(bare.engineVariables.v_mode, "800x600x32");
    EXPECT_FALSE(bare.forceDefaultVideoMode);
    EXPECT_FALSE(bare.engineVariables.v_fullscreen);

    auto config = MakeConfig();
    EXPECT_EQ(config->iniPath, temp.Path() + "\\user\\Saltmere.ini");
    EXPECT_TRUE(config->engineVariables.v_fullscreen);
}

TEST_F(ConfigTest, TheSettingsFileHoldsSavedWritableVariablesInNameOrder)
{
    auto config = MakeConfig();
    config->ExecuteLine("v_brightness 0.5");
    config->ExecuteLine("t_engine_speed 2"); // not saved
    config->Save();
    EXPECT_EQ(temp.Read("user/Saltmere.ini"), "c_invert_mouse 0\r\n"
                                              "r_show_faces_edges 0\r\n"
                                              "r_show_faces_normals 0\r\n"
                                              "r_show_mip_maps 0\r\n"
                                              "r_show_octree_nodes 0\r\n"
                                              "r_texture_anisotropy 1\r\n"
                                              "r_use_mip_mapping 1\r\n"
                                              "s_volume 1.000000\r\n"
                                              "sc_take_screenshot_format 0\r\n"
                                              "v_brightness 0.500000\r\n"
                                              "v_contrast 1.000000\r\n"
                                              "v_fullscreen 1\r\n"
                                              "v_gamma 1.000000\r\n"
                                              "v_mode 1024x768x32\r\n"
                                              "v_vsync 1\r\n");
    EXPECT_FALSE(std::filesystem::exists(temp.File("user/Saltmere.ini.new")));
    EXPECT_EQ(LogText(), "");
}

// The game registers its variables after the engine has loaded the file: its
// lines wait until then. Two configurations on one folder are two runs.
TEST_F(ConfigTest, TheNextRunReadsBackEveryVariableAndLaterRegistrationsGetTheirLines)
{
    int32_t difficulty = 0;
    float musicVolume = 0.0f;
    std::string language;
    {
        auto first = MakeConfig();
        first->Load();
        first->Register("G_Difficulty", "1", ConfigVariableType::Int, ConfigVariableFlags::Saved, &difficulty);
        first->Register("s_music_volume", "0.8", ConfigVariableType::Float, ConfigVariableFlags::Saved, &musicVolume);
        first->Register("g_language", "en", ConfigVariableType::String, ConfigVariableFlags::Saved, &language);
        EXPECT_EQ(difficulty, 1);
        first->ExecuteLine("g_difficulty 2");
        first->ExecuteLine("s_music_volume 0.25");
        first->ExecuteLine("g_language ru");
        first->ExecuteLine("v_mode 1280x1024x32");
        first->ExecuteLine("c_invert_mouse 1");
        first->Save();
        first->Unregister("g_difficulty");
        first->Unregister("s_music_volume");
        first->Unregister("g_language");
    }

    int32_t difficultyAgain = 0;
    float musicAgain = 0.0f;
    std::string languageAgain;
    auto second = MakeConfig();
    second->Load();
    EXPECT_EQ(second->engineVariables.v_mode, "1280x1024x32");
    EXPECT_TRUE(second->engineVariables.c_invert_mouse);
    EXPECT_EQ(second->pendingLines.size(), 3u);
    EXPECT_EQ(second->pendingLines.at("g_difficulty"), "g_difficulty 2");

    second->Register("g_difficulty", "1", ConfigVariableType::Int, ConfigVariableFlags::Saved, &difficultyAgain);
    second->Register("s_music_volume", "0.8", ConfigVariableType::Float, ConfigVariableFlags::Saved, &musicAgain);
    second->Register("g_language", "en", ConfigVariableType::String, ConfigVariableFlags::Saved, &languageAgain);
    EXPECT_EQ(difficultyAgain, 2);
    EXPECT_FLOAT_EQ(musicAgain, 0.25f);
    EXPECT_EQ(languageAgain, "ru");
    EXPECT_TRUE(second->pendingLines.empty());

    // A second registration of an attached name changes nothing.
    int32_t other = 7;
    second->Register("g_difficulty", "5", ConfigVariableType::Int, ConfigVariableFlags::Saved, &other);
    second->ExecuteLine("g_difficulty 3");
    EXPECT_EQ(difficultyAgain, 3);
    EXPECT_EQ(other, 7);
    second->Unregister("g_difficulty");
    second->Unregister("s_music_volume");
    second->Unregister("g_language");
}

// The game and the screensaver each hold the settings from their start and
// save at their own times: each writes back only what it changed itself.
TEST_F(ConfigTest, TwoProgramsSavingOneFileKeepEachOthersChangesAndTheLastToSaveWins)
{
    temp.Write("user/Saltmere.ini", "v_gamma 1.000000\r\nr_quality 2\r\nss_exit_mode 2\r\nx_other 7\r\n");
    int32_t gameQuality = 0, gameExit = 0, saverQuality = 0, saverExit = 0;
    int locks = 0;
    auto game = MakeConfig();
    auto saver = MakeConfig();
    for (auto [config, quality, exit] :
         {std::tuple{game.get(), &gameQuality, &gameExit}, std::tuple{saver.get(), &saverQuality, &saverExit}}) {
        config->saveLock = [&locks] {
            ++locks;
            return std::shared_ptr<void>();
        };
        config->Load();
        config->Register("r_quality", "2", ConfigVariableType::Int, ConfigVariableFlags::Saved, quality);
        config->Register("ss_exit_mode", "2", ConfigVariableType::Int, ConfigVariableFlags::Saved, exit);
    }
    const auto saved = [this] {
        std::map<std::string, std::string> values;
        std::istringstream lines(temp.Read("user/Saltmere.ini"));
        std::string name, value;
        while (lines >> name >> value)
            values[name] = value;
        return values;
    };

    game->ExecuteLine("r_quality 0");
    game->Save();
    saver->ExecuteLine("ss_exit_mode 4");
    saver->ExecuteLine("v_gamma 1.5");
    saver->Save();
    EXPECT_EQ(saved()["r_quality"], "0") << "the saver did not change the quality";
    EXPECT_EQ(saved()["ss_exit_mode"], "4");
    game->ExecuteLine("v_gamma 0.5");
    game->Save();
    auto values = saved();
    EXPECT_EQ(values["ss_exit_mode"], "4") << "the game did not change the exit rule";
    EXPECT_EQ(values["v_gamma"], "0.500000") << "both changed it: the last to save wins";
    EXPECT_EQ(values["r_quality"], "0");
    EXPECT_EQ(values["x_other"], "7") << "a line of a name this program does not know stays";
    EXPECT_EQ(values["v_vsync"], "1") << "a saved variable the file lacked is added";
    EXPECT_EQ(locks, 3);
    // The game's own value stays in memory; the file holds the saver's.
    EXPECT_EQ(gameExit, 2);
    for (Config* config : {game.get(), saver.get()}) {
        config->Unregister("r_quality");
        config->Unregister("ss_exit_mode");
    }
}

// A variable only its program sets, but which must outlive the run.
TEST_F(ConfigTest, AReadOnlySavedVariableIsKeptInTheFileButNoConsoleLineSetsIt)
{
    int32_t counter = 0;
    {
        auto first = MakeConfig();
        first->Load();
        first->Register("i_aquarium_index", "0", ConfigVariableType::Int,
                        ConfigVariableFlags::ReadOnly | ConfigVariableFlags::Saved, &counter);
        EXPECT_EQ(first->ExecuteLine("i_aquarium_index 9").code, ExecuteResult::ReadOnly);
        first->SetValue("i_aquarium_index", "3");
        first->Save();
        first->Unregister("i_aquarium_index");
    }
    const std::string text = temp.Read("user/Saltmere.ini");
    EXPECT_NE(text.find("i_aquarium_index 3\r\n"), std::string::npos);
    EXPECT_EQ(text.find("s_stop_engine"), std::string::npos) << "read-only and not saved";

    int32_t again = 0;
    auto second = MakeConfig();
    second->Load();
    second->Register("i_aquarium_index", "0", ConfigVariableType::Int,
                     ConfigVariableFlags::ReadOnly | ConfigVariableFlags::Saved, &again);
    EXPECT_EQ(again, 3);
    EXPECT_EQ(second->ExecuteLine("i_aquarium_index 1").code, ExecuteResult::ReadOnly);
    EXPECT_EQ(again, 3);
    second->Unregister("i_aquarium_index");
}

TEST_F(ConfigTest, AnUnregisteredVariableKeepsItsValueForSavingAndForTheNextOwner)
{
    auto config = MakeConfig();
    float volume = 0.0f;
    config->Register("s_music_volume", "0.8", ConfigVariableType::Float, ConfigVariableFlags::Saved, &volume);
    config->ExecuteLine("s_music_volume 0.5");
    config->Unregister("s_music_volume");
    volume = 0.9f; // the owner's storage is no longer read

    EXPECT_EQ(config->ExecuteLine("s_music_volume 0.1").code, ExecuteResult::Unknown);
    EXPECT_EQ(config->GetValueString("s_music_volume"), "0.500000");
    config->Save();
    EXPECT_NE(temp.Read("user/Saltmere.ini").find("s_music_volume 0.500000\r\n"), std::string::npos);

    float newVolume = 0.0f;
    config->Register("s_music_volume", "0.3", ConfigVariableType::Float, ConfigVariableFlags::Saved, &newVolume);
    EXPECT_FLOAT_EQ(newVolume, 0.5f);
    EXPECT_EQ(config->GetDefaultString("s_music_volume"), "0.8");
    config->Unregister("s_music_volume");
}

// ASCII text as a UTF-16LE file with its byte-order mark.
std::string Utf16LE(const std::string& ascii)
{
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

TEST_F(ConfigTest, SettingsFilesWithCommentsAreReadInAnyEncoding)
{
    const std::string text = "// written by hand\r\n"
                             "V_MODE 1152x864x32 // a remark\r\n"
                             "\\\\v_vsync 0 \\\\ another remark\r\n"
                             "\r\n"
                             "r_texture_anisotropy 4";
    for (const std::string& bytes : {text, Utf16LE(text), "\xEF\xBB\xBF" + text}) {
        temp.Write("user/Saltmere.ini", bytes);
        auto config = MakeConfig();
        config->Load();
        EXPECT_EQ(config->engineVariables.v_mode, "1152x864x32");
        EXPECT_FALSE(config->engineVariables.v_vsync);
        EXPECT_EQ(config->engineVariables.r_texture_anisotropy, 4);
        EXPECT_TRUE(config->pendingLines.empty());
    }
}

// A byte-order mark hides nothing: the first line after it is read, and
// the file written back holds it once, without the mark.
TEST_F(ConfigTest, AByteOrderMarkIsReadPast)
{
    for (const std::string& mark : {std::string("\xEF\xBB\xBF"), std::string("\xFF\xFE")}) {
        const std::string text = "s_volume 0.5\r\nv_vsync 0\r\n";
        temp.Write("user/Saltmere.ini", mark.size() == 3 ? mark + text : Utf16LE(text));
        auto config = MakeConfig();
        config->Load();
        EXPECT_FLOAT_EQ(config->engineVariables.s_volume, 0.5f);
        EXPECT_FALSE(config->engineVariables.v_vsync);
        EXPECT_TRUE(config->pendingLines.empty());
        config->engineVariables.v_vsync = true;
        config->Save();
        const std::string saved = temp.Read("user/Saltmere.ini");
        EXPECT_EQ(saved.rfind("c_invert_mouse", 0), 0u) << saved;
        EXPECT_NE(saved.find("\r\ns_volume 0.5\r\n"), std::string::npos) << saved;
        EXPECT_EQ(saved.find("s_volume"), saved.rfind("s_volume")) << saved;
    }
}

TEST_F(ConfigTest, LoadingStartsFromDefaultsAndHonoursTheForcedDefaults)
{
    temp.Write("user/Saltmere.ini", "v_fullscreen 0\r\nv_mode 640x480x16\r\ng_a 1\r\ng_a 2\r\n");
    auto config = MakeConfig(true, true);
    config->ExecuteLine("v_vsync 0");
    config->Load();
    EXPECT_TRUE(config->engineVariables.v_vsync);
    EXPECT_TRUE(config->engineVariables.v_fullscreen);
    EXPECT_EQ(config->engineVariables.v_mode, "1024x768x32");
    // The last line of a name counts, as for a registered one.
    EXPECT_EQ(config->pendingLines.at("g_a"), "g_a 2");

    auto unforced = MakeConfig();
    unforced->Load();
    EXPECT_FALSE(unforced->engineVariables.v_fullscreen);
    EXPECT_EQ(unforced->engineVariables.v_mode, "640x480x16");
}

TEST_F(ConfigTest, AMissingSettingsFileLeavesTheDefaultsQuietly)
{
    auto config = MakeConfig();
    config->Load();
    EXPECT_EQ(config->engineVariables.v_mode, "1024x768x32");
    EXPECT_EQ(LogText(), "");
}

TEST_F(ConfigTest, AFailedSaveIsLoggedAndLeavesThePreviousFile)
{
    const std::string previous = "v_mode 1600x1200x32\r\n" + UnknownLines();
    temp.Write("user/Saltmere.ini", previous);
    auto config = MakeConfig();

    // A folder stands where the file beside the settings is made: it is left.
    temp.Write("user/Saltmere.ini.new/kept", "kept");
    config->Save();
    EXPECT_TRUE(temp.Read("user/Saltmere.ini") == previous);
    EXPECT_NE(LogText().find("Error: Failed to open \"" + temp.File("user/Saltmere.ini") +
                             "\" file: a folder stands at \"" + temp.File("user/Saltmere.ini.new") + "\""),
              std::string::npos)
        << LogText();
    EXPECT_EQ(temp.Read("user/Saltmere.ini.new/kept"), "kept");
    std::filesystem::remove_all(temp.File("user/Saltmere.ini.new"));

    // A full disk: the bytes are refused when they are written.
    {
        log.ClearFrameMessages();
        TestSupport::FullDisk full(4096);
        ASSERT_TRUE(full.set);
        config->Save();
    }
    EXPECT_TRUE(temp.Read("user/Saltmere.ini") == previous);
    EXPECT_NE(LogText().find("Error: Failed to save settings"), std::string::npos) << LogText();
    EXPECT_NE(LogText().find("File too large"), std::string::npos) << LogText();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp.File("user/Saltmere.ini.new"))));

    // A folder that cannot be made (a file stands in its place).
    log.ClearFrameMessages();
    temp.Write("blocked", "");
    Config blocked("", "Saltmere", &log, &memory, &files, temp.Path() + "\\blocked\\user", false, false, false);
    blocked.Save();
    EXPECT_NE(LogText().find("Error: Failed to open"), std::string::npos);
}

TEST_F(ConfigTest, ASettingsFileMadeReadOnlyIsLeftAloneWithAnError)
{
    const std::string previous = "v_mode 1600x1200x32\r\n";
    temp.Write("user/Saltmere.ini", previous);
    std::filesystem::permissions(temp.File("user/Saltmere.ini"), std::filesystem::perms::owner_read |
                                                                     std::filesystem::perms::group_read |
                                                                     std::filesystem::perms::others_read);
    auto config = MakeConfig();
    config->engineVariables.v_mode = "640x480x16";
    config->Save();
    EXPECT_EQ(temp.Read("user/Saltmere.ini"), previous);
    // The log gives the reason as the writer knows it.
    EXPECT_NE(LogText().find("Error: Failed to open \"" + temp.File("user/Saltmere.ini") + "\" file: "),
              std::string::npos)
        << LogText();
    EXPECT_NE(LogText().find("read-only"), std::string::npos) << LogText();
    EXPECT_FALSE(std::filesystem::exists(temp.File("user/Saltmere.ini.new")));

    // Writable again: the next save replaces it.
    std::filesystem::permissions(temp.File("user/Saltmere.ini"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    config->Save();
    EXPECT_NE(temp.Read("user/Saltmere.ini").find("v_mode 640x480x16\r\n"), std::string::npos);
}

// A settings file that is there but cannot be read (a folder stands in its
// place here; no permission and read errors go the same way) is no first
// start: the defaults are used for the run, no save writes over it, and it
// is said once, on standard error and in the log, with the file's name.
TEST_F(ConfigTest, ASettingsFileThatCannotBeReadIsNeverWrittenOverAndSaidOnce)
{
    std::filesystem::create_directories(temp.File("user/Saltmere.ini/kept"));
    auto config = MakeConfig();
    ::testing::internal::CaptureStderr();
    config->Load();
    EXPECT_EQ(config->engineVariables.v_mode, "1024x768x32");
    config->engineVariables.v_mode = "640x480x16";
    config->Save();
    config->Save();
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(std::filesystem::is_directory(temp.File("user/Saltmere.ini/kept")));
    EXPECT_FALSE(std::filesystem::exists(temp.File("user/Saltmere.ini.new")));
    const std::string line = "Test: Settings file \"" + temp.File("user/Saltmere.ini") + "\" cannot be read (";
    EXPECT_EQ(said.find(line), 0u) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "once: " << said;
    ASSERT_EQ(log.FrameMessagesCopy().size(), 1u) << LogText();
    EXPECT_EQ(log.FrameMessagesCopy()[0].type, VantorEngine::LogMessageType::Error);
    EXPECT_NE(LogText().find("the defaults are used and it is not written over"), std::string::npos) << LogText();

    // Once the folder has gone, the next run starts as the first did.
    std::filesystem::remove_all(temp.File("user/Saltmere.ini"));
    log.ClearFrameMessages();
    auto next = MakeConfig();
    next->Load();
    next->Save();
    EXPECT_EQ(LogText(), "");
    EXPECT_NE(temp.Read("user/Saltmere.ini").find("v_mode 1024x768x32\r\n"), std::string::npos);
}

// The settings file made unreadable while the program runs (a folder in its
// place here; no permission goes the same way): the save at the end must not
// take it for a missing file and write the program's values alone over the
// user's lines. It is left as it is and said once, on standard error and in
// the log, naming the file as the system writes its path. A file that is
// simply gone by then is written anew.
TEST_F(ConfigTest, ASettingsFileThatCannotBeReadAtSaveTimeIsLeftAsItIsAndSaidOnce)
{
    temp.Write("user/Saltmere.ini", "v_vsync 0\r\nzz_custom 5\r\n");
    auto config = MakeConfig();
    config->Load();
    EXPECT_EQ(LogText(), "");
    std::filesystem::remove(temp.File("user/Saltmere.ini"));
    std::filesystem::create_directories(temp.File("user/Saltmere.ini/kept"));
    config->engineVariables.v_mode = "640x480x16";
    ::testing::internal::CaptureStderr();
    config->Save();
    config->Save();
    const std::string said = ::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(std::filesystem::is_directory(temp.File("user/Saltmere.ini/kept")));
    EXPECT_FALSE(std::filesystem::exists(temp.File("user/Saltmere.ini.new")));
    const std::string line = "Test: Settings file \"" + temp.File("user/Saltmere.ini") +
                             "\" cannot be read (a folder stands in its place): it is not written over\n";
    EXPECT_EQ(said, line);
    ASSERT_EQ(log.FrameMessagesCopy().size(), 1u) << LogText();
    EXPECT_EQ(log.FrameMessagesCopy()[0].type, VantorEngine::LogMessageType::Error);
    EXPECT_NE(LogText().find("cannot be read (a folder stands in its place): it is not written over"),
              std::string::npos)
        << LogText();
    EXPECT_EQ(LogText().find('\\'), std::string::npos) << LogText();

    // Gone altogether: the next save writes the settings as on a first start.
    std::filesystem::remove_all(temp.File("user/Saltmere.ini"));
    log.ClearFrameMessages();
    config->Save();
    EXPECT_EQ(LogText(), "");
    EXPECT_NE(temp.Read("user/Saltmere.ini").find("v_mode 640x480x16\r\n"), std::string::npos);
}

TEST_F(ConfigTest, VideoModesAreParsedWithEitherSeparator)
{
    struct Case {
        const char* text;
        int32_t width, height, bits;
    };
    const Case cases[] = {
        {"1024X768x16", 1024, 768, 16},
        {"800x600x32", 800, 600, 32},
        {"1024x768", 640, 480, 16},
        {"", 640, 480, 16},
        {"axbxc", 0, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t width = -1, height = -1, bits = -1;
        ParseVideoMode(c.text, &width, &height, &bits);
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(height, c.height) << c.text;
        EXPECT_EQ(bits, c.bits) << c.text;
    }
    int32_t width = 0;
    ParseVideoMode("320x200x8", &width);
    EXPECT_EQ(width, 320);
}

} // namespace

namespace {

// A number read from the settings file or a console line that is not finite
// takes the variable's default, one outside the variable's range is clamped,
// one beyond 32 bits stops at its end; each with one warning naming it.
TEST_F(ConfigTest, NumbersThatMeanNothingTakeTheirDefaultOrAreClamped)
{
    struct Case {
        const char* line;
        float speed;
        int32_t quality;
        int32_t plain;
        bool warned;
        const char* said = nullptr; // the whole warning after the name, when given
    };
    const Case cases[] = {
        {"c_bat_speed 0.75", 0.75f, 2, 7, false},
        {"c_bat_speed nan", 0.4f, 2, 7, true},
        {"c_bat_speed -nan", 0.4f, 2, 7, true},
        {"c_bat_speed inf", 0.4f, 2, 7, true, "inf is not a number, 0.4 is used"},
        // A number beyond the float range is out of range, said as written.
        {"c_bat_speed 1e39", 1.0f, 2, 7, true, "1e39 is out of range, 1 is used"},
        {"c_bat_speed 1e400", 1.0f, 2, 7, true, "1e400 is out of range, 1 is used"},
        {"c_bat_speed -1e39", 0.0f, 2, 7, true, "-1e39 is out of range, 0 is used"},
        {"c_bat_speed 1e39abc", 1.0f, 2, 7, true, "1e39abc is not a plain number, 1.000000 is used"},
        {"c_bat_speed 5", 1.0f, 2, 7, true},
        {"c_bat_speed -0.5", 0.0f, 2, 7, true},
        {"r_graphics_quality 1", 0.4f, 1, 7, false},
        {"r_graphics_quality 9", 0.4f, 2, 7, true},
        {"r_graphics_quality -4", 0.4f, 0, 7, true},
        {"r_graphics_quality 99999999999", 0.4f, 2, 7, true},
        {"g_plain -2000000000", 0.4f, 2, -2000000000, false},
        {"g_plain 99999999999", 0.4f, 2, INT32_MAX, true},
        {"g_plain -99999999999", 0.4f, 2, INT32_MIN, true},
        // A word reads as 0, and a number too small for a float as well: both
        // are said. A plain zero and a sign are not.
        {"c_bat_speed loud", 0.0f, 2, 7, true},
        {"c_bat_speed 1e-400", 0.0f, 2, 7, true},
        {"c_bat_speed 1e-50", 0.0f, 2, 7, true},
        {"c_bat_speed 0.5 percent", 0.5f, 2, 7, true},
        // One line, naming the value in use once the range has been applied;
        // a second sign makes no number, whatever follows it.
        {"c_bat_speed 5abc", 1.0f, 2, 7, true, "5abc is not a plain number, 1.000000 is used"},
        {"c_bat_speed --5", 0.0f, 2, 7, true, "--5 is not a plain number, 0.000000 is used"},
        {"c_bat_speed +-0.5", 0.0f, 2, 7, true, "+-0.5 is not a plain number, 0.000000 is used"},
        {"g_plain --5", 0.4f, 2, 0, true, "--5 is not a plain number, 0 is used"},
        {"c_bat_speed 0.000", 0.0f, 2, 7, false},
        {"c_bat_speed +0.25", 0.25f, 2, 7, false},
        {"c_bat_speed 2.5e-1", 0.25f, 2, 7, false},
        {"r_graphics_quality loud", 0.4f, 0, 7, true},
        {"r_graphics_quality 1.5", 0.4f, 1, 7, true},
        {"g_plain loud", 0.4f, 2, 0, true},
        {"g_plain 12abc", 0.4f, 2, 12, true},
        {"g_plain -0x10", 0.4f, 2, 0, true},
        {"g_plain +12", 0.4f, 2, 12, false},
    };
    for (const Case& c : cases) {
        auto config = MakeConfig();
        float speed = 0.0f;
        int32_t quality = 0, plain = 0;
        config->Register("c_bat_speed", "0.4", ConfigVariableType::Float, ConfigVariableFlags::Saved, &speed);
        config->Register("r_graphics_quality", "2", ConfigVariableType::Int, ConfigVariableFlags::Saved, &quality);
        config->Register("g_plain", "7", ConfigVariableType::Int, ConfigVariableFlags::Saved, &plain);
        config->SetRange("c_bat_speed", 0.0f, 1.0f);
        config->SetRange("r_graphics_quality", 0.0f, 2.0f);
        log.ClearFrameMessages();
        config->ExecuteLine(c.line);
        EXPECT_FLOAT_EQ(speed, c.speed) << c.line;
        EXPECT_EQ(quality, c.quality) << c.line;
        EXPECT_EQ(plain, c.plain) << c.line;
        const auto messages = log.FrameMessagesCopy();
        EXPECT_EQ(messages.size(), c.warned ? 1u : 0u) << c.line << ": " << LogText();
        if (c.warned && !messages.empty()) {
            EXPECT_NE(messages[0].text.find("Console variable \""), std::string::npos) << messages[0].text;
            if (c.said) {
                const std::string name(c.line, std::string(c.line).find(' '));
                const std::string expected = "Console variable \"" + name + "\" " + c.said + "!";
                EXPECT_NE(messages[0].text.find(expected), std::string::npos) << messages[0].text;
            }
        }
    }
}

// Words and numbers too small to tell from 0 in the settings file are said
// once each and written back as the values in use at the next save, so the
// next start reads them quietly.
TEST_F(ConfigTest, WordsInNumberSettingsAreSaidOnceAndWrittenBackAsTheValueUsed)
{
    temp.Write("user/Saltmere.ini", "g_music_volume loud\r\ns_volume 1e-400\r\nss_exit_mode two\r\nv_vsync 0\r\n");
    std::string saved;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "second run");
        log.ClearFrameMessages();
        auto config = MakeConfig();
        config->Load();
        float music = 1.0f;
        int32_t exitMode = 2;
        config->Register("g_music_volume", "0.75", ConfigVariableType::Float, ConfigVariableFlags::Saved, &music);
        config->Register("ss_exit_mode", "2", ConfigVariableType::Int, ConfigVariableFlags::Saved, &exitMode);
        config->SetRange("s_volume", 0.0f, 1.0f);
        EXPECT_FLOAT_EQ(music, 0.0f);
        EXPECT_FLOAT_EQ(config->engineVariables.s_volume, 0.0f);
        EXPECT_EQ(exitMode, 0);
        const auto messages = log.FrameMessagesCopy();
        if (run == 0) {
            ASSERT_EQ(messages.size(), 3u) << LogText();
            for (const char* said : {"\"g_music_volume\" loud is not a plain number, 0.000000 is used",
                                     "\"s_volume\" 1e-400 is too small to tell from 0, 0.000000 is used",
                                     "\"ss_exit_mode\" two is not a plain number, 0 is used"})
                EXPECT_NE(LogText().find(said), std::string::npos) << said << " in " << LogText();
        } else {
            EXPECT_TRUE(messages.empty()) << LogText();
        }
        config->Save();
        if (run == 0)
            saved = temp.Read("user/Saltmere.ini");
    }
    for (const char* line :
         {"g_music_volume 0.000000\r\n", "s_volume 0.000000\r\n", "ss_exit_mode 0\r\n", "v_vsync 0\r\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << " in\n" << saved;
    EXPECT_EQ(temp.Read("user/Saltmere.ini"), saved);
}

// A line holding a control character (a zero byte in the name, in the value
// or alone, an escape, a delete) is said once, by its line, and not read: the
// name keeps the value of its other line, never a name cut at the zero byte
// nor a value-less line. The save leaves it out, so the values read back as
// the run used them, the next start says nothing and saves the same bytes.
// The blanks are a space and a tab: a vertical tab or a form feed is a
// control character like the others. Bytes that are not UTF-8 are read as
// they are, after a UTF-8 byte-order mark as without one: the line of a name
// not ours is kept byte for byte, a value of ours that is no number is said
// and written back as the value used.
TEST_F(ConfigTest, LinesWithControlBytesOrInvalidUtf8ReadBackAsTheRunUsedThem)
{
    using namespace std::string_literals;
    const std::string utf8Mark = "\xEF\xBB\xBF";
    struct Case {
        std::string line;
        std::string said;      // the warning, empty when the line is read quietly
        std::string speed;     // "c_bat_speed" in use
        std::string mode;      // "v_mode" in use
        std::string kept;      // bytes the saved file holds, when given
        std::string mark = {}; // what the file starts with
    };
    const std::string controlLine = "\" line 2 holds a control character (";
    const Case cases[] = {
        {"c_bat_speed\0 0.1"s, controlLine + "c_bat_speed\\x00 0.1)", "0.750000", "1024x768x32", "c_bat_speed 0.75"},
        {"c_bat_speed 0.1\0"s, controlLine + "c_bat_speed 0.1\\x00)", "0.750000", "1024x768x32", "c_bat_speed 0.75"},
        {"\0\0\0\0"s, controlLine + "\\x00\\x00\\x00\\x00)", "0.750000", "1024x768x32", ""},
        {"v_mode 800x600x32\0"s, controlLine + "v_mode 800x600x32\\x00)", "0.750000", "1024x768x32", ""},
        {"c_bat_speed\x01 0.1", controlLine + "c_bat_speed\\x01 0.1)", "0.750000", "1024x768x32", ""},
        {"\x1b[1mc_bat_speed 0.1", controlLine + "\\x1B[1mc_bat_speed 0.1)", "0.750000", "1024x768x32", ""},
        {"c_bat_speed\x7f 0.1", controlLine + "c_bat_speed\\x7F 0.1)", "0.750000", "1024x768x32", ""},
        {"zz_other\0 1"s, controlLine + "zz_other\\x00 1)", "0.750000", "1024x768x32", ""},
        {"c_bat_speed\v 0.1", controlLine + "c_bat_speed\\x0B 0.1)", "0.750000", "1024x768x32", "c_bat_speed 0.75"},
        {"c_bat_speed 0.\v5", controlLine + "c_bat_speed 0.\\x0B5)", "0.750000", "1024x768x32", "c_bat_speed 0.75"},
        {"\fc_bat_speed 0.1", controlLine + "\\x0Cc_bat_speed 0.1)", "0.750000", "1024x768x32", "c_bat_speed 0.75"},
        {"c_bat_speed 0.1\f", controlLine + "c_bat_speed 0.1\\x0C)", "0.750000", "1024x768x32", "c_bat_speed 0.75"},
        {"zz_other\v1", controlLine + "zz_other\\x0B1)", "0.750000", "1024x768x32", ""},
        // Blanks part the name from the value.
        {"c_bat_speed\t0.5", "", "0.500000", "1024x768x32", "c_bat_speed\t0.5\r\n"},
        // Not UTF-8: a name not ours is kept as it is, a value of ours is put right.
        {"zz_other \xff\xfe\xc3", "", "0.750000", "1024x768x32", "zz_other \xff\xfe\xc3\r\n"},
        {"\xc3\x28\xa0 1", "", "0.750000", "1024x768x32", "\xc3\x28\xa0 1\r\n"},
        {"c_bat_speed 0.5\xff", "\"c_bat_speed\" 0.5\\xFF is not a plain number, 0.500000 is used", "0.500000",
         "1024x768x32", "c_bat_speed 0.500000\r\n"},
        {"v_mode 800x600x32\xc3",
         "\"v_mode\" 800x600x32\\xC3 is not a video mode (width x height x depth), 1024x768x32 is used", "0.750000",
         "1024x768x32", "v_mode 1024x768x32\r\n"},
        // After a UTF-8 mark the same, and UTF-8 of four bytes is kept too.
        {"zz_other \xff\xfe\xc3", "", "0.750000", "1024x768x32", "zz_other \xff\xfe\xc3\r\n", utf8Mark},
        {"\xc3\x28\xa0 1", "", "0.750000", "1024x768x32", "\xc3\x28\xa0 1\r\n", utf8Mark},
        {"zz_fish caf\xc3\xa9 \xf0\x9f\x90\x9f", "", "0.750000", "1024x768x32",
         "zz_fish caf\xc3\xa9 \xf0\x9f\x90\x9f\r\n", utf8Mark},
        {"c_bat_speed 0.5\xff", "\"c_bat_speed\" 0.5\\xFF is not a plain number, 0.500000 is used", "0.500000",
         "1024x768x32", "c_bat_speed 0.500000\r\n", utf8Mark},
        {"c_bat_speed\v 0.1", controlLine + "c_bat_speed\\x0B 0.1)", "0.750000", "1024x768x32", "c_bat_speed 0.75",
         utf8Mark},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.line));
        temp.Write("user/Saltmere.ini", c.mark + "c_bat_speed 0.75\r\n" + c.line + "\r\nv_vsync 0\r\n");
        std::string saved;
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run == 0 ? "first start" : "second start");
            log.ClearFrameMessages();
            auto config = MakeConfig();
            config->Load();
            float speed = 0.0f;
            config->SetRange("c_bat_speed", 0.0f, 1.0f);
            config->Register("c_bat_speed", "0.4", ConfigVariableType::Float, ConfigVariableFlags::Saved, &speed);
            EXPECT_EQ(config->GetValueString("c_bat_speed"), c.speed);
            EXPECT_EQ(config->engineVariables.v_mode, c.mode);
            EXPECT_FALSE(config->engineVariables.v_vsync);
            if (run == 0 && !c.said.empty()) {
                EXPECT_EQ(log.FrameMessagesCopy().size(), 1u) << LogText();
                EXPECT_NE(LogText().find(c.said), std::string::npos) << LogText();
            } else {
                EXPECT_EQ(LogText(), "");
            }
            config->Save();
            const std::string file = temp.Read("user/Saltmere.ini");
            EXPECT_NE(file.find(c.kept), std::string::npos) << ::testing::PrintToString(file);
            // No control byte but the line ends, and no line without a name.
            EXPECT_EQ(file.find_first_of("\0\x01\x0b\x0c\x1b\x7f"s), std::string::npos)
                << ::testing::PrintToString(file);
            EXPECT_EQ(("\n" + file).find("\n\r\n"), std::string::npos) << ::testing::PrintToString(file);
            if (run == 1) {
                EXPECT_EQ(file, saved) << "the second save wrote other bytes";
            }
            saved = file;
        }
    }
}

// A bad setting in the settings file, read before its owner registers the
// variable: the owner gives the range first, as the game does, and the engine
// gives its volume one; the setting is said in one line naming the value in
// use within the range, and that value is written back, so the next start
// says nothing. An exit rule beyond the five takes the default rule, not the
// nearer end; a bool takes 0 or 1; a video mode is width x height x depth.
// A name with no value keeps its default. Of a name given twice the last
// line counts, whether the variable is registered before the file is read or
// after. Values the program writes itself are read without a word and kept.
TEST_F(ConfigTest, ABadSettingIsSaidInOneLineNamingTheValueInUseWithinItsRange)
{
    struct Case {
        std::string line;
        std::string said; // empty: a good value, read quietly and kept
        std::string saved;
    };
    const std::string digits(300, '7');
    const Case cases[] = {
        {"c_bat_speed 5abc", "\"c_bat_speed\" 5abc is not a plain number, 1.000000 is used", "c_bat_speed 1.000000"},
        {"c_bat_speed --5", "\"c_bat_speed\" --5 is not a plain number, 0.000000 is used", "c_bat_speed 0.000000"},
        {"c_bat_speed 5", "\"c_bat_speed\" 5 is out of range, 1 is used", "c_bat_speed 1.000000"},
        {"ss_aquarium_index 7abc", "\"ss_aquarium_index\" 7abc is not a plain number, 4 is used",
         "ss_aquarium_index 4"},
        {"ss_aquarium_index -3", "\"ss_aquarium_index\" -3 is out of range, 0 is used", "ss_aquarium_index 0"},
        {"s_volume 5", "\"s_volume\" 5 is out of range, 1 is used", "s_volume 1.000000"},
        {"s_volume 5abc", "\"s_volume\" 5abc is not a plain number, 1.000000 is used", "s_volume 1.000000"},
        {"s_volume -2", "\"s_volume\" -2 is out of range, 0 is used", "s_volume 0.000000"},
        {"ss_exit_mode 5", "\"ss_exit_mode\" 5 is out of range, 2 is used", "ss_exit_mode 2"},
        {"ss_exit_mode -1", "\"ss_exit_mode\" -1 is out of range, 2 is used", "ss_exit_mode 2"},
        {"ss_exit_mode 5abc", "\"ss_exit_mode\" 5abc is not a plain number, 2 is used", "ss_exit_mode 2"},
        {"ss_exit_mode -1e400", "\"ss_exit_mode\" -1e400 is not a plain number, 2 is used", "ss_exit_mode 2"},
        {"ss_exit_mode 99999999999", "\"ss_exit_mode\" 99999999999 is out of range, 2 is used", "ss_exit_mode 2"},
        {"ss_exit_mode " + digits, "\"ss_exit_mode\" " + digits.substr(0, 32) + " is out of range, 2 is used",
         "ss_exit_mode 2"},
        {"ss_exit_mode 4", "", "ss_exit_mode 4"},
        {"ss_exit_mode 0", "", "ss_exit_mode 0"},
        // The engine's own: anisotropy from 1 to 16, a word as 0 within it;
        // the picture format 0 (TGA) or 1 (JPEG), anything else the default.
        {"r_texture_anisotropy 99", "\"r_texture_anisotropy\" 99 is out of range, 16 is used",
         "r_texture_anisotropy 16"},
        {"r_texture_anisotropy -7", "\"r_texture_anisotropy\" -7 is out of range, 1 is used", "r_texture_anisotropy 1"},
        {"r_texture_anisotropy zz9", "\"r_texture_anisotropy\" zz9 is not a plain number, 1 is used",
         "r_texture_anisotropy 1"},
        {"r_texture_anisotropy 8", "", "r_texture_anisotropy 8"},
        {"sc_take_screenshot_format 7", "\"sc_take_screenshot_format\" 7 is out of range, 0 is used",
         "sc_take_screenshot_format 0"},
        {"sc_take_screenshot_format -1", "\"sc_take_screenshot_format\" -1 is out of range, 0 is used",
         "sc_take_screenshot_format 0"},
        {"sc_take_screenshot_format 1", "", "sc_take_screenshot_format 1"},
        {"r_shadows 5abc", "\"r_shadows\" 5abc is not 0 or 1, 1 is used", "r_shadows 1"},
        {"r_shadows yes", "\"r_shadows\" yes is not 0 or 1, 0 is used", "r_shadows 0"},
        {"v_vsync nan", "\"v_vsync\" nan is not 0 or 1, 0 is used", "v_vsync 0"},
        {"v_vsync 2", "\"v_vsync\" 2 is not 0 or 1, 1 is used", "v_vsync 1"},
        {"ss_show_cursor 0x10", "\"ss_show_cursor\" 0x10 is not 0 or 1, 0 is used", "ss_show_cursor 0"},
        {"ss_show_cursor 0", "", "ss_show_cursor 0"},
        {"v_vsync 0", "", "v_vsync 0"},
        {"v_mode 800x600", "\"v_mode\" 800x600 is not a video mode (width x height x depth), 1024x768x32 is used",
         "v_mode 1024x768x32"},
        {"v_mode abc", "\"v_mode\" abc is not a video mode (width x height x depth), 1024x768x32 is used",
         "v_mode 1024x768x32"},
        {"v_mode 0x0x0", "\"v_mode\" 0x0x0 is not a video mode (width x height x depth), 1024x768x32 is used",
         "v_mode 1024x768x32"},
        {"v_mode -800x600x32",
         "\"v_mode\" -800x600x32 is not a video mode (width x height x depth), 1024x768x32 is used",
         "v_mode 1024x768x32"},
        {"v_mode 800x600x32x2",
         "\"v_mode\" 800x600x32x2 is not a video mode (width x height x depth), 1024x768x32 is used",
         "v_mode 1024x768x32"},
        {"v_mode 800X600x16", "", "v_mode 800X600x16"},
        {"v_mode Desktop", "", "v_mode Desktop"},
        // A name with nothing after it keeps its default.
        {"r_shadows", "\"r_shadows\" has no value, 1 is used", "r_shadows 1"},
        {"v_gamma \\\\ to be tried", "\"v_gamma\" has no value, 1.000000 is used", "v_gamma 1.000000"},
        {"ss_exit_mode 3\r\nSS_Exit_Mode", "\"ss_exit_mode\" has no value, 2 is used", "ss_exit_mode 2"},
        // A name given twice: the last line counts and is checked, for a
        // variable registered before the file is read as for one after.
        {"ss_exit_mode 1\r\nss_exit_mode 9", "\"ss_exit_mode\" 9 is out of range, 2 is used", "ss_exit_mode 2"},
        {"ss_exit_mode 9\r\nss_exit_mode 1", "", "ss_exit_mode 1"},
        {"ss_exit_mode 1\r\nss_exit_mode 3", "", "ss_exit_mode 3"},
        {"v_vsync 0\r\nv_vsync 2", "\"v_vsync\" 2 is not 0 or 1, 1 is used", "v_vsync 1"},
        {"v_vsync 2\r\nv_vsync 0", "", "v_vsync 0"},
        {"v_gamma 0.5\r\n\\ v_gamma 0.750000", "", "v_gamma 0.750000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 40));
        temp.Write("user/Saltmere.ini", c.line + "\r\n");
        std::string saved;
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run == 0 ? "first start" : "second start");
            log.ClearFrameMessages();
            auto config = MakeConfig();
            config->Load();
            float speed = 0.0f;
            int32_t aquarium = 0, exitMode = 0;
            bool shadows = false, cursor = false;
            config->SetRange("c_bat_speed", 0.0f, 1.0f);
            config->SetRange("ss_aquarium_index", 0.0f, 4.0f);
            config->SetChoices("ss_exit_mode", 5);
            config->Register("c_bat_speed", "0.4", ConfigVariableType::Float, ConfigVariableFlags::Saved, &speed);
            config->Register("ss_aquarium_index", "4", ConfigVariableType::Int, ConfigVariableFlags::Saved, &aquarium);
            config->Register("ss_exit_mode", "2", ConfigVariableType::Int, ConfigVariableFlags::Saved, &exitMode);
            config->Register("r_shadows", "1", ConfigVariableType::Bool, ConfigVariableFlags::Saved, &shadows);
            config->Register("ss_show_cursor", "1", ConfigVariableType::Bool, ConfigVariableFlags::Saved, &cursor);
            if (run == 0 && !c.said.empty()) {
                EXPECT_EQ(log.FrameMessagesCopy().size(), 1u) << LogText();
                EXPECT_NE(LogText().find("Console variable " + c.said + "!"), std::string::npos) << LogText();
            } else {
                EXPECT_EQ(LogText(), "");
            }
            // What is written back is the value in use, in the one line of its name.
            const std::string name = c.saved.substr(0, c.saved.find(' '));
            EXPECT_EQ(name + " " + config->GetValueString(name), c.saved);
            config->Save();
            const std::string file = temp.Read("user/Saltmere.ini");
            EXPECT_NE(file.find(c.saved + "\r\n"), std::string::npos) << file;
            const std::string lines = "\n" + file;
            EXPECT_EQ(lines.find("\n" + name + " "), lines.rfind("\n" + name + " ")) << file;
            if (run == 1) {
                EXPECT_EQ(file, saved) << "the second start changed nothing";
            }
            saved = file;
        }
    }
}

// Every float setting, the engine's and those its owners register (with the
// range they give, before or after the file is read), at a number beyond the
// float range, infinity, no number, a comma for the point and no value: said
// once with the text as written and the value in use, which the save writes
// back, also for the engine speed, which saves are otherwise not to keep; the
// next start says nothing and saves the same bytes. Beyond the float range is
// out of range: a ranged setting takes the nearer end, an unranged one the
// largest float of its sign.
TEST_F(ConfigTest, EveryFloatSettingBeyondTheFloatRangeOrNoNumberIsSaidOnceAndSavedAsUsed)
{
    struct Setting {
        const char* name;
        const char* defaultText;
        bool ranged; // within [0, 1]
        const char* shortDefault;
    };
    const Setting settings[] = {
        {"v_brightness", "1.0", false, "1"},
        {"v_contrast", "1.0", false, "1"},
        {"v_gamma", "1.0", false, "1"},
        {"t_engine_speed", "1.0", false, "1"},
        {"s_volume", "1.0", true, "1"},
        {"c_bat_speed", "0.4", true, "0.4"},
        {"ss_music_volume", "0.225", true, "0.225"},
        {"g_music_volume", "0.750000", true, "0.75"},
    };
    const std::string largest = "340282346638528859811704183484516925440.000000";
    // "@" stands for the default as said, "#" for it as written back.
    struct Text {
        std::string text;
        std::string said, saved; // ranged
        std::string unrangedSaid, unrangedSaved;
    };
    const Text texts[] = {
        {"1e39", "1e39 is out of range, 1 is used", "1.000000", "1e39 is out of range, 3.40282e+38 is used", largest},
        {"1e400", "1e400 is out of range, 1 is used", "1.000000", "1e400 is out of range, 3.40282e+38 is used",
         largest},
        {"-1e39", "-1e39 is out of range, 0 is used", "0.000000", "-1e39 is out of range, -3.40282e+38 is used",
         "-" + largest},
        {"nan", "nan is not a number, @ is used", "#", "nan is not a number, @ is used", "#"},
        {"inf", "inf is not a number, @ is used", "#", "inf is not a number, @ is used", "#"},
        {"1,5", "1,5 is not a plain number, 1.000000 is used", "1.000000",
         "1,5 is not a plain number, 1.000000 is used", "1.000000"},
        {"", "has no value, # is used", "#", "has no value, # is used", "#"},
    };
    const auto fill = [](std::string text, const Setting& setting, const std::string& written) {
        for (size_t at = text.find_first_of("@#"); at != std::string::npos; at = text.find_first_of("@#", at))
            text.replace(at, 1, text[at] == '@' ? std::string(setting.shortDefault) : written);
        return text;
    };
    for (const Setting& setting : settings) {
        for (const Text& t : texts) {
            const std::string line = std::string(setting.name) + " " + t.text;
            SCOPED_TRACE(line);
            const std::string written = VantorEngine::FloatToString(std::stof(setting.defaultText), 6);
            const std::string said = "Console variable \"" + std::string(setting.name) + "\" " +
                                     fill(setting.ranged ? t.said : t.unrangedSaid, setting, written) + "!";
            const std::string saved =
                std::string(setting.name) + " " + fill(setting.ranged ? t.saved : t.unrangedSaved, setting, written);
            temp.Write("user/Saltmere.ini", line + "\r\nv_vsync 0\r\n");
            std::string before;
            for (int run = 0; run < 2; ++run) {
                SCOPED_TRACE(run == 0 ? "first start" : "second start");
                log.ClearFrameMessages();
                auto config = MakeConfig();
                config->Load();
                float speed = 0.0f, saverMusic = 0.0f, music = 0.0f;
                config->SetRange("c_bat_speed", 0.0f, 1.0f);
                config->SetRange("ss_music_volume", 0.0f, 1.0f);
                config->Register("c_bat_speed", "0.4", ConfigVariableType::Float, ConfigVariableFlags::Saved, &speed);
                config->Register("ss_music_volume", "0.225", ConfigVariableType::Float, ConfigVariableFlags::Saved,
                                 &saverMusic);
                config->SetRange("g_music_volume", 0.0f, 1.0f);
                config->Register("g_music_volume", "0.750000", ConfigVariableType::Float, ConfigVariableFlags::Saved,
                                 &music);
                if (run == 0) {
                    EXPECT_EQ(log.FrameMessagesCopy().size(), 1u) << LogText();
                    EXPECT_NE(LogText().find(said), std::string::npos) << said << " in " << LogText();
                } else {
                    EXPECT_EQ(LogText(), "");
                }
                EXPECT_EQ(std::string(setting.name) + " " + config->GetValueString(setting.name), saved);
                config->Save();
                const std::string file = temp.Read("user/Saltmere.ini");
                EXPECT_NE(("\n" + file).find("\n" + saved + "\r\n"), std::string::npos) << file;
                if (run == 1) {
                    EXPECT_EQ(file, before) << "the second start changed nothing";
                }
                before = file;
            }
        }
    }
}

// A value read from the file before the owner limits its variable is checked
// when the range is set: nothing unusable reaches play or the next save.
TEST_F(ConfigTest, ASavedValueOutsideItsRangeIsPutRightWhenTheRangeIsSetAndNotWrittenBack)
{
    temp.Write("user/Saltmere.ini", "c_bat_speed nan\r\ns_volume 7\r\nss_exit_mode -3\r\n");
    auto config = MakeConfig();
    config->Load();
    float speed = 0.0f;
    int32_t exitMode = 0;
    config->Register("c_bat_speed", "0.4", ConfigVariableType::Float, ConfigVariableFlags::Saved, &speed);
    config->Register("ss_exit_mode", "2", ConfigVariableType::Int, ConfigVariableFlags::Saved, &exitMode);
    EXPECT_FLOAT_EQ(speed, 0.4f);
    config->SetRange("s_volume", 0.0f, 1.0f);
    config->SetRange("ss_exit_mode", 0.0f, 4.0f);
    EXPECT_FLOAT_EQ(config->engineVariables.s_volume, 1.0f);
    EXPECT_EQ(exitMode, 0);
    config->Save();
    const std::string saved = temp.Read("user/Saltmere.ini");
    EXPECT_NE(saved.find("c_bat_speed 0.400000\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("s_volume 1.000000\r\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("nan"), std::string::npos) << saved;
}

// The typed getters give what the variable holds: the float exactly as
// stored, never a value the configuration refused, and the kept value of a
// variable whose owner has gone.
TEST_F(ConfigTest, AFloatIsReadAsStoredAndNeverAsARefusedValue)
{
    auto config = MakeConfig();
    float speed = 0.0f;
    int32_t quality = 0;
    config->Register("c_bat_speed", "0.4", ConfigVariableType::Float, ConfigVariableFlags::Saved, &speed);
    config->Register("r_graphics_quality", "2", ConfigVariableType::Int, ConfigVariableFlags::Saved, &quality);
    config->SetRange("c_bat_speed", 0.0f, 1.0f);

    config->ExecuteLine("c_bat_speed 0.1234567");
    EXPECT_EQ(config->GetValueString("c_bat_speed"), "0.123457");
    EXPECT_EQ(config->GetFloat("C_BAT_SPEED"), 0.1234567f);
    const std::pair<const char*, float> refused[] = {
        {"c_bat_speed nan", 0.4f}, {"c_bat_speed inf", 0.4f}, {"c_bat_speed 5", 1.0f}};
    for (const auto& [line, used] : refused) {
        config->ExecuteLine(line);
        EXPECT_EQ(config->GetFloat("c_bat_speed"), used) << line;
    }
    EXPECT_EQ(config->GetFloat("r_graphics_quality"), 2.0f);
    EXPECT_EQ(config->GetFloat("nothing"), 0.0f);

    config->ExecuteLine("c_bat_speed 0.75");
    config->Unregister("c_bat_speed");
    speed = 0.1f; // no longer read
    EXPECT_EQ(config->GetFloat("c_bat_speed"), 0.75f);
}

// A default read through its typed getter is what putting the variable back
// to its default stores: the same conversion, the same range.
TEST_F(ConfigTest, ADefaultIsReadAsResettingWouldStoreIt)
{
    struct Case {
        const char* name;
        ConfigVariableType type;
        const char* defaultText;
        float minimum, maximum; // no range when equal
        float expected;
    };
    const Case cases[] = {
        {"g_float", ConfigVariableType::Float, "0.225", 0.0f, 0.0f, 0.225f},
        {"g_float_limited", ConfigVariableType::Float, "3", 0.0f, 1.0f, 1.0f},
        {"g_float_nan", ConfigVariableType::Float, "nan", 0.0f, 0.0f, 0.0f},
        {"g_float_nan_limited", ConfigVariableType::Float, "nan", 0.5f, 1.0f, 0.5f},
        {"g_int", ConfigVariableType::Int, "4", 0.0f, 0.0f, 4.0f},
        {"g_int_limited", ConfigVariableType::Int, "9", 0.0f, 4.0f, 4.0f},
        {"g_int_huge", ConfigVariableType::Int, "99999999999", 0.0f, 0.0f, static_cast<float>(INT32_MAX)},
        {"g_bool_on", ConfigVariableType::Bool, "1", 0.0f, 0.0f, 1.0f},
        {"g_bool_off", ConfigVariableType::Bool, "0", 0.0f, 0.0f, 0.0f},
    };
    auto config = MakeConfig();
    for (const Case& c : cases) {
        float floatValue = 0.0f;
        int32_t intValue = 0;
        bool boolValue = false;
        void* storage = c.type == ConfigVariableType::Float ? static_cast<void*>(&floatValue)
                        : c.type == ConfigVariableType::Int ? static_cast<void*>(&intValue)
                                                            : static_cast<void*>(&boolValue);
        config->Register(c.name, c.defaultText, c.type, ConfigVariableFlags::None, storage);
        if (c.minimum != c.maximum)
            config->SetRange(c.name, c.minimum, c.maximum);
        config->SetValue(c.name, "0.5");
        config->ResetToDefault(c.name);
        switch (c.type) {
        case ConfigVariableType::Float:
            EXPECT_EQ(config->GetDefaultFloat(c.name), floatValue) << c.name;
            EXPECT_EQ(config->GetDefaultFloat(c.name), c.expected) << c.name;
            break;
        case ConfigVariableType::Int:
            EXPECT_EQ(config->GetDefaultInt(c.name), intValue) << c.name;
            EXPECT_EQ(static_cast<float>(config->GetDefaultInt(c.name)), c.expected) << c.name;
            break;
        default:
            EXPECT_EQ(config->GetDefaultBool(c.name), boolValue) << c.name;
            EXPECT_EQ(config->GetDefaultBool(c.name), c.expected != 0.0f) << c.name;
            break;
        }
        config->Unregister(c.name);
    }
    EXPECT_EQ(config->GetDefaultInt("nothing"), 0);
    EXPECT_EQ(config->GetDefaultFloat("nothing"), 0.0f);
    EXPECT_FALSE(config->GetDefaultBool("nothing"));
}

TEST_F(ConfigTest, TheVideoModeAndItsDefaultAreReadAsNumbers)
{
    auto config = MakeConfig();
    config->ExecuteLine("v_mode 800X600x16");
    int32_t width = 0, height = 0, bits = 0;
    config->GetVideoMode(&width, &height, &bits);
    EXPECT_EQ(std::make_tuple(width, height, bits), std::make_tuple(800, 600, 16));
    config->GetDefaultVideoMode(&width, &height, nullptr);
    config->GetDefaultVideoMode(nullptr, nullptr, &bits);
    EXPECT_EQ(std::make_tuple(width, height, bits), std::make_tuple(1024, 768, 32));
}

// A line longer than any value of ours is passed over and a file too large
// for settings is not read at all: one error line each, the defaults stand
// for what was not read, and the start does not stall on it.
TEST_F(ConfigTest, OverlongLinesAndHugeSettingsFilesAreRefusedWithOneLine)
{
    const std::string longLine = "v_mode " + std::string(Config::MaxLineLength, '9') + "x600x32";
    temp.Write("user/Saltmere.ini", "v_vsync 0\r\n" + longLine + "\r\n" + longLine + "\r\nv_fullscreen 0\r\n");
    auto config = MakeConfig();
    config->Load();
    EXPECT_FALSE(config->engineVariables.v_vsync);
    EXPECT_FALSE(config->engineVariables.v_fullscreen);
    EXPECT_EQ(config->engineVariables.v_mode, "1024x768x32");
    ASSERT_EQ(log.FrameMessagesCopy().size(), 1u) << LogText();
    EXPECT_NE(LogText().find("2 line(s) longer than 4096 characters not read"), std::string::npos) << LogText();

    log.ClearFrameMessages();
    std::string huge = "v_vsync 0\r\n";
    huge += std::string(static_cast<size_t>(Config::MaxFileSize), ' ');
    temp.Write("user/Saltmere.ini", huge);
    config->Load();
    EXPECT_TRUE(config->engineVariables.v_vsync);
    ASSERT_EQ(log.FrameMessagesCopy().size(), 1u) << LogText();
    EXPECT_NE(LogText().find("it is not read and the defaults stand"), std::string::npos) << LogText();
}

// A settings file too large to read, found so at Load or grown so by the
// save: whatever it holds, the defaults are not written over it. It keeps
// every byte and is said once, on standard error and in the log, however
// often the program saves.
TEST_F(ConfigTest, ASettingsFileTooLargeToReadIsNeverWrittenOverAndSaidOnce)
{
    struct Case {
        const char* name;
        bool largeAtLoad;
        const char* said;
    };
    const Case cases[] = {
        {"AtLoad", true,
         "\" is 4194315 bytes, more than 4194304: it is not read and the defaults stand; it is not "
         "written over\n"},
        {"BySave", false, "\" cannot be read (it is 4194315 bytes, more than 4194304): it is not written over\n"},
    };
    std::string huge = "v_vsync 0\r\n";
    huge += std::string(static_cast<size_t>(Config::MaxFileSize), ' ');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.ClearFrameMessages();
        const std::string file = std::string("user/") + c.name + ".ini";
        temp.Write(file, c.largeAtLoad ? huge : "v_vsync 0\r\n");
        Config config("1024x768x32", c.name, &log, &memory, &files, temp.Path() + "\\user", false, false, true);
        ::testing::internal::CaptureStderr();
        config.Load();
        temp.Write(file, huge);
        config.engineVariables.v_mode = "640x480x16";
        config.Save();
        config.Save();
        const std::string said = ::testing::internal::GetCapturedStderr();

        EXPECT_EQ(temp.Read(file), huge);
        EXPECT_FALSE(std::filesystem::exists(temp.File(file + ".new")));
        const std::string line = "Test: Settings file \"" + temp.File(file) + c.said;
        EXPECT_EQ(said, line);
        ASSERT_EQ(log.FrameMessagesCopy().size(), 1u) << LogText();
        EXPECT_EQ(log.FrameMessagesCopy()[0].type, VantorEngine::LogMessageType::Error);
        EXPECT_NE(LogText().find(line.substr(std::string("Test: ").size(), line.size() - 7)), std::string::npos)
            << LogText();
    }
}

// A settings file kept with the user's other dotfiles and linked to from
// the settings folder, private to its owner: the save writes the file the
// link leads to, keeps its mode and its lines, and the link stays.
TEST_F(ConfigTest, ASettingsFileThatIsALinkIsSavedWhereItLeadsWithItsMode)
{
    const std::string kept = temp.Write("dotfiles/Saltmere.ini", "v_vsync 0\r\nzz_custom 5\r\n");
    std::filesystem::permissions(kept, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace);
    std::filesystem::create_directories(temp.File("user"));
    std::filesystem::create_symlink("../dotfiles/Saltmere.ini", temp.File("user/Saltmere.ini"));
    auto config = MakeConfig();
    config->Load();
    config->engineVariables.v_mode = "640x480x16";
    config->Save();

    EXPECT_EQ(LogText(), "");
    ASSERT_TRUE(std::filesystem::is_symlink(temp.File("user/Saltmere.ini")));
    EXPECT_EQ(std::filesystem::read_symlink(temp.File("user/Saltmere.ini")), "../dotfiles/Saltmere.ini");
    const std::string saved = temp.Read("dotfiles/Saltmere.ini");
    EXPECT_NE(saved.find("v_mode 640x480x16\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("zz_custom 5\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("v_vsync 0\r\n"), std::string::npos) << saved;
    EXPECT_EQ(std::filesystem::status(kept).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(temp.File("user/Saltmere.ini.new"))));
    EXPECT_FALSE(std::filesystem::exists(temp.File("dotfiles/Saltmere.ini.new")));
}

// A settings save that fails on a full disk is said on standard error once,
// naming the file and the reason, and logged each time.
TEST_F(ConfigTest, AFailedSaveIsSaidOnceOnStandardErrorWithTheFileAndTheReason)
{
    const std::string previous = "v_vsync 0\r\n" + UnknownLines();
    temp.Write("user/Saltmere.ini", previous);
    auto config = MakeConfig();
    ::testing::internal::CaptureStderr();
    {
        TestSupport::FullDisk full(4096);
        ASSERT_TRUE(full.set);
        config->Save();
        config->Save();
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(temp.Read("user/Saltmere.ini") == previous);
    const std::string line = "Test: Failed to save settings \"" + temp.File("user/Saltmere.ini") + "\": ";
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line), said.rfind(line)) << said;
    EXPECT_NE(said.find("File too large"), std::string::npos) << said;
    size_t errors = 0;
    for (const auto& message : log.FrameMessagesCopy())
        errors += message.type == VantorEngine::LogMessageType::Error ? 1 : 0;
    EXPECT_EQ(errors, 2u) << LogText();
}

} // namespace
