// Every window of the profile, continue, exit, high-score and level-error
// set is made hidden and gives every widget it made back when it goes.
#include "game/menus/GUIContinueGameWindow.h"
#include "game/menus/GUIDeleteProfileWindow.h"
#include "game/menus/GUIExitGameWindow.h"
#include "game/menus/GUIHighScoresWindow.h"
#include "game/menus/GUILevelErrorWindow.h"
#include "game/menus/GUINewProfileWindow.h"
#include "game/menus/GUIProfilesOverflowWindow.h"
#include "game/menus/GUIProfilesWindow.h"
#include "game/menus/GUIRenameProfileWindow.h"
#include "game/menus/GUIWelcomeWindow.h"
#include "game/session/HighScores.h"

#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "tests/game/menus/MenuWindowFixture.h"

namespace MenusTest {

// Measures widget lists around the life of each menu window, so that a widget left behind shows up
// as a difference in a count. One parent window and one baseline count serve all ten windows,
// which are built, checked and destroyed one after another. A window that leaves widgets behind
// therefore also upsets the final count of the windows after it.
class MenuWindowsLifetimeTest : public MenuWindowFixture {
protected:
    // Sums three lists of the GUI and three of the helper. A widget held in several lists counts
    // once for each, so the sum has meaning only beside another sum.
    size_t Widgets() const
    {
        return gui->widgets.size() + gui->buttons.size() + gui->editBoxes.size() + helper->windowHandles.size() +
               helper->buttonHandles.size() + helper->editBoxHandles.size();
    }
};

TEST_F(MenuWindowsLifetimeTest, WindowsStartHiddenAndGiveBackEveryWidget)
{
    MakeProfiles({u"Ann"});
    // Must outlive the high-score window, which is handed its address.
    Corvalid::HighScores table(UserData(), engine->log, engine->fileManager);
    VantorEngine::GUIWindow* parent =
        helper->CreateWindow(VantorEngine::GUIWindowFlags::Visible, VantorEngine::Vector2(0, 0),
                             VantorEngine::Vector2(800, 0), "", "", nullptr);
    // Taken after the parent is made, so the parent is part of the baseline and doesn't pass for a
    // leftover.
    const size_t before = Widgets();
    // The window is built as an argument, before the body runs, so the first count already
    // includes its widgets. With a baseline of 5 and a window adding 8, the counts read 13, then 5
    // again.
    auto check = [&](const char* name, auto window) {
        SCOPED_TRACE(name);
        // Without this, a window that made no widgets would pass the last comparison trivially.
        EXPECT_GT(Widgets(), before);
        EXPECT_FALSE(window->root->IsShown());
        EXPECT_EQ(window->root->parent, parent);
        EXPECT_EQ(window->result, 0);
        // A frame spent hidden must not produce a result.
        window->Update();
        window->Render();
        EXPECT_EQ(window->result, 0);
        // Destroyed here by hand, because the parameter would otherwise live past the count below.
        window.reset();
        EXPECT_EQ(Widgets(), before);
    };
    auto* e2 = engine.get();
    check("welcome", std::make_unique<Corvalid::GUIWelcomeWindow>(e2, helper.get(), fonts.get(), texts.get(), parent));
    check("new profile", std::make_unique<Corvalid::GUINewProfileWindow>(e2, helper.get(), fonts.get(), texts.get(),
                                                                         profiles.get(), parent));
    check("rename", std::make_unique<Corvalid::GUIRenameProfileWindow>(e2, helper.get(), fonts.get(), texts.get(),
                                                                       profiles.get(), parent));
    check("profiles", std::make_unique<Corvalid::GUIProfilesWindow>(e2, helper.get(), fonts.get(), texts.get(),
                                                                    profiles.get(), parent));
    check("delete", std::make_unique<Corvalid::GUIDeleteProfileWindow>(e2, helper.get(), fonts.get(), texts.get(),
                                                                       profiles.get(), parent));
    check("overflow",
          std::make_unique<Corvalid::GUIProfilesOverflowWindow>(e2, helper.get(), fonts.get(), texts.get(), parent));
    check("continue", std::make_unique<Corvalid::GUIContinueGameWindow>(e2, helper.get(), fonts.get(), texts.get(),
                                                                        profiles.get(), parent));
    check("exit", std::make_unique<Corvalid::GUIExitGameWindow>(e2, helper.get(), fonts.get(), texts.get(), parent));
    check("high scores",
          std::make_unique<Corvalid::GUIHighScoresWindow>(e2, helper.get(), &table, parent, fonts.get(), texts.get()));
    check("level error",
          std::make_unique<Corvalid::GUILevelErrorWindow>(e2, helper.get(), fonts.get(), parent, texts.get()));
    // Goes last, since each window above was built under it.
    helper->DestroyWindow(parent);
}

} // namespace MenusTest
