#pragma once
// The game's manual: thirteen pages turned with Previous and Next and closed
// with Back (`ResultClosed`). Page 0 explains how to play, pages 1 to 5 the block
// kinds, 6 the treasures, 7 the jewels, 8 and 9 the bonuses, 10 to 12 the
// credits. Pages 1 to 9 show slowly turning models beside their texts. The
// window fades in when shown, and every page's texts fade in when turned to.
// A page of flowing lines too long for the room above the buttons rises.
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/widgets/GUIMenuWindow.h"
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace VantorEngine {
class Engine;
class GUIButton;
class GUIManager;
class GUIWindow;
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
struct HelpIllustration;

class GUIHelpWindow : public GUIMenuWindow {
public:
    static constexpr int32_t ResultClosed = 1;
    static constexpr int32_t LastPage = 12;

    GUIHelpWindow(GameTools::GameTexts* texts, VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                  GameTools::Fonts* fonts, VantorEngine::GUIWindow* parent);
    ~GUIHelpWindow() override;

    // Opens or closes the window, always at page 0.
    void Show(bool visible);
    void Update();
    void Render();
    // Applies page: the buttons, the illustrations and the page's fade.
    void SetPage();
    // Shows the illustrations of that page and hides all others.
    void ShowItemsOfPage(int32_t shownPage);
    HelpIllustration* AddIllustration(const std::string& opacityTexture, const std::string& modelFile,
                                      const std::string& texture, const VantorEngine::Vector2& position, bool spins,
                                      int32_t illustrationPage, bool still, bool offsetGiven,
                                      const VantorEngine::Vector3& offset);

    void RenderHowToPlayPage();
    void RenderBlocksPage1();
    void RenderBlocksPage2();
    void RenderBlocksPage3();
    void RenderBlocksPage4();
    void RenderBlocksPage5();
    void RenderTreasurePage();
    void RenderJewelsPage();
    void RenderBonusesPage1();
    void RenderBonusesPage2();
    void RenderCreditsPage1();
    void RenderCreditsPage2();
    void RenderCreditsPage3();

    VantorEngine::ShaderManager* shaderManager;
    VantorEngine::TimeManager* timeManager;
    // The fade of the page's texts, restarted by every turn.
    GUIAnimationControl* pageFade = nullptr;
    std::vector<HelpIllustration*> illustrations;
    float spinAngle = 0.0f;
    VantorEngine::GUIButton* backButton = nullptr;
    VantorEngine::GUIButton* previousButton = nullptr;
    VantorEngine::GUIButton* nextButton = nullptr;
    int32_t page = 0;
    int32_t previousPage = 0;

private:
    // A line of a flowing page (how to play, credits).
    struct FlowingLine {
        std::u16string text;
        bool highlighted;
    };
    // The lowest a flowing page's last line may stand (its text's bottom edge
    // above the window's bottom): clear of the buttons, whose tops are at 74.
    static constexpr float LowestFlowingLine = 82.0f;
    // Extra space after a highlighted credits line.
    static constexpr float HighlightSpace = 3.0f;

    // The page's title, lift units higher than the pages' common place.
    void Title(const std::string& key, float lift = 0.0f);
    void Centred(const std::u16string& text, float y);
    void Line(const std::u16string& text, float x, float y);
    void Dashed(const std::u16string& text, float x, float y);
    // A centred line whose "|"-marked characters are drawn in the highlight font.
    void Marked(const std::u16string& text, float y);
    // The next y of flowing lines after a line of that text.
    static float Flow(const std::u16string& text, float y);
    // How far a flowing page starting at firstY rises, title and all, so that
    // its last line stands no lower than LowestFlowingLine: pages whose texts
    // fit rise by nothing.
    static float FlowLift(const std::vector<FlowingLine>& lines, float firstY);
    // Keys key0..keyN at x (the first two lines) or x2 (the rest), y down by step.
    void Lines(const std::string& key, int32_t first, int32_t last, float x, float x2, float y, float step);
    void Credits(int32_t first, int32_t last, std::initializer_list<int32_t> highlighted);
};

} // namespace Corvalid
