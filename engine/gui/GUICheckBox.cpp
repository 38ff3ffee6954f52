/*
 * Lets GUIButton::Update count the clicks, applies them one by one, so two in one frame cancel out
 * unless FlipU is set, then overwrites the button's frame.
 */
#include "engine/gui/GUICheckBox.h"

#include "engine/gui/GUIWindowFlags.h"

namespace VantorEngine {

void GUICheckBox::Update(const Vector2& cursor)
{
    GUIButton::Update(cursor);
    if (!IsShown() || !enabled)
        return;
    for (int32_t i = 0; i < ClickCount(); ++i) {
        if (!checked)
            checked = true;
        else if (!(flags & GUIWindowFlags::FlipU))
            checked = false;
    }
    SetFrame(checked ? (hovered ? 3.0f : 2.0f) : (hovered ? 1.0f : 0.0f));
}

} // namespace VantorEngine
