#pragma once
// Asks, before the screensaver is made the desktop's screensaver, whether the
// player wants it: No (or ESCAPE) reports 1, Yes (or ENTER) reports 2; Yes
// wins when both come in one frame. Either answer blocks the keys until all
// are released. Shown and hidden by the screensaver page.
#include "game/widgets/GUIDialogWindow.h"

namespace Corvalid {

class GUIScreensaverDefaultQuestionWindow : public GUIDialogWindow {
public:
    static constexpr int32_t ResultNo = 1;
    static constexpr int32_t ResultYes = 2;

    GUIScreensaverDefaultQuestionWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                                        GameTools::Fonts* fonts, VantorEngine::GUIWindow* parent,
                                        GameTools::GameTexts* texts);

    VantorEngine::GUIButton* yesButton = nullptr;
    VantorEngine::GUIButton* noButton = nullptr;
};

} // namespace Corvalid
