#pragma once
// The aquarium as a screensaver, in two uses. In the main menu it is the
// screensaver page: the menu's aquarium fills the screen with the chosen
// tank, and three buttons at the bottom lead back, make the screensaver
// program the desktop's screensaver (after a question, with a message on how
// it went) or open the screensaver options. In the screensaver program it is
// the only window, with an aquarium of its own and no page. In both uses a
// dark notice layer covers the aquarium after 7 s of display while no
// profile has completed the game.
#include <cstdint>
#include <memory>
#include <string>

namespace VantorEngine {
class Engine;
class GUIButton;
class GUIManager;
class GUIWindow;
class TimeManager;
} // namespace VantorEngine

namespace GameTools {
class Fonts;
class GameTexts;
class GUIHelper;
} // namespace GameTools

namespace Corvalid {

class GUIAnimationControl;
class GUIAquariumWindow;
class GUIScreensaverDefaultDoneWindow;
class GUIScreensaverDefaultQuestionWindow;
class GUIScreensaverOptionsWindow;
class ProfileManager;

class GUIScreensaverWindow {
public:
    // Seconds of display before the notice starts to darken the aquarium.
    static constexpr float NoticeDelay = 7.0f;
    // Opacity gained per second, and the notice layer's final opacity.
    static constexpr float NoticeFadeSpeed = 0.25f;
    static constexpr float NoticeOpacity = 0.6f;
    static constexpr int32_t ResultBack = 1;
    // The notice's rule for its second line: any input ends what is shown (a
    // host ends the screensaver so, and the page is left by any button).
    static constexpr int32_t AnyInputEnds = -1;

    // With an aquarium window (the menu's) the window is the screensaver
    // page and shares that aquarium; without one (the screensaver program)
    // it makes an aquarium of its own and has no page. Without a profile
    // manager (the preview) there is no notice.
    GUIScreensaverWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* guiHelper, GameTools::Fonts* fonts,
                         GameTools::GameTexts* gameTexts, ProfileManager* profileManager,
                         GUIAquariumWindow* aquariumWindow);
    virtual ~GUIScreensaverWindow();
    GUIScreensaverWindow(const GUIScreensaverWindow&) = delete;
    GUIScreensaverWindow& operator=(const GUIScreensaverWindow&) = delete;

    // Shown: the screensaver's tank (loaded, or the shared aquarium switched
    // to it) and the page; hidden: the page and the notice go, and the shared
    // aquarium returns to tank 0. The result is cleared.
    void Show(bool visible);
    // The page's buttons and its windows; writes the result.
    void Update();
    // The notice, the buttons' labels and the page's windows.
    void Render();
    // Makes the screensaver program the desktop's screensaver; the done
    // window is told how it went.
    void SetAsDefault();
    bool IsPageShown() const;
    // The text key of the notice's second line under an exit rule (the
    // values of "ss_exit_mode", or AnyInputEnds): it names only input that
    // ends the screensaver. Empty when no input does.
    static std::string NoticeActionKey(int32_t exitRule);

    VantorEngine::Engine* engine;
    VantorEngine::GUIManager* guiManager;
    VantorEngine::TimeManager* timeManager;
    GameTools::GUIHelper* guiHelper;
    GameTools::Fonts* fonts;
    GameTools::GameTexts* gameTexts;
    ProfileManager* profileManager;
    // The page's fade (page use only).
    std::unique_ptr<GUIAnimationControl> control;
    VantorEngine::GUIWindow* rootWindow = nullptr;
    VantorEngine::GUIWindow* noticeLayer = nullptr;
    // The page and its buttons (page use only).
    VantorEngine::GUIWindow* pageWindow = nullptr;
    VantorEngine::GUIButton* backButton = nullptr;
    VantorEngine::GUIButton* setDefaultButton = nullptr;
    VantorEngine::GUIButton* optionsButton = nullptr;
    GUIAquariumWindow* aquariumWindow = nullptr;
    // The page's windows (page use only).
    GUIScreensaverDefaultQuestionWindow* questionWindow = nullptr;
    GUIScreensaverDefaultDoneWindow* doneWindow = nullptr;
    GUIScreensaverOptionsWindow* optionsWindow = nullptr;
    bool ownAquarium = true;
    // Seconds the window has been shown since the program started.
    float noticeTimer = 0.0f;
    // What ends the screensaver, for the notice's words (see NoticeActionKey).
    int32_t noticeExitRule = AnyInputEnds;
    // 0 nothing, 1 back.
    int32_t result = 0;
    // The shared aquarium has made a new tank's windows since the owner last
    // cleared this: what swims between the old ones must be placed anew.
    bool aquariumReloaded = false;

private:
    void ShowPage(bool visible);
    void ShowQuestion(bool visible);
    void ShowDone(bool visible);
    void HideNotice();
};

} // namespace Corvalid
