#include "game/app/Game.h"
#include "game/menus/GUIFirstScreenWindow.h"

#include "engine/Engine.h"
#include "engine/EngineParams.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Config.h"
#include "engine/core/FatalError.h"
#include "engine/core/Log.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Timer.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIManager.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "game/app/OpenRun.h"
#include "game/scenery/FishManager.h"
#include "game/session/LevelManager.h"
#include "game/session/ProfileManager.h"
#include "gametools/Fonts.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameSounds.h"
#include "gametools/GameTexts.h"
#include "gametools/LanguageEntry.h"
#include "gametools/LanguageManager.h"
#include "gametools/MusicTrack.h"
#include "gametools/RegistryAccess.h"
#include "tests/support/InstalledGame.h"
#include "tests/support/PngPicture.h"
#include "tests/support/ProgramLogs.h"
#include "tests/support/ScopedSeam.h"
#include "tests/support/TempFolder.h"
#include "tools/contentkit/dataset/LevelsData.h"
#include "tools/contentkit/dataset/SceneryData.h"
#include "tools/contentkit/writers/ProfileListWriter.h"
#include "tools/contentkit/writers/ProfileWriter.h"

#include "platform/audio/AudioDevice.h"
#include "platform/capture/FrameReadBack.h"
#include "platform/folders/Folders.h"
#include "platform/registry/Registry.h"
#include "platform/seam/TestSeam.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using namespace Corvalid;

namespace {

// The program's folder, the shared data folder and the user's configuration
// folder all point into the test's own folder.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override { WriteDataTree("program"); }

    // The game's fonts and texts in English and Russian below the folder, and
    // level lists without stages (the loader reads them): 13
    // fonts of heights 10 (English) or 20 (Russian) and up, their glyph files
    // left out (such a font draws nothing, which is no error), and one text.
    void WriteDataTree(const std::string& folder)
    {
        for (const auto& [code, height, title] :
             {std::tuple<const char*, int, const char*>{"en", 10, "Title"}, {"ru", 20, "Заголовок"}}) {
            std::string fonts = "13 2\r\n";
            for (int i = 0; i < 13; ++i)
                fonts += "data\\fonts\\none.fnt fonts\\none.tga fonts\\none_alpha.tga " + std::to_string(height + i) +
                         " 0.3 1 0\r\n";
            temp.Write(folder + "/data/fonts_" + code + ".ini", fonts);
            temp.Write(folder + "/data/texts_" + code + ".ini",
                       std::string("\xEF\xBB\xBF[TITLE]\r\n") + title + "\r\n");
        }
        temp.Write(folder + "/data/levels/stages.ini", "0\r\n");
    }

    static void WriteValue(platform::RegistryRoot root, const std::string& name, const std::string& value)
    {
        ASSERT_TRUE(platform::Registry::CreateKey(root, GameTools::ProductKey()));
        ASSERT_TRUE(platform::Registry::WriteString(root, GameTools::ProductKey(), name, value));
    }

    TestSupport::TempFolder temp;
    TestSupport::InstalledGame installed{temp};
};

// The game's window keeps the focus given (or its lack) while the hold lasts,
// whatever the display's other windows do; the hold ends before the game does.
class FocusHold {
public:
    FocusHold(Game& game, bool focused)
        : window(*game.engine->window->handle),
          seam([this, focused] { platform::TestSeam::HoldFocus(window, focused); },
               [this] { platform::TestSeam::ReleaseFocus(window); })
    {}

private:
    platform::Window& window;
    TestSupport::ScopedSeam seam;
};

TEST_F(GameTest, VersionAndInstallPathComeFromTheMachineFirst)
{
    WriteValue(platform::RegistryRoot::LocalMachine, "Version", "123");
    WriteValue(platform::RegistryRoot::CurrentUser, "Version", "200");
    WriteValue(platform::RegistryRoot::CurrentUser, "InstallPath", temp.File("install"));
    WriteDataTree("install");
    Game game(GameModeGame);
    EXPECT_EQ(game.engine->GetWindowTitle(), "Saltmere 1.23");
    EXPECT_EQ(game.engine->params.baseFolder, temp.File("install"));
}

TEST_F(GameTest, WithoutRegistryValuesTheGameIsVersionOneInItsOwnFolder)
{
    {
        Game game(GameModeGame);
        EXPECT_EQ(game.engine->GetWindowTitle(), "Saltmere 1.00");
        EXPECT_EQ(game.engine->params.baseFolder, temp.File("program"));
        EXPECT_EQ(game.userDataFolder, temp.File("data") + "\\Brindlecraft\\Saltmere");
        EXPECT_TRUE(game.engine->window->fullscreen);
        game.engine->RequestExit();
        game.Frame();
        EXPECT_TRUE(game.engine->IsExitRequested());
    }
    // The log and the settings file are in the user-data folder.
    const std::string userData = temp.File("data/Brindlecraft/Saltmere/");
    EXPECT_TRUE(std::filesystem::exists(userData + "Saltmere.html"));
    EXPECT_TRUE(std::filesystem::exists(userData + "Saltmere.ini"));
}

