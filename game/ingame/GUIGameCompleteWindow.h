#pragma once
// The congratulations after the last level of the last stage. Least version,
// completed with the result windows' work: a hidden veil that Show opens and
// closes, the background switch and the done flag the in-game controller
// polls.
#include <cstdint>

namespace VantorEngine {
class Engine;
class GUIWindow;
} // namespace VantorEngine
namespace GameTools {
class Fonts;
class GameSounds;
class GameTexts;
class GUIHelper;
} // namespace GameTools

namespace Corvalid {

class ProfileManager;

class GUIGameCompleteWindow {
public:
    GUIGameCompleteWindow(GameTools::GameTexts* gameTexts, VantorEngine::Engine* engine,
                          GameTools::GUIHelper* guiHelper, GameTools::Fonts* fonts, GameTools::GameSounds* gameSounds,
                          ProfileManager* profileManager, VantorEngine::GUIWindow* parent);
    virtual ~GUIGameCompleteWindow();
    GUIGameCompleteWindow(const GUIGameCompleteWindow&) = delete;
    GUIGameCompleteWindow& operator=(const GUIGameCompleteWindow&) = delete;

    void LoadBackground(bool load);
    void Show(bool visible);
    void Update();
    void Render();

    VantorEngine::Engine* engine;
    GameTools::GUIHelper* guiHelper;
    VantorEngine::GUIWindow* root = nullptr;
    uint8_t done = 0;
};

} // namespace Corvalid
