// The game played from its menus as a player plays it, through the program's
// own run (GameProgram, what the entry point runs) with a user folder of its
// own: the logos, the loading screen with the first start's quality check,
// the welcome window taking a typed name, the main menu over the aquarium
// with its fish, and the exit question answered, the program ending with 0
// and the profile on disk; and from the main menu through the level map to a
// level started with a double click, its ball launched with the mouse button
// and played with the mouse. Every screen is checked on its pixels and left
// in the build folder ("menus_played_*.png").
#include "game/app/GameProgram.h"

#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "engine/render/Octree.h"
#include "game/app/Game.h"
#include "game/ingame/GUIInGameTipsWindow.h"
#include "game/ingame/InGameMenu.h"
#include "game/menus/GUIExitGameWindow.h"
#include "game/menus/GUIFirstScreenWindow.h"
#include "game/menus/GUIMainMenuWindow.h"
#include "game/menus/GUIMapElement.h"
#include "game/menus/GUIOptionsWindow.h"
#include "game/menus/GUIStartGameWindow.h"
#include "game/menus/GUIWelcomeWindow.h"
#include "game/menus/MainMenu.h"
#include "game/playfield/Ball.h"
#include "game/playfield/BallManager.h"
#include "game/playfield/Bat.h"
#include "game/playfield/GameGeometry.h"
#include "game/playfield/GameLogic.h"
#include "game/scenery/FishManager.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/widgets/GUIAnimationControl.h"
#include "gametools/GUIHelper.h"
#include "gametools/GUITip.h"
#include "gametools/ScoreKeeper.h"
#include "platform/capture/FrameReadBack.h"
#include "platform/input/DeviceKey.h"
#include "platform/seam/TestSeam.h"
#include "platform/time/Time.h"
#include "platform/window/Cursor.h"
#include "platform/window/Window.h"
#include "tests/engine/gui/GUITestEngine.h"
#include "tests/game/menus/FirstScreenPictures.h"
#include "tests/game/menus/MenusFixture.h"
#include "tests/support/AviReadBack.h"
#include "tests/support/GameVariablesSetUp.h"
#include "tests/support/InstalledGame.h"
#include "tests/support/PngPicture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TickingClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace MenusTest {

using namespace Corvalid;
namespace Key = platform::DeviceKey;

class MenusPlayedPointerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(installed.InstallApart()); }
    void TearDown() override
    {
        if (program.game) {
            platform::TestSeam::ReleaseFocus(*program.game->engine->window->handle);
            program.game->engine->controls->SetRelativeMouse(false);
            program.End();
        }
        platform::SetManualClock(false);
    }

    // The settings file a player's first start finds: a window of the
    // interface's size instead of the full screen, and whatever the test adds.
    void Settings(const std::string& lines) { installed.WriteSettings("v_fullscreen 0\r\n" + lines); }

    // The program starts as the entry point starts it. The logos and the
    // loading screen run inside it on a clock that a thread moves on at
    // `speed` times the real pace; afterwards the clock moves only with the
    // frames.
    void Start(int speed)
    {
        platform::SetManualClock(true);
        bool started = false;
        {
            TestSupport::TickingClock ticking(speed);
            started = program.Start();
        }
        ASSERT_TRUE(started);
        game = program.game;
        // Hidden, with the focus held through the seam: other windows on the
        // display cannot take it.
        Handle().Hide();
        platform::TestSeam::HoldFocus(Handle(), true);
    }
    platform::Window& Handle() { return *game->engine->window->handle; }

    // One pass of the program's loop: the clock moves on by a frame, the
    // pending messages and one frame run, and the picture is read back.
    // False once the program is to end.
    bool Step()
    {
        platform::AdvanceManualClock(frameNanoseconds);
        const bool running = program.Step();
        if (running) {
            EXPECT_EQ(platform::GraphicsResult::Ok,
                      platform::FrameReadBack::Read(*game->engine->renderSystem->device, frame, width, height));
        }
        return running;
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(Step());
    }
    // Steps until the condition holds (at most the count).
    bool StepsUntil(int count, const std::function<bool()>& condition)
    {
        for (int i = 0; i < count && !condition(); ++i)
            if (!Step())
                return false;
        return condition();
    }

    GUITest::Rgb At(int x, int y) const
    {
        const uint8_t* p = frame.data() + (size_t(y) * width + size_t(x)) * 4;
        return {p[2], p[1], p[0]};
    }
    // Pixels in a rectangle of GUI space (y up) that pass a test.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(const GUITest::Rgb&)>& test) const
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                count += test(At(x, y)) ? 1 : 0;
        return count;
    }
    static bool Bright(const GUITest::Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; }
    static bool Dark(const GUITest::Rgb& c) { return c.r + c.g + c.b < 30; }
    // The sand of the titles as well as white.
    static bool Light(const GUITest::Rgb& c) { return c.r > 180 && c.g > 150; }
    // Pixels that differ between two pictures in a rectangle of GUI space.
    int Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0, int y0, int x1, int y1) const
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const size_t at = (size_t(y) * width + size_t(x)) * 4;
                count +=
                    std::abs(a[at] - b[at]) + std::abs(a[at + 1] - b[at + 1]) + std::abs(a[at + 2] - b[at + 2]) > 60
                        ? 1
                        : 0;
            }
        return count;
    }
    void Save(const std::string& name) const
    {
        TestSupport::SavePng("menus_played_" + name + ".png", frame, width, height);
    }

    // The system pointer over the middle of a widget, where the player sees it.
    void PointAt(const VantorEngine::GUIWindow* widget)
    {
        const VantorEngine::Vector2 at = widget->GetAbsolutePosition() + widget->size * 0.5f;
        int sx = int(at.x), sy = 599 - int(at.y);
        Handle().ClientToScreen(sx, sy);
        platform::Cursor::SetScreenPosition(sx, sy);
    }
    // The left button goes down or up, as the X server reports it, at a
    // time of the server's clock: a second after its last change unless the
    // test gives the time, so that clicks are never taken for a double click,
    // whatever the pace of the frames, unless a test means them to be one.
    void Button(bool down) { Button(down, serverTime + 1000); }
    void Button(bool down, uint32_t serverMs)
    {
        serverTime = serverMs;
        platform::TestSeam::InjectMouseButton(Handle(), 0, down, serverMs);
    }
    // A press of the left button in one frame and its release in the next.
    void Click()
    {
        Button(true);
        ASSERT_TRUE(Step());
        Button(false);
        ASSERT_TRUE(Step());
    }
    void ClickOn(const VantorEngine::GUIWindow* widget)
    {
        PointAt(widget);
        Steps(2);
        Click();
        Step();
    }
    void Press(int key)
    {
        platform::TestSeam::InjectKey(Handle(), key, true);
        ASSERT_TRUE(Step());
        platform::TestSeam::InjectKey(Handle(), key, false);
        ASSERT_TRUE(Step());
    }

    // The logos and the loading screen as the movie recorded them from the
    // program's first frame: each picture in order, its brightest frame left
    // in the build folder.
    std::vector<std::string> FirstScreens(const std::string& movie)
    {
        const TestSupport::AviMovie recorded = TestSupport::ReadAvi(movie);
        EXPECT_TRUE(recorded.valid) << recorded.error;
        std::vector<std::string> shown;
        std::map<std::string, std::pair<long, std::vector<uint8_t>>> brightest;
        for (size_t i = 0; i < recorded.frames.size(); ++i) {
            std::vector<uint8_t> pixels = recorded.Decode(i);
            const std::string kind = pixels.size() == 800u * 600u * 4u ? FirstScreenPicture(pixels) : "";
            if (kind.empty())
                continue;
            if (shown.empty() || shown.back() != kind)
                shown.push_back(kind);
            long sum = 0;
            for (size_t p = 0; p < pixels.size(); p += 97)
                sum += pixels[p];
            if (sum > brightest[kind].first)
                brightest[kind] = {sum, std::move(pixels)};
        }
        for (const auto& [kind, best] : brightest)
            TestSupport::SavePng("menus_played_first_screen_" + kind + ".png", best.second, 800, 600);
        return shown;
    }

    // The first screen goes once the menu stands behind it; then the window
    // that opened fades in.
    void UntilTheMenu(const GUIAnimationControl* fade)
    {
        ASSERT_TRUE(StepsUntil(600, [&] { return game->firstScreen == nullptr; }));
        ASSERT_TRUE(StepsUntil(20, [&] { return fade->done; }));
        Step();
    }

    // Types a name into the welcome window and confirms it with ENTER: the
    // main menu greets the new profile.
    void WelcomeWith(const std::string& typed, const std::u16string& name, bool pictures)
    {
        GUIWelcomeWindow* welcome = game->mainMenu->welcomeWindow;
        ASSERT_TRUE(welcome->root->IsShown());
        const VantorEngine::Vector2 box = welcome->editBox->GetAbsolutePosition();
        // The edit box's text runs from 115 units in, 285 wide.
        const auto typedText = [&] {
            return Count(int(box.x) + 110, int(box.y) + 4, int(box.x) + 410, int(box.y) + 40, Bright);
        };
        EXPECT_LT(typedText(), 20) << "nothing typed yet";
        platform::TestSeam::InjectText(Handle(), typed);
        Steps(2);
        EXPECT_EQ(welcome->editBox->text, name);
        EXPECT_GT(typedText(), 40) << "the typed name in the edit box";
        if (pictures)
            Save("welcome_typed");
        Press(Key::Enter);
        Step();
        EXPECT_FALSE(welcome->root->IsShown());
        ASSERT_TRUE(game->mainMenu->mainMenuWindow->root->IsShown());
        ASSERT_NE(game->profileManager->activeProfile, nullptr);
        EXPECT_EQ(game->profileManager->activeProfile->name, name);
        ASSERT_TRUE(StepsUntil(20, [&] { return game->mainMenu->mainMenuWindow->control->done; }));
        Step();
    }

    // The profiles the next start of the game reads from the user folder.
    std::vector<std::u16string> ProfilesOnDisk(std::u16string& active)
    {
        TestSupport::TempFolder logFolder;
        Corvalid::GameVariables variables;
        VantorEngine::Log log{logFolder.Path(), "Test", "Test", true, false};
        VantorEngine::MemoryManager memory{&log};
        VantorEngine::FileManager files{&log, &memory, temp.File("install"), "Data"};
        VantorEngine::Config config{"800x600x32", "Test", &log, &memory, &files, logFolder.File("config"),
                                    false,        false,  true};
        TestSupport::RegisterGameVariables(variables, config);
        const ProfileManager profiles(temp.Path() + "/data\\Brindlecraft\\Saltmere", &log, &files, &config, nullptr);
        std::vector<std::u16string> names;
        for (const auto& profile : profiles.profiles)
            names.push_back(profile->name);
        active = profiles.activeProfile ? profiles.activeProfile->name : u"";
        return names;
    }

    // The first start of a player's machine to the exit question answered.
    void FirstStartToExit(const std::string& typed, const std::u16string& name);

    TestSupport::TempFolder temp;
    TestSupport::InstalledGame installed{temp};
    GameProgram program;
    Game* game = nullptr;
    uint64_t frameNanoseconds = 100000000ull;
    // The server's time of the button's last change.
    uint32_t serverTime = 1000000;
    std::vector<uint8_t> frame;
    uint32_t width = 0, height = 0;
};

