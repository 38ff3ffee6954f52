#pragma once
// The question whether to leave the game: OK (also "ENTER") leaves, Cancel
// (also "ESCAPE") goes back to the paused level; Cancel wins when both come
// in one frame. Either answer blocks the keys until all are released.
#include "game/widgets/GUIDialogWindow.h"

namespace Corvalid {

class GUILeaveGameWindow : public GUIDialogWindow {
public:
    static constexpr int32_t ResultLeave = 1;
    static constexpr int32_t ResultStay = 2;

    GUILeaveGameWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                       GameTools::GameTexts* texts, VantorEngine::GUIWindow* parent);

    // As every window's, but the fade restarts running even when hidden.
    void Show(bool visible);

    VantorEngine::GUIButton* okButton = nullptr;
    VantorEngine::GUIButton* cancelButton = nullptr;
};

} // namespace Corvalid
