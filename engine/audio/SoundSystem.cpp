/*
 * Stores the master volume and the listener's vectors for a device-specific subclass to build on;
 * ResetListener goes through the virtual setters, so overrides of those take part in a reset.
 */
#include "engine/audio/SoundSystem.h"

#include "engine/core/Config.h"
#include "engine/core/EngineVariables.h"

namespace VantorEngine {

SoundSystem::SoundSystem(Log* log, MemoryManager* memoryManager, FileManager* fileManager, Config* config)
    : log(log), memoryManager(memoryManager), fileManager(fileManager), config(config),
      engineVariables(&config->engineVariables), listenerPosition(0, 0, 0), listenerFront(0, 0, 0), listenerTop(0, 0, 0)
{}

SoundSystem::~SoundSystem() = default;

void SoundSystem::Refresh()
{
    SetVolume(engineVariables->s_volume);
}

void SoundSystem::SetVolume(float v)
{
    // The negated comparisons matter for NaN, which fails v > 0 and so becomes 0. Otherwise -0.2
    // gives 0 and 1.7 gives 1.
    if (!(v > 0.0f))
        v = 0.0f;
    else if (!(v < 1.0f))
        v = 1.0f;
    engineVariables->s_volume = v;
}

void SoundSystem::SetListenerPosition(const Vector3& position)
{
    listenerPosition = position;
}

void SoundSystem::SetListenerOrientation(const Vector3& front, const Vector3& top)
{
    listenerFront = front;
    listenerTop = top;
}

void SoundSystem::ResetListener()
{
    SetListenerPosition(Vector3(0, 0, 0));
    SetListenerOrientation(Vector3(0, 0, -1), Vector3(0, 1, 0));
}

} // namespace VantorEngine
