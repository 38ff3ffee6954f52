/*
 * Draws the table of high scores in the order the HighScores object holds them, without sorting,
 * and can mark one entry, such as a result just reached. Show() takes the entry to mark, Update()
 * turns a click on the button into result, and Render() lays out the rows afresh in each frame.
 * All parts share the colour of control, so they fade together with the window.
 */
#include "game/menus/GUIHighScoresWindow.h"

#include "engine/Engine.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/session/HighScores.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/GUIMenuText.h"
#include "game/widgets/MenuLayout.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameTexts.h"

#include <algorithm>

namespace Corvalid {

using VantorEngine::GUIWindowFlags;
using VantorEngine::Vector2;

namespace {
// Columns of a row, from the window's left edge.
constexpr float PlaceColumn = 53.0f;
constexpr float NameColumn = 93.0f;
// Leaves a name 280 units, from 93 to 373, before it reaches the score.
constexpr float ScoreColumn = 373.0f;
} // namespace

GUIHighScoresWindow::GUIHighScoresWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                         HighScores* highScores, VantorEngine::GUIWindow* parent,
                                         GameTools::Fonts* fonts, GameTools::GameTexts* texts)
    : GUIMenuWindow(engine, helper, fonts, texts), highScores(highScores)
{
    MakeRoot(MenuLayout::FramePlace, MenuLayout::FrameSize, MenuLayout::Frame.picture, MenuLayout::Frame.opacity,
             parent);
    // Has no size and stands at root's origin, so the columns and rows count from root's corner.
    textLayer = helper->CreateWindow(GUIWindowFlags::Visible, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), "", "", root);
    // Created without the Visible flag: it appears only once Render() finds the marked entry among
    // the rows.
    highlightFrame = helper->CreateWindow(0, Vector2(0.0f, 0.0f), MenuLayout::RowFrameSize,
                                          MenuLayout::HighScoresRow.picture, MenuLayout::HighScoresRow.opacity, root);
    button =
        helper->CreateButton(false, GUIWindowFlags::Visible, MenuLayout::LongButtonPlace, MenuLayout::LongButtonSize,
                             MenuLayout::LongButton.picture, MenuLayout::LongButton.opacity, root);
    control->AddWindow(textLayer);
    control->AddWindow(highlightFrame);
    control->AddWindow(button);
}

GUIHighScoresWindow::~GUIHighScoresWindow()
{
    helper->DestroyWindow(textLayer);
    helper->DestroyWindow(highlightFrame);
    helper->DestroyButton(button);
}

// Row 0 stands at 310 and each further row 25 units lower, so row 4 is at 210.
float GUIHighScoresWindow::RowY(int32_t row)
{
    return 310.0f - 25.0f * float(row);
}

void GUIHighScoresWindow::Show(bool visible, const HighScoreEntry* entry)
{
    GUIMenuWindow::Show(visible);
    // Only the address is kept, and Render() compares it with the entries. It has to point at the
    // entry held by the list itself; a copy with the same name and score would not be marked. Null
    // marks nothing.
    highlighted = entry;
}

void GUIHighScoresWindow::Update()
{
    if (!IsShown())
        return;
    // Set anew in each shown frame, so a click is reported once and has to be read before the next
    // call.
    result = button->clicked ? ResultClosed : 0;
}

void GUIHighScoresWindow::Render()
{
    if (!IsShown())
        return;
    control->Update();
    const VantorEngine::Color& colour = control->colour;
    GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontTitle, root, 345.0f, colour,
                             texts->GetText("HIGH_SCORES_TITLE"));
    // Hidden first in each frame and shown again only by the row that matches, so the frame from
    // an earlier showing does not stay behind.
    highlightFrame->flags &= ~GUIWindowFlags::Visible;
    highlightFrame->UpdateVisibility();

    const auto& entries = highScores->entries;
    if (entries.empty())
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, RowY(0), colour,
                                 texts->GetText("HIGH_SCORES_NO_RECORDS"));
    // A short list draws only the rows it has, and an empty one none, leaving the message above
    // alone in the place of row 0.
    const int32_t rows = std::min<int32_t>(RowsShown, int32_t(entries.size()));
    for (int32_t i = 0; i < rows; ++i) {
        const HighScoreEntry& entry = *entries[size_t(i)];
        const float y = RowY(i);
        const bool isHighlighted = highlighted && &entry == highlighted;
        if (isHighlighted) {
            // One unit below the text's y: for row 3 the text is at 235 and the frame at 234.
            highlightFrame->position = Vector2(0.0f, y - 1.0f);
            highlightFrame->flags |= GUIWindowFlags::Visible;
            highlightFrame->UpdateVisibility();
        }
        const int32_t font = isHighlighted ? GUIMenuText::FontHighlight : GUIMenuText::FontBody;
        GUIMenuText::DrawAt(gui, fonts, font, textLayer, Vector2(PlaceColumn, y), colour,
                            GUIMenuText::Number(uint64_t(i) + 1) + u".");
        GUIMenuText::DrawAt(gui, fonts, font, textLayer, Vector2(NameColumn, y), colour, entry.name);
        GUIMenuText::DrawAt(gui, fonts, font, textLayer, Vector2(ScoreColumn, y), colour,
                            GUIMenuText::Number(entry.score));
    }
    // The caption depends on whether an entry was passed to Show(), even if that entry is too far
    // down the list to be drawn.
    GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, button, colour,
                              texts->GetText(highlighted ? "OK" : "BACK"));
}

} // namespace Corvalid
