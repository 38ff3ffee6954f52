#pragma once
// The first window of a first run: asks for the player's name. OK (or ENTER)
// with a name reports 1 and leaves the name, trimmed, in the name field for
// the owner, which makes the profile; Exit reports 2. ESCAPE is not read, so the
// first profile cannot be skipped by accident.
#include "game/menus/GUINameEntryWindow.h"

namespace Corvalid {

class GUIWelcomeWindow : public GUINameEntryWindow {
public:
    static constexpr int32_t ResultName = 1;
    static constexpr int32_t ResultExit = 2;

    GUIWelcomeWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                     GameTools::GameTexts* texts, VantorEngine::GUIWindow* parent);
    ~GUIWelcomeWindow() override;

    void Update();
    void Render();
};

} // namespace Corvalid
