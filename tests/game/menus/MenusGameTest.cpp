// The game started as a player starts it, with a user folder of its own: the
// logos and the loading screen, the graphics quality measured on the first
// start, then the menu over the aquarium (the welcome window while no profile
// exists); started again with a profile, the main menu with its greeting,
// fish swimming behind it, and the exit question from its Exit button.
#include "game/app/Game.h"

#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindow.h"
#include "game/menus/GUIChangeVideoModeWindow.h"
#include "game/menus/GUIExitGameWindow.h"
#include "game/menus/GUIFirstScreenWindow.h"
#include "game/menus/GUIMainMenuWindow.h"
#include "game/menus/GUIOptionsWindow.h"
#include "game/menus/GUIWelcomeWindow.h"
#include "game/menus/MainMenu.h"
#include "game/scenery/FishManager.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/widgets/GUIAnimationControl.h"
#include "platform/capture/FrameReadBack.h"
#include "platform/seam/TestSeam.h"
#include "platform/window/Cursor.h"
#include "platform/window/MessagePump.h"
#include "platform/window/Window.h"
#include "tests/engine/gui/GUITestEngine.h"
#include "tests/game/menus/MenusFixture.h"
#include "tests/support/FastClock.h"
#include "tests/support/InstalledGame.h"
#include "tests/support/PngPicture.h"
#include "tests/support/TempFolder.h"
#include "tools/contentkit/writers/ProfileListWriter.h"
#include "tools/contentkit/writers/ProfileWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace MenusTest {

using namespace Corvalid;

class MenusGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(installed.InstallApart());
        // A window of the interface's size instead of the full screen.
        installed.WriteSettings("v_fullscreen 0\r\n");
    }
    // Hidden, with the focus given through the seam: other windows on the
    // display cannot take it.
    void Focus(Game& game)
    {
        game.engine->window->handle->Hide();
        platform::TestSeam::InjectFocus(*game.engine->window->handle, true);
    }
    // The entry point's loop: the pending messages, then one frame of the
    // game, its picture read back.
    void Frame(Game& game)
    {
        platform::TestSeam::InjectFocus(*game.engine->window->handle, true);
        platform::Message message;
        while (platform::MessagePump::Peek(message))
            platform::MessagePump::Dispatch(message);
        game.Frame();
        ASSERT_EQ(platform::GraphicsResult::Ok,
                  platform::FrameReadBack::Read(*game.engine->renderSystem->device, frame, width, height));
    }
    // Frames until the condition holds (at most the count).
    bool FramesUntil(Game& game, int count, const std::function<bool()>& condition)
    {
        for (int i = 0; i < count && !condition(); ++i)
            Frame(game);
        return condition();
    }
    GUITest::Rgb At(int x, int y) const
    {
        const uint8_t* p = frame.data() + (size_t(y) * width + size_t(x)) * 4;
        return {p[2], p[1], p[0]};
    }
    int CountBright(int x0, int y0, int x1, int y1) const
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const GUITest::Rgb c = At(x, y);
                count += c.r > 215 && c.g > 215 && c.b > 215;
            }
        return count;
    }
    int CountDark(int x0, int y0, int x1, int y1) const
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const GUITest::Rgb c = At(x, y);
                count += c.r + c.g + c.b < 30;
            }
        return count;
    }
    void Save(const std::string& name) const
    {
        TestSupport::SavePng("menus_game_" + name + ".png", frame, width, height);
    }
    void ClickAt(Game& game, const VantorEngine::GUIWindow* widget)
    {
        const VantorEngine::Vector2 at = widget->GetAbsolutePosition();
        int sx = int(at.x + widget->size.x * 0.5f), sy = 599 - int(at.y + widget->size.y * 0.5f);
        game.engine->window->handle->ClientToScreen(sx, sy);
        platform::Cursor::SetScreenPosition(sx, sy);
        Frame(game);
        Frame(game);
        platform::TestSeam::InjectMouseButton(*game.engine->window->handle, 0, true);
        Frame(game);
        platform::TestSeam::InjectMouseButton(*game.engine->window->handle, 0, false);
        Frame(game);
        Frame(game);
    }

    TestSupport::TempFolder temp;
    TestSupport::InstalledGame installed{temp};
    std::vector<uint8_t> frame;
    uint32_t width = 0, height = 0;
};

