#pragma once
// Asks whether to leave the program: No (or ESCAPE) reports 1, Yes (or ENTER)
// reports 2; Yes wins when both come in one frame. Either answer blocks the
// keys until all are released, so the press does not act again in the window
// shown next.
#include "game/widgets/GUIDialogWindow.h"

namespace Corvalid {

class GUIExitGameWindow : public GUIDialogWindow {
public:
    static constexpr int32_t ResultStay = 1;
    static constexpr int32_t ResultLeave = 2;

    GUIExitGameWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                      GameTools::GameTexts* texts, VantorEngine::GUIWindow* parent);

    VantorEngine::GUIButton* yesButton = nullptr;
    VantorEngine::GUIButton* noButton = nullptr;
};

} // namespace Corvalid
