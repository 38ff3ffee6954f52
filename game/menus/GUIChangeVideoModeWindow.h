#pragma once
// The notice that covers the screen while the video mode is switched: shown
// before the switch, it stands while the worker rebuilds the device and fades
// out over a second once the owner starts the fade. A second switch while a
// notice still fades replaces that notice.
#include <string>

namespace VantorEngine {
class Engine;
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

class GUIChangeVideoModeWindow {
public:
    static const std::string Picture;
    static constexpr int NoticeFont = 9;
    // Opaque for 0.2 s after the switch, gone 1.2 s after it.
    static constexpr float FadeStart = 1.2f;
    static constexpr float Invisible = 0.0001f;

    GUIChangeVideoModeWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                             GameTools::GameTexts* texts);
    virtual ~GUIChangeVideoModeWindow();
    GUIChangeVideoModeWindow(const GUIChangeVideoModeWindow&) = delete;
    GUIChangeVideoModeWindow& operator=(const GUIChangeVideoModeWindow&) = delete;

    // Before a switch: the notice and its text on screen, in the frame that
    // the main thread shows again while the worker runs.
    void Show();
    // Every frame: the fade, while fading and a notice exists.
    void Update();

    VantorEngine::Engine* engine;
    VantorEngine::TimeManager* timeManager;
    VantorEngine::GUIManager* guiManager;
    GameTools::GUIHelper* helper;
    GameTools::Fonts* fonts;
    GameTools::GameTexts* texts;
    // Null while no notice is shown.
    VantorEngine::GUIWindow* notice = nullptr;
    // Set by the owner, with elapsed 0, once the switch is over.
    bool fading = false;
    float elapsed = 0.0f;

private:
    void DrawText(float alpha);
};

} // namespace Corvalid
