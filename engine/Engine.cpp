#include "engine/Engine.h"

#include "engine/audio/SoundManager.h"
#include "engine/audio/SoundSystem_DS7.h"
#include "engine/core/Config.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/FatalError.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/core/Random.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIManager.h"
#include "engine/render/CameraManager.h"
#include "engine/render/LightManager.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/SpriteManager.h"

#include "platform/memory/HeapSettings.h"
#include "platform/time/Time.h"

namespace VantorEngine {

void RunSoundStartUp(const std::function<void()>& startUp)
{
    try {
        startUp();
    } catch (const FatalError&) {
        // An abort stays an abort: only the sound services' own failures are
        // forgiven.
        throw;
    } catch (const Error&) {
        // No sound: the program runs silent.
    }
}

Engine::Engine(const EngineParams& startUp) : params(startUp)
{
    if (params.appName.empty()) {
        params.appName = "Vantor Engine";
        params.version = 67;
    }
    // Pictures and buffers freed after loading go back to the system.
    platform::HeapSettings::ReturnLargeBlocks();
    try {
        log = new Log(params.logFolder, params.logName, params.appName, params.logEnabled, params.logCloseAfterWrite);
        memoryManager = new MemoryManager(log);
        fileManager = new FileManager(log, memoryManager, params.baseFolder, params.packFolder);
        timeManager = new TimeManager();
        config =
            new Config(params.defaultVideoMode, params.configName, log, memoryManager, fileManager, params.configFolder,
                       params.forceDefaultVideoMode, params.forceDefaultFullscreen, params.defaultFullscreen);
        config->Load();
        int32_t width = 0, height = 0;
        ParseVideoMode(config->engineVariables.v_mode, &width, &height, nullptr);
        window = new Window(memoryManager, config, log, GetWindowTitle(), params.parentWindow, params.iconId,
                            params.cursorId, params.minimizeOnFocusLoss, width, height,
                            config->engineVariables.v_fullscreen);
        renderSystem = new RenderSystem_D3D7(config, log, memoryManager, window);
        cameraManager = new CameraManager(log, memoryManager, window, renderSystem);
        lightManager = new LightManager(log, memoryManager, renderSystem);
        // The shader manager makes the texture manager; both draw through the
        // render system.
        shaderManager = new ShaderManager(log, memoryManager, fileManager, timeManager, config, renderSystem);
        modelManager = new ModelManager(log, memoryManager, fileManager, timeManager, renderSystem, cameraManager,
                                        lightManager, shaderManager);
        spriteManager = new SpriteManager(log, memoryManager, cameraManager, shaderManager, modelManager);
        particleSystemManager =
            new ParticleSystemManager(log, memoryManager, fileManager, timeManager, shaderManager, spriteManager);
#ifndef SALTMERE_SCREENSAVER_BUILD
        // Screenshots and movies copy the frame the render device presented last.
        // The screensaver program is built without them.
        screenCapture = new ScreenCapture(log, memoryManager, fileManager, config, window, &renderSystem->device);
#endif
        controls = new Controls_DI7(config, timeManager, log, window);
        CreateSoundServices();
        // The interface comes last, with the sound manager, null or not.
        guiManager = new GUIManager(log, memoryManager, fileManager, window, timeManager, cameraManager, shaderManager,
                                    modelManager, controls, soundManager);
    } catch (...) {
        // Whatever was built is taken down again, without saving the settings.
        DeleteServices();
        throw;
    }
    RandomSeed = platform::TickCount();
}

void Engine::CreateSoundServices()
{
    // The sound system, then the sound manager: a failure of the first
    // leaves both null, of the second only the sound manager.
    RunSoundStartUp([this] {
        soundSystem = new SoundSystem_DS7(log, memoryManager, fileManager, config, window, params.use3DSound);
        soundManager = new SoundManager(log, memoryManager, fileManager, soundSystem);
    });
}

Engine::~Engine()
{
    if (params.saveConfigOnExit && config)
        config->Save();
    DeleteServices();
}

void Engine::DeleteServices()
{
    // The configuration outlives every other service, whose destructors may
    // still read and detach variables. The interface goes first: its
    // widgets hold models and sounds.
    delete guiManager;
    guiManager = nullptr;
    delete soundManager;
    soundManager = nullptr;
    delete soundSystem;
    soundSystem = nullptr;
    delete controls;
    controls = nullptr;
#ifndef SALTMERE_SCREENSAVER_BUILD
    delete screenCapture;
#endif
    screenCapture = nullptr;
    delete particleSystemManager;
    particleSystemManager = nullptr;
    delete spriteManager;
    spriteManager = nullptr;
    // Models release their shaders, so they go before the shader manager.
    delete modelManager;
    modelManager = nullptr;
    delete shaderManager;
    shaderManager = nullptr;
    delete lightManager;
    lightManager = nullptr;
    delete cameraManager;
    cameraManager = nullptr;
    delete renderSystem;
    renderSystem = nullptr;
    delete window;
    window = nullptr;
    delete config;
    config = nullptr;
    delete timeManager;
    timeManager = nullptr;
    delete fileManager;
    fileManager = nullptr;
    delete memoryManager;
    memoryManager = nullptr;
    delete log;
    log = nullptr;
}

void Engine::UpdateSubsystems()
{
    renderSystem->Refresh();
    cameraManager->Update();
    particleSystemManager->Update();
    spriteManager->Update();
    guiManager->Update();
    lightManager->Update();
    shaderManager->Update();
    // Every visible model is updated and the whole scene drawn, between one
    // BeginScene and one EndScene.
    modelManager->Update();
    if (soundSystem)
        soundSystem->Refresh();
    if (soundManager)
        soundManager->Update(true);
    timeManager->Update();
    log->ClearFrameMessages();
}

void Engine::Update()
{
    UpdateSubsystems();
    if (renderSystem->ready)
        renderSystem->SwapBuffers();
    if (controls->WasKeyPressed("PRINTSCRN"))
        config->SetCommandIdle("sc_take_screenshot", false);
    controls->EndFrame();
#ifndef SALTMERE_SCREENSAVER_BUILD
    screenCapture->Update();
#endif
    // In the screensaver build nothing answers "sc_take_screenshot".
    config->Update();
    if (IsExitRequested())
        log->Message("\nExiting...\n");
}

void Engine::RequestExit()
{
    config->SetCommandIdle("exit", false);
}

bool Engine::IsExitRequested() const
{
    return !config->IsCommandIdle("exit");
}

std::string Engine::GetWindowTitle() const
{
    std::string minor = std::to_string(params.version % 100);
    if (minor.size() < 2)
        minor.insert(0, 2 - minor.size(), '0');
    return params.appName + " " + std::to_string(params.version / 100) + "." + minor;
}

} // namespace VantorEngine