TEST_F(GameTest, TheGamesVariablesKeepTheirSavedValuesAcrossARun)
{
    // Values saved by an earlier run, among the game's and the engine's own.
    temp.Write("data/Brindlecraft/Saltmere/Saltmere.ini",
               "c_bat_speed 0.700000\r\nr_shadows 0\r\nr_graphics_quality 0\r\nss_exit_mode 4\r\n"
               "ss_music_volume 0.500000\r\nui_custom_cursor 1\r\ni_aquarium_index 3\r\ns_volume 0.250000\r\n");
    {
        Game game(GameModeGame);
        EXPECT_FLOAT_EQ(game.variables.c_bat_speed, 0.7f);
        EXPECT_FALSE(game.variables.r_shadows);
        EXPECT_EQ(game.variables.r_graphics_quality, 0);
        EXPECT_EQ(game.variables.ss_exit_mode, 4);
        EXPECT_FLOAT_EQ(game.variables.ss_music_volume, 0.5f);
        EXPECT_TRUE(game.variables.ui_custom_cursor);
        // Read-only: no console line sets it, but the file keeps it between runs.
        EXPECT_EQ(game.variables.i_aquarium_index, 3);
        VantorEngine::Config& config = *game.engine->config;
        EXPECT_EQ(config.ExecuteLine("i_aquarium_index 2").code, VantorEngine::ExecuteResult::ReadOnly);
        // The commands are known and idle.
        for (const char* command : {"d_get_used_video_memory_size", "d_get_manages_occupation", "d_get_loaded_textures",
                                    "g_update_video_mode"}) {
            EXPECT_TRUE(config.IsCommandIdle(command)) << command;
            EXPECT_EQ(config.ExecuteLine(command).code, VantorEngine::ExecuteResult::Done) << command;
        }
        game.engine->RequestExit();
    }
    // Saved at exit in name order: the values read, the defaults of the rest,
    // the tank counter and no command.
    std::map<std::string, std::string> saved;
    std::istringstream lines(temp.Read("data/Brindlecraft/Saltmere/Saltmere.ini"));
    std::string name, value;
    while (lines >> name >> value)
        saved[name] = value;
    const std::map<std::string, std::string> expected = {
        {"c_bat_speed", "0.700000"},
        {"d_show_statistics", "0"},
        {"r_block_fragments", "1"},
        {"r_caustic", "1"},
        {"r_chest_glow", "1"},
        {"r_environment_detail", "1"},
        {"r_fish", "1"},
        {"r_geometry_detail", "1"},
        {"r_graphics_auto_detected", "0"},
        {"r_graphics_quality", "0"},
        {"r_particles", "1"},
        {"r_plankton", "1"},
        {"r_shadows", "0"},
        {"ss_aquarium_index", "4"},
        {"ss_exit_mode", "4"},
        {"ss_music_volume", "0.500000"},
        {"ss_show_cursor", "1"},
        {"ui_custom_cursor", "1"},
        {"s_volume", "0.250000"},
        {"i_aquarium_index", "3"},
    };
    for (const auto& [variable, text] : expected)
        EXPECT_EQ(saved[variable], text) << variable;
    for (const char* absent : {"g_update_video_mode", "d_get_loaded_textures"})
        EXPECT_EQ(saved.count(absent), 0u) << absent;
}

TEST_F(GameTest, WithoutTheFocusAFrameStillRefreshesTheDeviceAndRunsQueuedSounds)
{
    // A sound device that plays only when the test pulls its mix.
    platform::AudioDeviceOptions options;
    options.backend = platform::AudioBackend::ReadBack;
    platform::AudioDevice::SetDefaultOptions(options);
    struct RestoreAudio {
        ~RestoreAudio() { platform::AudioDevice::SetDefaultOptions(platform::AudioDeviceOptions()); }
    } restoreAudio;

    Game game(GameModeGame);
    ASSERT_NE(game.engine->soundManager, nullptr);
    // Other tests' windows share the display and may hand the focus back.
    const FocusHold focus(game, false);
    ASSERT_FALSE(game.engine->window->HasFocus());

    // The device refresh lowers the anisotropy to what the device offers.
    game.engine->config->engineVariables.r_texture_anisotropy = 99;
    VantorEngine::Sound* sound = game.engine->soundManager->CreateSound("sounds\\missing.wav");
    game.engine->soundManager->QueuePlay(sound);
    // The frame drawn last reaches the window: nothing is drawn while the
    // focus is away.
    game.engine->Update();
    platform::GraphicsDevice& device = *game.engine->renderSystem->device;
    const uint64_t shown = device.ShownFrameCount();
    game.Frame();
    EXPECT_EQ(device.ShownFrameCount(), shown + 1);
    EXPECT_EQ(game.engine->config->engineVariables.r_texture_anisotropy,
              std::max(game.engine->renderSystem->maxAnisotropy, 1));
    EXPECT_EQ(sound->GetState(), VantorEngine::SoundState::Playing);
    game.engine->soundManager->DeleteSound(sound);
}

TEST_F(GameTest, AUserDataFolderThatCannotBeWrittenIsReportedOnceOnStandardErrorAndInTheLog)
{
    // A file stands where the folder's parent should be: it cannot be made.
    temp.Write("blocked", "");
    platform::OverrideCommonAppDataFolder(temp.File("blocked"));
    const std::string folder = temp.File("blocked/Brindlecraft/Saltmere");
    ::testing::internal::CaptureStderr();
    {
        // The screensaver's preview shows no first screen, whose frames would
        // empty the log's list of this frame's messages before it is read.
        Game game(GameModeSaverPreview);
        bool logged = false;
        for (const VantorEngine::LogMessage& message : game.engine->log->FrameMessagesCopy())
            logged = logged || (message.type == VantorEngine::LogMessageType::Error &&
                                message.text.find("\"" + folder + "\" cannot be written") != std::string::npos);
        EXPECT_TRUE(logged);
        game.engine->RequestExit();
        game.Frame();
    }
    const std::string errors = ::testing::internal::GetCapturedStderr();
    const std::string line = "Saltmere: The user-data folder \"" + folder + "\" cannot be written (";
    EXPECT_NE(errors.find(line), std::string::npos) << errors;
    EXPECT_EQ(errors.find(line), errors.rfind(line)) << "once: " << errors;
    EXPECT_NE(errors.find("Not a directory"), std::string::npos) << errors;

    // Without a home folder the data folder is not even a full path.
    EXPECT_NE(Game::UserDataFolderProblem(".\\.local\\share\\Brindlecraft\\Saltmere").find("there is no home folder"),
              std::string::npos);
    // A folder that can be made and written is no problem, and is made.
    EXPECT_EQ(Game::UserDataFolderProblem(temp.File("fine/Brindlecraft")), "");
    EXPECT_TRUE(std::filesystem::is_directory(temp.File("fine/Brindlecraft")));
}

