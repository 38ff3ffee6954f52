// The game over the built data set, loose files and packs as installed: the
// start, every window of the main menu and of a level in play, and every level
// of every stage loaded. Nothing it reads may be missing or refused: a model
// that falls back to the unit box, a picture that falls back to the
// checkerboard, a sound, a font or a level file that cannot be read each leave
// an error line in the log, and the log holds none.
#include "game/app/Game.h"

#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIWindow.h"
#include "game/ingame/GUIGameCompleteWindow.h"
#include "game/ingame/GUIInGameTipsWindow.h"
#include "game/ingame/GUIInGameWindow.h"
#include "game/ingame/GUILeaveGameWindow.h"
#include "game/ingame/GUILevelCompleteWindow.h"
#include "game/ingame/GUIStageCompleteWindow.h"
#include "game/ingame/InGameMenu.h"
#include "game/ingame/TipKind.h"
#include "game/menus/GUIContinueGameWindow.h"
#include "game/menus/GUIDeleteProfileWindow.h"
#include "game/menus/GUIExitGameWindow.h"
#include "game/menus/GUIHelpWindow.h"
#include "game/menus/GUIHighScoresWindow.h"
#include "game/menus/GUILevelErrorWindow.h"
#include "game/menus/GUIMainMenuWindow.h"
#include "game/menus/GUINewProfileWindow.h"
#include "game/menus/GUIOptionsWindow.h"
#include "game/menus/GUIProfilesOverflowWindow.h"
#include "game/menus/GUIProfilesWindow.h"
#include "game/menus/GUIRenameProfileWindow.h"
#include "game/menus/GUIStartGameWindow.h"
#include "game/menus/GUIWelcomeWindow.h"
#include "game/menus/MainMenu.h"
#include "game/playfield/GameLogic.h"
#include "game/session/GameSession.h"
#include "game/session/LevelManager.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/session/TaskPlanner.h"
#include "platform/folders/HostPath.h"
#include "platform/seam/TestSeam.h"
#include "platform/time/Time.h"
#include "platform/window/MessagePump.h"
#include "platform/window/Window.h"
#include "tests/support/FastClock.h"
#include "tests/support/InstalledGame.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using namespace Corvalid;

namespace {

namespace fs = std::filesystem;

// The stages the level map is laid out for; a data set with fewer skips the rest.
constexpr int StageSlots = 9;
// The most levels a stage has, loaded in parts of a few levels each.
constexpr int MaxLevels = 18;
constexpr int LevelsPerPart = 5;

// The lines of the log's page that it writes for errors, fatal errors and
// warnings, as text.
std::vector<std::string> LoggedProblems(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream page;
    page << in.rdbuf();
    std::string text = page.str();
    for (const auto& [html, plain] : std::vector<std::pair<std::string, std::string>>{
             {"<BR>", "\n"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
        for (size_t at = text.find(html); at != std::string::npos; at = text.find(html, at + plain.size()))
            text.replace(at, html.size(), plain);
    }
    std::vector<std::string> problems;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        for (const char* mark : {"Error: ", "PROGRAM ABORTING: ", "Warning: "}) {
            const size_t at = line.find(mark);
            if (at != std::string::npos) {
                problems.push_back(line.substr(at));
                break;
            }
        }
    }
    return problems;
}

class DataSetGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The installation as the build made it: the loose tree and the packs.
        for (const char* folder : {"data", "Data"})
            installed.CopyFromBuild(folder);
        // The second start at the highest quality: the detailed models and
        // pictures, the caustics, plankton, shadows, particles and fish.
        installed.WriteSettings("v_fullscreen 0\r\nr_graphics_auto_detected 1\r\nr_graphics_quality 2\r\n");
    }
    void TearDown() override { game.reset(); }

