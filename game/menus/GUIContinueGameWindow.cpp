/*
 * Shows where a saved game stands, with three buttons, and turns a press into a result code one
 * Update later. The GUIDialogWindow constructor creates the buttons from ContinueLayout, which
 * gives them no keys and the result 0, because Update here replaces the base version and reads the
 * clicks itself. Update stores a press in pending and moves it to result on its next run. Render
 * looks at both to decide on the loading text.
 */
#include "game/menus/GUIContinueGameWindow.h"

#include "engine/core/Controls.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/GUIMenuText.h"
#include "game/widgets/MenuLayout.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameTexts.h"

#include <algorithm>

namespace Corvalid {

using VantorEngine::Vector2;

namespace {
// Space between a summary label and its value.
constexpr float ColumnGap = 40.0f;
// This comes to 255.6, one row step and another 15.4 below the text line at 293. The four rows
// land at 255.6, 233.6, 211.6 and 189.6.
constexpr float FirstRowHeight = 293.0f - 22.0f - 15.4f;
constexpr float RowStep = 22.0f;

// The constructor takes the buttons by index, so their order here must stay continue, new game,
// cancel.
GUIDialogWindow::Layout ContinueLayout()
{
    GUIDialogWindow::Layout layout;
    layout.frame = GUIDialogWindow::Frame::Big;
    layout.position = MenuLayout::FramePlace;
    layout.title = "CONTINUE_GAME_TITLE";
    // Answered by Update itself, a frame late.
    layout.buttons = {{Vector2(MenuLayout::LongButtonLeft, 129.0f), true, false, "CONTINUE_GAME_CONTINUE", {}, 0},
                      {Vector2(MenuLayout::LongButtonLeft, 76.0f), true, false, "CONTINUE_GAME_NEW_GAME", {}, 0},
                      {MenuLayout::LongButtonPlace, true, false, "CONTINUE_GAME_CANCEL", {}, 0}};
    return layout;
}

} // namespace

GUIContinueGameWindow::GUIContinueGameWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                             GameTools::Fonts* fonts, GameTools::GameTexts* texts,
                                             ProfileManager* profileManager, VantorEngine::GUIWindow* parent)
    : GUIDialogWindow(engine, helper, fonts, texts, parent, ContinueLayout()), profileManager(profileManager),
      continueButton(buttons[0]), newGameButton(buttons[1]), cancelButton(buttons[2])
{}

// Clearing pending drops a choice that was clicked but not yet reported, so it cannot come out as
// an answer the next time the window is shown.
void GUIContinueGameWindow::Show(bool visible)
{
    GUIMenuWindow::Show(visible);
    pending = 0;
}

void GUIContinueGameWindow::Update()
{
    if (!IsShown())
        return;
    // The old choice is taken over before the clicks are read, which makes the delay. A click on
    // continue in frame 5 leaves result 0 and pending 1; frame 6 reports 1 and clears pending.
    result = pending;
    pending = 0;
    if (continueButton->clicked)
        pending = ResultContinue;
    if (newGameButton->clicked)
        pending = ResultNewGame;
    // The three tests are not exclusive and the last one wins: continue and cancel in one frame
    // leave 3 in pending.
    if (cancelButton->clicked || controls->WasKeyPressed("ESCAPE")) {
        pending = ResultCancel;
        controls->BlockKeys();
    }
}

// Both numbers are saved from 0: stage 0 and level 4 read "1-5".
std::u16string GUIContinueGameWindow::LevelText(int32_t savedStage, int32_t savedLevel)
{
    return VantorEngine::IntToWString(savedStage + 1) + u"-" + VantorEngine::IntToWString(savedLevel + 1);
}

// The life in play is taken off: 3 saved lives show 2, while 1 and 0 both show 0.
int32_t GUIContinueGameWindow::LivesShown(int32_t savedLives)
{
    return std::max(savedLives - 1, 0);
}

const char* GUIContinueGameWindow::DifficultyKey(int32_t difficulty)
{
    switch (difficulty) {
    case 0:
        return "DIFFICULTY_EASY";
    case 1:
        return "DIFFICULTY_NORMAL";
    default:
        return "DIFFICULTY_HARD";
    }
}

void GUIContinueGameWindow::Render()
{
    if (!IsShown())
        return;
    control->Update();
    const VantorEngine::Color& colour = control->colour;
    GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontTitle, root, 345.0f, colour, texts->GetText(TitleKey()));
    // The choice sits in pending in the frame of the click and in result in the next, so testing
    // both keeps the text up for the two frames.
    if (result == ResultContinue || pending == ResultContinue)
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontLoading, root, -26.0f,
                                 VantorEngine::Color(1.0f, 1.0f, 1.0f, 1.0f), texts->GetText("LOADING_TEXT"));
    GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, 315.0f, colour,
                             texts->GetTextNumbered("CONTINUE_GAME_", 0));
    GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, 293.0f, colour,
                             texts->GetTextNumbered("CONTINUE_GAME_", 1));

    // Without an active profile the summary is left out; the title, the texts and the buttons are
    // still drawn.
    if (const Profile* profile = profileManager->activeProfile) {
        // The labels carry their own punctuation in each language ("Level:",
        // "Niveau :"); the columns follow the widths of the difficulty row.
        const std::u16string difficulty = texts->GetText(DifficultyKey(profile->difficulty));
        const float labelWidth =
            GUIMenuText::Width(fonts, GUIMenuText::FontBody, texts->GetText("CONTINUE_GAME_DIFFICULTY"));
        const float valueWidth = GUIMenuText::Width(fonts, GUIMenuText::FontBody, difficulty);
        // Label, gap and value are centred as one block. In a root 512 wide, a label of 100 and a
        // value of 60 make 200 with the gap, so left is 156 and the value column 296.
        const float left = (root->size.x - (labelWidth + ColumnGap + valueWidth)) * 0.5f;
        const float valueColumn = left + labelWidth + ColumnGap;
        const struct {
            const char* label;
            std::u16string value;
        } rows[] = {
            {"CONTINUE_GAME_LEVEL", LevelText(profile->savedStage, profile->savedLevel)},
            {"CONTINUE_GAME_SCORE", VantorEngine::IntToWString(profile->savedScore)},
            {"CONTINUE_GAME_LIVES", VantorEngine::IntToWString(LivesShown(profile->savedLives))},
            {"CONTINUE_GAME_DIFFICULTY", difficulty},
        };
        float height = FirstRowHeight;
        for (const auto& row : rows) {
            GUIMenuText::DrawAt(gui, fonts, GUIMenuText::FontBody, root, Vector2(left, height), colour,
                                texts->GetText(row.label));
            GUIMenuText::DrawAt(gui, fonts, GUIMenuText::FontHighlight, root, Vector2(valueColumn, height), colour,
                                row.value);
            height -= RowStep;
        }
    }

    for (size_t i = 0; i < buttons.size(); ++i)
        GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, buttons[i], colour,
                                  texts->GetText(layout.buttons[i].label));
}

} // namespace Corvalid