TEST_F(MenusGameTest, AFirstStartLeadsThroughTheLoadingScreenToTheMenuAndTheNextStartToTheMainMenu)
{
    {
        TestSupport::FastClock clock;
        Game game(GameModeGame);
        Focus(game);
        // The logos have run; the loading screen stands while the quality is
        // measured on this first start.
        ASSERT_NE(game.firstScreen, nullptr);
        ASSERT_NE(game.mainMenu, nullptr);
        EXPECT_NE(game.firstScreen->detector, nullptr);
        Frame(game);
        ASSERT_EQ(width, 800u);
        Save("detecting");
        EXPECT_GT(CountBright(200, 247, 600, 323), 40) << "the detection's four lines";
        EXPECT_EQ(CountDark(0, 545, 800, 600), 0) << "the loading screen covers the screen";

        // Measured, then faded out: the menu over the aquarium, asking for a
        // name because no profile exists yet.
        ASSERT_TRUE(FramesUntil(game, 3000, [&] { return game.firstScreen == nullptr; }));
        EXPECT_EQ(game.engine->config->GetInt("r_graphics_auto_detected"), 1);
        Frame(game);
        Save("welcome");
        EXPECT_TRUE(game.mainMenu->welcomeWindow->root->IsShown());
        EXPECT_FALSE(game.mainMenu->mainMenuWindow->root->IsShown());
        EXPECT_FALSE(game.fishManager->GetActive().empty());
        EXPECT_LT(CountDark(0, 100, 800, 600), 2000) << "the aquarium behind the window";

        // The name the welcome window takes becomes the first profile.
        ProfileManager* profiles = game.profileManager;
        profiles->SelectOrCreate(u"Marina");
        profiles->activeProfile = profiles->FindByName(u"Marina");
        ASSERT_TRUE(profiles->Save());
        // The measurement picks the preset by how fast the machine is at this
        // moment. The high preset filters anisotropically, and Mesa's software
        // sampler then softens the interface's pictures drawn pixel for pixel:
        // the greeting's brightest pixels stay near 80 % white, fully opaque as
        // it is. The texts of the next start are read at anisotropy 1,
        // whichever preset was measured.
        game.engine->config->SetValue("r_texture_anisotropy", "1");
        game.engine->RequestExit();
    }
    EXPECT_FALSE(std::filesystem::is_empty(temp.File("data/Brindlecraft/Saltmere/usersdata/profiles")));

    // The next start: no measurement, the main menu with its greeting.
    TestSupport::FastClock clock;
    Game game(GameModeGame);
    Focus(game);
    ASSERT_NE(game.firstScreen, nullptr);
    EXPECT_EQ(game.firstScreen->detector, nullptr);
    EXPECT_EQ(game.engine->config->GetInt("r_texture_anisotropy"), 1);
    GUIMainMenuWindow* menu = game.mainMenu->mainMenuWindow;
    ASSERT_TRUE(FramesUntil(game, 3000, [&] { return game.firstScreen == nullptr; }));
    EXPECT_TRUE(menu->root->IsShown());
    EXPECT_FALSE(game.mainMenu->welcomeWindow->root->IsShown());
    ASSERT_TRUE(FramesUntil(game, 100, [&] { return menu->control->done; }));
    Frame(game);
    Save("main_menu");
    const std::vector<uint8_t> before = frame;
    EXPECT_GT(CountBright(250, 398, 550, 424), 60) << "Welcome back, Marina!";
    // The labels in sand on the buttons' water.
    for (float top : GUIMainMenuWindow::ButtonTops) {
        int sand = 0;
        for (int y = int(top) + 16; y < int(top) + 48; ++y)
            for (int x = 300; x < 500; ++x) {
                const GUITest::Rgb c = At(x, y);
                sand += c.r > 180 && c.r > c.b + 40;
            }
        EXPECT_GT(sand, 100) << "label at " << top;
    }
    EXPECT_LT(CountDark(0, 0, 800, 600), 5000) << "the aquarium behind the menu";

    // The fish swim: beside the buttons the picture changes from frame to frame.
    for (int i = 0; i < 30; ++i)
        Frame(game);
    long changed = 0;
    for (int y = 120; y < 380; ++y)
        for (int x = 0; x < 800; ++x) {
            if (x >= 262 && x < 538)
                continue;
            const size_t at = (size_t(y) * 800 + size_t(x)) * 4;
            changed +=
                std::abs(int(frame[at]) - int(before[at])) + std::abs(int(frame[at + 1]) - int(before[at + 1])) > 60;
        }
    EXPECT_GT(changed, 200);

    // Exit asks first.
    ClickAt(game, menu->exitButton);
    EXPECT_TRUE(game.mainMenu->exitGameWindow->root->IsShown());
    EXPECT_FALSE(menu->root->IsShown());
    game.engine->RequestExit();
    Frame(game);
    EXPECT_TRUE(game.engine->IsExitRequested());
}