TEST_F(GameTest, TheGameToolsAreMadeOverTheRegistrysLanguage)
{
    WriteValue(platform::RegistryRoot::CurrentUser, "Language", "ru");
    Game game(GameModeGame);
    VantorEngine::Camera* camera = game.engine->guiManager->camera;
    EXPECT_EQ(camera->width, 800.0f);
    EXPECT_EQ(camera->height, 600.0f);
    ASSERT_NE(game.gameSounds, nullptr);
    EXPECT_FLOAT_EQ(game.gameSounds->GetDefaultMusicVolume(), 0.225f);
    EXPECT_FLOAT_EQ(game.gameSounds->GetDefaultSoundVolume(), 0.9f);
    ASSERT_NE(game.languageManager, nullptr);
    EXPECT_EQ(game.languageManager->chosen->code, "ru");
    ASSERT_NE(game.guiHelper, nullptr);
    EXPECT_EQ(game.guiHelper->gameSounds, game.gameSounds);
    EXPECT_EQ(game.guiHelper->soundExtension, "ogg");
    EXPECT_EQ(game.guiHelper->SelectSoundName(), "menusounds\\button_select.ogg");
    // The game makes all its fonts at once, through the widget factory.
    ASSERT_NE(game.fonts, nullptr);
    EXPECT_EQ(game.fonts->factory, game.guiHelper);
    EXPECT_EQ(game.fonts->path, "data\\fonts_ru.ini");
    ASSERT_EQ(game.fonts->fonts.size(), 13u);
    for (size_t i = 0; i < 13; ++i) {
        ASSERT_NE(game.fonts->fonts[i], nullptr);
        EXPECT_FLOAT_EQ(game.fonts->fonts[i]->height, 20.0f + float(i));
    }
    EXPECT_EQ(game.guiHelper->fontHandles.size(), 13u);
    ASSERT_NE(game.gameTexts, nullptr);
    EXPECT_EQ(game.gameTexts->GetText("TITLE"), u"Заголовок");
    // The cursor comes right after the texts, with the system pointer by default.
    EXPECT_NE(game.gameCursor, nullptr);
    // A frame runs the music and the factory's double clicks, then the engine.
    game.Frame();
    game.engine->RequestExit();
}

TEST_F(GameTest, EachModeHasItsInterfaceSpaceFontsAndTexts)
{
    struct Case {
        GameMode mode;
        float width, height;
        bool fonts;
        bool fontsMadeAtOnce;
    };
    const Case cases[] = {
        {GameModeSaverRun, 800, 600, true, false},
        {GameModeSaverPreview, 800, 600, false, false},
        {GameModeSaverSettings, 495, 392, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Game game(c.mode);
        EXPECT_EQ(game.engine->guiManager->camera->width, c.width);
        EXPECT_EQ(game.engine->guiManager->camera->height, c.height);
        EXPECT_NE(game.gameSounds, nullptr);
        EXPECT_NE(game.languageManager, nullptr);
        EXPECT_NE(game.guiHelper, nullptr);
        EXPECT_EQ(game.fonts != nullptr, c.fonts);
        EXPECT_EQ(game.gameTexts != nullptr, c.fonts);
        if (game.fonts) {
            EXPECT_EQ(game.fonts->fonts.size(), 13u);
            EXPECT_EQ(game.fonts->fonts[7] != nullptr, c.fontsMadeAtOnce);
            EXPECT_NE(game.fonts->GetFont(7), nullptr);
        }
        game.engine->RequestExit();
    }
}

TEST_F(GameTest, AFontsTableTooShortForTheGameEndsTheStart)
{
    temp.Write("program/data/fonts_en.ini", "12 2\r\n");
    try {
        Game game(GameModeGame);
        ADD_FAILURE() << "the game started";
    } catch (const VantorEngine::FatalError& error) {
        EXPECT_NE(error.message.find("\"data/fonts_en.ini\""), std::string::npos) << error.message;
    }
}

// What the start-up record takes from its inputs: the mode chooses the log's
// name, whether the settings are saved and whether full screen is forced; the
// registry's version, the installation path, the user-data folder and the
// parent window pass through to where the engine reads them.
TEST(GameParamsTest, TheModeAndTheInstallationShapeTheStartUpRecord)
{
    struct Mode {
        GameMode mode;
        const char* logName;
        bool saveConfigOnExit;
        bool forceDefaultFullscreen;
    };
    const Mode modes[] = {
        {GameModeGame, "Saltmere", true, false},
        {GameModeSaverRun, "Saltmere Screensaver", false, true},
        {GameModeSaverPreview, "Saltmere Screensaver Preview", true, false},
        {GameModeSaverSettings, "Saltmere Screensaver Config", true, false},
    };
    struct Installation {
        platform::NativeWindowId parent;
        const char* versionText;
        int32_t version;
        const char* installPath;
        const char* userData;
    };
    const Installation installations[] = {
        {0, "100", 100, "/opt/saltmere", "/home/a/.local/share/Brindlecraft/Saltmere"},
        {42, "123", 123, "/srv/games/saltmere", "/data/user"},
    };
    for (const Mode& m : modes) {
        for (const Installation& i : installations) {
            SCOPED_TRACE(std::to_string(m.mode) + " " + i.versionText);
            const VantorEngine::EngineParams params =
                Game::MakeEngineParams(m.mode, i.parent, i.versionText, i.installPath, i.userData);
            EXPECT_EQ(params.logName, m.logName);
            EXPECT_EQ(params.saveConfigOnExit, m.saveConfigOnExit);
            EXPECT_EQ(params.forceDefaultFullscreen, m.forceDefaultFullscreen);
            EXPECT_EQ(params.version, i.version);
            EXPECT_EQ(params.baseFolder, i.installPath);
            EXPECT_EQ(params.logFolder, i.userData);
            EXPECT_EQ(params.configFolder, i.userData);
            EXPECT_EQ(params.parentWindow, i.parent);
        }
    }
}

} // namespace

