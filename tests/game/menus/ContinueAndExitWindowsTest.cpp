// The continue-game window (its summary of the saved game, its choices
// reported a frame late with the loading text already drawn) and the exit
// question, driven with keys and clicks through the input seam.
#include "game/menus/GUIContinueGameWindow.h"
#include "game/menus/GUIExitGameWindow.h"
#include "game/widgets/GUIMenuText.h"

#include "tests/game/menus/MenuWindowFixture.h"

namespace MenusTest {

using Corvalid::GUIContinueGameWindow;
using Corvalid::GUIExitGameWindow;
using Corvalid::GUIMenuText;
using platform::DeviceKey::Enter;
using platform::DeviceKey::Escape;

class ContinueGameWindowTest : public MenuWindowFixture {
protected:
    void SetUp() override
    {
        MenuWindowFixture::SetUp();
        if (!engine)
            return;
        MakeProfiles({u"Ann"});
        Corvalid::Profile& ann = *profiles->activeProfile;
        ann.SetSavedGame(1, 2, 3, 12345, 60.0f);
        ann.difficulty = 2;
        window = std::make_unique<GUIContinueGameWindow>(engine.get(), helper.get(), fonts.get(), texts.get(),
                                                         profiles.get(), nullptr);
        update = [this] { window->Update(); };
        render = [this] { window->Render(); };
    }
    void TearDown() override
    {
        update = nullptr;
        render = nullptr;
        window.reset();
        MenuWindowFixture::TearDown();
    }
    // The loading text's band, 26 units below the window.
    int LoadingPixels() const { return LightPixels(144, 1, 656, 1 + int(FontHeight(GUIMenuText::FontLoading))); }

