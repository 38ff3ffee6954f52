#pragma once
// The one object that creates, owns and deletes every engine service of a
// program, and runs the engine's half of every frame. Services are reached
// through the public pointers; a pointer stays null for a service this build
// does not make (yet), and the sound services stay null when there is no
// sound device. The exit request of the whole program is the command "exit".
#include "engine/EngineParams.h"

#include <functional>
#include <string>

namespace VantorEngine {

class CameraManager;
class Config;
class Console;
class Controls_DI7;
class FileManager;
class GUIManager;
class LightManager;
class Log;
class MemoryManager;
class ModelManager;
class ParticleSystemManager;
class RenderSystem_D3D7;
class ScreenCapture;
class ShaderManager;
class SoundManager;
class SoundSystem_DS7;
class SpriteManager;
class TimeManager;
class Window;

// Runs the creation of the sound services: a failure of theirs (an Error)
// only leaves the program silent, while a FatalError still ends it.
void RunSoundStartUp(const std::function<void()>& startUp);

class Engine {
public:
    explicit Engine(const EngineParams& params);
    virtual ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine's part of one frame, called last in every frame.
    void Update();
    void UpdateSubsystems();
    // Issues the command "exit".
    void RequestExit();
    bool IsExitRequested() const;
    // appName, a space and the version as "1.00".
    std::string GetWindowTitle() const;

    EngineParams params;
    Log* log = nullptr;
    MemoryManager* memoryManager = nullptr;
    FileManager* fileManager = nullptr;
    TimeManager* timeManager = nullptr;
    Config* config = nullptr;
    Window* window = nullptr;
    RenderSystem_D3D7* renderSystem = nullptr;
    CameraManager* cameraManager = nullptr;
    LightManager* lightManager = nullptr;
    ShaderManager* shaderManager = nullptr;
    ModelManager* modelManager = nullptr;
    SpriteManager* spriteManager = nullptr;
    ParticleSystemManager* particleSystemManager = nullptr;
    Controls_DI7* controls = nullptr;
    SoundSystem_DS7* soundSystem = nullptr;
    SoundManager* soundManager = nullptr;
    GUIManager* guiManager = nullptr;
    ScreenCapture* screenCapture = nullptr;
    // Nothing ever creates a console; the slot stays empty.
    Console* console = nullptr;

private:
    void CreateSoundServices();
    void DeleteServices();
};

} // namespace VantorEngine
