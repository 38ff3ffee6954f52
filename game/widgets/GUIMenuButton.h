#pragma once
// Enabling and disabling the menus' buttons. Only four-frame buttons (a
// 2 x 2 sheet whose frame 3 is the disabled look) are ever disabled: on the
// change to disabled such a button shows frame 3, on the change back frame 0.
// A disabled button reports no click and keeps its frame; a window tests the
// key that doubles a button only while the button is enabled.
namespace VantorEngine {
class GUIButton;
}

namespace Corvalid {

class GUIMenuButton {
public:
    static constexpr float FrameDisabled = 3.0f;

    static void SetEnabled(VantorEngine::GUIButton* button, bool enabled);
    // Frames in the button's sprite sheet (0 for a button without a picture).
    static unsigned FrameCount(const VantorEngine::GUIButton* button);
};

} // namespace Corvalid
