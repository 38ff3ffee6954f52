#include "saver/ScreensaverGame.h"

#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/Log.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Vector2.h"
#include "engine/core/Window.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "game/menus/GUIScreensaverOptionsWindow.h"
#include "game/menus/GUIScreensaverWindow.h"
#include "game/menus/ScreensaverConfigWindow.h"
#include "game/scenery/FishManager.h"
#include "game/widgets/GUIGameCursor.h"
#include "gametools/GUIHelper.h"
#include "gametools/GameSounds.h"

#include "platform/signal/TerminationSignal.h"
#include "platform/time/Time.h"
#include "platform/window/Window.h"

#include <cmath>

namespace Corvalid {

namespace {

// Settings mode: the engine's window is embedded in the host window, or has
// none when the host window could not be made; a number given for the
// settings has no use.
platform::NativeWindowId ParentFor(GameMode gameMode, platform::NativeWindowId given, ScreensaverConfigWindow* host)
{
    if (gameMode != GameModeSaverSettings)
        return given;
    return host ? host->GetWindowId() : 0;
}

} // namespace

ScreensaverGame::ScreensaverGame(GameMode gameMode, platform::NativeWindowId parentWindow)
    : ScreensaverHostWindowOwner(gameMode), Game(gameMode, ParentFor(gameMode, parentWindow, configWindow))
{
    // The screensaver plays at its own volume; the game's are given back at the end.
    savedMusicVolume = gameSounds->musicVolume;
    savedSoundVolume = gameSounds->soundVolume;
    gameSounds->SetMusicVolume(variables.ss_music_volume);
    gameSounds->SetSoundVolume(1.0f);

    if (gameMode == GameModeSaverRun)
        screensaverWindow = new GUIScreensaverWindow(engine, guiHelper, fonts, gameTexts, profileManager, nullptr);
    else if (gameMode == GameModeSaverPreview)
        screensaverWindow = new GUIScreensaverWindow(engine, guiHelper, nullptr, nullptr, nullptr, nullptr);
    else
        optionsWindow =
            new GUIScreensaverOptionsWindow(nullptr, gameTexts, engine, guiHelper, fonts, profileManager, nullptr);

    if (screensaverWindow) {
        if (gameMode == GameModeSaverRun)
            gameSounds->PlayMusic(0, 0, 1.0f);
        screensaverWindow->Show(true);
        if (fishManager)
            fishManager->Activate(true, screensaverWindow->aquariumWindow);
        gameCursor->Show(gameMode == GameModeSaverRun ? variables.ss_show_cursor : true);
        if (gameMode == GameModeSaverRun)
            gameSounds->SetMusicVolume(variables.ss_music_volume);
    } else {
        optionsWindow->Show(true);
        gameCursor->Show(true);
    }
    // From here on the frames poll the signal and end as after "exit".
    platform::TerminationSignal::EndAtOnce(false);
    engine->log->Message("The screensaver has started");
}

ScreensaverGame::~ScreensaverGame()
{
    GiveTheGamesVolumesBack();
    delete optionsWindow;
    optionsWindow = nullptr;
    if (fishManager)
        fishManager->Activate(false, nullptr);
    delete screensaverWindow;
    screensaverWindow = nullptr;
}

void ScreensaverGame::GiveTheGamesVolumesBack()
{
    // The settings file keeps the game's volumes, not the screensaver's.
    if (gameSounds) {
        gameSounds->SetMusicVolume(savedMusicVolume);
        gameSounds->SetSoundVolume(savedSoundVolume);
    }
}

void ScreensaverGame::SaveAtEnd()
{
    platform::TerminationSignal::SaveBegins();
    try {
        GiveTheGamesVolumesBack();
        ShutDown();
        // Written here rather than when the engine is taken apart, which may
        // take longer than a host gives the program.
        if (engine->params.saveConfigOnExit) {
            engine->params.saveConfigOnExit = false;
            engine->config->Save();
        }
    } catch (...) {
        platform::TerminationSignal::SaveEnds();
        throw;
    }
    platform::TerminationSignal::SaveEnds();
}

void ScreensaverGame::Frame()
{
    // A host ends its display program with the termination signal.
    if (platform::TerminationSignal::Received())
        engine->RequestExit();
    if (configWindow && configWindow->closed)
        engine->RequestExit();
    if (!engine->config->IsCommandIdle("g_update_video_mode")) {
        engine->renderSystem->CheckVideoMode();
        engine->config->SetCommandIdle("g_update_video_mode", true);
    }
    if (engine->renderSystem->resetNeeded)
        ResetRenderSystem();
    engine->window->Update();
    engine->controls->Update();
    ProcessDebugCommands();
    gameSounds->UpdateMusic();
    guiHelper->Update();
    // The logos and the loading screen fade out over the aquarium.
    UpdateFirstScreen();
    if (fishManager)
        fishManager->Update();
    if (screensaverWindow) {
        // The screensaver has no update of its own.
        screensaverWindow->result = 0;
        // The notice names only input that ends the screensaver: under a host
        // (drawing into its window) any input does; alone, the exit rule says.
        screensaverWindow->noticeExitRule = engine->window->parentWindow != 0
                                                ? GUIScreensaverWindow::AnyInputEnds
                                                : static_cast<int32_t>(variables.ss_exit_mode);
        screensaverWindow->Render();
    }
    if (optionsWindow) {
        // Done saves the profile here.
        platform::TerminationSignal::SaveBegins();
        try {
            optionsWindow->Update();
        } catch (...) {
            platform::TerminationSignal::SaveEnds();
            throw;
        }
        platform::TerminationSignal::SaveEnds();
        optionsWindow->Render();
        if (optionsWindow->result == GUIScreensaverOptionsWindow::ResultClosed)
            engine->RequestExit();
    }
    if (gameMode == GameModeSaverRun)
        ApplyRunRules();
    if (gameMode == GameModeSaverPreview || gameMode == GameModeSaverSettings) {
        // The frame drawn last is shown before the pause, not after it.
        engine->renderSystem->ShowHeldFrame();
        platform::SleepMilliseconds(20);
        const bool hostInFront = !configWindow || configWindow->window->HasFocus() || engine->window->HasFocus();
        if (gameMode == GameModeSaverSettings && !hostInFront)
            platform::SleepMilliseconds(80);
    }
    engine->Update();
}

void ScreensaverGame::ApplyRunRules()
{
    VantorEngine::Controls* controls = engine->controls;
    const VantorEngine::Vector2 delta = controls->mouseDelta;
    const bool mouseMoved = std::sqrt(delta.x * delta.x + delta.y * delta.y) >= 1.0f;
    if (mouseMoved) {
        idleSeconds = 0.0f;
        if (variables.ss_show_cursor)
            gameCursor->Show(true);
    } else {
        idleSeconds += engine->timeManager->frameTime;
        if (idleSeconds > CursorIdleSeconds && variables.ss_show_cursor)
            gameCursor->Show(false);
    }
    const bool clicked =
        controls->IsKeyDown("MOUSE1") || controls->IsKeyDown("MOUSE2") || controls->IsKeyDown("MOUSE3");
    const bool anyDown = controls->IsAnyKeyDown();
    bool exit = false;
    switch (variables.ss_exit_mode) {
    case GUIScreensaverOptionsWindow::ExitOnMouseMove:
        exit = mouseMoved;
        break;
    case GUIScreensaverOptionsWindow::ExitOnMouseClick:
        exit = clicked;
        break;
    case GUIScreensaverOptionsWindow::ExitOnEscape:
        exit = controls->IsKeyDown("ESCAPE");
        break;
    case GUIScreensaverOptionsWindow::ExitOnAnyKey:
        exit = anyDown;
        break;
    case GUIScreensaverOptionsWindow::ExitOnAnyAction:
        exit = mouseMoved || anyDown;
        break;
    default:
        // The configuration keeps the rule among the five.
        break;
    }
    if (exit)
        engine->RequestExit();
}

} // namespace Corvalid
