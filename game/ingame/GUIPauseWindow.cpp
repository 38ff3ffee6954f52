/*
 * Draws a black sheet and a centred text over the level, at a strength worked out anew each frame.
 * SetPaused stores the state, restarts the clock and shows the window; Update turns paused and
 * fadeTime into fade, which sets the sheet's alpha there and the text's alpha in Render. Update
 * has to run before Render in a frame, or the text lags behind the sheet. InGameMenu also writes
 * paused, fadeTime and the visible bit directly.
 */
#include "game/ingame/GUIPauseWindow.h"

#include "engine/Engine.h"
#include "engine/core/Color.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Vector2.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "engine/render/Model.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/ShaderDescriptor.h"
#include "gametools/Fonts.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameTexts.h"

namespace Corvalid {

using VantorEngine::Vector2;

namespace {
constexpr int32_t TextFont = 1;
constexpr float TextHeight = 280.0f;
} // namespace

GUIPauseWindow::GUIPauseWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* guiHelper, GameTools::Fonts* fonts,
                               GameTools::GameTexts* gameTexts, VantorEngine::GUIWindow* parent)
    : engine(engine), timeManager(engine->timeManager), guiManager(engine->guiManager), guiHelper(guiHelper),
      fonts(fonts), gameTexts(gameTexts)
{
    window = guiHelper->CreateWindow(0, Vector2(0.0f, 0.0f), Vector2(800.0f, 600.0f), "", "", parent);
    // The overlay darkens what lies behind it: its colour's alpha blends.
    if (window->model && !window->model->surfaces.empty() && window->model->surfaces[0]) {
        VantorEngine::ModelSurface* surface = window->model->surfaces[0].get();
        VantorEngine::ShaderDescriptor descriptor;
        // Starting from a copy of the surface's present descriptor carries its other settings over
        // into SetShader.
        descriptor.Assign(*surface->descriptor);
        descriptor.flags |= VantorEngine::ShaderDescriptor::AlphaBlending;
        descriptor.sourceBlend = 4;
        descriptor.destinationBlend = 5;
        surface->SetShader(descriptor);
    }
}

GUIPauseWindow::~GUIPauseWindow()
{
    guiHelper->DestroyWindow(window);
}

void GUIPauseWindow::SetPaused(bool value)
{
    // InGameMenu calls this every frame; without the early return fadeTime would be zeroed each
    // time and the overlay would never fade out.
    if (static_cast<bool>(paused) == value)
        return;
    paused = value;
    fadeTime = 0.0f;
    // Needed on resume too: the fade-out plays in a visible window, and Update hides it when the
    // second is over.
    window->flags |= VantorEngine::GUIWindowFlags::Visible;
    window->UpdateVisibility();
}

void GUIPauseWindow::Update()
{
    if (!window->IsShown())
        return;
    fadeTime += timeManager->frameTime;
    if (paused) {
        fade = 1.0f;
    } else {
        // A quarter of a second after resuming, fade is 0.75 and the sheet's alpha 0.4 * 0.75 =
        // 0.3.
        fade = 1.0f - fadeTime;
        if (fade <= 0.0f)
            fade = 0.0f;
    }
    window->SetColor(VantorEngine::Color(0.0f, 0.0f, 0.0f, Darkness * fade));
    if (!paused && fadeTime >= 1.0f) {
        window->flags &= ~VantorEngine::GUIWindowFlags::Visible;
        window->UpdateVisibility();
    }
}

void GUIPauseWindow::Render()
{
    if (!window->IsShown())
        return;
    fonts->CreateFont(TextFont);
    VantorEngine::GUIFont* font = fonts->GetFont(TextFont);
    if (!font)
        return;
    const std::u16string text = gameTexts->GetText("PAUSE_TEXT");
    const Vector2 origin = window->GetAbsolutePosition();
    // A text 200 wide in the 800 wide window starts at (800 - 200) * 0.5 = 300 from its left edge.
    const Vector2 position(origin.x + (window->size.x - font->GetTextWidth(text)) * 0.5f, origin.y + TextHeight);
    guiManager->windowFonts[guiManager->GetWindowFont(font, window)]->DrawText(
        position, VantorEngine::Color(1.0f, 1.0f, 1.0f, fade), text);
}

} // namespace Corvalid