void MenusPlayedPointerTest::FirstStartToExit(const std::string& typed, const std::u16string& name)
{
    // A movie records the first frames: the logos run before the program's
    // loop and show nowhere else.
    Settings("sc_start_movie_record\r\n");
    // Slow enough for the movie to hold frames of every logo.
    Start(2);
    game->engine->config->SetCommandIdle("sc_stop_movie_record", false);
    ASSERT_TRUE(Step());
    EXPECT_EQ(FirstScreens(temp.File("install/ScreenCaptures/movie000.avi")),
              (std::vector<std::string>{"studio", "game", "loading"}));

    // The loading screen stands while the first start checks the graphics:
    // its four lines in the middle, the water all around.
    ASSERT_NE(game->firstScreen, nullptr);
    EXPECT_NE(game->firstScreen->detector, nullptr);
    ASSERT_EQ(width, 800u);
    Save("loading");
    EXPECT_GT(Count(200, 247, 600, 327, Bright), 200) << "the check's four lines";
    EXPECT_EQ(Count(0, 0, 800, 40, Dark) + Count(0, 545, 800, 600, Dark), 0) << "the loading screen covers the screen";

    // Checked and faded out: the welcome window over the aquarium.
    GUIWelcomeWindow* welcome = game->mainMenu->welcomeWindow;
    UntilTheMenu(welcome->control.get());
    EXPECT_EQ(game->engine->config->GetInt("r_graphics_auto_detected"), 1);
    Save("welcome");
    const VantorEngine::Vector2 at = welcome->root->GetAbsolutePosition();
    EXPECT_GT(Count(int(at.x) + 100, int(at.y) + 172, int(at.x) + 412, int(at.y) + 205, Light), 100) << "title";
    EXPECT_GT(Count(int(at.x) + 100, int(at.y) + 140, int(at.x) + 412, int(at.y) + 162, Bright), 100) << "prompt";
    EXPECT_LT(Count(0, 0, 800, 600, Dark), 2000) << "the aquarium behind the window";
    EXPECT_FALSE(game->fishManager->GetActive().empty());

    WelcomeWith(typed, name, true);

    // The main menu over the aquarium: the greeting with the name, the
    // labels on the buttons, the tank beside them.
    GUIMainMenuWindow* menu = game->mainMenu->mainMenuWindow;
    Save("main_menu");
    EXPECT_GT(Count(250, int(GUIMainMenuWindow::GreetingY), 550, int(GUIMainMenuWindow::GreetingY) + 24, Bright), 60)
        << "the greeting";
    for (float top : GUIMainMenuWindow::ButtonTops)
        EXPECT_GT(Count(300, int(top) + 16, 500, int(top) + 48,
                        [](const GUITest::Rgb& c) { return c.r > 180 && c.r > c.b + 40; }),
                  100)
            << "label at " << top;
    EXPECT_GT(Count(0, 100, 250, 600, [](const GUITest::Rgb& c) { return c.r + c.g + c.b > 60; }), 40000);
    EXPECT_GT(Count(560, 100, 800, 600, [](const GUITest::Rgb& c) { return c.r + c.g + c.b > 60; }), 40000);

    // The fish swim: beside the buttons the picture changes from one moment
    // to the next.
    const std::vector<uint8_t> before = frame;
    Steps(15);
    Save("main_menu_later");
    const int changed = Changed(before, frame, 0, 120, 262, 600) + Changed(before, frame, 538, 120, 800, 600);
    EXPECT_GT(changed, 200) << "fish moving beside the menu";

    // Exit asks first; Yes ends the program.
    ClickOn(menu->exitButton);
    GUIExitGameWindow* exit = game->mainMenu->exitGameWindow;
    ASSERT_TRUE(exit->root->IsShown());
    EXPECT_FALSE(menu->root->IsShown());
    ASSERT_TRUE(StepsUntil(20, [&] { return exit->control->done; }));
    Step();
    Save("exit_question");
    const VantorEngine::Vector2 question = exit->root->GetAbsolutePosition();
    EXPECT_GT(Count(int(question.x) + 100, int(question.y) + 172, int(question.x) + 412, int(question.y) + 205, Light),
              100)
        << "title";
    PointAt(exit->yesButton);
    Steps(2);
    platform::TestSeam::InjectMouseButton(Handle(), 0, true);
    ASSERT_TRUE(Step());
    platform::TestSeam::InjectMouseButton(Handle(), 0, false);
    bool running = true;
    for (int i = 0; i < 5 && running; ++i)
        running = Step();
    EXPECT_FALSE(running) << "the program ends after Yes";
    EXPECT_EQ(program.End(), 0);
    EXPECT_EQ(program.game, nullptr);

    // On disk: the profile and the list, with that name active.
    std::u16string active;
    EXPECT_EQ(ProfilesOnDisk(active), std::vector<std::u16string>{name});
    EXPECT_EQ(active, name);
    EXPECT_TRUE(std::filesystem::exists(temp.File("data/Brindlecraft/Saltmere/usersdata/profiles.pmf")));
    const std::string log = temp.Read("data/Brindlecraft/Saltmere/Saltmere.html");
    EXPECT_EQ(log.find("PROGRAM ABORTING"), std::string::npos);
    EXPECT_NE(log.find("Saltmere Log end"), std::string::npos);
}

