#pragma once
// The stage tally shown after the last level of a stage. Least version,
// completed with the result windows' work: a hidden veil that Show opens and
// closes, and the done flag the in-game controller polls.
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
class ScoreKeeper;
} // namespace GameTools

namespace Corvalid {

class LevelManager;
class ProfileManager;

class GUIStageCompleteWindow {
public:
    GUIStageCompleteWindow(GameTools::GameTexts* gameTexts, VantorEngine::Engine* engine,
                           GameTools::GUIHelper* guiHelper, GameTools::Fonts* fonts, GameTools::GameSounds* gameSounds,
                           ProfileManager* profileManager, LevelManager* levelManager, VantorEngine::GUIWindow* parent);
    virtual ~GUIStageCompleteWindow();
    GUIStageCompleteWindow(const GUIStageCompleteWindow&) = delete;
    GUIStageCompleteWindow& operator=(const GUIStageCompleteWindow&) = delete;

    void Show(bool visible, GameTools::ScoreKeeper* scoreKeeper, int32_t stage, int32_t lives, bool nextLevelFollows);
    void Update();
    void Render();

    VantorEngine::Engine* engine;
    GameTools::GUIHelper* guiHelper;
    GameTools::ScoreKeeper* scoreKeeper = nullptr;
    VantorEngine::GUIWindow* root = nullptr;
    int32_t stage = 0;
    int32_t lives = 0;
    uint8_t done = 0;
    uint8_t nextLevelFollows = 0;
};

} // namespace Corvalid
