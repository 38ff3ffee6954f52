// The question and message windows of the menus and of the game answer the
// keys of their buttons, the button listed last winning when two answers come
// in one frame, and set the key-release block only where the window says so.
// Each is drawn with its title, lines and button labels over its frame.
#include "game/ingame/GUILeaveGameWindow.h"
#include "game/menus/GUIChangeDifficultyWindow.h"
#include "game/menus/GUIExitGameWindow.h"
#include "game/menus/GUILevelErrorWindow.h"
#include "game/menus/GUIProfilesOverflowWindow.h"
#include "game/menus/GUIScreensaverDefaultDoneWindow.h"
#include "game/menus/GUIScreensaverDefaultQuestionWindow.h"

#include "engine/gui/GUIWindow.h"
#include "tests/game/menus/MenuWindowFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace MenusTest {

using Corvalid::GUIDialogWindow;
using platform::DeviceKey::Enter;
using platform::DeviceKey::Escape;

class DialogWindowsTest : public MenuWindowFixture {
protected:
    using Make = std::function<std::unique_ptr<GUIDialogWindow>()>;

    struct Dialog {
        const char* name;
        Make make;
        // What ESCAPE, ENTER and ESCAPE then ENTER in one frame report.
        int32_t escape;
        int32_t enter;
        int32_t both;
        bool blocksKeys;
    };

    std::vector<Dialog> Dialogs()
    {
        auto* e = engine.get();
        auto* h = helper.get();
        auto* f = fonts.get();
        auto* t = texts.get();
        using namespace Corvalid;
        return {
            {"exit", [=] { return std::make_unique<GUIExitGameWindow>(e, h, f, t, nullptr); },
             GUIExitGameWindow::ResultStay, GUIExitGameWindow::ResultLeave, GUIExitGameWindow::ResultStay, true},
            {"leave", [=] { return std::make_unique<GUILeaveGameWindow>(e, h, f, t, nullptr); },
             GUILeaveGameWindow::ResultStay, GUILeaveGameWindow::ResultLeave, GUILeaveGameWindow::ResultStay, true},
            {"screensaver_question",
             [=] { return std::make_unique<GUIScreensaverDefaultQuestionWindow>(e, h, f, nullptr, t); },
             GUIScreensaverDefaultQuestionWindow::ResultNo, GUIScreensaverDefaultQuestionWindow::ResultYes,
             GUIScreensaverDefaultQuestionWindow::ResultNo, true},
            {"screensaver_done", [=] { return std::make_unique<GUIScreensaverDefaultDoneWindow>(e, h, f, nullptr, t); },
             1, 1, 1, true},
            {"change_difficulty", [=] { return std::make_unique<GUIChangeDifficultyWindow>(e, h, f, nullptr, t); }, 1,
             1, 1, true},
            {"level_error", [=] { return std::make_unique<GUILevelErrorWindow>(e, h, f, nullptr, t); }, 1, 1, 1, false},
            {"profiles_overflow", [=] { return std::make_unique<GUIProfilesOverflowWindow>(e, h, f, t, nullptr); }, 0,
             1, 1, false},
        };
    }
};

TEST_F(DialogWindowsTest, EachDialogAnswersItsKeysAndTheLastButtonWins)
{
    for (const Dialog& dialog : Dialogs()) {
        SCOPED_TRACE(dialog.name);
        std::unique_ptr<GUIDialogWindow> window = dialog.make();
        update = [&] { window->Update(); };
        render = [&] { window->Render(); };
        const struct {
            std::vector<int> keys;
            int32_t result;
        } cases[] = {{{Escape}, dialog.escape}, {{Enter}, dialog.enter}, {{Escape, Enter}, dialog.both}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.keys.size() == 2 ? "both" : c.keys[0] == Escape ? "escape" : "enter");
            window->Show(true);
            Settle();
            for (int key : c.keys)
                Press(key);
            MenuFrame();
            // The keys act in their order, a frame each: Enter after an
            // Escape that answered finds the keys blocked.
            if (c.keys.size() == 2 && window->result == 0)
                MenuFrame();
            EXPECT_EQ(window->result, c.result);
            EXPECT_EQ(engine->controls->KeysBlocked(), dialog.blocksKeys && c.result != 0);
            // The answer lasts one frame; hidden, the window reports nothing.
            Frames(2);
            EXPECT_EQ(window->result, 0);
            window->Show(false);
            Press(Enter);
            Frames(2);
            EXPECT_EQ(window->result, 0);
        }
        update = nullptr;
        render = nullptr;
    }
}

