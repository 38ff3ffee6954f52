#pragma once
// Renames the profile whose name it was shown with. A name that another
// profile holds (letter case ignored) is refused: the window stays open and
// says that the name is taken until the name is changed. The profile's own
// name, in any letter case, is not taken: OK then closes the window as a
// rename does. Reports 1 when it closes, after a rename or after Cancel (or
// ESCAPE).
#include "game/menus/GUINameEntryWindow.h"

namespace Corvalid {

class ProfileManager;

class GUIRenameProfileWindow : public GUINameEntryWindow {
public:
    static constexpr int32_t ResultClosed = 1;

    GUIRenameProfileWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                           GameTools::GameTexts* texts, ProfileManager* profileManager,
                           VantorEngine::GUIWindow* parent);
    ~GUIRenameProfileWindow() override;

    // Also forgets a name refused before. The profile is the one kept in
    // shownFile; without a file, the first of that name.
    void Show(bool visible, const std::u16string& shownName, const std::string& shownFile = std::string());
    void Update();
    void Render();
    // The refused name is still the one in the edit box.
    bool ShowsNameTaken() const;

    ProfileManager* profileManager;
    // The last name refused because another profile holds it; empty when none.
    std::u16string takenName;
    // The file of the profile being renamed.
    std::string fileName;
};

} // namespace Corvalid
