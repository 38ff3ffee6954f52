#pragma once
// Asks whether to delete the profile it was shown with. OK (or ENTER) deletes
// it (its file and its entry; the first remaining profile becomes active and
// the list is saved) and reports 1; Cancel (or ESCAPE) keeps it and reports 1.
// When the profile cannot be deleted (its file cannot be removed) the window
// stays open and says so, the profile staying in the list; OK or Cancel then
// closes it.
#include "game/widgets/GUIDialogWindow.h"

#include <string>

namespace Corvalid {

class ProfileManager;

class GUIDeleteProfileWindow : public GUIDialogWindow {
public:
    static constexpr int32_t ResultClosed = 1;

    GUIDeleteProfileWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                           GameTools::GameTexts* texts, ProfileManager* profileManager,
                           VantorEngine::GUIWindow* parent);

    // The profile is the one kept in shownFile; without a file, the first of
    // that name. A long name is shown cut.
    void Show(bool visible, const std::u16string& shownName, const std::string& shownFile = std::string());
    void Update() override;
    void Render() override;

    ProfileManager* profileManager;
    VantorEngine::GUIButton* okButton = nullptr;
    VantorEngine::GUIButton* cancelButton = nullptr;
    // The profile to delete: its name as shown, and its file.
    std::u16string name;
    std::string fileName;
    // Set when deleting it failed: the window says so until it closes.
    bool deleteFailed = false;
};

} // namespace Corvalid
