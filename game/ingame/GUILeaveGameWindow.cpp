#include "game/ingame/GUILeaveGameWindow.h"

#include "game/widgets/GUIAnimationControl.h"

#include "engine/Engine.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/Vector2.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "gametools/Fonts.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameTexts.h"

namespace Corvalid {

using VantorEngine::Vector2;

GUILeaveGameWindow::GUILeaveGameWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* guiHelper,
                                       GameTools::Fonts* fonts, GameTools::GameTexts* gameTexts,
                                       VantorEngine::GUIWindow* parent)
    : engine(engine), controls(engine->controls), guiManager(engine->guiManager), guiHelper(guiHelper), fonts(fonts),
      gameTexts(gameTexts)
{
    animationControl = new GUIAnimationControl(engine, GUIAnimationControl::WindowSpeed);
    window = guiHelper->CreateWindow(0, Vector2(144.0f, 192.0f), Vector2(512.0f, 256.0f),
                                     "interface\\mainmenu\\window_small_background.jpg",
                                     "interface\\mainmenu\\window_small_background_alpha.jpg", parent);
    okButton = guiHelper->CreateButton(false, 1, Vector2(97.0f, 23.0f), Vector2(152.0f, 51.0f),
                                       "interface\\mainmenu\\button_small.jpg",
                                       "interface\\mainmenu\\button_small_alpha.jpg", window);
    cancelButton = guiHelper->CreateButton(false, 1, Vector2(263.0f, 23.0f), Vector2(152.0f, 51.0f),
                                           "interface\\mainmenu\\button_small.jpg",
                                           "interface\\mainmenu\\button_small_alpha.jpg", window);
    animationControl->AddWindow(window);
    animationControl->AddWindow(okButton);
    animationControl->AddWindow(cancelButton);
}

GUILeaveGameWindow::~GUILeaveGameWindow()
{
    guiHelper->DestroyWindow(window);
    guiHelper->DestroyButton(okButton);
    guiHelper->DestroyButton(cancelButton);
    delete animationControl;
}

void GUILeaveGameWindow::Show(bool visible)
{
    animationControl->Start(true);
    if (visible)
        window->flags |= VantorEngine::GUIWindowFlags::Visible;
    else
        window->flags &= ~VantorEngine::GUIWindowFlags::Visible;
    window->UpdateVisibility();
    result = 0;
}

void GUILeaveGameWindow::Update()
{
    if (!window->IsShown())
        return;
    result = 0;
    if (okButton->clicked || controls->WasKeyPressed("ENTER")) {
        result = ResultLeave;
        controls->keysBlocked = true;
    }
    if (cancelButton->clicked || controls->WasKeyPressed("ESCAPE")) {
        result = ResultStay;
        controls->keysBlocked = true;
    }
}

void GUILeaveGameWindow::Render()
{
    if (!window->IsShown())
        return;
    animationControl->Update();
    const VantorEngine::Color& colour = animationControl->colour;
    fonts->CreateFont(7);
    fonts->CreateFont(2);
    fonts->CreateFont(8);
    const Vector2 origin = window->GetAbsolutePosition();
    const auto centred = [&](VantorEngine::GUIFont* font, float y, const std::u16string& text) {
        if (font)
            guiManager->windowFonts[guiManager->GetWindowFont(font, window)]->DrawText(
                Vector2(origin.x + (window->size.x - font->GetTextWidth(text)) * 0.5f, origin.y + y), colour, text);
    };
    centred(fonts->GetFont(7), 172.0f, gameTexts->GetText("LEAVE_GAME_TITLE"));
    const float lines[] = {135.0f, 112.0f, 89.0f};
    for (int32_t i = 0; i < 3; ++i)
        centred(fonts->GetFont(2), lines[i], gameTexts->GetTextNumbered("LEAVE_GAME_", i));
    if (VantorEngine::GUIFont* label = fonts->GetFont(8)) {
        guiManager->DrawTextCentered(okButton, label, true, true, Vector2(0.0f, 0.0f), colour,
                                     gameTexts->GetText("LEAVE_GAME_OK"));
        guiManager->DrawTextCentered(cancelButton, label, true, true, Vector2(0.0f, 0.0f), colour,
                                     gameTexts->GetText("CANCEL"));
    }
}

} // namespace Corvalid