    std::unique_ptr<GUIContinueGameWindow> window;
};

class ContinueGameWindowPointerTest : public ContinueGameWindowTest {};

TEST(ContinueGameSummaryTest, LevelsCountFromOneAndTheLifeInPlayIsNotShown)
{
    struct Case {
        int32_t lives;
        int32_t shown;
    };
    const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {5, 4}, {-3, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GUIContinueGameWindow::LivesShown(c.lives), c.shown) << c.lives;
    EXPECT_EQ(GUIContinueGameWindow::LevelText(0, 0), u"1-1");
}

TEST_F(ContinueGameWindowTest, TheSummaryShowsTheSavedGameInTwoColumns)
{
    EXPECT_EQ(GUIContinueGameWindow::LevelText(1, 2), u"2-3");
    window->Show(true);
    Settle();
    SavePicture("menus_continue_game");
    // The values stand in the highlight font from one column on, the labels
    // before it; the column follows the widths of the difficulty row.
    const float label = fonts->GetFont(GUIMenuText::FontBody)->GetTextWidth(texts->GetText("CONTINUE_GAME_DIFFICULTY"));
    const float value = fonts->GetFont(GUIMenuText::FontBody)->GetTextWidth(texts->GetText("DIFFICULTY_HARD"));
    const int left = 144 + int((512.0f - (label + 40.0f + value)) / 2.0f);
    const int column = left + int(label + 40.0f);
    const int top = 27 + 256, bottom = 27 + 190;
    EXPECT_GT(Count(column - 1, bottom, 600, top + 20, Gold), 200) << "values";
    EXPECT_EQ(Count(150, bottom, column - 2, top + 20, Gold), 0) << "no value left of the column";
    EXPECT_GT(LightPixels(left, bottom, column - 30, top + 20), 100) << "labels";
    EXPECT_EQ(LightPixels(150, bottom, left - 2, top + 20), 0) << "nothing left of the labels";
    EXPECT_EQ(LoadingPixels(), 0);
}

TEST_F(ContinueGameWindowTest, EscapeCancelsAFrameLateAndBlocksTheKeys)
{
    window->Show(true);
    Settle();
    Press(Escape);
    MenuFrame();
    EXPECT_EQ(window->result, 0);
    EXPECT_EQ(window->pending, GUIContinueGameWindow::ResultCancel);
    EXPECT_TRUE(engine->controls->KeysBlocked());
    MenuFrame();
    EXPECT_EQ(window->result, GUIContinueGameWindow::ResultCancel);
    MenuFrame();
    EXPECT_EQ(window->result, 0);
    // Hidden, it reports nothing and a new show starts clean.
    window->Show(false);
    EXPECT_EQ(window->result, 0);
    EXPECT_EQ(window->pending, 0);
}

TEST_F(ContinueGameWindowPointerTest, ContinueDrawsTheLoadingTextAFrameBeforeItIsReported)
{
    window->Show(true);
    Settle();
    Click(window->continueButton);
    MenuFrame();
    SavePicture("menus_continue_loading");
    EXPECT_EQ(window->result, 0);
    EXPECT_GT(LoadingPixels(), 50);
    MenuFrame();
    EXPECT_EQ(window->result, GUIContinueGameWindow::ResultContinue);
    EXPECT_GT(LoadingPixels(), 50);
    EXPECT_FALSE(engine->controls->KeysBlocked());

    window->Show(true);
    Settle();
    Click(window->newGameButton);
    MenuFrame();
    EXPECT_EQ(window->result, 0);
    EXPECT_EQ(LoadingPixels(), 0);
    MenuFrame();
    EXPECT_EQ(window->result, GUIContinueGameWindow::ResultNewGame);

    window->Show(true);
    Settle();
    Click(window->cancelButton);
    Frames(2);
    EXPECT_EQ(window->result, GUIContinueGameWindow::ResultCancel);
}

class ExitGameWindowTest : public MenuWindowFixture {
protected:
    void SetUp() override
    {
        MenuWindowFixture::SetUp();
        if (!engine)
            return;
        window = std::make_unique<GUIExitGameWindow>(engine.get(), helper.get(), fonts.get(), texts.get(), nullptr);
        update = [this] { window->Update(); };
        render = [this] { window->Render(); };
    }
    void TearDown() override
    {
        update = nullptr;
        render = nullptr;
        window.reset();
        MenuWindowFixture::TearDown();
    }
    std::unique_ptr<GUIExitGameWindow> window;
};

class ExitGameWindowPointerTest : public ExitGameWindowTest {};

// Escape then Enter in one slow frame act in their order: Escape closes the
// question, and Enter, in the frame after, finds it gone as it would a moment
// later at full speed.
TEST_F(ExitGameWindowTest, EscapeStaysEnterLeavesAndEscapeThenEnterStays)
{
    struct Case {
        const char* name;
        std::vector<int> keys;
        int result;
    };
    const Case cases[] = {
        {"escape", {Escape}, GUIExitGameWindow::ResultStay},
        {"enter", {Enter}, GUIExitGameWindow::ResultLeave},
        {"both", {Escape, Enter}, GUIExitGameWindow::ResultStay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->Show(true);
        Settle();
        for (int key : c.keys)
            Press(key);
        MenuFrame();
        EXPECT_EQ(window->result, c.result);
        // The press cannot act again in the window shown next.
        EXPECT_TRUE(engine->controls->KeysBlocked());
        // The menu closes the question on its answer.
        window->Show(false);
        MenuFrame();
        EXPECT_EQ(window->result, 0);
        EXPECT_FALSE(engine->controls->KeysBlocked());
        Frames(2);
    }
}

TEST_F(ExitGameWindowPointerTest, YesLeavesAndNoStays)
{
    window->Show(true);
    Settle();
    SavePicture("menus_exit_question");
    EXPECT_GT(LightPixels(144 + 30, 192 + 172, 144 + 482, 192 + 200), 200) << "title";
    Click(window->noButton);
    MenuFrame();
    EXPECT_EQ(window->result, GUIExitGameWindow::ResultStay);
    window->Show(true);
    Settle();
    Click(window->yesButton);
    MenuFrame();
    EXPECT_EQ(window->result, GUIExitGameWindow::ResultLeave);
}

} // namespace MenusTest
