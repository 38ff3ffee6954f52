// The main menu over its backdrop, driven through the input seam: which
// window opens first, what each of the main menu's buttons leads to, the
// aquarium, chest and logos loaded while the menu shows and released when it
// hides, the hidden effect of three sweeps over the large buttons, and what
// the player sees.
#include "game/menus/MainMenu.h"

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureManager.h"
#include "game/menus/GUIContinueGameWindow.h"
#include "game/menus/GUIExitGameWindow.h"
#include "game/menus/GUIHelpWindow.h"
#include "game/menus/GUIHighScoresWindow.h"
#include "game/menus/GUILevelErrorWindow.h"
#include "game/menus/GUIMainMenuBackgroundWindow.h"
#include "game/menus/GUIMainMenuWindow.h"
#include "game/menus/GUIOptionsWindow.h"
#include "game/menus/GUIProfilesWindow.h"
#include "game/menus/GUIScreensaverWindow.h"
#include "game/menus/GUIStartGameWindow.h"
#include "game/menus/GUIWelcomeWindow.h"
#include "game/scenery/Fish.h"
#include "game/scenery/FishManager.h"
#include "game/scenery/GUIAquariumWindow.h"
#include "game/session/HighScores.h"
#include "game/session/LevelManager.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/session/Task.h"
#include "game/session/TaskPlanner.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/GUIMenuText.h"
#include "tests/support/Contrast.h"
#include "tests/support/MainMenuFixture.h"

#include "platform/input/DeviceKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace MenusTest {

using namespace Corvalid;

class MainMenuTest : public MainMenuFixture {
protected:
    void BeforeEngine() override
    {
        MainMenuFixture::BeforeEngine();
        effectSeen = effectSeen || menu->mainMenuWindow->hiddenEffect;
    }

    void Hover(const VantorEngine::GUIWindow* widget, int frames = 2)
    {
        const VantorEngine::Vector2 at = Centre(widget);
        PointAt(at.x, at.y);
        for (int i = 0; i < frames; ++i)
            GameFrame();
    }
    // Frames until the main menu window's fade is done. It runs a third of a
    // second on the real clock, and a frame here may take 10 ms or less, so a
    // fixed count of frames can end halfway through it.
    bool FramesUntilFaded()
    {
        const GUIAnimationControl* fade = menu->mainMenuWindow->control.get();
        for (int i = 0; i < 1000 && !fade->done; ++i)
            GameFrame();
        return fade->done;
    }
    // The one window of the menu that shows.
    std::string Shown() const
    {
        std::string shown;
        const std::pair<const char*, const VantorEngine::GUIWindow*> windows[] = {
            {"welcome", menu->welcomeWindow->root},
            {"main", menu->mainMenuWindow->root},
            {"profiles", menu->profilesWindow->root},
            {"continue", menu->continueGameWindow->root},
            {"high scores", menu->highScoresWindow->root},
            {"exit", menu->exitGameWindow->root},
            {"level error", menu->levelErrorWindow->root},
            {"options", menu->optionsWindow->root},
            {"help", menu->helpWindow->root},
            {"level map", menu->startGameWindow->root},
        };
        for (const auto& [name, root] : windows)
            if (root->IsShown())
                shown += shown.empty() ? name : std::string("+") + name;
        return shown;
    }

    bool effectSeen = false;
};

