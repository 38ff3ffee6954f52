#pragma once
// The tally shown when a level is won. Least version, completed with the
// result windows' work: a hidden veil that Show opens and closes, and the
// done flag the in-game controller polls.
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

class GameLogic;
class ProfileManager;

class GUILevelCompleteWindow {
public:
    GUILevelCompleteWindow(GameTools::GameTexts* gameTexts, VantorEngine::Engine* engine,
                           GameTools::GUIHelper* guiHelper, GameTools::Fonts* fonts, GameTools::GameSounds* gameSounds,
                           ProfileManager* profileManager, VantorEngine::GUIWindow* parent);
    virtual ~GUILevelCompleteWindow();
    GUILevelCompleteWindow(const GUILevelCompleteWindow&) = delete;
    GUILevelCompleteWindow& operator=(const GUILevelCompleteWindow&) = delete;

    void Show(GameLogic* gameLogic, bool visible, bool nextLevelFollows);
    void Update();
    void Render();

    VantorEngine::Engine* engine;
    GameTools::GUIHelper* guiHelper;
    GameLogic* gameLogic = nullptr;
    VantorEngine::GUIWindow* root = nullptr;
    uint8_t done = 0;
    uint8_t nextLevelFollows = 0;
};

} // namespace Corvalid
