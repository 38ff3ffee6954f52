#pragma once
// Shown instead of the new-profile window when seven profiles exist: says
// that there is no room for another. OK (or ENTER) reports 1.
#include "game/widgets/GUIDialogWindow.h"

namespace Corvalid {

class GUIProfilesOverflowWindow : public GUIDialogWindow {
public:
    static constexpr int32_t ResultClosed = 1;

    GUIProfilesOverflowWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                              GameTools::GameTexts* texts, VantorEngine::GUIWindow* parent);

    VantorEngine::GUIButton* okButton = nullptr;
};

} // namespace Corvalid
