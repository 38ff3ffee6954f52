#pragma once
// The window over the frozen playfield when a level is won. Opening it
// records the level's result: the best level time with the holder's name in
// the profile list, the level's six counters in the active profile and the
// profile's total play time. Then its tally is revealed line by line: the
// player's, the ace and the best time, the time bonus, the treasures
// collected from chests (three rotating treasures with their shine) and the
// balls, guns, barrier, treasure-hunter, total-destruction and expert
// bonuses. Each bonus counts up on screen and is added to the level's
// running score as it counts, with the looping charging sound.
//
// The tally is replayed from scratch every frame as a function of the
// seconds since opening, so a key (after the first second) that sets that
// time very high shows and pays everything at once. 1.5 s after the tally
// the press-any-key line fades in; the next key sets done, which the
// in-game controller polls. The window owns no fade control: its timers fade
// its veil and texts.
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

class GameLogic;
class ProfileManager;

class GUILevelCompleteWindow {
public:
    // The bonuses in the order of the counted amounts.
    enum Bonus {
        TimeBonus = 0,
        SilverBonus,
        GoldBonus,
        GemsBonus,
        BallsBonus,
        GunsBonus,
        BarrierBonus,
        TreasureHunterBonus,
        TotalDestructionBonus,
        ExpertBonus,
        EasterEggBonus,
        BonusCount
    };
    // Keys count from this many seconds after opening.
    static constexpr float KeyDelay = 1.0f;
    // Seconds after the tally before the press-any-key line and done.
    static constexpr float AfterTallyDelay = 1.5f;
    // A skip replays the tally at this time.
    static constexpr float SkipTime = 100000.0f;
    // Points a second of a count-up, times the difficulty multiplier.
    static constexpr float CountRate = 4000.0f;

    GUILevelCompleteWindow(GameTools::GameTexts* gameTexts, VantorEngine::Engine* engine,
                           GameTools::GUIHelper* guiHelper, GameTools::Fonts* fonts, GameTools::GameSounds* gameSounds,
                           ProfileManager* profileManager, VantorEngine::GUIWindow* parent);
    virtual ~GUILevelCompleteWindow();
    GUILevelCompleteWindow(const GUILevelCompleteWindow&) = delete;
    GUILevelCompleteWindow& operator=(const GUILevelCompleteWindow&) = delete;

    // Opens with the completed level (recording its result) or closes (null
    // level). Nothing at all when the window already is as asked.
    void Show(GameLogic* gameLogic, bool visible, bool nextLevelFollows);
    void Update();
    void Render();
    // Draws the tally as it stands that many seconds after opening, adds
    // what was newly counted to the score; true once all of it is shown.
    bool RenderTally(float seconds);
    VantorEngine::GUIWindow* CreateModelWindow(const std::string& fileName, VantorEngine::GUIWindow* parent);

    VantorEngine::Engine* engine;
    VantorEngine::TimeManager* timeManager;
    VantorEngine::Controls* controls;
    VantorEngine::GUIManager* guiManager;
    GameTools::GUIHelper* guiHelper;
    GameTools::Fonts* fonts;
    GameTools::GameTexts* gameTexts;
    GameTools::GameSounds* gameSounds;
    ProfileManager* profileManager;
    GameLogic* gameLogic = nullptr;
    GameTools::ScoreKeeper* scoreKeeper = nullptr;
    VantorEngine::GUIWindow* root = nullptr;
    VantorEngine::GUIWindow* upperPanel = nullptr;
    VantorEngine::GUIWindow* middlePanel = nullptr;
    VantorEngine::GUIWindow* lowerPanel = nullptr;
    VantorEngine::GUIWindow* goldModel = nullptr;
    VantorEngine::GUIWindow* goldShine = nullptr;
    VantorEngine::GUIWindow* silverModel = nullptr;
    VantorEngine::GUIWindow* silverShine = nullptr;
    VantorEngine::GUIWindow* gemsModel = nullptr;
    VantorEngine::GUIWindow* gemsShine = nullptr;
    float tallyTime = 0.0f;
    float afterTallyTime = 0.0f;
    uint8_t done = 0;
    uint8_t nextLevelFollows = 0;
    int32_t treasuresCollected = 0;
    int32_t treasureHunterThreshold = 0;
    uint32_t counted[BonusCount] = {};
    uint8_t charging = 0;
    uint8_t keyPressed = 0;

private:
    void RecordResult();
    void ShowModel(VantorEngine::GUIWindow* model);
};

} // namespace Corvalid
