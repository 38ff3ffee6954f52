#include "game/menus/GUIContinueGameWindow.h"

#include "engine/Engine.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "game/session/Profile.h"
#include "game/session/ProfileManager.h"
#include "game/widgets/GUIAnimationControl.h"
#include "game/widgets/GUIMenuText.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameTexts.h"

#include <algorithm>

namespace Corvalid {

using VantorEngine::GUIWindowFlags;
using VantorEngine::Vector2;

namespace {
// Space between a summary label and its value.
constexpr float ColumnGap = 40.0f;
constexpr float FirstRowHeight = 293.0f - 22.0f - 15.4f;
constexpr float RowStep = 22.0f;
} // namespace

GUIContinueGameWindow::GUIContinueGameWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                             GameTools::Fonts* fonts, GameTools::GameTexts* texts,
                                             ProfileManager* profileManager, VantorEngine::GUIWindow* parent)
    : engine(engine), controls(engine->controls), gui(engine->guiManager), helper(helper), fonts(fonts), texts(texts),
      profileManager(profileManager),
      control(std::make_unique<GUIAnimationControl>(engine, GUIAnimationControl::WindowSpeed))
{
    root = helper->CreateWindow(0, Vector2(144.0f, 27.0f), Vector2(512.0f, 512.0f),
                                "interface\\mainmenu\\window_background.jpg",
                                "interface\\mainmenu\\window_background_alpha.jpg", parent);
    auto longButton = [&](float y) {
        return helper->CreateButton(false, GUIWindowFlags::Visible, Vector2(21.0f, y), Vector2(470.0f, 51.0f),
                                    "interface\\mainmenu\\button_long.jpg",
                                    "interface\\mainmenu\\button_long_alpha.jpg", root);
    };
    // Made from the bottom up.
    cancelButton = longButton(23.0f);
    newGameButton = longButton(76.0f);
    continueButton = longButton(129.0f);
    control->AddWindow(root);
    control->AddWindow(continueButton);
    control->AddWindow(newGameButton);
    control->AddWindow(cancelButton);
}

GUIContinueGameWindow::~GUIContinueGameWindow()
{
    helper->DestroyWindow(root);
    helper->DestroyButton(continueButton);
    helper->DestroyButton(newGameButton);
    helper->DestroyButton(cancelButton);
}

bool GUIContinueGameWindow::IsShown() const
{
    return root->IsShown();
}

void GUIContinueGameWindow::Show(bool visible)
{
    control->Start(visible);
    if (visible)
        root->flags |= GUIWindowFlags::Visible;
    else
        root->flags &= ~GUIWindowFlags::Visible;
    root->UpdateVisibility();
    result = 0;
    pending = 0;
}

void GUIContinueGameWindow::Update()
{
    if (!IsShown())
        return;
    result = pending;
    pending = 0;
    if (continueButton->clicked)
        pending = ResultContinue;
    if (newGameButton->clicked)
        pending = ResultNewGame;
    if (cancelButton->clicked || controls->WasKeyPressed("ESCAPE")) {
        pending = ResultCancel;
        controls->keysBlocked = true;
    }
}

std::u16string GUIContinueGameWindow::LevelText(int32_t savedStage, int32_t savedLevel)
{
    return VantorEngine::IntToWString(savedStage + 1) + u"-" + VantorEngine::IntToWString(savedLevel + 1);
}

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
    GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontTitle, root, 345.0f, colour,
                             texts->GetText("CONTINUE_GAME_TITLE"));
    if (result == ResultContinue || pending == ResultContinue)
        GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontLoading, root, -26.0f,
                                 VantorEngine::Color(1.0f, 1.0f, 1.0f, 1.0f), texts->GetText("LOADING_TEXT"));
    GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, 315.0f, colour,
                             texts->GetTextNumbered("CONTINUE_GAME_", 0));
    GUIMenuText::DrawCentred(gui, fonts, GUIMenuText::FontBody, root, 293.0f, colour,
                             texts->GetTextNumbered("CONTINUE_GAME_", 1));

    if (const Profile* profile = profileManager->activeProfile) {
        // The labels carry their own punctuation in each language ("Level:",
        // "Niveau :"); the columns follow the widths of the difficulty row.
        const std::u16string difficulty = texts->GetText(DifficultyKey(profile->difficulty));
        const float labelWidth =
            GUIMenuText::Width(fonts, GUIMenuText::FontBody, texts->GetText("CONTINUE_GAME_DIFFICULTY"));
        const float valueWidth = GUIMenuText::Width(fonts, GUIMenuText::FontBody, difficulty);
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

    GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, continueButton, colour,
                              texts->GetText("CONTINUE_GAME_CONTINUE"));
    GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, newGameButton, colour,
                              texts->GetText("CONTINUE_GAME_NEW_GAME"));
    GUIMenuText::DrawOnButton(gui, fonts, GUIMenuText::FontButton, cancelButton, colour,
                              texts->GetText("CONTINUE_GAME_CANCEL"));
}

} // namespace Corvalid
