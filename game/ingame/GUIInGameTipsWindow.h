#pragma once
// One of the six gameplay tips over the paused level: a title, a few lines in
// which words between "|" marks stand out in a second font, turning 3D
// illustrations, an OK button and a check box that switches all tips off.
// The in-game controller decides which tip is due; this window presents it
// and, when closed, stores the check box in the profile's showTips.
#include "game/ingame/TipKind.h"

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VantorEngine {
class Controls;
class Engine;
class GUIButton;
class GUICheckBox;
class GUIFont;
class GUIManager;
class GUIWindow;
class ModelManager;
class ShaderDescriptor;
class ShaderManager;
class TimeManager;
} // namespace VantorEngine
namespace GameTools {
class Fonts;
class GameTexts;
class GUIHelper;
} // namespace GameTools

namespace Corvalid {

class GUIAnimationControl;
class ProfileManager;
struct TipIllustration;

class GUIInGameTipsWindow {
public:
    static constexpr float FadeSpeed = 1.5f;
    static constexpr float IllustrationScale = 3.5f;

    GUIInGameTipsWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* guiHelper, GameTools::Fonts* fonts,
                        GameTools::GameTexts* gameTexts, ProfileManager* profileManager,
                        VantorEngine::GUIWindow* parent);
    virtual ~GUIInGameTipsWindow();
    GUIInGameTipsWindow(const GUIInGameTipsWindow&) = delete;
    GUIInGameTipsWindow& operator=(const GUIInGameTipsWindow&) = delete;

    void Show(bool visible, int32_t tip);
    // Shows the illustrations of the tip and hides the others (TipNone hides all).
    void ShowItemsOfTip(int32_t tip);
    TipIllustration* AddTexturedIllustration(const std::string& modelFile, const std::string& texture,
                                             const std::string& opacityTexture, const VantorEngine::Vector2& position,
                                             int32_t tip, bool still);
    TipIllustration* AddIllustration(const std::string& modelFile, const VantorEngine::ShaderDescriptor* material,
                                     const VantorEngine::Vector2& position, int32_t tip, bool still);
    // Deletes the records, not their windows.
    void DeleteItems();
    void DrawMarkedText(VantorEngine::GUIFont* markedFont, const VantorEngine::Color& colour,
                        VantorEngine::GUIWindow* window, VantorEngine::GUIFont* normalFont, float y,
                        const std::u16string& text);
    void Update();
    void Render();

    VantorEngine::Engine* engine;
    VantorEngine::TimeManager* timeManager;
    VantorEngine::Controls* controls;
    VantorEngine::ShaderManager* shaderManager;
    VantorEngine::ModelManager* modelManager;
    VantorEngine::GUIManager* guiManager;
    GameTools::GUIHelper* guiHelper;
    GameTools::Fonts* fonts;
    GameTools::GameTexts* gameTexts;
    ProfileManager* profileManager;
    GUIAnimationControl* animationControl = nullptr;
    VantorEngine::GUIWindow* window = nullptr;
    VantorEngine::GUICheckBox* showTipsBox = nullptr;
    VantorEngine::GUIButton* okButton = nullptr;
    int32_t tip = TipNone;
    int32_t result = 0;
    std::vector<TipIllustration*> items;
    float spinAngle = 0.0f;
    uint8_t showTipsAtOpen = 1;
};

} // namespace Corvalid