TEST_F(MainMenuTest, ShownTheMenuOpensOverTheAquariumWithItsFishAndHiddenReleasesIt)
{
    GUIMainMenuBackgroundWindow* backdrop = menu->backgroundWindow;
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(backdrop->aquarium->GetObstacleCount(), 0);

    for (bool withProfile : {false, true}) {
        SCOPED_TRACE(withProfile);
        if (withProfile)
            AddProfile(u"Marina");
        menu->Show(true);
        // No profile yet: the welcome window asks for a name.
        EXPECT_EQ(Shown(), withProfile ? "main" : "welcome");
        EXPECT_TRUE(engine->controls->cursorVisible);
        EXPECT_EQ(backdrop->aquarium->GetObstacleCount(), 8);
        EXPECT_EQ(backdrop->aquarium->GetTank(), 0);
        ASSERT_NE(backdrop->chest, nullptr);
        EXPECT_TRUE(backdrop->chest->IsShown());
        for (VantorEngine::GUIWindow* logo : backdrop->logos) {
            ASSERT_NE(logo, nullptr);
            EXPECT_TRUE(logo->IsShown());
        }
        // Chest and logos in front of the tank, the menu windows in front of them.
        const int32_t front = backdrop->aquarium->GetFrontWindow()->layer;
        EXPECT_EQ(backdrop->chest->layer, front + 1);
        EXPECT_EQ(backdrop->logos[2]->layer, front + 4);
        EXPECT_EQ(backdrop->container->layer, front + 5);
        EXPECT_FALSE(fish->GetActive().empty());

        const size_t windows = helper->windowHandles.size();
        const size_t tankWindows = backdrop->aquarium->GetTankWindows().size();
        menu->Show(false);
        EXPECT_EQ(Shown(), "");
        EXPECT_FALSE(engine->controls->cursorVisible);
        EXPECT_EQ(backdrop->aquarium->GetObstacleCount(), 0);
        EXPECT_EQ(backdrop->chest, nullptr);
        EXPECT_TRUE(fish->GetActive().empty());
        // The tank's windows and the four models are gone.
        EXPECT_EQ(helper->windowHandles.size(), windows - tankWindows - 4);
        GameFrame();
        EXPECT_LT(CountDifferent(0, 0, 800, 600, GUITest::black, 20), 50) << "nothing drawn while hidden";
    }
    // Shown twice in a row, one backdrop remains.
    menu->Show(true);
    const size_t windows = helper->windowHandles.size();
    menu->ShowLevelError();
    EXPECT_EQ(helper->windowHandles.size(), windows);
    EXPECT_EQ(Shown(), "level error");
    menu->ShowHighScores(nullptr);
    EXPECT_EQ(Shown(), "high scores");
    // After a stage the level map reveals the new stage, without chest and logos.
    menu->ShowLevelMap();
    EXPECT_EQ(Shown(), "level map");
    EXPECT_EQ(menu->startGameWindow->reveal, 1);
    EXPECT_FALSE(backdrop->chest->IsShown());
}

// The level map's two thumbnail sheets are large: hidden, the menu holds no
// texture of them (a level plays meanwhile); shown again, the map draws the
// level's picture as before.
TEST_F(MainMenuTest, TheLevelMapsThumbnailsAreReleasedWhileTheMenuIsHiddenAndDrawnAgainWhenShown)
{
    AddProfile(u"Marina");
    VantorEngine::TextureManager* textures = engine->shaderManager->GetTextureManager();
    auto sheetsLoaded = [&] {
        int sheets = 0;
        textures->textures.ForEach([&sheets](const VantorEngine::Texture2D* texture) {
            if (texture->key.find("thumbnails_0") != std::string::npos ||
                texture->key.find("thumbnails_1") != std::string::npos)
                ++sheets;
        });
        return sheets;
    };
    StartManualFrames();
    auto mapShown = [&] {
        menu->Show(true);
        menu->mainMenuWindow->Show(false);
        menu->startGameWindow->Show(true, false);
        for (int i = 0; i < 10; ++i) {
            platform::AdvanceManualClock(100000000ull);
            GameFrame();
        }
        return frame;
    };
    // Pixels of the level's picture (inside its frame) that differ between two frames.
    auto pictureChanged = [&](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int changed = 0;
        for (int y = 94; y < 222; ++y)
            for (int x = 638; x < 766; ++x) {
                const size_t at = (size_t(y) * width + size_t(x)) * 4;
                for (int c = 0; c < 3; ++c)
                    if (std::abs(int(a[at + c]) - int(b[at + c])) > 30) {
                        ++changed;
                        break;
                    }
            }
        return changed;
    };

    const std::vector<uint8_t> first = mapShown();
    SaveScreen("map_thumbnail_first");
    EXPECT_EQ(sheetsLoaded(), 2);
    menu->Show(false);
    EXPECT_EQ(sheetsLoaded(), 0);
    GameFrame();

    const std::vector<uint8_t> again = mapShown();
    SaveScreen("map_thumbnail_again");
    EXPECT_EQ(sheetsLoaded(), 2);
    EXPECT_LT(pictureChanged(first, again), 200) << "the same picture of the level";
    // Without its sheets the picture area would read differently.
    menu->startGameWindow->LoadPictures(false);
    for (int i = 0; i < 3; ++i) {
        platform::AdvanceManualClock(100000000ull);
        GameFrame();
    }
    SaveScreen("map_thumbnail_released");
    EXPECT_GT(pictureChanged(first, frame), 4000) << "the picture is drawn from the sheets";
    menu->startGameWindow->LoadPictures(true);
}