namespace {

// The game's objects come from the worker "LoadGameObjects"; the main thread
// then draws them. A loader that had taken the OpenGL context or made a GL
// call for the main thread would leave the main thread unable to draw and
// read back its frame.
TEST_F(GameTest, TheLoaderBuildsTheGameObjectsAndTheMainThreadDrawsThem)
{
    ContentKit::WriteSceneryData(temp.File("program"));
    ContentKit::WriteLevelsData(temp.File("program"));
    temp.Write("data/Brindlecraft/Saltmere/Saltmere.ini", "v_fullscreen 0\r\n");

    Game game(GameModeGame);
    // Other tests' windows come and go on the shared display and move its
    // focus; the game draws only with the focus.
    const FocusHold focus(game, true);
    EXPECT_EQ(game.worker.thread.Name(), "LoadGameObjects");
    EXPECT_TRUE(game.worker.thread.HasEnded());
    EXPECT_TRUE(game.worker.done);
    ASSERT_NE(game.levelManager, nullptr);
    EXPECT_GT(game.levelManager->GetStageCount(), 0);
    ASSERT_NE(game.profileManager, nullptr);
    ASSERT_NE(game.fishManager, nullptr);
    EXPECT_FALSE(game.fishManager->GetPool().empty());
    for (int32_t track = 0; track < 6; ++track)
        EXPECT_NE(game.gameSounds->FindMusicTrack(track), nullptr) << track;
    // The menu music starts on channel 0 once loading is over.
    EXPECT_EQ(game.gameSounds->FindMusicChannel(0), game.gameSounds->FindMusicTrack(0));

    // The logos and the loading screen would cover the frame: this test
    // looks at the scene behind them, without a menu.
    delete game.firstScreen;
    game.firstScreen = nullptr;
    VantorEngine::Camera* camera = game.engine->cameraManager->defaultCamera;
    camera->position = VantorEngine::Vector3(0.0f, -60.0f, 70.0f);
    camera->angles = VantorEngine::Vector3(1.2f, 0.0f, 0.0f);
    auto frames = [&](int count) {
        std::vector<uint8_t> pixels;
        uint32_t width = 0, height = 0;
        for (int i = 0; i < count; ++i) {
            game.engine->renderSystem->backgroundColor = VantorEngine::Color(0.05f, 0.25f, 0.4f, 1.0f);
            game.Frame();
        }
        EXPECT_EQ(platform::GraphicsResult::Ok,
                  platform::FrameReadBack::Read(*game.engine->renderSystem->device, pixels, width, height));
        EXPECT_EQ(width, 800u);
        return pixels;
    };
    frames(3);
    game.fishManager->ActivateInGame(true);
    const std::vector<uint8_t> withFish = frames(20);
    TestSupport::SavePng("game_loaded_fish.png", withFish, 800, 600);
    ASSERT_EQ(withFish.size(), 800u * 600u * 4u);
    // The main thread still draws: its cleared background is in the frame.
    long background = 0;
    for (size_t i = 0; i < withFish.size(); i += 4)
        background += std::abs(int(withFish[i + 2]) - 13) < 8 && std::abs(int(withFish[i + 1]) - 64) < 8;
    EXPECT_GT(background, 1000);
    game.fishManager->ActivateInGame(false);
    game.engine->RequestExit();
}

// "g_update_video_mode" applies a new v_mode: the textures are rebuilt on the
// worker "ChangeVideoMode", which keeps the notice up for three seconds, and
// every model hidden meanwhile is visible again afterwards.
TEST_F(GameTest, UpdateVideoModeRunsTheChangeVideoModeWorkerAndKeepsDrawing)
{
    temp.Write("data/Brindlecraft/Saltmere/Saltmere.ini", "v_fullscreen 0\r\n");
    Game game(GameModeGame);
    const FocusHold focus(game, true);
    game.Frame();
    VantorEngine::Model* model = game.engine->modelManager->CreateModel(0, 3, nullptr);
    ASSERT_NE(model, nullptr);
    model->flags |= VantorEngine::ModelFlags::Visible;

    VantorEngine::Config& config = *game.engine->config;
    config.SetValue("v_mode", "640x480x32");
    config.SetCommandIdle("g_update_video_mode", false);
    VantorEngine::Timer* timer = game.engine->timeManager->defaultTimer;
    const float start = timer->GetTime();
    game.Frame();
    EXPECT_GE(timer->GetTime() - start, 3.0f);
    EXPECT_EQ(game.worker.thread.Name(), "ChangeVideoMode");
    EXPECT_TRUE(config.IsCommandIdle("g_update_video_mode"));
    EXPECT_FALSE(game.engine->renderSystem->resetNeeded);
    EXPECT_FALSE(game.engine->renderSystem->texturesLost);
    EXPECT_NE(model->flags & VantorEngine::ModelFlags::Visible, 0u);

    game.Frame();
    std::vector<uint8_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_EQ(platform::GraphicsResult::Ok,
              platform::FrameReadBack::Read(*game.engine->renderSystem->device, pixels, width, height));
    EXPECT_EQ(width, 640u);
    EXPECT_EQ(height, 480u);
    game.engine->modelManager->DeleteModel(model);
    game.engine->RequestExit();
}

// A fatal error on the loader (no level lists) reaches the main thread and
// leaves the constructor; what was made is taken apart.
TEST_F(GameTest, AFatalErrorOnTheLoaderReachesTheMainThread)
{
    std::filesystem::remove(temp.File("program/data/levels/stages.ini"));
    try {
        Game game(GameModeGame);
        FAIL() << "the game started without level lists";
    } catch (const VantorEngine::FatalError& error) {
        EXPECT_NE(error.message.find("stages.ini"), std::string::npos) << error.message;
    }
    EXPECT_NE(temp.Read("data/Brindlecraft/Saltmere/Saltmere.html").find("PROGRAM ABORTING"), std::string::npos);
}

// The run still open at shut-down, with the level and its save replaced.
class RecordedRun : public OpenRun {
public:
    RecordedRun(VantorEngine::Log* log, bool levelInPlay, bool saveFails)
        : log(log), levelInPlay(levelInPlay), saveFails(saveFails)
    {}
    std::vector<std::string> calls;

