#pragma once
// The window that crowns the last level of the last stage, after the
// stage-complete window, for a profile that completes the game for the
// first time. Opening it marks the profile's game as completed; a
// full-screen picture fades in behind a shine, congratulations are typed out
// character by character, and the profile's total play time and three
// collection percentages (treasures, jewels, bricks, over the profile's best
// result of every level) count up, with the game-complete music. It adds
// nothing to the score. A key after the tally sets done, on which the
// in-game controller ends the run with the high-score entry.
//
// The background picture is large: its texture is held only from the
// stage-complete window that leads here until the level closes
// (LoadBackground).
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
} // namespace GameTools

namespace Corvalid {

class ProfileManager;

class GUIGameCompleteWindow {
public:
    static constexpr int32_t GameCompleteMusicTrack = 4;
    static constexpr int32_t MusicChannel = 2;
    // A key skips the tally from this many seconds after opening.
    static constexpr float KeyDelay = 0.5f;
    // The press-any-key line fades in this long after the tally; keys
    // count from the second delay on.
    static constexpr float PressKeyDelay = 2.0f;
    static constexpr float DoneKeyDelay = 3.2f;
    static constexpr float SkipTime = 100000.0f;
    // Characters a second of a typed line, and percents a second of a count.
    static constexpr float TypingRate = 30.0f;
    static constexpr float PercentRate = 50.0f;

    GUIGameCompleteWindow(GameTools::GameTexts* gameTexts, VantorEngine::Engine* engine,
                          GameTools::GUIHelper* guiHelper, GameTools::Fonts* fonts, GameTools::GameSounds* gameSounds,
                          ProfileManager* profileManager, VantorEngine::GUIWindow* parent);
    virtual ~GUIGameCompleteWindow();
    GUIGameCompleteWindow(const GUIGameCompleteWindow&) = delete;
    GUIGameCompleteWindow& operator=(const GUIGameCompleteWindow&) = delete;

    // Loads (true) or releases (false) the background picture's texture.
    void LoadBackground(bool load);
    // Opens (marking the active profile's game as completed) or closes.
    // Nothing at all when the window already is as asked.
    void Show(bool visible);
    void Update();
    void Render();
    bool RenderTally(float seconds);

    VantorEngine::Engine* engine;
    VantorEngine::TimeManager* timeManager;
    VantorEngine::Controls* controls;
    VantorEngine::GUIManager* guiManager;
    GameTools::GUIHelper* guiHelper;
    GameTools::Fonts* fonts;
    GameTools::GameTexts* gameTexts;
    GameTools::GameSounds* gameSounds;
    ProfileManager* profileManager;
    VantorEngine::GUIWindow* picture = nullptr;
    VantorEngine::GUIWindow* root = nullptr;
    VantorEngine::GUIWindow* upperPanel = nullptr;
    VantorEngine::GUIWindow* middlePanel = nullptr;
    VantorEngine::GUIWindow* lowerPanel = nullptr;
    VantorEngine::GUIWindow* shine = nullptr;
    float tallyTime = 0.0f;
    float afterTallyTime = 0.0f;
    uint8_t done = 0;
    uint32_t treasurePercent = 0;
    uint32_t jewelPercent = 0;
    uint32_t blockPercent = 0;
    uint8_t firstToComplete = 0;
    uint8_t charging = 0;

private:
    void ComputePercentages();
    // Types the numbered lines from y downward; false when the pass ends in them.
    bool TypeLines(const std::string& key, int32_t count, int32_t font, float y, float& t) const;
};

} // namespace Corvalid