// Two video-mode switches in a row: the second notice replaces the first,
// which was still fading, and the menu comes back whole in the last mode.
TEST_F(MenusGameTest, ASecondVideoModeSwitchWhileTheNoticeFadesReplacesTheNotice)
{
    temp.Write("data/Brindlecraft/Saltmere/Saltmere.ini", "v_fullscreen 0\r\nr_graphics_auto_detected 1\r\n");
    TestSupport::FastClock clock;
    Game game(GameModeGame);
    Focus(game);
    ASSERT_TRUE(FramesUntil(game, 3000, [&] { return game.firstScreen == nullptr; }));
    GUIChangeVideoModeWindow* notice = game.changeVideoModeWindow;
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->notice, nullptr);
    const size_t windows = game.guiHelper->windowHandles.size();

    VantorEngine::Config& config = *game.engine->config;
    auto switchTo = [&](const char* mode) {
        config.SetValue("v_mode", mode);
        config.SetCommandIdle("g_update_video_mode", false);
        Frame(game);
    };
    switchTo("640x480x32");
    ASSERT_NE(notice->notice, nullptr);
    EXPECT_TRUE(notice->fading);
    EXPECT_EQ(game.guiHelper->windowHandles.size(), windows + 1);

    switchTo("800x600x32");
    ASSERT_NE(notice->notice, nullptr);
    EXPECT_TRUE(notice->fading);
    EXPECT_EQ(game.guiHelper->windowHandles.size(), windows + 1) << "one notice, not two";
    EXPECT_TRUE(notice->notice->IsShown());

    ASSERT_TRUE(FramesUntil(game, 3000, [&] { return notice->notice == nullptr; }));
    EXPECT_EQ(game.guiHelper->windowHandles.size(), windows);
    // The menu is back in the 800 x 600 mode, as it was.
    ASSERT_TRUE(FramesUntil(game, 20, [&] { return width == 800u; }));
    Save("after_video_modes");
    EXPECT_TRUE(game.mainMenu->welcomeWindow->root->IsShown());
    EXPECT_LT(CountDark(0, 100, 800, 600), 2000) << "the aquarium behind the window";
    game.engine->RequestExit();
}

} // namespace MenusTest

