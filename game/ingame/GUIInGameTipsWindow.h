#pragma once
// One of the six gameplay tips over the paused level: a title, a few lines in
// which words between "|" marks stand out in a second font, turning 3D
// illustrations, an OK button and a check box that switches all tips off.
// The in-game controller decides which tip is due; this window presents it
// and, when closed, stores the check box in the profile's showTips.
#include "game/ingame/TipKind.h"
#include "game/widgets/GUIMenuWindow.h"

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

class GUIInGameTipsWindow : public GUIMenuWindow {
public:
    static constexpr int32_t ResultClosed = 1;
    static constexpr float FadeSpeed = 1.5f;
    static constexpr float IllustrationScale = 3.5f;

    GUIInGameTipsWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                        GameTools::GameTexts* texts, ProfileManager* profileManager, VantorEngine::GUIWindow* parent);
    ~GUIInGameTipsWindow() override;

    // Shows or hides the window with that tip; shown, the check box takes the
    // profile's showTips.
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

    VantorEngine::TimeManager* timeManager;
    VantorEngine::ShaderManager* shaderManager;
    VantorEngine::ModelManager* modelManager;
    ProfileManager* profileManager;
    VantorEngine::GUICheckBox* showTipsBox = nullptr;
    VantorEngine::GUIButton* okButton = nullptr;
    int32_t tip = TipNone;
    std::vector<TipIllustration*> items;
    float spinAngle = 0.0f;
    uint8_t showTipsAtOpen = 1;
};

} // namespace Corvalid
