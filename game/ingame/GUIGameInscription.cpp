/*
 * Holds one floating text that its owner creates, updates, renders and deletes once alive is 0.
 * The constructor measures the text and sets a box around its centre; Update then moves the text
 * and derives its alpha from its age, and Render draws it from the centre.
 */
#include "game/ingame/GUIGameInscription.h"

#include "engine/Engine.h"
#include "engine/core/Color.h"
#include "engine/core/TimeManager.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "gametools/Fonts.h"
#include "gametools/GUIHelper.h"

#include <algorithm>

namespace Corvalid {

using VantorEngine::Vector2;
using VantorEngine::Vector3;

GUIGameInscription::GUIGameInscription(VantorEngine::Engine* engine, GameTools::GUIHelper* guiHelper,
                                       GameTools::Fonts* fonts, VantorEngine::GUIWindow* parent,
                                       const Vector2& newPosition, const Vector3& colour, const std::u16string& text,
                                       int32_t layer)
    : engine(engine), timeManager(engine->timeManager), guiManager(engine->guiManager), guiHelper(guiHelper),
      fonts(fonts), parent(parent), colour(colour), text(text)
{
    window = guiHelper->CreateWindow(1, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), "", "", parent);
    font = fonts->GetFont(FontIndex);
    // Without a font the size stays 0, so the box has no width or height and Render draws nothing,
    // but the text still ages and ends.
    if (font) {
        textWidth = font->GetTextWidth(text);
        textHeight = font->height;
    }
    // Has to follow the measuring, since the box is built from the text's width and height.
    SetPosition(newPosition);
    window->SetLayer(layer);
}

GUIGameInscription::~GUIGameInscription()
{
    guiHelper->DestroyWindow(window);
}

void GUIGameInscription::SetPosition(const Vector2& newPosition)
{
    position = newPosition;
    box.Set(Vector3(position.x - textWidth * 0.5f, position.y - textHeight * 0.5f, -0.5f),
            Vector3(position.x + textWidth * 0.5f, position.y + textHeight * 0.5f, 0.5f));
}

// A hidden parent stops the ageing, so the text resumes where it was.
void GUIGameInscription::Update()
{
    if (!parent->IsShown())
        return;
    age += timeManager->frameTime;
    // The box stays where the text was put: later texts are placed against it.
    position.y += RiseSpeed * timeManager->frameTime;
    // Fully opaque until about 0.53 s, then fading evenly: at 0.7 s alpha is 3 - 2.625 = 0.375,
    // and at 0.8 s it is 0.
    alpha = std::clamp(3.0f - 3.75f * age, 0.0f, 1.0f);
    if (alpha < 0.0001f)
        alive = 0;
}

void GUIGameInscription::Render()
{
    if (!parent->IsShown() || !font)
        return;
    guiManager->DrawText(window, font, position - Vector2(textWidth, textHeight) * 0.5f,
                         VantorEngine::Color(colour.x, colour.y, colour.z, alpha), text);
}

} // namespace Corvalid