    void DropPendingTasks() override { calls.push_back("drop tasks"); }
    bool IsLevelOpen() const override { return levelInPlay; }
    bool IsGameLost() const override { return false; }
    bool IsGameCompleteShown() const override { return false; }
    void DropSavedGame() override { calls.push_back("drop saved game"); }
    void AddFinalScore() override { calls.push_back("add final score"); }
    void SaveOpenLevel() override
    {
        calls.push_back("save level");
        if (saveFails)
            log->Fatal("Cannot write the profile");
    }

private:
    VantorEngine::Log* log;
    bool levelInPlay, saveFails;
};

TEST_F(GameTest, ShutDownDropsTasksThenSavesOnlyALevelInPlayAndSurvivesAFailedSave)
{
    const struct {
        bool levelInPlay, saveFails;
        std::vector<std::string> calls;
    } cases[] = {
        {false, false, {"drop tasks"}},
        {true, false, {"drop tasks", "save level"}},
        {true, true, {"drop tasks", "save level"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "in play " << c.levelInPlay << ", save fails " << c.saveFails);
        auto game = std::make_unique<Game>(GameModeGame);
        RecordedRun run(game->engine->log, c.levelInPlay, c.saveFails);
        game->openRun = &run;
        game->engine->RequestExit();
        EXPECT_NO_THROW(game->ShutDown());
        EXPECT_EQ(run.calls, c.calls);
        // Runs once; the game object is still whole and keeps running.
        EXPECT_NO_THROW(game->ShutDown());
        EXPECT_EQ(run.calls.size(), c.calls.size());
        EXPECT_EQ(game->gameSounds->FindMusicTrack(0), nullptr);
        ASSERT_NE(game->engine, nullptr);
        bool logged = false;
        for (const VantorEngine::LogMessage& message : game->engine->log->FrameMessagesCopy())
            logged = logged || (message.type == VantorEngine::LogMessageType::Error &&
                                message.text.find("could not be saved: Cannot write the profile") != std::string::npos);
        EXPECT_EQ(logged, c.saveFails);
        EXPECT_NO_THROW(game.reset());
    }
}

} // namespace

namespace {

// "run.sh" in the home folder: starts the program there as a user starts it,
// asks it to close (SIGTERM) once its log shows the level lists read, and
// leaves its exit code in "rc.txt" and its output in "output.txt". The last
// run's log goes first: read before the program has replaced it, it would ask
// too early.
void WriteRunScript(const TestSupport::TempFolder& home, const std::string& program)
{
    const std::string log = home.File("data/Brindlecraft/Saltmere/Saltmere.html");
    const std::string script = "rm -f '" + log + "'; cd '" + home.Path() + "' && HOME='" + home.Path() +
                               "' XDG_DATA_HOME='" + home.File("data") + "' XDG_CONFIG_HOME='" + home.File("config") +
                               "' SDL_AUDIODRIVER=dummy '" + program + "' >'" + home.File("output.txt") +
                               "' 2>&1 & p=$!; i=0; while ! grep -q 'Level Manager' '" + log +
                               "' 2>/dev/null && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done; sleep 0.3; kill "
                               "-TERM $p; wait $p; echo $? > '" +
                               home.File("rc.txt") + "'";
    home.Write("run.sh", script + "\n");
}

// The tails of the program's logs and of the file that caught its output,
// which explain a run that went wrong.
std::string Explain(const TestSupport::TempFolder& home, const std::string& output)
{
    return TestSupport::ProgramLogs::Explain(home.File("data/Brindlecraft/Saltmere"), {home.File(output)});
}

} // namespace

// The program as a user starts it: windowed, with its own home folder. It
// loads its game objects, writes its log and ends with 0 when it is asked to
// close (SIGTERM arrives as the window system's quit).
TEST(GameProgram, StartsLoadsWritesItsLogAndEndsWithZeroWhenClosed)
{
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    TestSupport::TempFolder home;
    home.Write("data/Brindlecraft/Saltmere/Saltmere.ini", "v_fullscreen 0\r\n");
    WriteRunScript(home, program);
    ASSERT_EQ(std::system(("sh '" + home.File("run.sh") + "'").c_str()), 0);
    EXPECT_EQ(home.Read("rc.txt"), "0\n") << Explain(home, "output.txt");
    const std::string text = home.Read("data/Brindlecraft/Saltmere/Saltmere.html");
    EXPECT_NE(text.find("Level Manager: Found"), std::string::npos) << Explain(home, "output.txt");
    EXPECT_NE(text.find("Saltmere Log end"), std::string::npos);
    EXPECT_EQ(text.find("PROGRAM ABORTING"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(home.File("data/Brindlecraft/Saltmere/Saltmere.ini")));
}

// Settings the program cannot use (a decimal beyond any range, whole numbers
// beyond 32 bits, a word, a decimal too small to tell from 0, a number with
// letters after it beyond its range, a screensaver exit rule beyond the five,
// bools other than 0 and 1, a video mode the display does not have: 24 bits
// are listed as 32, a name with no value), behind a byte-order mark: the first
// start says so, in one warning for each, and writes back the values it used,
// so the second start has nothing to say. Of an exit rule given twice the last
// line counts, though the game registers it after reading the file.
TEST(GameProgram, SettingsPutRightAtTheFirstStartAreWrittenBackAndTheSecondSaysNothing)
{
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    TestSupport::TempFolder home;
    const std::string settings = "data/Brindlecraft/Saltmere/Saltmere.ini";
    home.Write(settings, "\xEF\xBB\xBFs_volume 1e309\r\nv_fullscreen 0\r\nss_exit_mode 1\r\n"
                         "sc_take_screenshot_format -99999999999\r\nc_bat_speed 1e309\r\n"
                         "g_music_volume loud\r\ng_sound_volume 1e-400\r\nss_aquarium_index 7abc\r\n"
                         "r_shadows 5abc\r\nv_vsync nan\r\nss_show_cursor 0x10\r\nv_mode 800x600x24\r\n"
                         "ss_exit_mode 9\r\nr_particles\r\n");
    WriteRunScript(home, program);
    // The settings warnings of one run.
    const auto warnings = [&] {
        std::vector<std::string> lines;
        std::istringstream text(home.Read("data/Brindlecraft/Saltmere/Saltmere.html"));
        for (std::string line; std::getline(text, line);)
            if (line.find("Console variable") != std::string::npos)
                lines.push_back(line);
        return lines;
    };

    ASSERT_EQ(std::system(("sh '" + home.File("run.sh") + "'").c_str()), 0);
    EXPECT_EQ(home.Read("rc.txt"), "0\n") << Explain(home, "output.txt");
    // Each setting in one warning: the log is one page, read as a whole.
    const std::string firstLog = home.Read("data/Brindlecraft/Saltmere/Saltmere.html");
    for (const char* name :
         {"s_volume", "ss_exit_mode", "sc_take_screenshot_format", "c_bat_speed", "g_music_volume", "g_sound_volume",
          "ss_aquarium_index", "r_shadows", "v_vsync", "ss_show_cursor", "v_mode", "r_particles"}) {
        const std::string said = "Console variable \"" + std::string(name) + "\" ";
        const size_t at = firstLog.find(said);
        EXPECT_NE(at, std::string::npos) << name << " was not put right";
        EXPECT_EQ(at, firstLog.rfind(said)) << name << " said more than once";
    }
    for (const char* said : {"Console variable \"ss_exit_mode\" 9 is out of range, 2 is used",
                             "Console variable \"r_particles\" has no value, 1 is used"})
        EXPECT_NE(firstLog.find(said), std::string::npos) << said;
    const std::string mended = home.Read(settings);
    for (const char* line :
         {"s_volume 1.000000\r\n", "ss_exit_mode 2\r\n", "sc_take_screenshot_format 0\r\n", "c_bat_speed 1.000000\r\n",
          "g_music_volume 0.000000\r\n", "g_sound_volume 0.000000\r\n", "ss_aquarium_index 4\r\n", "r_shadows 1\r\n",
          "v_vsync 0\r\n", "ss_show_cursor 0\r\n", "v_mode 800x600x32\r\n", "r_particles 1\r\n"})
        EXPECT_NE(mended.find(line), std::string::npos) << line << " in\n" << mended;
    for (const char* gone : {"e309", "e-400", "loud", "7abc", "99999999999", "5abc", "nan", "0x10", "x24",
                             "ss_exit_mode 9", "r_particles\r\n"})
        EXPECT_EQ(mended.find(gone), std::string::npos) << gone << " in\n" << mended;

    ASSERT_EQ(std::system(("sh '" + home.File("run.sh") + "'").c_str()), 0);
    EXPECT_EQ(home.Read("rc.txt"), "0\n") << Explain(home, "output.txt");
    const std::vector<std::string> second = warnings();
    EXPECT_TRUE(second.empty()) << second.front();
    EXPECT_EQ(home.Read(settings), mended);
}

// Profiles holding values the program cannot use (the active one a
// screensaver exit rule beyond the five, another a tank beyond the four): the
// first start says each once and saves what it used at its end, so the second
// start has nothing to say and leaves the files as they are. Each run is asked
// to close once it has made the high-score table, which follows the profiles.
TEST(GameProgram, ProfilesPutRightAtTheFirstStartAreSavedAndTheSecondSaysNothing)
{
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    TestSupport::TempFolder home;
    const std::string users = "data/Brindlecraft/Saltmere/usersdata/";
    ContentKit::ProfileRecord ann;
    ann.name = u"Ann";
    ann.fullscreen = 0;
    ann.exitMode = 7;
    ContentKit::ProfileRecord bob;
    bob.name = u"Bob";
    bob.fullscreen = 0;
    bob.aquariumIndex = 9;
    ContentKit::ProfileListRecord list;
    list.activeName = u"Ann";
    home.Write("data/Brindlecraft/Saltmere/Saltmere.ini", "v_fullscreen 0\r\n");
    home.Write(users + "profiles.pmf", ContentKit::WriteProfileList(list));
    home.Write(users + "profiles/ann_12345678.prf", ContentKit::WriteProfile(ann));
    home.Write(users + "profiles/bob_12345678.prf", ContentKit::WriteProfile(bob));
    const std::string log = home.File("data/Brindlecraft/Saltmere/Saltmere.html");
    const std::string scores = home.File(users + "highscores.hsf");
    home.Write("run.sh", "rm -f '" + log + "' '" + scores + "'; cd '" + home.Path() + "' && HOME='" + home.Path() +
                             "' XDG_DATA_HOME='" + home.File("data") + "' XDG_CONFIG_HOME='" + home.File("config") +
                             "' SDL_AUDIODRIVER=dummy '" + program + "' >'" + home.File("output.txt") +
                             "' 2>&1 & p=$!; i=0; while [ ! -f '" + scores +
                             "' ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done; kill -TERM $p; wait $p; "
                             "echo $? > '" +
                             home.File("rc.txt") + "'\n");
    const char* const mends[] = {"ann_12345678.prf\": screensaver exit rule",
                                 "bob_12345678.prf\": screensaver aquarium"};

    ASSERT_EQ(std::system(("sh '" + home.File("run.sh") + "'").c_str()), 0);
    EXPECT_EQ(home.Read("rc.txt"), "0\n") << Explain(home, "output.txt");
    ASSERT_TRUE(std::filesystem::exists(scores)) << Explain(home, "output.txt");
    const std::string first = home.Read("data/Brindlecraft/Saltmere/Saltmere.html");
    for (const std::string said : mends) {
        EXPECT_NE(first.find(said), std::string::npos) << said << " was not put right";
        EXPECT_EQ(first.find(said), first.rfind(said)) << said << " said more than once";
    }
    ann.exitMode = 2;
    bob.aquariumIndex = 4;
    EXPECT_EQ(home.Read(users + "profiles/ann_12345678.prf"), ContentKit::WriteProfile(ann));
    EXPECT_EQ(home.Read(users + "profiles/bob_12345678.prf"), ContentKit::WriteProfile(bob));

    ASSERT_EQ(std::system(("sh '" + home.File("run.sh") + "'").c_str()), 0);
    EXPECT_EQ(home.Read("rc.txt"), "0\n") << Explain(home, "output.txt");
    ASSERT_TRUE(std::filesystem::exists(scores)) << Explain(home, "output.txt");
    const std::string second = home.Read("data/Brindlecraft/Saltmere/Saltmere.html");
    EXPECT_EQ(second.find("Profile \""), std::string::npos) << second;
    EXPECT_EQ(home.Read(users + "profiles/ann_12345678.prf"), ContentKit::WriteProfile(ann));
    EXPECT_EQ(home.Read(users + "profiles/bob_12345678.prf"), ContentKit::WriteProfile(bob));
}

// The game installed with one file of its data removed, emptied or broken
// (its data set linked, file by file, into a folder the user's registry
// names), or with a NUL byte in a setting: the program still starts and
// ends with 0, and its log says what is wrong, naming the file as it lies on
// disk (and the line), and what is used instead.
TEST(GameProgram, ADamagedInstallationIsSaidInTheLogWithTheFileAndWhatIsUsed)
{
    struct Case {
        const char* what;
        const char* file;     // below the installation; null: none
        std::string contents; // of that file; empty: removed
        std::string settings;
        std::string said; // "@" stands for the installation folder
    };
    const Case cases[] = {
        {"no English texts", "data/texts_en.ini", "", "",
         "Language \"en\" is not installed (\"@/data/texts_en.ini\" is missing): russian (\"ru\") is used instead"},
        {"an empty stage list", "data/levels/stages.ini", "\r\n",
         "", "The stage list \"@/data/levels/stages.ini\" is empty: there is no level to play"},
        {"a broken level list", "data/levels/stage0/levels.ini", "abc\r\n", "",
         "\"@/data/levels/stage0/levels.ini\", line 1: the level count \"abc\" is not a whole number, 0 is used"},
        {"more stages than installed", "data/levels/stages.ini", "99  // stages\r\n", "",
         "\"@/data/levels/stages.ini\", line 1: the stage count is 99, but \"@/data/levels/stage9/levels.ini\" is "
         "missing: stages 10 to 99 are left out"},
        {"a NUL byte in a setting", nullptr, "", std::string("c_bat_speed 5\0abc\r\n", 19),
         "line 2 holds a control character (c_bat_speed 5\\x00abc): it is not read and is left out of the file"},
    };
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    const std::string dataSet = std::filesystem::canonical(platform::ProgramFolder() + "/../dist").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempFolder home;
        const std::string install = home.File("install");
        std::filesystem::create_directories(install);
        for (const char* folder : {"data", "Data"}) {
            if (std::filesystem::exists(dataSet + "/" + folder)) {
                ASSERT_EQ(std::system(("cp -rs '" + dataSet + "/" + folder + "' '" + install + "/'").c_str()), 0);
            }
        }
        if (c.file) {
            ASSERT_TRUE(std::filesystem::remove(install + "/" + c.file)) << c.file;
            if (!c.contents.empty())
                home.Write(std::string("install/") + c.file, c.contents);
        }
        home.Write("config/saltmere/registry.txt",
                   "V\tSOFTWARE\\Brindlecraft\\Saltmere\tInstallPath\tS\t" + install + "\n");
        home.Write("data/Brindlecraft/Saltmere/Saltmere.ini", "v_fullscreen 0\r\n" + c.settings);
        WriteRunScript(home, program);
        ASSERT_EQ(std::system(("sh '" + home.File("run.sh") + "'").c_str()), 0);
        EXPECT_EQ(home.Read("rc.txt"), "0\n") << Explain(home, "output.txt");
        const std::string text = home.Read("data/Brindlecraft/Saltmere/Saltmere.html");
        std::string said = c.said;
        for (size_t at = said.find('@'); at != std::string::npos; at = said.find('@', at + install.size()))
            said.replace(at, 1, install);
        EXPECT_NE(text.find(said), std::string::npos) << said << "\n" << Explain(home, "output.txt");
        EXPECT_EQ(text.find("PROGRAM ABORTING"), std::string::npos);
    }
}

// A user who may not read his own settings file (mode 200, as a run with sudo
// or a mistaken chmod leaves it), from the start or from a moment in the run
// on: the program ends with 0, says once on standard error and once in its
// log that the file cannot be read, with the system's reason, and its save at
// the end leaves the file's bytes and mode as they were (a save that took the
// file for a missing one would write the program's values alone over it,
// losing every line it does not know). So it goes for a file too large to
// read, whose defaults must not replace it either. Run as root, the program
// runs under the unprivileged account "nobody": root may read every file.
TEST(GameProgram, AnUnreadableSettingsFileIsNeverWrittenOverAndSaidOnce)
{
    struct Case {
        const char* when;
        const char* said;
    };
    // "large": readable all along, but over the 4 MB no settings file needs.
    const Case cases[] = {
        {"start", "cannot be read (Permission denied): the defaults are used and it is not written over"},
        {"run", "cannot be read (Permission denied): it is not written over"},
        {"large", "is 5242927 bytes, more than 4194304: it is not read and the defaults stand; it is not written over"},
    };
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("unreadable from the ") + c.when + " on");
        TestSupport::TempFolder home;
        const std::string settings = "data/Brindlecraft/Saltmere/Saltmere.ini";
        std::string bytes = "v_fullscreen 0\r\nc_bat_speed 0.73\r\nzz_custom 5\r\n";
        const bool large = std::string(c.when) == "large";
        if (large)
            bytes += std::string(5 * 1024 * 1024, ' ');
        home.Write(settings, bytes);
        const auto modeBefore = std::filesystem::status(home.File(settings)).permissions();
        // The home folder, the program, the settings file and the runner are
        // $1 to $4. The file is made unreadable before the program starts
        // ($5 "start") or once the game has read its settings and its level
        // lists; then the game is asked to close.
        home.Write("run.sh",
                   "H=$1\n"
                   "if [ \"$5\" = start ]; then chmod 200 \"$3\" || exit 1; fi\n"
                   "L=\"$H/data/Brindlecraft/Saltmere/Saltmere.html\"\n"
                   "\"$4\" \"$H\" \"$2\" 2>\"$H/stderr.txt\" & p=$!\n"
                   "i=0; while ! grep -q 'Level Manager' \"$L\" 2>/dev/null && [ $i -lt 600 ]; do sleep 0.05; "
                   "i=$((i+1)); done\n"
                   "sleep 0.3; if [ \"$5\" != large ]; then chmod 200 \"$3\" || exit 1; fi\n"
                   "kill -TERM $p; wait $p; echo $? > \"$H/rc.txt\"\n");
        ASSERT_EQ(std::system(("sh '" + home.File("run.sh") + "' '" + home.Path() + "' '" + program + "' '" +
                               home.File(settings) + "' '" SALTMERE_TEST_SUPPORT_FOLDER "/run-unprivileged' " + c.when)
                                  .c_str()),
                  0);
        const auto mode = std::filesystem::status(home.File(settings)).permissions();
        std::filesystem::permissions(home.File(settings), std::filesystem::perms::owner_read,
                                     std::filesystem::perm_options::add);