TEST_F(MainMenuTest, EachButtonOfTheMainMenuLeadsToItsWindow)
{
    Profile* profile = AddProfile(u"Marina");
    GUIMainMenuWindow* window = menu->mainMenuWindow;
    struct Case {
        const char* name;
        VantorEngine::GUIWindow* button;
        bool savedGame;
        const char* next;
    };
    const Case cases[] = {
        {"change profile", window->changeProfileButton, false, "profiles"},
        {"start game with a saved game", window->startGameButton, true, "continue"},
        {"start game", window->startGameButton, false, "level map"},
        {"high scores", window->highScoresButton, false, "high scores"},
        {"options", window->optionsButton, false, "options"},
        {"help", window->helpButton, false, "help"},
        {"exit", window->exitButton, false, "exit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile->hasSavedGame = c.savedGame;
        menu->Show(true);
        GameFrame();
        ASSERT_EQ(Shown(), "main");
        Click(c.button);
        EXPECT_EQ(Shown(), c.next);
        // A click counts once.
        GameFrame();
        EXPECT_EQ(window->result, 0);
        EXPECT_EQ(Shown(), c.next);
        EXPECT_TRUE(tasks->tasks.empty());
    }
    // The high scores close on their button and the main menu is back.
    menu->Show(true);
    GameFrame();
    Click(window->highScoresButton);
    ASSERT_EQ(Shown(), "high scores");
    Click(menu->highScoresWindow->button);
    EXPECT_EQ(Shown(), "main");
}

TEST_F(MainMenuTest, TheScreensaverButtonShowsOnlyOnceSomeProfileHasCompletedTheGame)
{
    Profile* profile = AddProfile(u"Marina");
    menu->Show(true);
    GameFrame();
    VantorEngine::GUIButton* saver = menu->mainMenuWindow->screensaverButton;
    EXPECT_FALSE(saver->IsShown());
    Click(saver);
    EXPECT_EQ(Shown(), "main");
    EXPECT_EQ(CountBright(560, 20, 780, 85), 0) << "no screensaver lines drawn";

    profile->gameCompleted = 1;
    menu->Show(true);
    ASSERT_TRUE(FramesUntilFaded());
    EXPECT_TRUE(saver->IsShown());
    EXPECT_GT(CountBright(560, 20, 780, 85), 30) << "its two lines";
    // It opens the screensaver page.
    Click(saver);
    EXPECT_EQ(Shown(), "");
    EXPECT_TRUE(menu->screensaverWindow->IsPageShown());
}

TEST_F(MainMenuTest, ThreeSweepsOverTheLargeButtonsSetTheHiddenEffectOnce)
{
    AddProfile(u"Marina");
    menu->Show(true);
    GameFrame();
    GUIMainMenuWindow* window = menu->mainMenuWindow;
    VantorEngine::GUIButton* const large[5] = {window->startGameButton, window->highScoresButton, window->optionsButton,
                                               window->helpButton, window->exitButton};
    auto sweep = [&](std::initializer_list<int> order) {
        for (int b : order)
            Hover(large[b]);
    };

    // Hovering a button for many frames is one entry; the gaps are none.
    Hover(large[0], 10);
    PointAt(400, 380);
    GameFrame();
    GameFrame();
    EXPECT_EQ(window->hoverHistory.size(), 1u);

    // Moving back up over help on the way restarts the count at the next
    // start game: three sweeps, of which only the last two count.
    effectSeen = false;
    sweep({0, 1, 2, 3, 4, 3, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4});
    EXPECT_FALSE(effectSeen);
    EXPECT_EQ(window->hoverHistory.size(), 10u);

    // The third clean sweep, coming back to start game straight from exit.
    sweep({0, 1, 2, 3});
    EXPECT_FALSE(effectSeen);
    EXPECT_EQ(window->hoverHistory.size(), 14u);
    Hover(large[4], 1);
    GameFrame();
    EXPECT_TRUE(effectSeen) << "set in the frame the fifteenth entry came";
    EXPECT_TRUE(window->hoverHistory.empty());
    // The fish were sent off.
    int leaving = 0;
    for (const Fish* one : fish->GetActive())
        leaving += one->escapeTimer >= 0.0f;
    EXPECT_GT(leaving, 0);
    effectSeen = false;
    GameFrame();
    EXPECT_FALSE(window->hiddenEffect) << "for one frame only";
}

TEST_F(MainMenuTest, AWindowHiddenInTheFrameOfAClickReportsNothing)
{
    AddProfile(u"Marina");
    menu->Show(true);
    GameFrame();
    GUIMainMenuWindow* window = menu->mainMenuWindow;
    // The change-profile line's hot spot: its text in font 4 and 3 % more,
    // centred.
    const float text =
        fonts->GetFont(GUIMainMenuWindow::ChangeProfileFont)->GetTextWidth(texts->GetText("MAIN_MENU_CHANGE_PROFILE"));
    EXPECT_FLOAT_EQ(window->changeProfileButton->size.x, 1.03f * text);
    EXPECT_FLOAT_EQ(window->changeProfileButton->position.x + window->changeProfileButton->size.x * 0.5f, 400.0f);

    // Pressed and released over Exit; the window is hidden before the menu
    // reads the click.
    const VantorEngine::Vector2 exit = Centre(window->exitButton);
    PointAt(exit.x, exit.y);
    GameFrame();
    GameFrame();
    Button(true);
    GameFrame();
    Button(false);
    GameFrame();
    window->Show(false);
    GameFrame();
    EXPECT_EQ(window->result, 0);
    EXPECT_EQ(Shown(), "");
    // Shown again, it starts a new fade from nothing.
    window->Show(true);
    EXPECT_EQ(window->control->alpha, 0.0f);
    GameFrame();
    EXPECT_EQ(Shown(), "main");
}

// A key pressed right after a click that opens or closes a window acts on
// the window the click brought to the front, as the same key pressed a
// moment later does: whether the click and the key come in one slow frame,
// or the click's press in the frame before and its release with the key.
TEST_F(MainMenuTest, AKeyPressedAfterAClickActsOnTheWindowTheClickBroughtToTheFront)
{
    Profile* profile = AddProfile(u"Marina");
    GUIMainMenuWindow* window = menu->mainMenuWindow;
    struct Case {
        const char* name;
        // Clicked first, once the menu stands; then the gesture's click.
        VantorEngine::GUIWindow* before;
        VantorEngine::GUIWindow* clicked;
        bool savedGame;
        int key;
        const char* shown;
        bool exits;
    };
    const Case cases[] = {
        {"Exit then Enter", nullptr, window->exitButton, false, platform::DeviceKey::Enter, "exit", true},
        {"Start Game with a saved game then Escape", nullptr, window->startGameButton, true,
         platform::DeviceKey::Escape, "main", false},
        {"No in the question to leave then Enter", window->exitButton, menu->exitGameWindow->noButton, false,
         platform::DeviceKey::Enter, "main", false},
    };
    for (const Case& c : cases) {
        for (const bool oneFrame : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (oneFrame ? ", in one frame" : ", the press a frame before"));
            engine->config->SetCommandIdle("exit", true);
            profile->hasSavedGame = c.savedGame;
            menu->Show(true);
            GameFrame();
            if (c.before)
                Click(c.before);
            const VantorEngine::Vector2 at = Centre(c.clicked);
            PointAt(at.x, at.y);
            GameFrame();
            GameFrame();
            Button(true);
            if (!oneFrame)
                GameFrame();
            Button(false);
            Key(c.key);
            for (int i = 0; i < 4; ++i)
                GameFrame();
            EXPECT_EQ(Shown(), c.shown);
            EXPECT_EQ(engine->IsExitRequested(), c.exits);
        }
    }
    engine->config->SetCommandIdle("exit", true);
}

