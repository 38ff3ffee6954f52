#pragma once
// Creates a profile from a typed name, or selects the profile that already
// has that name (letter case ignored), makes it active and saves the profile
// list. Reports 1 when it closes, whether after OK (or ENTER) or after Cancel
// (or ESCAPE).
#include "game/menus/GUINameEntryWindow.h"

namespace Corvalid {

class ProfileManager;

class GUINewProfileWindow : public GUINameEntryWindow {
public:
    static constexpr int32_t ResultClosed = 1;

    GUINewProfileWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                        GameTools::GameTexts* texts, ProfileManager* profileManager, VantorEngine::GUIWindow* parent);
    ~GUINewProfileWindow() override;

    void Update();
    void Render();

    ProfileManager* profileManager;
};

} // namespace Corvalid
