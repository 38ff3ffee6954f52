// The main menu's screensaver page, driven through the input seam: it opens
// from the main menu's screensaver button over the screensaver's tank and
// closes back to the main menu; its options are changed and saved in the
// active profile; "Set as default" asks first and then edits the X11
// screensaver host's settings file in a test home folder, confirming only
// when every step succeeded; the dark notice leaves with the page; and what
// the player sees of the page and its windows.
#include "engine/core/Config.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "game/menus/GUIMainMenuBackgroundWindow.h"
#include "game/menus/GUIMainMenuWindow.h"
#include "game/menus/GUIScreensaverDefaultDoneWindow.h"
#include "game/menus/GUIScreensaverDefaultQuestionWindow.h"
#include "game/menus/GUIScreensaverOptionsWindow.h"
#include "game/menus/GUIScreensaverWindow.h"
#include "game/menus/MainMenu.h"
#include "game/scenery/FishManager.h"
#include "game/scenery/FishSpace.h"
#include "game/scenery/GUIAquariumWindow.h"
#include "game/session/HighScores.h"
#include "game/session/LevelManager.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/session/ProfileSettings.h"
#include "game/session/TaskPlanner.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/GUIMenuText.h"
#include "tests/game/menus/MenusFixture.h"
#include "tests/support/MainMenuFixture.h"

#include "platform/input/DeviceKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace MenusTest {

using namespace Corvalid;
using platform::DeviceKey::Enter;
using platform::DeviceKey::Escape;