// What the player sees: the aquarium behind, the title above, the greeting
// at 400 and the five labels on their buttons.
TEST_F(MainMenuTest, TheMainMenuShowsItsTextsOverTheAquarium)
{
    AddProfile(u"Marina");
    menu->Show(true);
    ASSERT_TRUE(FramesUntilFaded());
    SaveScreen("main_menu");
    // Water and plants behind everything, also beside the menu.
    EXPECT_GT(CountDifferent(0, 100, 250, 600, GUITest::black, 25), 40000);
    EXPECT_GT(CountDifferent(560, 100, 800, 600, GUITest::black, 25), 40000);
    // The greeting line: "Welcome, Marina!".
    EXPECT_GT(CountBright(250, 398, 550, 424), 60);
    // The labels of the large buttons are drawn on them.
    for (float top : GUIMainMenuWindow::ButtonTops) {
        const int y = int(top);
        EXPECT_GT(CountDifferent(300, y + 16, 500, y + 48, At(280, y + 32), 60), 150) << top;
    }
}

// How far a light line of text stands out from what surrounds its letters,
// in one frame. Its letters are the pixels that the line makes lighter (the
// pixels that change when it is not drawn); their colour is the lightest
// tenth of them, where a stroke is drawn whole. What surrounds them is every
// other pixel beside a letter: the outline, or the water where there is
// none. A light line suffers from a light surround, so that is the lighter
// quarter of those pixels. The scene behind moves on a little with every
// frame drawn: what changed between the same frame drawn twice is neither.
struct LineContrast {
    double letters = 0, surround = 0, ratio = 0;
    size_t letterPixels = 0;
};