    // Starts the game with a player and runs it to the main menu.
    void Start()
    {
        game = std::make_unique<Game>(GameModeGame);
        ASSERT_NE(game->mainMenu, nullptr);
        logPath = platform::ToHostPath(game->engine->log->path);
        game->engine->window->handle->Hide();
        ASSERT_TRUE(FramesUntil(4000, [&] { return game->firstScreen == nullptr; }));
        player = game->profileManager->SelectOrCreate(u"Marina");
        game->profileManager->activeProfile = player;
        player->shownTips = 0;
        Frames(2);
    }
    // Ends the game (the log is complete once the engine is gone). Every
    // error line fails the test: a file that is missing or refused, a model
    // on the unit box, a picture on the checkerboard. Warnings (a picture
    // and its opacity of different sizes, ...) are listed beside the result.
    void Stop()
    {
        game.reset();
        std::set<std::string> warnings;
        for (const std::string& problem : LoggedProblems(logPath)) {
            if (problem.rfind("Warning: ", 0) == 0)
                warnings.insert(problem);
            else
                ADD_FAILURE() << problem;
        }
        for (const std::string& warning : warnings)
            std::printf("logged: %s\n", warning.c_str());
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            platform::TestSeam::InjectFocus(*game->engine->window->handle, true);
            platform::Message message;
            while (platform::MessagePump::Peek(message))
                platform::MessagePump::Dispatch(message);
            game->Frame();
        }
    }
    bool FramesUntil(int count, const std::function<bool()>& condition)
    {
        for (int i = 0; i < count && !condition(); ++i)
            Frames(1);
        return condition();
    }
    // Loads the level through the task queue, as the start-game window does.
    void LoadLevel(int32_t stage, int32_t level)
    {
        SCOPED_TRACE("stage " + std::to_string(stage) + " level " + std::to_string(level));
        if (game->gameLogic) {
            game->taskPlanner->EndLevel(false);
            ASSERT_TRUE(FramesUntil(400, [&] { return game->gameLogic == nullptr; }));
        }
        game->taskPlanner->StartLevel(stage, level);
        ASSERT_TRUE(FramesUntil(4000, [&] { return game->gameLogic != nullptr; }));
        Frames(3);
    }

    TestSupport::TempFolder temp;
    TestSupport::InstalledGame installed{temp};
    TestSupport::FastClock clock;
    std::unique_ptr<Game> game;
    Profile* player = nullptr;
    std::string logPath;
};

TEST_F(DataSetGameTest, EveryWindowOfTheMainMenuFindsItsData)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    MainMenu& menu = *game->mainMenu;
    // Each window in turn over the aquarium, a few frames each.
    const std::vector<std::pair<const char*, std::function<void(bool)>>> windows = {
        {"welcome", [&](bool on) { menu.welcomeWindow->Show(on, u"Marina"); }},
        {"main menu", [&](bool on) { menu.mainMenuWindow->Show(on); }},
        {"profiles", [&](bool on) { menu.profilesWindow->Show(on); }},
        {"new profile", [&](bool on) { menu.newProfileWindow->Show(on, u""); }},
        {"profiles overflow", [&](bool on) { menu.overflowWindow->Show(on); }},
        {"rename profile", [&](bool on) { menu.renameProfileWindow->Show(on, u"Marina"); }},
        {"delete profile", [&](bool on) { menu.deleteProfileWindow->Show(on, u"Marina"); }},
        {"continue game", [&](bool on) { menu.continueGameWindow->Show(on); }},
        {"start game", [&](bool on) { menu.startGameWindow->Show(on, false); }},
        {"high scores", [&](bool on) { menu.highScoresWindow->Show(on, nullptr); }},
        {"exit game", [&](bool on) { menu.exitGameWindow->Show(on); }},
        {"level error", [&](bool on) { menu.levelErrorWindow->Show(on); }},
        {"options", [&](bool on) { menu.optionsWindow->Show(on); }},
    };
    for (const auto& [name, show] : windows) {
        SCOPED_TRACE(name);
        show(true);
        Frames(4);
        show(false);
        Frames(1);
    }
    GUIHelpWindow& help = *menu.helpWindow;
    help.Show(true);
    for (int32_t page = 0; page <= GUIHelpWindow::LastPage; ++page) {
        help.page = page;
        help.SetPage();
        Frames(3);
    }
    help.Show(false);
    Frames(2);

    Stop();
}

