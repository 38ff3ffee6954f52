#pragma once
// The level map of the menus: the map model with one element per level
// (start, path pieces, a checkpoint opening every stage, the finish), a
// framed picture of the level under the cursor or selected, a title, three
// difficulty boxes with a typed-out line under the chosen one, Back and
// Start. A click selects a reached level, a double click starts it. With a
// saved game the buttons continue or suspend it. After a game over on a
// difficulty above easy a one-time notice suggests an easier one while the
// chosen box blinks. Shown in reveal mode after a completed stage, the path
// to the newly reached stage is uncovered element by element.
//
// The map's elements come from the level-map file (LevelMapFile). A missing
// or damaged file, an element of unknown kind, or more elements than the two
// thumbnail sheets picture, is logged and the map shows without elements;
// the difficulty boxes and Start still work.
#include "engine/core/Matrix4.h"
#include "game/menus/GUILevelPicture.h"
#include "game/menus/GUIMapElement.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VantorEngine {
class Engine;
class FileManager;
class GUIButton;
class GUICheckBox;
class GUIManager;
class GUIWindow;
class Log;
class Model;
class ModelManager;
class ShaderManager;
class TimeManager;
} // namespace VantorEngine

namespace GameTools {
class CheckedFile;
class Fonts;
class GameTexts;
class GUIHelper;
class GUITip;
} // namespace GameTools

namespace Corvalid {

class GUIAnimationControl;
class GUIChangeDifficultyWindow;
class ProfileManager;

class GUIStartGameWindow {
public:
    // What the owner is asked to do. It is reported one frame after the
    // click, so that the loading text is on screen first.
    enum Result : int32_t {
        ResultNone = 0,
        ResultBack = 1,
        ResultStart = 2,
    };
    // Two thumbnail sheets picture the map, a cell for each element.
    static constexpr uint32_t MaxElements = 2 * GUILevelPicture::SheetCells;

    GUIStartGameWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                       GameTools::GameTexts* texts, ProfileManager* profileManager, VantorEngine::GUIWindow* parent);
    virtual ~GUIStartGameWindow();
    GUIStartGameWindow(const GUIStartGameWindow&) = delete;
    GUIStartGameWindow& operator=(const GUIStartGameWindow&) = delete;

    // Loads (true) or releases (false) the two thumbnail sheets, which are
    // large: the main menu holds them only while it is shown.
    void LoadPictures(bool load);
    void Show(bool visible, bool revealMode);
    void Update();
    void Render();
    bool IsShown() const;

    // Selects (stage, level), clamped to the reached position; the last level
    // of the game is chosen through the finish element. Saves the profile
    // only when its selection changes.
    void Select(uint32_t stage, uint32_t level);
    void ShowMapElements();
    // The element whose picture and caption are shown.
    uint32_t GetCurrentElement() const;
    // The last level of the installed level lists, and whether a position is it.
    bool IsLastLevel(uint32_t stage, uint32_t level) const;
    // Whether Start has a level to start: a saved game, or the selection
    // (the finish standing for the last level) is one the lists have.
    bool SelectionIsPlayable() const;

    VantorEngine::Engine* engine;
    VantorEngine::Log* log;
    VantorEngine::FileManager* fileManager;
    VantorEngine::GUIManager* gui;
    VantorEngine::ShaderManager* shaderManager;
    VantorEngine::ModelManager* modelManager;
    VantorEngine::TimeManager* timeManager;
    GameTools::GUIHelper* helper;
    GameTools::Fonts* fonts;
    GameTools::GameTexts* texts;
    ProfileManager* profileManager;
    std::unique_ptr<GUIAnimationControl> windowFade;
    std::unique_ptr<GUIAnimationControl> elementFade;
    GUIMapElement::Models models;
    VantorEngine::GUIWindow* root = nullptr;
    VantorEngine::GUIWindow* container = nullptr;
    std::unique_ptr<GUILevelPicture> picture;
    VantorEngine::GUIWindow* tipsStrip = nullptr;
    VantorEngine::GUIWindow* difficultyBackground = nullptr;
    VantorEngine::GUICheckBox* boxes[3] = {nullptr, nullptr, nullptr};
    VantorEngine::GUIButton* backButton = nullptr;
    VantorEngine::GUIButton* startButton = nullptr;
    GameTools::GUITip* tips[3] = {nullptr, nullptr, nullptr};
    GUIChangeDifficultyWindow* changeDifficultyWindow = nullptr;
    std::unique_ptr<GameTools::CheckedFile> mapFile;
    uint32_t stageCount = 0;
    std::vector<GUIMapElement*> elements;
    uint8_t reveal = 0;
    Result reportedResult = ResultNone;
    Result currentResult = ResultNone;
    uint8_t animating = 0;
    float revealTimer = 0.0f;
    float blinkTimer = 0.0f;

private:
    void LoadMap();
    // The reached position, the last level replaced by the finish element.
    void ReachedPosition(uint32_t& stage, uint32_t& level) const;
    // The element shown as (stage, level) in texts: the finish as the last level.
    void ShownPosition(uint32_t element, uint32_t& stage, uint32_t& level) const;
    void UpdateElements();
    void Animate();
    void UpdatePicture();
    bool HasSavedGame() const;
    // Start was asked for in this frame or the one before: the loading text shows.
    bool IsStarting() const;
};

} // namespace Corvalid