LineContrast MeasureLine(const std::vector<uint8_t>& drawnBefore, const std::vector<uint8_t>& drawn,
                         const std::vector<uint8_t>& bare, uint32_t width, const int box[4])
{
    const auto at = [width](const std::vector<uint8_t>& picture, int x, int y) {
        return picture.data() + (size_t(y) * width + size_t(x)) * 4;
    };
    const auto luminance = [&](const std::vector<uint8_t>& picture, int x, int y) {
        const uint8_t* pixel = at(picture, x, y);
        return TestSupport::RelativeLuminance(pixel[2], pixel[1], pixel[0]);
    };
    const auto moving = [&](int x, int y) {
        const uint8_t *before = at(drawnBefore, x, y), *now = at(drawn, x, y);
        for (int channel = 0; channel < 3; ++channel)
            if (std::abs(int(before[channel]) - int(now[channel])) > 8)
                return true;
        return false;
    };
    const auto letter = [&](int x, int y) {
        return !moving(x, y) && luminance(drawn, x, y) > luminance(bare, x, y) + 0.05;
    };
    std::vector<double> letters, surround;
    for (int y = box[1]; y < box[3]; ++y)
        for (int x = box[0]; x < box[2]; ++x) {
            if (letter(x, y)) {
                letters.push_back(luminance(drawn, x, y));
                continue;
            }
            bool beside = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    beside = beside || letter(x + dx, y + dy);
            if (beside && !moving(x, y))
                surround.push_back(luminance(drawn, x, y));
        }
    LineContrast line;
    line.letterPixels = letters.size();
    if (letters.empty() || surround.empty())
        return line;
    std::sort(letters.begin(), letters.end());
    std::sort(surround.begin(), surround.end());
    line.letters = letters[letters.size() * 9 / 10];
    line.surround = surround[surround.size() * 3 / 4];
    line.ratio = TestSupport::ContrastRatio(line.letters, line.surround);
    return line;
}

