#pragma once
// The window that follows the level-complete window when the last level of
// a stage is won. Opening it records the stage time (the sum of the
// player's latest times of the stage's levels) against the best stage time
// of all profiles and switches to the stage-complete music. Its tally shows
// the stage time against the stage's ace and best time, a time bonus, a
// bonus for the lives left beside a turning life, and the stage's
// treasure-hunter and expert bonuses; they count up into the level's
// running score as in the level-complete window. 2 s after the tally the
// press-any-key line fades in; the next key sets done.
#include <cstdint>
#include <string>

namespace VantorEngine {
class Controls;
class Engine;
class GUIManager;
class GUIWindow;
class TimeManager;
} // namespace VantorEngine
namespace GameTools {
class Fonts;
class GUIHelper;
class GameSounds;
class GameTexts;
class ScoreKeeper;
} // namespace GameTools

namespace Corvalid {

class LevelManager;
class ProfileManager;

class GUIStageCompleteWindow {
public:
    enum Bonus { TimeBonus = 0, LivesBonus, TreasureHunterBonus, ExpertBonus, BonusCount };
    static constexpr int32_t StageMusicTrack = 3;
    static constexpr float KeyDelay = 1.0f;
    static constexpr float AfterTallyDelay = 2.0f;
    static constexpr float SkipTime = 100000.0f;
    static constexpr float CountRate = 4000.0f;

    GUIStageCompleteWindow(GameTools::GameTexts* gameTexts, VantorEngine::Engine* engine,
                           GameTools::GUIHelper* guiHelper, GameTools::Fonts* fonts, GameTools::GameSounds* gameSounds,
                           ProfileManager* profileManager, LevelManager* levelManager, VantorEngine::GUIWindow* parent);
    virtual ~GUIStageCompleteWindow();
    GUIStageCompleteWindow(const GUIStageCompleteWindow&) = delete;
    GUIStageCompleteWindow& operator=(const GUIStageCompleteWindow&) = delete;

    // Opens for the stage just completed (recording its time, starting its
    // music) or closes. Nothing at all when the window already is as asked.
    void Show(bool visible, GameTools::ScoreKeeper* scoreKeeper, int32_t stage, int32_t lives, bool nextLevelFollows);
    void Update();
    void Render();
    bool RenderTally(float seconds);
    VantorEngine::GUIWindow* CreateModelWindow(const std::string& fileName);

    VantorEngine::Engine* engine;
    VantorEngine::TimeManager* timeManager;
    VantorEngine::Controls* controls;
    VantorEngine::GUIManager* guiManager;
    GameTools::GUIHelper* guiHelper;
    GameTools::Fonts* fonts;
    GameTools::GameTexts* gameTexts;
    GameTools::GameSounds* gameSounds;
    ProfileManager* profileManager;
    LevelManager* levelManager;
    GameTools::ScoreKeeper* scoreKeeper = nullptr;
    VantorEngine::GUIWindow* root = nullptr;
    VantorEngine::GUIWindow* upperPanel = nullptr;
    VantorEngine::GUIWindow* middlePanel = nullptr;
    VantorEngine::GUIWindow* lowerPanel = nullptr;
    VantorEngine::GUIWindow* lifeModel = nullptr;
    int32_t stage = 0;
    int32_t lives = 0;
    float tallyTime = 0.0f;
    float afterTallyTime = 0.0f;
    uint8_t done = 0;
    uint8_t nextLevelFollows = 0;
    uint32_t counted[BonusCount] = {};
    uint8_t charging = 0;
    uint8_t keyPressed = 0;

private:
    float StageTime() const;
};

} // namespace Corvalid
