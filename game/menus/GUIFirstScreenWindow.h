#pragma once
// The screen the game shows while it starts: the logos one after another on
// black, then the loading screen, which stands while the game objects load.
// On the first start of a machine ("r_graphics_auto_detected" 0) the graphics
// quality is measured behind the loading screen and its preset applied; then
// the loading screen fades out when the owner starts the fade. The
// screensaver's run shows the loading screen only.
//
// The constructor runs the whole logo sequence with frames of its own, before
// any worker thread starts. A request to end (the window closed, or SIGTERM)
// cuts it short: the constructor returns at once, with the frame drawn last
// still on screen, no graphics check and done still false.
//
// Every logo is drawn at its full brightness at least once, however slow the
// frames: a frame that would jump over a logo's standing time is drawn at its
// last instant. A test may hold the program (platform::StopPoint) at the
// first frame that shows a logo at its full brightness ("portal-logo",
// "studio-logo", "game-logo"), the opaque loading screen ("loading-screen")
// and the graphics check's notice ("graphics-check"), with that frame shown
// in the window.
#include <string>

namespace VantorEngine {
class Config;
class Controls;
class Engine;
class FileManager;
class GUIManager;
class GUIWindow;
class Log;
class TimeManager;
} // namespace VantorEngine

namespace GameTools {
class Fonts;
class GameTexts;
class GUIHelper;
} // namespace GameTools

namespace Corvalid {

class GraphicsQualityDetector;

class GUIFirstScreenWindow {
public:
    // Pictures below data\textures.
    static const std::string LoadingScreenPicture;
    static const std::string PortalLogoPicture;
    static const std::string PublisherLogoPicture;
    static const std::string MakerLogoPicture;
    // The portal logo is shown only when its file is installed.
    static const std::string PortalLogoFile;
    // Each logo fades in for 1 s, stands until 2.5 s and fades out until 3.5 s.
    static constexpr float LogoFadeIn = 1.0f;
    static constexpr float LogoStand = 2.5f;
    static constexpr float LogoEnd = 3.5f;
    // The loading screen fades in for 1 s and stands until 1.5 s.
    static constexpr float LoadingFadeIn = 1.0f;
    static constexpr float LoadingStand = 1.5f;
    // The fade-out lasts 2 s, the first third of it still opaque.
    static constexpr float FadeOutSeconds = 2.0f;
    static constexpr float FadeOutBoost = 1.2f;
    static constexpr float Invisible = 0.0001f;
    // Layer of the full-screen pictures and the font of the loading texts.
    static constexpr int PictureLayer = 1000;
    static constexpr int NoticeFont = 9;

    GUIFirstScreenWindow(GameTools::GameTexts* texts, VantorEngine::Engine* engine, GameTools::GUIHelper* helper,
                         GameTools::Fonts* fonts, bool logos);
    virtual ~GUIFirstScreenWindow();
    GUIFirstScreenWindow(const GUIFirstScreenWindow&) = delete;
    GUIFirstScreenWindow& operator=(const GUIFirstScreenWindow&) = delete;

    // Every frame while the first screen exists.
    void Update();
    void Render();

    VantorEngine::Engine* engine;
    VantorEngine::Log* log;
    VantorEngine::FileManager* fileManager;
    VantorEngine::TimeManager* timeManager;
    VantorEngine::Config* config;
    VantorEngine::Controls* controls;
    VantorEngine::GUIManager* guiManager;
    GameTools::GUIHelper* helper;
    GameTools::Fonts* fonts;
    GameTools::GameTexts* texts;
    VantorEngine::GUIWindow* root = nullptr;
    VantorEngine::GUIWindow* loadingWindow = nullptr;
    // Seconds of the fade-out; -1 while none runs. The owner sets a small
    // positive value to start it.
    float fadeTime = -1.0f;
    // Set when the loading is over as far as this screen is concerned: at
    // once, or once the quality has been detected.
    bool done = false;
    GraphicsQualityDetector* detector = nullptr;

private:
    // One frame of the constructor's own loop.
    void RunFrame(bool dispatchMessages);
    // Where a test holds the program, once the frame just presented is shown
    // and has reached the window system.
    void StopAfterFrame(const char* point);
    // The program has been asked to end: its window closed, or SIGTERM
    // (which asks the engine to exit here, as the frames do).
    bool EndRequested();
    void DrawLoadingText();
    void FinishDetection();
    // The frames that have drawn the graphics check's notice.
    int checkFramesShown = 0;
};

} // namespace Corvalid