// The greeting and the change-profile line stand over the open water, where
// light rays, seaweed and fish pass behind them: in each of 24 frames a
// quarter of a second apart, the greeting's letters read at 3:1 or more
// against what they touch, and the smaller line's at 4.5:1 or more.
TEST_F(MainMenuTest, TheGreetingAndTheChangeProfileLineReadOverTheMovingWater)
{
    AddProfile(u"Marina");
    menu->Show(true);
    ASSERT_TRUE(FramesUntilFaded());
    // The pointer away from the change-profile line, which it would light up.
    PointAt(60.0f, 40.0f);
    StartManualFrames();

    GUIMainMenuWindow* window = menu->mainMenuWindow;
    VantorEngine::GUIFont* greetingFont = fonts->GetFont(GUIMainMenuWindow::GreetingFont);
    VantorEngine::GUIFont* lineFont = fonts->GetFont(GUIMainMenuWindow::ChangeProfileFont);
    const std::u16string greeting = GUIMenuText::Greeting(texts->GetText("MAIN_MENU_WELCOME"), u"Marina");
    const float greetingWidth = greetingFont->GetTextWidth(greeting);
    const VantorEngine::Vector2 rootAt = window->root->GetAbsolutePosition();
    const float greetingLeft = rootAt.x + (800.0f - greetingWidth) * 0.5f;
    const float greetingBottom = rootAt.y + GUIMainMenuWindow::GreetingY;
    const int greetingBox[4] = {int(greetingLeft) - 2, int(greetingBottom) - 2, int(greetingLeft + greetingWidth) + 3,
                                int(greetingBottom + greetingFont->height) + 3};
    const VantorEngine::Vector2 lineAt = window->changeProfileButton->GetAbsolutePosition();
    const float lineBottom = lineAt.y + (window->changeProfileButton->size.y - lineFont->height) * 0.5f;
    const int lineBox[4] = {int(lineAt.x) - 2, int(lineBottom) - 2,
                            int(lineAt.x + window->changeProfileButton->size.x) + 3,
                            int(lineBottom + lineFont->height) + 3};

    // Each font drawn with no height leaves its line out of the frame.
    const auto without = [&](VantorEngine::GUIFont* font) {
        const float height = font->height;
        font->height = 0.0f;
        GameFrame();
        font->height = height;
        return frame;
    };
    LineContrast worstGreeting, worstLine;
    worstGreeting.ratio = worstLine.ratio = 21.0;
    for (int step = 0; step < 24; ++step) {
        platform::AdvanceManualClock(250000000ull);
        GameFrame();
        const std::vector<uint8_t> drawnBefore = frame;
        GameFrame();
        const std::vector<uint8_t> drawn = frame;
        if (step == 0)
            SaveScreen("greeting_over_water");
        const std::vector<uint8_t> noGreeting = without(greetingFont);
        const std::vector<uint8_t> noLine = without(lineFont);
        const LineContrast greetingNow = MeasureLine(drawnBefore, drawn, noGreeting, width, greetingBox);
        const LineContrast lineNow = MeasureLine(drawnBefore, drawn, noLine, width, lineBox);
        // Most of a line's letters are lighter than the water behind them.
        EXPECT_GT(greetingNow.letterPixels, 400u) << step;
        EXPECT_GT(lineNow.letterPixels, 400u) << step;
        if (greetingNow.ratio < worstGreeting.ratio)
            worstGreeting = greetingNow;
        if (lineNow.ratio < worstLine.ratio)
            worstLine = lineNow;
    }
    platform::SetManualClock(false);
    std::printf("greeting: letters %.3f, surround %.3f, %.2f:1 at worst\n", worstGreeting.letters,
                worstGreeting.surround, worstGreeting.ratio);
    std::printf("change-profile line: letters %.3f, surround %.3f, %.2f:1 at worst\n", worstLine.letters,
                worstLine.surround, worstLine.ratio);
    EXPECT_GE(worstGreeting.ratio, 3.0);
    EXPECT_GE(worstLine.ratio, 4.5);
}

} // namespace MenusTest

