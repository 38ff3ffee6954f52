#pragma once
// The list of the players: one row per profile (at most seven, in the
// profile list's order), the active one marked by a frame and not clickable.
// Clicking another row makes that profile active and saves the list at once;
// its settings are applied only by Done. New, Rename and Delete report their
// choice to the owner (Rename and Delete with the active profile's name in
// selectedName); Delete is enabled only while more than one profile exists.
#include "engine/core/Vector2.h"
#include "game/widgets/GUIMenuWindow.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace VantorEngine {
class Engine;
class GUIButton;
class GUIManager;
class GUIWindow;
} // namespace VantorEngine

namespace GameTools {
class Fonts;
class GameTexts;
class GUIHelper;
} // namespace GameTools

namespace Corvalid {

class ProfileManager;

class GUIProfilesWindow : public GUIMenuWindow {
public:
    static constexpr int32_t ResultNew = 1;
    static constexpr int32_t ResultRename = 2;
    static constexpr int32_t ResultDelete = 3;
    static constexpr int32_t ResultDone = 4;
    static constexpr int32_t RowCount = 7;

    GUIProfilesWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                      GameTools::GameTexts* texts, ProfileManager* profileManager, VantorEngine::GUIWindow* parent);
    ~GUIProfilesWindow() override;

    void Show(bool visible);
    void Update();
    void Render();
    // The bottom of row i in the window.
    static float RowY(int32_t row);

    ProfileManager* profileManager;
    VantorEngine::GUIWindow* activeFrame = nullptr;
    std::array<VantorEngine::GUIButton*, RowCount> rows{};
    VantorEngine::GUIButton* newButton = nullptr;
    VantorEngine::GUIButton* renameButton = nullptr;
    VantorEngine::GUIButton* deleteButton = nullptr;
    VantorEngine::GUIButton* doneButton = nullptr;
    std::u16string selectedName;
    // The row of the active profile in the last update; -1 when none.
    int32_t markedRow = -1;
};

} // namespace Corvalid
