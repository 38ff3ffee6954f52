/*
 * Hands out a new buffer for each request and keeps it in a slot table until it is released.
 * GetBuffer looks for loaded data to share before it asks the sound system for a buffer, and
 * Update passes the frame on to the buffers.
 */
#include "engine/audio/SoundBufferManager.h"

#include "engine/audio/SoundBuffer.h"
#include "engine/audio/SoundSystem.h"
#include "engine/core/StringUtils.h"

namespace VantorEngine {

SoundBufferManager::SoundBufferManager(Log* log, MemoryManager* memoryManager, FileManager* fileManager,
                                       SoundSystem* soundSystem)
    : log(log), memoryManager(memoryManager), fileManager(fileManager), soundSystem(soundSystem)
{}

SoundBufferManager::~SoundBufferManager() = default;

SoundBuffer* SoundBufferManager::GetBuffer(const std::string& name)
{
    const std::string key = ToLowerCopy(name);
    SoundBuffer* source = nullptr;
    for (uint32_t index : buffers.liveIndices) {
        SoundBuffer* candidate = buffers.slots[index];
        if (candidate->name == key) {
            // A streamed match leaves source null, since a ring holds only part of the file and
            // cannot be shared.
            if (!candidate->streamed)
                source = candidate;
            break;
        }
    }
    return buffers.Create(
        [&] { return source ? soundSystem->DuplicateSoundBuffer(source) : soundSystem->CreateSoundBuffer(name); });
}

void SoundBufferManager::ReleaseBuffer(SoundBuffer* buffer)
{
    buffers.Destroy(buffer);
}

void SoundBufferManager::Update()
{
    buffers.ForEach([](SoundBuffer* buffer) { buffer->Update(); });
}

} // namespace VantorEngine
