#include "game/menus/GUIFirstScreenWindow.h"

#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/FileManager.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Timer.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/gui/GUIWindowFlags.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "game/session/ConfigApplier.h"
#include "game/session/GraphicsQualityDetector.h"
#include "gametools/Fonts.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameTexts.h"
#include "platform/signal/StopPoint.h"
#include "platform/signal/TerminationSignal.h"
#include "platform/window/MessagePump.h"

#include <algorithm>

namespace Corvalid {

using VantorEngine::Color;
using VantorEngine::GUIWindow;
using VantorEngine::Vector2;

const std::string GUIFirstScreenWindow::LoadingScreenPicture = "ui\\loader\\loading_screen.jpg";
const std::string GUIFirstScreenWindow::PortalLogoPicture = "ui\\loader\\portal_logo.jpg";
const std::string GUIFirstScreenWindow::PublisherLogoPicture = "ui\\loader\\tessaly_logo.jpg";
const std::string GUIFirstScreenWindow::MakerLogoPicture = "ui\\loader\\qorm_logo.jpg";
const std::string GUIFirstScreenWindow::PortalLogoFile = "data\\textures\\ui\\loader\\portal_logo.jpg";

namespace {

constexpr uint32_t RootFlags = VantorEngine::GUIWindowFlags::Visible | VantorEngine::GUIWindowFlags::DepthMiddle;
const Vector2 FullScreen(1024.0f, 1024.0f);

void SetShown(GUIWindow* window, bool shown)
{
    if (shown)
        window->flags |= VantorEngine::GUIWindowFlags::Visible;
    else
        window->flags &= ~VantorEngine::GUIWindowFlags::Visible;
    window->UpdateVisibility();
}

Color White(float alpha)
{
    return Color(1.0f, 1.0f, 1.0f, alpha);
}

// Where a test may hold the program while a logo stands at full brightness,
// in the order of the sequence.
const char* const LogoStopPoints[] = {"portal-logo", "studio-logo", "game-logo"};

} // namespace

GUIFirstScreenWindow::GUIFirstScreenWindow(GameTools::GameTexts* texts, VantorEngine::Engine* engine,
                                           GameTools::GUIHelper* helper, GameTools::Fonts* fonts, bool logos)
    : engine(engine), log(engine->log), fileManager(engine->fileManager), timeManager(engine->timeManager),
      config(engine->config), controls(engine->controls), guiManager(engine->guiManager), helper(helper), fonts(fonts),
      texts(texts)
{
    // Black behind everything until the loading screen covers it.
    root = helper->CreateWindow(RootFlags, Vector2(0.0f, 0.0f), Vector2(800.0f, 600.0f), "", "", nullptr);
    root->SetColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
    const bool portal = logos && fileManager->Exists(PortalLogoFile);
    auto picture = [&](const std::string& name) {
        GUIWindow* window = helper->CreateWindow(0, Vector2(0.0f, 0.0f), FullScreen, name, "32bit", root);
        window->SetColor(White(0.0f));
        window->SetLayer(PictureLayer);
        return window;
    };
    loadingWindow = picture(LoadingScreenPicture);
    GUIWindow* portalLogo = picture(portal ? PortalLogoPicture : "");
    GUIWindow* publisherLogo = picture(logos ? PublisherLogoPicture : "");
    GUIWindow* makerLogo = picture(logos ? MakerLogoPicture : "");
    GUIWindow* const sequence[] = {portalLogo, publisherLogo, makerLogo};

    int state = logos ? (portal ? 0 : 1) : 3;
    VantorEngine::Timer* timer = timeManager->CreateTimer(false, 0.0f);
    timer->Reset(0.0f);
    bool finished = false;
    bool ending = false;
    // The current logo has been drawn at its full brightness.
    bool logoFull = false;
    while (!finished) {
        platform::Message message;
        while (platform::MessagePump::Peek(message))
            platform::MessagePump::Dispatch(message);
        // Asked to end (its window closed, or SIGTERM): the rest of the
        // sequence is not shown, the frame drawn last stays.
        ending = EndRequested();
        if (ending)
            break;
        engine->window->Update();
        controls->Update();
        float t = timer->GetTime();
        // The logo drawn at its full brightness in this frame, if any.
        const char* fullLogo = nullptr;
        if (state < 3) {
            GUIWindow* logo = sequence[state];
            if (state > 0)
                SetShown(sequence[state - 1], false);
            SetShown(logo, true);
            // A slow frame that jumps over the whole standing time lands on
            // its last instant: every logo is seen once at full brightness,
            // however long the frames take.
            if (!logoFull && t > LogoStand) {
                timer->Reset(LogoStand);
                t = LogoStand;
            }
            const float alpha = t < LogoStand ? std::min(t, LogoFadeIn) : std::max(LogoEnd - t, 0.0f);
            logo->SetColor(White(alpha));
            if (alpha >= 1.0f) {
                fullLogo = LogoStopPoints[state];
                logoFull = true;
            }
            if (t > LogoStand && alpha < Invisible) {
                ++state;
                logoFull = false;
                timer->Reset(0.0f);
            }
        } else {
            SetShown(makerLogo, false);
            SetShown(loadingWindow, true);
            float alpha = t;
            if (t > LoadingFadeIn) {
                alpha = 1.0f;
                // The black backdrop is no longer seen behind the opaque screen.
                root->size = Vector2(0.0f, 0.0f);
                finished = true;
            }
            loadingWindow->SetColor(White(alpha));
        }
        engine->Update();
        if (fullLogo)
            StopAfterFrame(fullLogo);
        else if (finished)
            StopAfterFrame("loading-screen");
    }
    // The opaque loading screen stands a little longer.
    while (!ending && timer->GetTime() < LoadingStand) {
        RunFrame(true);
        ending = EndRequested();
    }
    // Also a request that came with the last frame: no text is drawn then.
    ending = ending || EndRequested();
    timeManager->DeleteTimer(timer);
    for (GUIWindow* logo : sequence)
        helper->DestroyWindow(logo);
    // The program ends before a frame of its own: no loading text is drawn,
    // and the graphics check waits for the next start.
    if (ending)
        return;

    // This frame stays on screen while the loader runs: the main thread only
    // presents it again.
    DrawLoadingText();
    RunFrame(false);
    controls->BlockKeys();

    if (!config->GetBool("r_graphics_auto_detected")) {
        detector = new GraphicsQualityDetector(engine, loadingWindow->model);
        done = false;
    } else {
        done = true;
    }
}

GUIFirstScreenWindow::~GUIFirstScreenWindow()
{
    helper->DestroyWindow(loadingWindow);
    helper->DestroyWindow(root);
    delete detector;
}

void GUIFirstScreenWindow::RunFrame(bool dispatchMessages)
{
    if (dispatchMessages) {
        platform::Message message;
        while (platform::MessagePump::Peek(message))
            platform::MessagePump::Dispatch(message);
    }
    engine->window->Update();
    controls->Update();
    engine->Update();
}

void GUIFirstScreenWindow::StopAfterFrame(const char* point)
{
    if (!platform::StopPoint::Asked(point))
        return;
    // The frame just drawn is held back from the window until the next one
    // begins: it is shown now, or the window would keep the frame before it
    // (a dimmer logo, the loading screen half faded in) while the program
    // stands still. Reading the window system's messages then sends it what
    // the frame left in the connection's buffer.
    engine->renderSystem->ShowHeldFrame();
    platform::Message message;
    while (platform::MessagePump::Peek(message))
        platform::MessagePump::Dispatch(message);
    platform::StopPoint::Reach(point);
}

bool GUIFirstScreenWindow::EndRequested()
{
    // A request to end (SIGTERM) ends the program as closing its window does.
    if (platform::TerminationSignal::Received())
        engine->RequestExit();
    return engine->IsExitRequested();
}

void GUIFirstScreenWindow::DrawLoadingText()
{
    fonts->CreateFont(NoticeFont);
    VantorEngine::GUIFont* font = fonts->GetFont(NoticeFont);
    const std::u16string text = texts->GetText("LOADING_TEXT");
    const Vector2 at((800.0f - font->GetTextWidth(text)) * 0.5f, (600.0f - font->height) * 0.5f);
    guiManager->DrawText(loadingWindow, font, at, White(1.0f), text);
}

void GUIFirstScreenWindow::FinishDetection()
{
    config->SetValue("r_graphics_auto_detected", "1");
    const int quality = detector->quality;
    delete detector;
    detector = nullptr;
    config->SetValue("r_graphics_quality", std::to_string(quality));
    if (quality >= 0 && quality <= 2)
        ConfigApplier(ConfigApplier::PresetFile(quality), log, fileManager, config, true);
    done = true;
}

void GUIFirstScreenWindow::Update()
{
    if (!loadingWindow->IsShown())
        return;
    if (detector) {
        // No key may act while the measurement runs.
        controls->BlockKeys();
        // Its notice has been drawn by the frames before, the last of them
        // finished and handed over.
        if (checkFramesShown >= 2)
            StopAfterFrame("graphics-check");
        detector->Step();
        if (detector->done)
            FinishDetection();
        return;
    }
    if (fadeTime < 0.0f)
        return;
    done = false;
    fadeTime += timeManager->frameTime;
    const float alpha = std::min((1.0f - std::min(fadeTime / FadeOutSeconds, 1.0f)) * FadeOutBoost, 1.0f);
    loadingWindow->SetColor(White(alpha));
    if (alpha < Invisible)
        SetShown(loadingWindow, false);
}

void GUIFirstScreenWindow::Render()
{
    if (!loadingWindow->IsShown() || !detector)
        return;
    fonts->CreateFont(NoticeFont);
    VantorEngine::GUIFont* font = fonts->GetFont(NoticeFont);
    const float heights[] = {307.0f, 287.0f, 267.0f, 247.0f};
    for (int i = 0; i < 4; ++i) {
        const std::u16string text = texts->GetTextNumbered("AUTODETECT_", i);
        guiManager->DrawText(loadingWindow, font, Vector2((800.0f - font->GetTextWidth(text)) * 0.5f, heights[i]),
                             White(1.0f), text);
    }
    ++checkFramesShown;
}

} // namespace Corvalid