TEST_F(MenusPlayedPointerTest, AFirstStartTakesALatinNameAndTheExitButtonEndsTheProgramWithZero)
{
    FirstStartToExit("Marina Sol", u"Marina Sol");
}

TEST_F(MenusPlayedPointerTest, AFirstStartTakesACyrillicNameAndTheExitButtonEndsTheProgramWithZero)
{
    FirstStartToExit("Светлана", u"Светлана");
}

// From the main menu to a level in play: Start Game opens the level map, a
// double click on the first level starts it, the level builds, the first
// tip is read and closed, and the mouse launches the ball and plays it until
// it has broken a block.
TEST_F(MenusPlayedPointerTest, ADoubleClickOnTheMapStartsTheFirstLevelWhichIsPlayedWithTheMouse)
{
    Settings("r_graphics_auto_detected 1\r\n");
    Start(10);
    UntilTheMenu(game->mainMenu->welcomeWindow->control.get());
    WelcomeWith("Nemo", u"Nemo", false);
    Save("map_main_menu");

    // The level map: the map, its elements and the picture of the level.
    GUIStartGameWindow* map = game->mainMenu->startGameWindow;
    ClickOn(game->mainMenu->mainMenuWindow->startGameButton);
    ASSERT_TRUE(map->IsShown());
    ASSERT_TRUE(StepsUntil(40, [&] { return map->elementFade->done; }));
    // The line under the chosen difficulty types itself out letter by
    // letter: the picture is taken once it stands whole.
    ASSERT_TRUE(StepsUntil(100, [&] {
        return std::any_of(std::begin(map->tips), std::end(map->tips), [](const GameTools::GUITip* tip) {
            return tip->active && tip->shown >= float(tip->text.size());
        });
    })) << "the line under the chosen difficulty";
    // The level ahead, its road and the next stage's landing come in one
    // after another: the picture is taken once the map stands still.
    std::vector<uint8_t> previous;
    int stillFrames = 0;
    ASSERT_TRUE(StepsUntil(60, [&] {
        stillFrames = !previous.empty() && Changed(previous, frame, 40, 90, 600, 550) == 0 ? stillFrames + 1 : 0;
        previous = frame;
        return stillFrames >= 3;
    })) << "the map stands still";
    Save("level_map");
    const auto lit = [](const GUITest::Rgb& c) { return c.r + c.g + c.b > 60; };
    EXPECT_GT(Count(60, 120, 560, 520, lit), 50000) << "the map";
    EXPECT_GT(Count(640, 100, 780, 240, lit), 10000) << "the picture of the level";
    EXPECT_GT(Count(144, 9, 656, 73, lit), 10000) << "the difficulty boxes";
    ASSERT_FALSE(map->elements.empty());
    GUIMapElement* first = map->elements[0];
    ASSERT_EQ(first->stage, 0u);
    ASSERT_EQ(first->index, 0u);
    ASSERT_TRUE(first->IsShown());

    // A double click on the first level: two clicks on its spot, their
    // presses 0.3 s apart on the X server's clock, in frames of their own.
    const std::vector<uint8_t> mapPicture = frame;
    PointAt(first->hotSpot);
    Steps(2);
    const uint32_t pressed = serverTime + 1000;
    for (const uint32_t ms : {0u, 60u, 300u, 360u}) {
        Button(ms % 300 == 0, pressed + ms);
        ASSERT_TRUE(Step());
    }
    EXPECT_EQ(map->currentResult, GUIStartGameWindow::ResultStart);
    Save("level_map_starting");
    // The menu leaves and the level is built by the loader.
    ASSERT_TRUE(StepsUntil(5, [&] { return game->gameLogic != nullptr; }));
    GameLogic& level = *game->gameLogic;
    EXPECT_EQ(level.levelInfo.stage, 0);
    EXPECT_EQ(level.levelInfo.level, 0);
    EXPECT_FALSE(game->mainMenu->mainMenuWindow->root->IsShown());
    EXPECT_FALSE(map->IsShown());
    Step();
    Save("level_built");
    EXPECT_GT(Changed(mapPicture, frame, 0, 0, 800, 600), 100000) << "the level in place of the map";

    // The bat rises and the first tip comes: it is read and closed.
    GUIInGameTipsWindow* tips = game->inGameMenu->tipsWindow;
    ASSERT_TRUE(StepsUntil(100, [&] { return tips->root->IsShown(); }));
    Steps(5);
    Save("level_tip");
    ClickOn(tips->okButton);
    EXPECT_TRUE(StepsUntil(5, [&] { return !tips->root->IsShown(); }));

    // Played with the mouse in frames of 20 ms: the bat follows the lowest
    // falling ball, a little to either side, and a ball resting on it is
    // launched with the button, until blocks are broken and scored.
    frameNanoseconds = 20000000ull;
    ASSERT_TRUE(StepsUntil(300, [&] { return level.state == LevelPlaying && !level.transitionActive; }));
    ASSERT_NE(level.bat, nullptr);
    const int32_t blocks = level.geometry->mustDestroyCount;
    const int32_t score = level.scoreKeeper->runningScore;
    Save("level_before_launch");
    const std::vector<uint8_t> beforeLaunch = frame;
    bool buttonDown = false, launched = false;
    constexpr float UnitsPerPixel = 0.26f;
    int frames = 0;
    for (; frames < 3000; ++frames) {
        const VantorEngine::BoundingBox& head = level.bat->headModel->octree->nodes[0].box;
        const Ball* lowest = nullptr;
        for (const Ball* ball : level.ballManager->GetActiveBalls())
            if (!ball->heldBat && ball->direction.y < 0.0f && (!lowest || ball->position.y < lowest->position.y))
                lowest = ball;
        if (lowest) {
            const float side = head.halfSize.x * 0.45f * std::sin(0.37f * float(frames / 50));
            const int dx =
                std::clamp(int(std::lround((lowest->position.x - side - head.centre.x) / UnitsPerPixel)), -400, 400);
            if (dx != 0)
                platform::TestSeam::MovePointer(Handle(), dx, 0);
        }
        const bool press = level.bat->alive && level.ballManager->HasBallOnBat() && !buttonDown;
        if (press != buttonDown) {
            platform::TestSeam::InjectMouseButton(Handle(), 0, press);
            buttonDown = press;
        }
        ASSERT_TRUE(Step());
        if (!launched && !level.ballManager->HasBallOnBat() && !level.ballManager->GetActiveBalls().empty()) {
            launched = true;
            Save("level_launched");
        }
        if (level.geometry->mustDestroyCount < blocks && level.scoreKeeper->runningScore > score)
            break;
        if (level.state != LevelPlaying)
            break;
    }
    if (buttonDown)
        platform::TestSeam::InjectMouseButton(Handle(), 0, false);
    SCOPED_TRACE(::testing::Message() << frames * 0.02f << " s of play");
    Save("level_played");
    EXPECT_TRUE(launched);
    EXPECT_TRUE(game->focus->pointerHeld) << "the mouse moves the bat";
    EXPECT_LT(level.geometry->mustDestroyCount, blocks) << "the ball broke blocks";
    EXPECT_GT(level.scoreKeeper->runningScore, score) << "and they scored";
    EXPECT_EQ(level.state, LevelPlaying);
    EXPECT_GT(Changed(beforeLaunch, frame, 0, 60, 800, 600), 500) << "the ball in flight, blocks gone";
    EXPECT_GT(Changed(beforeLaunch, frame, 330, 12, 470, 45), 20) << "the new score on the panel";

    // Closing the window ends the program normally; the level in play is kept
    // as the saved game.
    platform::TestSeam::InjectWindowEvent(Handle(), platform::InjectedWindowEvent::Close);
    bool running = true;
    for (int i = 0; i < 5 && running; ++i)
        running = Step();
    EXPECT_FALSE(running);
    EXPECT_EQ(program.End(), 0);
}

