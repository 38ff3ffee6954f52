/*
 * Adds up elapsed time multiplied by speed while active and draws that many leading characters of
 * the text.
 */
#include "gametools/GUITip.h"

#include "engine/Engine.h"
#include "engine/core/TimeManager.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"

namespace GameTools {

GUITip::GUITip(VantorEngine::Engine* engine, VantorEngine::GUIWindow* parent, VantorEngine::GUIFont* font,
               const VantorEngine::Vector2& position, float speed, const std::u16string& text)
    : engine(engine), timeManager(engine->timeManager), guiManager(engine->guiManager), parent(parent), font(font),
      position(position), speed(speed), text(text)
{
    // Measured once, for the full text: a parent 400 wide and a text 100 wide give x = 150.
    if (centred)
        this->position.x = (parent->size.x - font->GetTextWidth(text)) * 0.5f;
}

GUITip::~GUITip() = default;

void GUITip::Update()
{
    if (active)
        shown += timeManager->frameTime * speed;
    else
        shown = 0.0f;
}

void GUITip::Render()
{
    size_t count = text.size();
    // The conversion drops the fraction, so 2.9 shows two characters.
    if (shown < float(text.size()))
        count = shown > 0.0f ? size_t(shown) : 0;
    guiManager->DrawTextCentered(parent, font, false, centreY, position, color, text.substr(0, count));
}

} // namespace GameTools
