#pragma once
// Tells how setting the desktop's screensaver went: the confirmation when
// every step succeeded, otherwise why nothing was changed. OK, ENTER or
// ESCAPE close it (result 1) and block the keys until all are released.
// Shown and hidden by the screensaver page.
#include "game/widgets/GUIDialogWindow.h"

namespace Corvalid {

class GUIScreensaverDefaultDoneWindow : public GUIDialogWindow {
public:
    static constexpr int32_t ResultClosed = 1;

    GUIScreensaverDefaultDoneWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                                    VantorEngine::GUIWindow* parent, GameTools::GameTexts* texts);

    // The title and the start of the four numbered lines shown.
    std::string TitleKey() const override;
    std::string LinesKey() const override;

    VantorEngine::GUIButton* okButton = nullptr;
    // Empty after success; else the start of the four lines that say why
    // the screensaver was not set.
    std::string failureKey;
};

} // namespace Corvalid