TEST_F(DataSetGameTest, EveryWindowOverALevelInPlayFindsItsData)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    game->taskPlanner->ShowMainMenu(false);
    game->taskPlanner->NewGame();
    ASSERT_NO_FATAL_FAILURE(LoadLevel(0, 0));
    InGameMenu& inGame = *game->inGameMenu;
    for (int32_t tip = TipStartGame; tip < TipNone; ++tip) {
        inGame.tipsWindow->Show(true, tip);
        Frames(3);
        inGame.tipsWindow->Show(false, tip);
    }
    inGame.inGameWindow->Show(true);
    Frames(3);
    inGame.inGameWindow->Show(false);
    inGame.leaveGameWindow->Show(true);
    Frames(3);
    inGame.leaveGameWindow->Show(false);
    inGame.levelCompleteWindow->Show(game->gameLogic, true, true);
    Frames(3);
    inGame.levelCompleteWindow->Show(game->gameLogic, false, true);
    inGame.stageCompleteWindow->Show(true, game->gameLogic->scoreKeeper, 0, 3, true);
    Frames(3);
    inGame.stageCompleteWindow->Show(false, game->gameLogic->scoreKeeper, 0, 3, true);
    inGame.gameCompleteWindow->Show(true);
    Frames(3);
    inGame.gameCompleteWindow->Show(false);
    Frames(2);

    Stop();
}

// Every level of a stage loaded in turn, each with its field, blocks,
// environment, plants, lighting and fish, at high and low detail in turn. One case per stage slot and part of
// a stage, so that they load in parallel.
class DataSetStageTest : public DataSetGameTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(DataSetStageTest, EveryLevelOfThePartLoadsWithAllItsData)
{
    const auto [stage, part] = GetParam();
    // The installed level lists, read before the game starts: a slot beyond
    // them is skipped at once.
    int32_t levels = 0;
    {
        VantorEngine::Log log{"", "levels", "Test", false, false};
        VantorEngine::MemoryManager memory{&log};
        VantorEngine::FileManager files{&log, &memory, temp.File("program"), "Data"};
        const LevelManager list(&log, &files);
        if (stage < list.GetStageCount())
            levels = list.GetLevelCount(stage);
        else if (part == 0)
            GTEST_SKIP() << "the data set has " << list.GetStageCount() << " stages";
    }
    EXPECT_LE(levels, MaxLevels) << "the parts reach no further";
    const int32_t first = part * LevelsPerPart;
    const int32_t last = std::min(levels, first + LevelsPerPart);
    if (first >= last)
        GTEST_SKIP() << "the stage has " << levels << " levels";

    ASSERT_NO_FATAL_FAILURE(Start());
    game->taskPlanner->ShowMainMenu(false);
    game->taskPlanner->NewGame();
    for (int32_t level = first; level < last; ++level) {
        // Every other level with the low-detail blocks and scenery.
        const char* detail = level % 2 == 0 ? "1" : "0";
        game->engine->config->SetValue("r_geometry_detail", detail);
        game->engine->config->SetValue("r_environment_detail", detail);
        ASSERT_NO_FATAL_FAILURE(LoadLevel(stage, level));
    }

    Stop();
}

INSTANTIATE_TEST_SUITE_P(Stages, DataSetStageTest,
                         ::testing::Combine(::testing::Range(0, StageSlots),
                                            ::testing::Range(0, (MaxLevels + LevelsPerPart - 1) / LevelsPerPart)));

} // namespace
