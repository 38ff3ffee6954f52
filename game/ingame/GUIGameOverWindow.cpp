/*
 * Draws one centred line of text whose alpha follows timer. Nothing here advances timer or sets
 * done: both belong to whoever shows the window, and Render only reads the timer.
 */
#include "game/ingame/GUIGameOverWindow.h"

#include "engine/Engine.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "gametools/Fonts.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameTexts.h"

#include <algorithm>

namespace Corvalid {

using VantorEngine::Vector2;

GUIGameOverWindow::GUIGameOverWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* guiHelper,
                                     GameTools::Fonts* fonts, GameTools::GameTexts* gameTexts,
                                     VantorEngine::GUIWindow* parent)
    : engine(engine), timeManager(engine->timeManager), guiManager(engine->guiManager), guiHelper(guiHelper),
      fonts(fonts), gameTexts(gameTexts)
{
    // The width of 800 matters, as Render centres the text in it.
    window = guiHelper->CreateWindow(0, Vector2(0.0f, 0.0f), Vector2(800.0f, 0.0f), "", "", parent);
}

GUIGameOverWindow::~GUIGameOverWindow()
{
    guiHelper->DestroyWindow(window);
}

void GUIGameOverWindow::Render()
{
    if (!window->IsShown())
        return;
    // Requested on each pass before the lookup; if there is still no font, nothing is drawn.
    fonts->CreateFont(1);
    VantorEngine::GUIFont* font = fonts->GetFont(1);
    if (!font)
        return;
    const std::u16string text = gameTexts->GetText("GAME_OVER_TEXT");
    const Vector2 origin = window->GetAbsolutePosition();
    // A text 300 wide starts (800 - 300) / 2 = 250 units right of the window's left edge.
    const Vector2 position(origin.x + (window->size.x - font->GetTextWidth(text)) * 0.5f, origin.y + 280.0f);
    // A timer of 0.4 gives alpha 0.4; from one second on the text stays opaque.
    guiManager->windowFonts[guiManager->GetWindowFont(font, window)]->DrawText(
        position, VantorEngine::Color(1.0f, 1.0f, 1.0f, std::min(timer, 1.0f)), text);
}

} // namespace Corvalid
