#pragma once
// Tells the player that a level could not be loaded. OK, ENTER or ESCAPE
// closes it (result 1).
#include "game/widgets/GUIDialogWindow.h"

namespace Corvalid {

class GUILevelErrorWindow : public GUIDialogWindow {
public:
    static constexpr int32_t ResultClosed = 1;

    GUILevelErrorWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                        VantorEngine::GUIWindow* parent, GameTools::GameTexts* texts);

    VantorEngine::GUIButton* okButton = nullptr;
};

} // namespace Corvalid
