#pragma once
// The one-time notice over the level map after a game over on a difficulty
// above easy: a title, five lines suggesting an easier difficulty and an OK
// button. OK, ENTER or ESCAPE close it (result 1) and block the keys until
// all are released. Shown and hidden by the start-game window.
#include "game/widgets/GUIDialogWindow.h"

namespace Corvalid {

class GUIChangeDifficultyWindow : public GUIDialogWindow {
public:
    static constexpr int32_t ResultClosed = 1;

    GUIChangeDifficultyWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                              VantorEngine::GUIWindow* parent, GameTools::GameTexts* texts);

    VantorEngine::GUIButton* okButton = nullptr;
};

} // namespace Corvalid
