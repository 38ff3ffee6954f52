#pragma once
// What the rest of the system plays: one file, on a buffer of its own, with a
// state, a looping flag, a volume and a 3D position.
#include "engine/audio/SoundState.h"
#include "engine/core/Vector3.h"

#include <string>

namespace VantorEngine {

class Log;
class MemoryManager;
class SoundBuffer;
class SoundBufferManager;

class Sound {
public:
    // Takes a buffer for the named file from the buffer table.
    Sound(Log* log, MemoryManager* memoryManager, SoundBufferManager* bufferTable, const std::string& name);
    // A sound of the same file with a buffer of its own and the same looping
    // flag, volume and position.
    Sound(const Sound& other);
    Sound& operator=(const Sound&) = delete;
    // Hands the buffer back to the table.
    virtual ~Sound();

    virtual void Update();
    // Whether the sound started.
    virtual bool Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    // A streamed buffer loops with its sound.
    virtual void SetLooping(bool looping);
    virtual void SetVolume(float volume);
    virtual void SetPosition(const Vector3& position);
    virtual SoundState GetState() = 0;

    Log* log;
    MemoryManager* memoryManager;
    SoundBufferManager* bufferTable;
    std::string name;
    SoundBuffer* buffer;
    bool looping = false;
    float volume = 1.0f;
    Vector3 position;
};

} // namespace VantorEngine