namespace MenusTest {

// What the menu makes of the level map's choices: back to the main menu with
// the chest and logos, or the tasks that leave the menu for a level or the
// saved game; the continue window's New Game leads to the map.
TEST_F(MainMenuTest, TheLevelMapStartsTheSelectedLevelOrTheSavedGameOrGoesBack)
{
    Profile* profile = AddProfile(u"Marina");
    GUIStartGameWindow* map = menu->startGameWindow;
    auto openMap = [&] {
        menu->Show(true);
        GameFrame();
        Click(menu->mainMenuWindow->startGameButton);
        ASSERT_EQ(Shown(), "level map");
        EXPECT_FALSE(menu->backgroundWindow->chest->IsShown());
        for (int i = 0; i < 6; ++i)
            GameFrame();
    };
    auto taskList = [&] {
        std::string list;
        for (const Task* task : tasks->tasks)
            list += std::to_string(task->type) +
                    (task->type == TaskStartLevel
                         ? "(" + std::to_string(task->stage) + "," + std::to_string(task->level) + ")"
                         : std::string()) +
                    " ";
        while (!tasks->tasks.empty())
            tasks->PopTask();
        return list;
    };

    openMap();
    Click(map->backButton);
    GameFrame();
    EXPECT_EQ(Shown(), "main");
    EXPECT_TRUE(menu->backgroundWindow->chest->IsShown());
    EXPECT_TRUE(tasks->tasks.empty());

    // The selected level; the selection after the last level of the game
    // (the finish) starts the last level of the last stage.
    const int32_t stages = levels->GetStageCount();
    const int32_t lastLevel = levels->GetLevelCount(stages - 1) - 1;
    struct Case {
        int32_t reachedStage, reachedLevel, selectedStage, selectedLevel;
        std::string tasks;
    };
    const Case cases[] = {
        {0, 3, 0, 2, "0 1 3(0,2) "},
        {stages - 1, lastLevel, stages - 1, lastLevel,
         "0 1 3(" + std::to_string(stages - 1) + "," + std::to_string(lastLevel) + ") "},
    };
    for (const Case& c : cases) {
        profile->reachedStage = c.reachedStage;
        profile->reachedLevel = c.reachedLevel;
        profile->selectedStage = c.selectedStage;
        profile->selectedLevel = c.selectedLevel;
        openMap();
        Click(map->startButton);
        GameFrame();
        EXPECT_EQ(taskList(), c.tasks);
    }
    EXPECT_EQ(profile->selectedStage, stages);

    // With a saved game: New Game in the continue window clears it and opens
    // the map; a saved game made meanwhile is continued from the map.
    ASSERT_TRUE(profile->SetSavedGame(0, 1, 3, 100, 5.0f));
    menu->Show(true);
    GameFrame();
    Click(menu->mainMenuWindow->startGameButton);
    ASSERT_EQ(Shown(), "continue");
    Click(menu->continueGameWindow->newGameButton);
    GameFrame();
    EXPECT_EQ(Shown(), "level map");
    EXPECT_FALSE(profile->hasSavedGame);
    ASSERT_TRUE(profile->SetSavedGame(0, 1, 3, 100, 5.0f));
    map->Show(true, false);
    for (int i = 0; i < 6; ++i)
        GameFrame();
    Click(map->startButton);
    GameFrame();
    EXPECT_EQ(taskList(), "0 1 4 ");
}

} // namespace MenusTest