// Started full screen on a 1280 x 1024 screen, the game goes to a window of
// the interface's size when Settings turn full screen off; there the level
// map's first level is started with a double click as a quick hand or a
// pointer tool gives it where frames come a tenth of a second apart: the
// pointer brought onto the level with the first press, each click pressed and
// let go between two frames, the second in the frame after the first.
TEST_F(MenusPlayedPointerTest, AfterSettingsLeftFullScreenAQuickDoubleClickStartsTheFirstLevel)
{
    installed.WriteSettings("v_fullscreen 1\r\nr_graphics_auto_detected 1\r\n");
    Start(10);
    int screenWidth = 0, screenHeight = 0;
    ASSERT_TRUE(platform::Window::GetDesktopSize(screenWidth, screenHeight));
    ASSERT_EQ(screenWidth, 1280);
    ASSERT_EQ(screenHeight, 1024);
    ASSERT_TRUE(game->engine->window->fullscreen);
    UntilTheMenu(game->mainMenu->welcomeWindow->control.get());
    WelcomeWith("Nemo", u"Nemo", false);

    GUIMainMenuWindow* menu = game->mainMenu->mainMenuWindow;
    GUIOptionsWindow* options = game->mainMenu->optionsWindow;
    ClickOn(menu->optionsButton);
    ASSERT_TRUE(StepsUntil(40, [&] { return options->control->done; }));
    Step();
    ClickOn(options->fullscreenBox);
    ASSERT_FALSE(options->fullscreenBox->checked);
    {
        // The notice of the switch stands for three seconds of the clock.
        TestSupport::TickingClock ticking(10);
        ClickOn(options->doneButton);
        ASSERT_TRUE(StepsUntil(100, [&] { return !game->engine->window->fullscreen; }));
    }
    ASSERT_TRUE(StepsUntil(100, [&] { return menu->root->IsShown() && menu->control->done; }));
    EXPECT_EQ(game->engine->window->width, 800);
    EXPECT_EQ(game->engine->window->height, 600);

    GUIStartGameWindow* map = game->mainMenu->startGameWindow;
    ClickOn(menu->startGameButton);
    ASSERT_TRUE(map->IsShown());
    ASSERT_TRUE(StepsUntil(40, [&] { return map->elementFade->done; }));
    Steps(20);
    Save("windowed_level_map");
    ASSERT_FALSE(map->elements.empty());
    GUIMapElement* first = map->elements[0];
    ASSERT_EQ(first->stage, 0u);
    ASSERT_EQ(first->index, 0u);
    ASSERT_FALSE(first->hotSpot->hovered);
    PointAt(first->hotSpot);
    const uint32_t pressed = serverTime + 1000;
    for (const uint32_t ms : {0u, 150u}) {
        Button(true, pressed + ms);
        Button(false, pressed + ms + 20);
        ASSERT_TRUE(Step());
    }
    ASSERT_TRUE(StepsUntil(5, [&] { return game->gameLogic != nullptr; })) << "the level does not start";
    EXPECT_EQ(game->gameLogic->levelInfo.stage, 0);
    EXPECT_EQ(game->gameLogic->levelInfo.level, 0);
    EXPECT_FALSE(map->IsShown());
}

} // namespace MenusTest