// A settings file of the host with a list of two display programs.
const std::string HostSettings = "timeout:\t0:10:00\n"
                                 "mode:\t\trandom\n"
                                 "selected:\t-1\n"
                                 "programs:\t\t\\\n"
                                 "\t\t\t\tmaze -root\t\\n\\\n"
                                 "\t\t\t\tattraction -root\t\\n\\\n"
                                 "\n"
                                 "lock:\t\tFalse\n";

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name(name)
    {
        const char* old = std::getenv(name);
        hadValue = old != nullptr;
        if (old)
            oldValue = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (hadValue)
            setenv(name, oldValue.c_str(), 1);
        else
            unsetenv(name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name;
    bool hadValue = false;
    std::string oldValue;
};

// The test moves the X server's one pointer: its name puts it among the
// tests that take turns with the pointer.
class ScreensaverPagePointerTest : public MainMenuFixture {
protected:
    void SetUp() override
    {
        MainMenuFixture::SetUp();
        if (!engine)
            return;
        page = menu->screensaverWindow;
        // A player who has completed the game: the main menu offers the page.
        profile = AddProfile(u"Marina");
        profile->gameCompleted = 1;
        profiles->Save();
    }
    // Only a widget that shows can be clicked.
    void Click(const VantorEngine::GUIWindow* widget)
    {
        ASSERT_TRUE(widget->IsShown());
        MainMenuFixture::Click(widget);
    }
    // A key pressed and released, a frame after the last input (a window
    // closed by a click blocks the keys until that frame).
    void Press(int key)
    {
        GameFrame();
        Key(key);
        GameFrame();
        GameFrame();
    }
    // Frames until a fade is done (a third of a second on the real clock).
    bool FramesUntilFaded(const GUIAnimationControl* fade)
    {
        for (int i = 0; i < 1000 && !fade->done; ++i)
            GameFrame();
        return fade->done;
    }
    // The main menu, then its screensaver button.
    void OpenPage()
    {
        menu->Show(true);
        ASSERT_TRUE(FramesUntilFaded(menu->mainMenuWindow->control.get()));
        Click(menu->mainMenuWindow->screensaverButton);
        ASSERT_TRUE(page->IsPageShown());
        ASSERT_TRUE(FramesUntilFaded(page->control.get()));
    }
    // What of the page shows: the page's buttons, its three windows.
    std::string Shown() const
    {
        std::string shown;
        const std::pair<const char*, const VantorEngine::GUIWindow*> windows[] = {
            {"main", menu->mainMenuWindow->root},     {"page", page->pageWindow},
            {"question", page->questionWindow->root}, {"done", page->doneWindow->root},
            {"options", page->optionsWindow->root},
        };
        for (const auto& [name, root] : windows)
            if (root->IsShown())
                shown += shown.empty() ? name : std::string("+") + name;
        return shown;
    }
    // Every fish row lies on a layer of the tank that is loaded now.
    bool FishSwimInTheLoadedTank() const
    {
        const auto& layers = menu->backgroundWindow->aquarium->GetObstacleWindows();
        const auto& rows = fish->GetFishSpace()->GetRows();
        if (rows.empty() || fish->GetActive().empty())
            return false;
        return std::all_of(rows.begin(), rows.end(), [&](const FishSpace::Row& row) {
            return std::find(layers.begin(), layers.end(), row.layerWindow) != layers.end();
        });
    }
    // Text drawn on a button: pixels that differ from the button's picture
    // beside the label.
    int LabelPixels(const VantorEngine::GUIWindow* button) const
    {
        const VantorEngine::Vector2 at = button->GetAbsolutePosition();
        const int x0 = int(at.x) + 12, x1 = int(at.x + button->size.x) - 12;
        const int y = int(at.y + button->size.y / 2);
        return CountDifferent(x0 + 20, y - 10, x1 - 20, y + 10, At(x0, y), 70);
    }

    GUIScreensaverWindow* page = nullptr;
    Profile* profile = nullptr;
};

TEST_F(ScreensaverPagePointerTest, TheButtonOpensThePageOverTheChosenTankAndBackReturnsToTheMainMenu)
{
    engine->config->SetValue("ss_aquarium_index", "2");
    GUIMainMenuBackgroundWindow* backdrop = menu->backgroundWindow;
    OpenPage();
    EXPECT_EQ(Shown(), "page");
    // The aquarium alone, with the screensaver's tank; the fish swim between
    // its layers, not those of the tank it replaced.
    EXPECT_EQ(backdrop->aquarium->GetTank(), 2);
    EXPECT_FALSE(backdrop->chest->IsShown());
    EXPECT_FALSE(backdrop->logos[0]->IsShown());
    EXPECT_TRUE(FishSwimInTheLoadedTank());
    for (int i = 0; i < 20; ++i)
        GameFrame();
    SaveScreen("screensaver_page");
    // The labels on the three buttons along the bottom edge, the tank above them.
    EXPECT_GT(LabelPixels(page->backButton), 40);
    EXPECT_GT(LabelPixels(page->setDefaultButton), 100);
    EXPECT_GT(LabelPixels(page->optionsButton), 40);
    EXPECT_GT(CountDifferent(0, 100, 800, 600, GUITest::black, 25), 200000);
    // No main menu texts over the tank: the greeting line is gone (its
    // letters light well over 60 pixels there; a passing fish or a glint of
    // the light may light a few).
    EXPECT_LT(CountBright(250, 398, 550, 424), 20);

    // ESCAPE does nothing on the page itself.
    Press(Escape);
    EXPECT_EQ(Shown(), "page");

    Click(page->backButton);
    EXPECT_EQ(Shown(), "main");
    EXPECT_EQ(backdrop->aquarium->GetTank(), 0);
    EXPECT_TRUE(backdrop->chest->IsShown());
    EXPECT_TRUE(FishSwimInTheLoadedTank());
    EXPECT_EQ(page->result, 0) << "Back counts once";

    // The menu hidden and shown again, the page is closed and tank 0 is back.
    OpenPage();
    menu->Show(false);
    EXPECT_EQ(backdrop->aquarium->GetObstacleCount(), 0) << "no tank loaded into a hidden menu";
    menu->Show(true);
    EXPECT_EQ(Shown(), "main");
    EXPECT_EQ(backdrop->aquarium->GetTank(), 0);
}

TEST_F(ScreensaverPagePointerTest, TheOptionsChangeAndAreSavedInTheActiveProfile)
{
    engine->config->SetValue("ss_aquarium_index", "1");
    engine->config->SetValue("ss_exit_mode", "2");
    OpenPage();
    GUIScreensaverOptionsWindow* options = page->optionsWindow;

    // Cancel (or ESCAPE) changes nothing and shows the page again.
    Click(page->optionsButton);
    EXPECT_EQ(Shown(), "options");
    Click(options->aquariumRight);
    Press(Escape);
    EXPECT_EQ(Shown(), "page");
    EXPECT_EQ(engine->config->GetInt("ss_aquarium_index"), 1);

    Click(page->optionsButton);
    ASSERT_EQ(Shown(), "options");
    ASSERT_TRUE(FramesUntilFaded(options->control.get()));
    SaveScreen("screensaver_page_options");
    EXPECT_EQ(options->aquariumIndex, 1);
    // Tank 3, leaving on any key, no cursor.
    Click(options->aquariumRight);
    Click(options->aquariumRight);
    Click(options->exitModeRight);
    Click(options->showCursorBox);
    EXPECT_EQ(options->aquariumIndex, 3);
    Click(options->doneButton);
    EXPECT_EQ(Shown(), "page");

    EXPECT_EQ(engine->config->GetInt("ss_aquarium_index"), 3);
    EXPECT_EQ(engine->config->GetInt("ss_exit_mode"), 3);
    EXPECT_EQ(engine->config->GetInt("ss_show_cursor"), 0);
    // The tank behind the page changes at once, with its fish.
    EXPECT_EQ(menu->backgroundWindow->aquarium->GetTank(), 3);
    EXPECT_TRUE(FishSwimInTheLoadedTank());
    EXPECT_EQ(profile->settings.aquariumIndex, 3);
    EXPECT_EQ(profile->settings.exitMode, 3);
    EXPECT_EQ(profile->settings.showCursor, 0);
    // And the profile's file says so.
    Profile saved(engine->log, engine->fileManager, profile->fileName, profile->UserDataFolder);
    EXPECT_EQ(saved.settings.aquariumIndex, 3);
    EXPECT_EQ(saved.settings.exitMode, 3);
    EXPECT_EQ(saved.settings.showCursor, 0);
    EXPECT_EQ(saved.name, u"Marina");
}

// The screensaver's settings program changed the tank in the profile while
// the game ran with the values it read at its start; Done in the game writes
// only what was changed in its window, and the game's own saves keep the
// settings program's tank.
TEST_F(ScreensaverPagePointerTest, DoneKeepsWhatTheSettingsProgramChangedMeanwhile)
{
    engine->config->SetValue("ss_aquarium_index", "3");
    engine->config->SetValue("ss_exit_mode", "2");
    profile->settings.aquariumIndex = 3;
    profile->settings.exitMode = 2;
    ASSERT_TRUE(profile->Save());
    {
        Profile settingsProgram(engine->log, engine->fileManager, profile->fileName, profile->UserDataFolder);
        settingsProgram.settings.aquariumIndex = GUIScreensaverOptionsWindow::RandomAquarium;
        ASSERT_TRUE(settingsProgram.Save());
    }
    OpenPage();
    GUIScreensaverOptionsWindow* options = page->optionsWindow;
    Click(page->optionsButton);
    ASSERT_TRUE(FramesUntilFaded(options->control.get()));
    EXPECT_EQ(options->aquariumIndex, 3);
    Click(options->exitModeRight);
    Click(options->doneButton);
    ASSERT_EQ(Shown(), "page");

    Profile saved(engine->log, engine->fileManager, profile->fileName, profile->UserDataFolder);
    EXPECT_EQ(saved.settings.aquariumIndex, GUIScreensaverOptionsWindow::RandomAquarium);
    EXPECT_EQ(saved.settings.exitMode, 3);
    ASSERT_TRUE(profile->Save());
    Profile savedByTheGame(engine->log, engine->fileManager, profile->fileName, profile->UserDataFolder);
    EXPECT_EQ(savedByTheGame.settings.aquariumIndex, GUIScreensaverOptionsWindow::RandomAquarium);
    EXPECT_EQ(savedByTheGame.settings.exitMode, 3);
}

// Set as default in a home folder of the test's own, with the host's program
// on the search path (or not) and the screensaver program beside the game.
class ScreensaverDefaultPointerTest : public ScreensaverPagePointerTest {
protected:
    void SetUp() override
    {
        ScreensaverPagePointerTest::SetUp();
        if (!engine)
            return;
        dist = DistFolder();
        ASSERT_TRUE(std::filesystem::exists(dist + "/saltmere_saver"));
        platform::OverrideProgramFolder(dist);
        std::filesystem::create_directories(temp.File("home"));
        std::filesystem::create_directories(temp.File("bin"));
        home = std::make_unique<ScopedVariable>("HOME", temp.File("home"));
        // A search path of the test's own: whether the host is installed on
        // this machine has no say.
        searchPath = std::make_unique<ScopedVariable>("PATH", temp.File("bin"));
        settingsFile = temp.File("home/.xscreensaver");
        temp.Write("home/.xscreensaver", HostSettings);
    }
    void TearDown() override
    {
        platform::OverrideProgramFolder("");
        searchPath.reset();
        home.reset();
        ScreensaverPagePointerTest::TearDown();
    }
    void InstallHost() { temp.Write("bin/xscreensaver", "#!/bin/sh\n"); }
    std::string Settings() const { return temp.Read("home/.xscreensaver"); }
    // Use as Screensaver, Yes by ENTER: the message window shows.
    void SetAsDefault()
    {
        Click(page->setDefaultButton);
        ASSERT_EQ(Shown(), "question");
        Press(Enter);
        ASSERT_EQ(Shown(), "done");
    }
    // The message's title and its four lines are drawn; OK brings the page back.
    void CheckMessageAndClose(const std::string& picture)
    {
        ASSERT_TRUE(FramesUntilFaded(page->doneWindow->control.get()));
        SaveScreen(picture);
        EXPECT_GT(CountDifferent(300, 366, 500, 394, At(180, 380), 80), 150) << "title";
        EXPECT_GT(CountBright(150, 260, 650, 345), 200) << "lines";
        Click(page->doneWindow->okButton);
        EXPECT_EQ(Shown(), "page");
    }

    std::string dist;
    std::string settingsFile;
    std::unique_ptr<ScopedVariable> home;
    std::unique_ptr<ScopedVariable> searchPath;
};

TEST_F(ScreensaverDefaultPointerTest, TheQuestionLeftWithNoOrEscapeChangesNothing)
{
    InstallHost();
    OpenPage();
    Click(page->setDefaultButton);
    EXPECT_EQ(Shown(), "question");
    ASSERT_TRUE(FramesUntilFaded(page->questionWindow->control.get()));
    SaveScreen("screensaver_page_question");
    EXPECT_GT(CountDifferent(250, 380, 550, 408, At(180, 394), 80), 150) << "the question's title";
    Press(Escape);
    EXPECT_EQ(Shown(), "page");
    Click(page->setDefaultButton);
    Click(page->questionWindow->noButton);
    EXPECT_EQ(Shown(), "page");
    EXPECT_EQ(Settings(), HostSettings);
}

TEST_F(ScreensaverDefaultPointerTest, YesAddsAndSelectsTheProgramKeepsTheRestAndConfirms)
{
    InstallHost();
    OpenPage();
    SetAsDefault();
    EXPECT_EQ(page->doneWindow->TitleKey(), "SCREENSAVER_DEFAULT_DONE_TITLE");
    EXPECT_EQ(page->doneWindow->LinesKey(), "SCREENSAVER_DEFAULT_DONE_");
    const std::string written = Settings();
    // Added at the end of the list, selected, shown alone; the rest kept.
    EXPECT_NE(written.find("\"Saltmere\"  " + dist + "/saltmere_saver -root"), std::string::npos) << written;
    EXPECT_NE(written.find("selected:\t2\n"), std::string::npos) << written;
    EXPECT_NE(written.find("mode:\t\tone\n"), std::string::npos) << written;
    for (const char* kept : {"timeout:\t0:10:00\n", "maze -root", "attraction -root", "lock:\t\tFalse\n"})
        EXPECT_NE(written.find(kept), std::string::npos) << kept;
    CheckMessageAndClose("screensaver_page_done_set");

    // Set again, the program is already listed and stays selected.
    Click(page->setDefaultButton);
    Click(page->questionWindow->yesButton);
    EXPECT_EQ(page->doneWindow->TitleKey(), "SCREENSAVER_DEFAULT_DONE_TITLE");
    EXPECT_EQ(Settings(), written);
    Press(Escape);
    EXPECT_EQ(Shown(), "page");
}

TEST_F(ScreensaverDefaultPointerTest, AFailedStepIsReportedAndTheFileKept)
{
    OpenPage();
    struct Case {
        const char* name;
        bool hostInstalled;
        bool readOnly;
        bool programThere;
        const char* lines;
    };
    const Case cases[] = {
        {"no host installed", false, false, true, "SCREENSAVER_DEFAULT_NO_HOST_"},
        {"file cannot be written", true, true, true, "SCREENSAVER_DEFAULT_FAILED_"},
        {"no screensaver program beside the game", true, false, false, "SCREENSAVER_DEFAULT_FAILED_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(temp.File("bin/xscreensaver"));
        if (c.hostInstalled)
            InstallHost();
        std::filesystem::permissions(settingsFile, c.readOnly ? std::filesystem::perms::owner_read
                                                              : std::filesystem::perms::owner_read |
                                                                    std::filesystem::perms::owner_write);
        platform::OverrideProgramFolder(c.programThere ? dist : temp.Path());
        SetAsDefault();
        EXPECT_EQ(page->doneWindow->TitleKey(), "SCREENSAVER_DEFAULT_FAILED_TITLE");
        EXPECT_EQ(page->doneWindow->LinesKey(), c.lines);
        EXPECT_EQ(Settings(), HostSettings);
        CheckMessageAndClose(std::string("screensaver_page_done_") + (c.hostInstalled ? "failed" : "nohost"));
    }
}

TEST_F(ScreensaverPagePointerTest, TheNoticeLeavesWithThePageAndItsTimerGoesOn)
{
    OpenPage();
    // With no completed game the notice darkens the page after 7 s.
    profile->gameCompleted = 0;
    GameFrame();
    EXPECT_FALSE(page->noticeLayer->IsShown());
    page->noticeTimer = 20.0f;
    GameFrame();
    GameFrame();
    ASSERT_TRUE(page->noticeLayer->IsShown());
    SaveScreen("screensaver_page_notice");
    EXPECT_GT(CountBright(100, 285, 700, 335), 100) << "the notice's lines";

    Click(page->backButton);
    EXPECT_EQ(Shown(), "main");
    EXPECT_FALSE(page->noticeLayer->IsShown());
    const float timer = page->noticeTimer;
    EXPECT_GE(timer, 20.0f);
    ASSERT_TRUE(FramesUntilFaded(menu->mainMenuWindow->control.get()));
    SaveScreen("screensaver_page_notice_left");
    // The main menu is not darkened: its greeting shows in full white.
    EXPECT_GT(CountBright(250, 398, 550, 424), 60);
    EXPECT_EQ(page->noticeTimer, timer) << "the timer counts only while the page shows";

    // Shown again, the notice is back at once.
    page->Show(true);
    menu->mainMenuWindow->Show(false);
    GameFrame();
    EXPECT_TRUE(page->noticeLayer->IsShown());
    EXPECT_GT(page->noticeTimer, timer);
    // The whole menu hidden takes the notice with it.
    menu->Show(false);
    EXPECT_FALSE(page->noticeLayer->IsShown());
}

} // namespace MenusTest

namespace MenusTest {

using VantorEngine::GUIFont;

// The page's windows without the menu (no pointer moves here).
class ScreensaverPageWindowsTest : public MenusFixture {
protected:
    size_t Widgets() const
    {
        return gui->widgets.size() + gui->buttons.size() + helper->windowHandles.size() + helper->buttonHandles.size() +
               helper->checkBoxHandles.size() + helper->sliderHandles.size();
    }
};

// Made hidden, in the page use with its windows and in the screensaver's use
// with an aquarium of its own, and every widget given back when it goes.
TEST_F(ScreensaverPageWindowsTest, ThePageStartsHiddenAndGivesBackEveryWidget)
{
    GUIAquariumWindow shared(engine.get(), helper.get(), nullptr);
    const size_t before = Widgets();
    for (GUIAquariumWindow* aquarium : {&shared, static_cast<GUIAquariumWindow*>(nullptr)}) {
        SCOPED_TRACE(aquarium ? "page" : "screensaver");
        auto window = std::make_unique<GUIScreensaverWindow>(engine.get(), helper.get(), fonts.get(), texts.get(),
                                                             nullptr, aquarium);
        EXPECT_GT(Widgets(), before);
        EXPECT_FALSE(window->rootWindow->IsShown());
        EXPECT_FALSE(window->noticeLayer->IsShown());
        EXPECT_EQ(window->ownAquarium, aquarium == nullptr);
        EXPECT_EQ(window->pageWindow != nullptr, aquarium != nullptr);
        EXPECT_EQ(window->optionsWindow != nullptr, aquarium != nullptr);
        if (aquarium) {
            EXPECT_EQ(window->rootWindow->parent, shared.GetFrontWindow());
            EXPECT_FALSE(window->questionWindow->root->IsShown());
            EXPECT_FALSE(window->doneWindow->root->IsShown());
        }
        window->Update();
        window->Render();
        EXPECT_EQ(window->result, 0);
        window.reset();
        EXPECT_EQ(Widgets(), before);
    }
}

// Every text of the page and its two message windows, in each language: no
// key is missing and every line fits the window or button it is drawn on.
TEST_F(ScreensaverPageWindowsTest, EveryTextOfThePageFitsInEachLanguage)
{
    struct Place {
        std::string key;
        int32_t font;
        float width;
    };
    std::vector<Place> places = {
        {"BACK", GUIMenuText::FontButton, 152.0f},
        {"SCREENSAVER_DEFAULT", GUIMenuText::FontButton, 470.0f},
        {"MAIN_MENU_OPTIONS", GUIMenuText::FontButton, 152.0f},
        {"YES", GUIMenuText::FontButton, 152.0f},
        {"NO", GUIMenuText::FontButton, 152.0f},
        {"OK", GUIMenuText::FontButton, 152.0f},
    };
    for (const char* title :
         {"SCREENSAVER_DEFAULT_QUESTION_TITLE", "SCREENSAVER_DEFAULT_DONE_TITLE", "SCREENSAVER_DEFAULT_FAILED_TITLE"})
        places.push_back({title, GUIMenuText::FontTitle, 512.0f});
    for (const char* lines :
         {"SCREENSAVER_DEFAULT_QUESTION_", "SCREENSAVER_DEFAULT_DONE_", "SCREENSAVER_DEFAULT_FAILED_",
          "SCREENSAVER_DEFAULT_NO_HOST_", "SCREENSAVER_DEFAULT_PATH_", "SCREENSAVER_DEFAULT_UNCHECKED_"})
        for (int i = 0; i < 4; ++i)
            places.push_back({lines + std::to_string(i), GUIMenuText::FontBody, 512.0f});
    for (int i = 0; i < 2; ++i)
        places.push_back({"SCREENSAVER_PROTECT_TEXT_" + std::to_string(i), GUIMenuText::FontNotice, 800.0f});

    for (const char* language : {"en", "ge", "fr", "sp", "it", "ru"}) {
        SCOPED_TRACE(language);
        GameTools::Fonts languageFonts(engine.get(), helper.get(), language, false);
        GameTools::GameTexts languageTexts(engine->log, engine->fileManager, language);
        for (const Place& place : places) {
            SCOPED_TRACE(place.key);
            const std::u16string text = languageTexts.GetText(place.key);
            EXPECT_NE(text, u"UNKNOWN");
            EXPECT_FALSE(text.empty());
            // Clear of a button's rounded ends, or of a window's frame.
            const float margin = place.font == GUIMenuText::FontButton ? 16.0f : 32.0f;
            EXPECT_LE(GUIMenuText::Width(&languageFonts, place.font, text), place.width - margin);
        }
    }
}

} // namespace MenusTest
