#pragma once
// The engine's audio device, device-independent side: the factory of sounds
// and sound buffers, the master volume variable and the 3D listener.
#include "engine/core/Vector3.h"

#include <string>

namespace VantorEngine {

class Config;
class FileManager;
class Log;
class MemoryManager;
class Sound;
class SoundBuffer;
class SoundBufferManager;
struct EngineVariables;

class SoundSystem {
public:
    SoundSystem(Log* log, MemoryManager* memoryManager, FileManager* fileManager, Config* config);
    virtual ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Once per frame, before the sound manager's update: keeps s_volume in range.
    virtual void Refresh();
    virtual Sound* CreateSound(const std::string& name) = 0;
    // A new sound of the same file, looping flag, volume and position.
    virtual Sound* CloneSound(Sound* sound) = 0;
    virtual SoundBuffer* CreateSoundBuffer(const std::string& name) = 0;
    // A new buffer sharing the data of a loaded whole buffer.
    virtual SoundBuffer* DuplicateSoundBuffer(SoundBuffer* source) = 0;
    // Clamps v into [0, 1] and stores it in s_volume; no device call.
    virtual void SetVolume(float v);
    virtual void SetListenerPosition(const Vector3& position);
    virtual void SetListenerOrientation(const Vector3& front, const Vector3& top);
    // The listener at the origin, looking down -z with y up.
    virtual void ResetListener();

    Log* log;
    MemoryManager* memoryManager;
    FileManager* fileManager;
    Config* config;
    EngineVariables* engineVariables;
    // Set by the sound manager's constructor.
    SoundBufferManager* bufferTable = nullptr;
    Vector3 listenerPosition;
    Vector3 listenerFront;
    Vector3 listenerTop;
};

} // namespace VantorEngine
