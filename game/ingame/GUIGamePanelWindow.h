#pragma once
// The heads-up display of a level in play: the panel with lives, score and
// stage-level number, three ammunition counters that slide into view while a
// gun holds charges, the floating inscriptions of what the bat caught, a show
// of seven faces after a bonus life, and the statistics lines on request
// ("d_show_statistics"). It reads the level's public state and takes the
// level's pick-up events off the back of its queue every frame.
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VantorEngine {
class AnimationController;
class CameraManager;
class Config;
class Controls;
class Engine;
class GUIManager;
class GUIWindow;
class ModelManager;
class TimeManager;
class Window;
} // namespace VantorEngine
namespace GameTools {
class Fonts;
class GameTexts;
class GUIHelper;
class ScoreKeeper;
} // namespace GameTools

namespace Corvalid {

class GameLogic;
class GameSession;
class GUIGameInscription;
class Gun;

class GUIGamePanelWindow {
public:
    static constexpr int32_t FaceCount = 7;
    // How far a counter or holder slides out at most.
    static constexpr float SlideLimit = 67.0f;
    // The band inside which inscriptions are moved apart.
    static constexpr float BandBottom = 60.0f;
    static constexpr float BandTop = 190.0f;

    GUIGamePanelWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* guiHelper, GameTools::Fonts* fonts,
                       GameTools::GameTexts* gameTexts, GameSession* gameSession);
    virtual ~GUIGamePanelWindow();
    GUIGamePanelWindow(const GUIGamePanelWindow&) = delete;
    GUIGamePanelWindow& operator=(const GUIGamePanelWindow&) = delete;

    void Show(bool visible, GameLogic* level);
    // Takes the three ammunition counters off the screen at once and keeps
    // them off until the next Show: from the level tally to the game-complete
    // screen they would slide down over the windows' titles.
    void HideCounters();
    void Update();
    void Render();
    // The text of "GAME_PANEL_HELP_BONUS_SCORE" with "|SCORE|" (any case) replaced by the points.
    std::u16string MakeScoreText(int32_t points) const;
    // The inscription's box meets the box of another inscription of the list.
    bool IsOverlapping(const GUIGameInscription* inscription) const;

    VantorEngine::Engine* engine;
    VantorEngine::Window* window;
    VantorEngine::TimeManager* timeManager;
    VantorEngine::Config* config;
    VantorEngine::Controls* controls;
    VantorEngine::CameraManager* cameraManager;
    VantorEngine::ModelManager* modelManager;
    VantorEngine::GUIManager* guiManager;
    GameTools::GUIHelper* guiHelper;
    GameTools::Fonts* fonts;
    GameTools::GameTexts* gameTexts;
    GameSession* gameSession;
    GameLogic* gameLogic = nullptr;
    GameTools::ScoreKeeper* scoreKeeper = nullptr;
    VantorEngine::GUIWindow* panelRoot = nullptr;
    VantorEngine::GUIWindow* livesArea = nullptr;
    VantorEngine::GUIWindow* scoreArea = nullptr;
    VantorEngine::GUIWindow* levelArea = nullptr;
    VantorEngine::GUIWindow* rocketCounter = nullptr;
    VantorEngine::GUIWindow* rocketHolder = nullptr;
    VantorEngine::GUIWindow* torpedoCounter = nullptr;
    VantorEngine::GUIWindow* torpedoHolder = nullptr;
    VantorEngine::GUIWindow* railCounter = nullptr;
    VantorEngine::GUIWindow* railHolder = nullptr;
    std::vector<VantorEngine::GUIWindow*> faceWindows;
    std::vector<VantorEngine::AnimationController*> faceAnimations;
    std::vector<float> faceDelays;
    uint8_t facesStopped = 0;
    // Rocket, torpedo, rail.
    float counterSlide[3] = {0.0f, 0.0f, 0.0f};
    float holderSlide[3] = {0.0f, 0.0f, 0.0f};
    uint8_t countersHidden = 0;
    Gun* rocketGun = nullptr;
    Gun* torpedoGun = nullptr;
    Gun* railGun = nullptr;
    std::vector<GUIGameInscription*> inscriptions;

private:
    void TakeEvents();
    void PlaceInscription(GUIGameInscription* inscription);
    void UpdateCounters();
    void UpdateFaces();
    void DrawCentred(VantorEngine::GUIWindow* area, const std::u16string& text);
};

} // namespace Corvalid