TEST_F(DialogWindowsTest, EachDialogDrawsItsTitleLinesAndLabelsInItsFrame)
{
    for (const Dialog& dialog : Dialogs()) {
        SCOPED_TRACE(dialog.name);
        std::unique_ptr<GUIDialogWindow> window = dialog.make();
        update = [&] { window->Update(); };
        render = [&] { window->Render(); };
        window->Show(true);
        Settle();
        SavePicture(std::string("dialog_") + dialog.name);
        const VantorEngine::Vector2 at = window->root->GetAbsolutePosition();
        const int left = int(at.x), bottom = int(at.y), right = left + int(window->root->size.x);
        const float title = window->layout.titleHeight;
        EXPECT_GT(LightPixels(left + 20, bottom + int(title), right - 20, bottom + int(title) + 24), 100) << "title";
        for (float height : window->layout.lineHeights)
            EXPECT_GT(LightPixels(left + 20, bottom + int(height), right - 20, bottom + int(height) + 16), 20)
                << "line at " << height;
        for (VantorEngine::GUIButton* button : window->buttons) {
            const VantorEngine::Vector2 b = button->GetAbsolutePosition();
            EXPECT_GT(LightPixels(int(b.x) + 10, int(b.y) + 10, int(b.x + button->size.x) - 10,
                                  int(b.y + button->size.y) - 10),
                      20)
                << "label";
        }
        // Hidden, nothing of it is drawn over the black screen.
        window->Show(false);
        Frames(1);
        EXPECT_EQ(LightPixels(left, bottom, right, bottom + int(window->root->size.y)), 0);
        update = nullptr;
        render = nullptr;
    }
}

// The sandy rule across the small frame stands at least 4 px clear of the
// title: the title is the pixels that change when it is drawn far off the
// screen, the rule the rows of the frame across its middle that are warmer
// (less blue against their red) than the water 4 px above and below.
TEST_F(DialogWindowsTest, TheSmallFramesRuleStandsClearOfTheTitle)
{
    for (const Dialog& dialog : Dialogs()) {
        SCOPED_TRACE(dialog.name);
        std::unique_ptr<GUIDialogWindow> window = dialog.make();
        if (window->layout.frame != GUIDialogWindow::Frame::Small)
            continue;
        update = [&] { window->Update(); };
        render = [&] { window->Render(); };
        window->Show(true);
        Settle();
        const VantorEngine::Vector2 at = window->root->GetAbsolutePosition();
        const int left = int(at.x), bottom = int(at.y), right = left + int(window->root->size.x);
        const int top = bottom + int(window->root->size.y);
        std::vector<GUITest::Rgb> titled;
        for (int y = bottom; y < top; ++y)
            for (int x = left; x < right; ++x)
                titled.push_back(At(x, y));
        const float titleHeight = window->layout.titleHeight;
        window->layout.titleHeight = -4000.0f;
        Frames(1);
        int titleTop = -1, titleBottom = 1 << 20;
        std::vector<int> ruleRows;
        for (int y = bottom; y < top; ++y) {
            int warm = 0;
            for (int x = left; x < right; ++x) {
                const GUITest::Rgb was = titled[size_t(y - bottom) * size_t(right - left) + size_t(x - left)];
                const GUITest::Rgb now = At(x, y);
                if (std::abs(was.r - now.r) + std::abs(was.g - now.g) + std::abs(was.b - now.b) > 60) {
                    titleTop = std::max(titleTop, y);
                    titleBottom = std::min(titleBottom, y);
                }
                if (x < left + 156 || x >= right - 156 || y < bottom + 4 || y + 4 >= top)
                    continue;
                const auto warmth = [](const GUITest::Rgb& c) { return c.r - c.b; };
                warm += warmth(now) > std::max(warmth(At(x, y - 4)), warmth(At(x, y + 4))) + 20 ? 1 : 0;
            }
            if (warm > 150)
                ruleRows.push_back(y);
        }
        ASSERT_GE(titleTop, 0) << "no title drawn";
        ASSERT_FALSE(ruleRows.empty()) << "no rule across the frame";
        int closest = 1 << 20;
        for (int row : ruleRows) {
            const int gap = row > titleTop ? row - titleTop - 1 : row < titleBottom ? titleBottom - row - 1 : -1;
            closest = std::min(closest, gap);
            EXPECT_GE(gap, 4) << "the rule's row " << row - bottom << " against the title's rows "
                              << titleBottom - bottom << " to " << titleTop - bottom;
        }
        std::printf("%s: %d px between the rule and the title\n", dialog.name, closest);
        window->layout.titleHeight = titleHeight;
        window->Show(false);
        update = nullptr;
        render = nullptr;
    }
}

} // namespace MenusTest