        EXPECT_EQ(home.Read("rc.txt"), "0\n") << Explain(home, "stderr.txt");
        EXPECT_EQ(home.Read(settings).size(), bytes.size());
        EXPECT_TRUE(home.Read(settings) == bytes);
        EXPECT_EQ(mode, large ? modeBefore : std::filesystem::perms::owner_write);
        EXPECT_FALSE(std::filesystem::exists(home.File(settings + ".new")));
        // Once on standard error, naming the file as it is on disk; once in
        // the log.
        const std::string said = home.Read("stderr.txt");
        const std::string line = "Saltmere: Settings file \"" + home.File(settings) + "\" " + c.said + "\n";
        const size_t first = said.find(line);
        ASSERT_NE(first, std::string::npos) << said;
        EXPECT_EQ(first, said.rfind(line)) << said;
        const std::string text = home.Read("data/Brindlecraft/Saltmere/Saltmere.html");
        EXPECT_NE(text.find("Level Manager: Found"), std::string::npos) << Explain(home, "stderr.txt");
        const size_t logged = text.find(c.said);
        EXPECT_NE(logged, std::string::npos) << "in the log";
        EXPECT_EQ(logged, text.rfind(large ? c.said : "cannot be read")) << "said once";
        EXPECT_EQ(text.find("not written over"), text.rfind("not written over")) << "said once";
    }
}

