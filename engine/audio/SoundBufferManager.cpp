#include "engine/audio/SoundBufferManager.h"

#include "engine/audio/SoundBuffer.h"
#include "engine/audio/SoundSystem.h"
#include "engine/core/StringUtils.h"

#include <algorithm>

namespace VantorEngine {

SoundBufferManager::SoundBufferManager(Log* log, MemoryManager* memoryManager, FileManager* fileManager,
                                       SoundSystem* soundSystem)
    : log(log), memoryManager(memoryManager), fileManager(fileManager), soundSystem(soundSystem)
{
}

SoundBufferManager::~SoundBufferManager()
{
    for (int32_t index : liveSlots)
        delete slots[size_t(index)];
}

SoundBuffer* SoundBufferManager::GetBuffer(const std::string& name)
{
    const std::string key = ToLowerCopy(name);
    SoundBuffer* source = nullptr;
    for (int32_t index : liveSlots) {
        SoundBuffer* candidate = slots[size_t(index)];
        if (candidate->name == key) {
            if (!candidate->streamed)
                source = candidate;
            break;
        }
    }

    int32_t index = int32_t(slots.size());
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    }
    liveSlots.push_back(index);

    SoundBuffer* buffer =
        source ? soundSystem->DuplicateSoundBuffer(source) : soundSystem->CreateSoundBuffer(name);
    if (size_t(index) == slots.size())
        slots.push_back(buffer);
    else
        slots[size_t(index)] = buffer;
    return buffer;
}

void SoundBufferManager::ReleaseBuffer(SoundBuffer* buffer)
{
    if (!buffer)
        return;
    const auto slot = std::find(slots.begin(), slots.end(), buffer);
    if (slot == slots.end())
        return;
    const int32_t index = int32_t(slot - slots.begin());
    delete buffer;
    *slot = nullptr;
    freeSlots.push_back(index);
    liveSlots.erase(std::find(liveSlots.begin(), liveSlots.end(), index));
}

void SoundBufferManager::Update()
{
    for (int32_t index : liveSlots)
        slots[size_t(index)]->Update();
}

} // namespace VantorEngine
