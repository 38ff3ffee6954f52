#pragma once
// A check box: a button each of whose clicks toggles checked. Frames: 0 unchecked,
// 1 unchecked with the cursor over it, 2 checked, 3 checked with the cursor
// over it. With FlipU a click checks the box but never unchecks it (one box
// of a group must stay selected).
#include "engine/gui/GUIButton.h"

namespace VantorEngine {

class GUICheckBox : public GUIButton {
public:
    using GUIButton::GUIButton;

    void Update(const Vector2& cursor) override;

    bool checked = false;
};

} // namespace VantorEngine