namespace MenusTest {

class MenusGamePointerTest : public MenusGameTest {};

// A new resolution chosen in the options window is carried out by the game
// behind the video-mode notice, and the menu comes back in the new mode.
TEST_F(MenusGamePointerTest, TheOptionsWindowChangesTheVideoModeThroughTheNotice)
{
    temp.Write("data/Brindlecraft/Saltmere/Saltmere.ini",
               "v_fullscreen 0\r\nv_mode 800x600x32\r\nr_graphics_auto_detected 1\r\n");
    TestSupport::FastClock clock;
    Game game(GameModeGame);
    Focus(game);
    ASSERT_TRUE(FramesUntil(game, 3000, [&] { return game.firstScreen == nullptr; }));
    GUIOptionsWindow* options = game.mainMenu->optionsWindow;
    GUIChangeVideoModeWindow* notice = game.changeVideoModeWindow;
    game.mainMenu->welcomeWindow->Show(false, u"");
    options->Show(true);
    ASSERT_TRUE(FramesUntil(game, 100, [&] { return options->control->done; }));
    Frame(game);
    Save("options");
    EXPECT_GT(CountBright(144 + 27, 27 + 80, 144 + 225, 27 + 330), 300) << "the labels";

    ClickAt(game, options->resolutionLeft);
    EXPECT_EQ(options->resolutionIndex, 0u);
    ClickAt(game, options->doneButton);
    EXPECT_EQ(game.engine->config->GetValueString("v_mode"), "640x480x32");
    ASSERT_TRUE(FramesUntil(game, 20, [&] { return notice->notice != nullptr; })) << "the notice shows";
    ASSERT_TRUE(FramesUntil(game, 3000, [&] { return notice->notice == nullptr; }));
    ASSERT_TRUE(FramesUntil(game, 20, [&] { return width == 640u; }));
    EXPECT_FALSE(options->root->IsShown());
    EXPECT_TRUE(game.mainMenu->mainMenuWindow->root->IsShown());
    Save("after_options_video_mode");
    game.engine->RequestExit();
}


// A run whose installation lacks stage3's level list (stages 4 to 9 left
// out) plays the profile that reached 5.2 from 2.2. The options' Done saves
// the profile: the file keeps 5.2, the saved game there and the results,
// and with the list back the next start stands at 5.2.
TEST_F(MenusGamePointerTest, TheOptionsSavedInARunWithStagesMissingKeepTheProgressTheFileHeld)
{
    const std::string users = "data/Brindlecraft/Saltmere/usersdata/";
    temp.Write("data/Brindlecraft/Saltmere/Saltmere.ini", "v_fullscreen 0\r\nr_graphics_auto_detected 1\r\n");
    ContentKit::ProfileRecord record;
    record.name = u"Mia";
    record.exitMode = 2;
    record.reachedStage = record.selectedStage = record.savedStage = 5;
    record.reachedLevel = record.selectedLevel = record.savedLevel = 2;
    record.hasSavedGame = true;
    record.savedLives = 3;
    record.savedScore = 4200;
    record.bestResults = {{5, 1, 41.0f, {4, 4, 20, 20, 1, 1}}};
    temp.Write(users + "profiles/mia_1234567890.prf", ContentKit::WriteProfile(record));
    ContentKit::ProfileListRecord list;
    list.activeName = u"Mia";
    temp.Write(users + "profiles.pmf", ContentKit::WriteProfileList(list));
    const std::string stageList = "install/data/levels/stage3/levels.ini";
    const std::string stageListBytes = temp.Read(stageList);
    ASSERT_TRUE(std::filesystem::remove(temp.File(stageList)));
    using Position = std::pair<int32_t, int32_t>;
    const auto saved = [](const Profile& p) {
        return std::make_tuple(int(p.hasSavedGame), p.savedStage, p.savedLevel, p.savedLives, p.savedScore);
    };
    {
        TestSupport::FastClock clock;
        Game game(GameModeGame);
        Focus(game);
        ASSERT_TRUE(FramesUntil(game, 3000, [&] { return game.firstScreen == nullptr; }));
        Profile* profile = game.profileManager->activeProfile;
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(Position(profile->reachedStage, profile->reachedLevel), Position(2, 2));
        GUIMainMenuWindow* menu = game.mainMenu->mainMenuWindow;
        ASSERT_TRUE(FramesUntil(game, 100, [&] { return menu->control->done; }));
        ClickAt(game, menu->optionsButton);
        GUIOptionsWindow* options = game.mainMenu->optionsWindow;
        ASSERT_TRUE(FramesUntil(game, 100, [&] { return options->root->IsShown() && options->control->done; }));
        ClickAt(game, options->doneButton);
        EXPECT_FALSE(options->root->IsShown());
        const Profile stored(game.engine->log, game.engine->fileManager, profile->fileName, profile->UserDataFolder);
        EXPECT_EQ(Position(stored.reachedStage, stored.reachedLevel), Position(5, 2));
        EXPECT_EQ(Position(stored.selectedStage, stored.selectedLevel), Position(5, 2));
        EXPECT_EQ(saved(stored), std::make_tuple(1, 5, 2, 3, 4200));
        ASSERT_EQ(stored.bestResults.size(), 1u);
        EXPECT_EQ(stored.bestResults[0].stage, 5);
        EXPECT_EQ(Position(profile->reachedStage, profile->reachedLevel), Position(2, 2)) << "the run plays on";
        game.engine->RequestExit();
    }

    temp.Write(stageList, stageListBytes);
    TestSupport::FastClock clock;
    Game game(GameModeGame);
    Focus(game);
    ASSERT_TRUE(FramesUntil(game, 3000, [&] { return game.firstScreen == nullptr; }));
    const Profile* profile = game.profileManager->activeProfile;
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(Position(profile->reachedStage, profile->reachedLevel), Position(5, 2));
    EXPECT_EQ(Position(profile->selectedStage, profile->selectedLevel), Position(5, 2));
    EXPECT_EQ(saved(*profile), std::make_tuple(1, 5, 2, 3, 4200));
    game.engine->RequestExit();
}

} // namespace MenusTest