// The program with its user folder on a small file system that is full: the
// settings cannot be saved at the end. The old settings and the last run's
// log stay as they were, nothing is left beside them, and the failure is said
// once on standard error, naming the file and the reason. Needs a tmpfs
// mount (root); skipped where the test may not mount.
TEST(GameProgram, OnAFullDiskTheOldFilesStayAndTheFailedSaveIsSaidOnce)
{
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    TestSupport::TempFolder home;
    std::filesystem::create_directories(home.File("data"));
    if (std::system(("mount -t tmpfs -o size=256k tmpfs '" + home.File("data") + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no tmpfs mount here";
    const std::string folder = home.File("data/Brindlecraft/Saltmere");
    const std::string settings = "v_fullscreen 0\r\nr_graphics_auto_detected 1\r\n";
    home.Write("data/Brindlecraft/Saltmere/Saltmere.ini", settings);
    home.Write("data/Brindlecraft/Saltmere/Saltmere.html", "the last run's log");
    // Fill the file system to its last byte.
    std::system(("dd if=/dev/zero of='" + home.File("data/filler") + "' bs=4k 2>/dev/null").c_str());
    const std::string script =
        "cd '" + home.Path() + "' && HOME='" + home.Path() + "' XDG_DATA_HOME='" + home.File("data") +
        "' XDG_CONFIG_HOME='" + home.File("config") + "' SDL_AUDIODRIVER=dummy '" + program + "' 2>'" +
        home.File("stderr.txt") +
        "' & p=$!; i=0; while ! grep -qs LoadGameObjects /proc/$p/task/*/comm && [ $i -lt 600 ]; do sleep 0.05; "
        "i=$((i+1)); done; sleep 1; kill -TERM $p; wait $p; echo $? > '" +
        home.File("rc.txt") + "'";
    home.Write("run.sh", script + "\n");
    const int ran = std::system(("sh '" + home.File("run.sh") + "'").c_str());
    const std::string stored = home.Read("data/Brindlecraft/Saltmere/Saltmere.ini");
    const std::string log = home.Read("data/Brindlecraft/Saltmere/Saltmere.html");
    std::vector<std::string> leftovers;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".new")
            leftovers.push_back(entry.path().string());
    std::system(("umount '" + home.File("data") + "'").c_str());

    ASSERT_EQ(ran, 0);
    EXPECT_EQ(home.Read("rc.txt"), "0\n") << home.Read("stderr.txt");
    EXPECT_EQ(stored, settings);
    EXPECT_EQ(log, "the last run's log");
    EXPECT_TRUE(leftovers.empty()) << leftovers.front();
    const std::string said = home.Read("stderr.txt");
    const size_t first = said.find("Saltmere.ini");
    EXPECT_NE(said.find("Saltmere: Failed to"), std::string::npos) << said;
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_NE(said.find("No space left on device"), std::string::npos) << said;
    // Each file whose save failed is named once, however often the game tried.
    std::istringstream lines(said);
    std::set<std::string> named;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Saltmere: Failed to", 0) == 0) {
            EXPECT_TRUE(named.insert(line.substr(0, line.find("\": "))).second) << "once: " << said;
        }
    EXPECT_EQ(said.find("Saltmere.ini"), said.rfind("Saltmere.ini\"")) << "once: " << said;
}
