#include "engine/audio/SoundManager.h"

#include "engine/audio/Sound.h"
#include "engine/audio/SoundBufferManager.h"
#include "engine/audio/SoundSystem.h"

#include <algorithm>

namespace VantorEngine {

SoundManager::SoundManager(Log* log, MemoryManager* memoryManager, FileManager* fileManager, SoundSystem* soundSystem)
    : log(log), memoryManager(memoryManager), fileManager(fileManager), soundSystem(soundSystem),
      bufferTable(new SoundBufferManager(log, memoryManager, fileManager, soundSystem))
{
    soundSystem->bufferTable = bufferTable;
}

SoundManager::~SoundManager()
{
    {
        std::lock_guard<std::mutex> guard(commandsMutex);
        commands.clear();
    }
    for (int32_t index : liveSlots)
        delete slots[size_t(index)];
    delete bufferTable;
    if (soundSystem->bufferTable == bufferTable)
        soundSystem->bufferTable = nullptr;
}

Sound* SoundManager::CreateSound(const std::string& name)
{
    int32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = nextSlot++;
    }
    liveSlots.push_back(index);
    Sound* sound = soundSystem->CreateSound(name);
    if (size_t(index) == slots.size())
        slots.push_back(sound);
    else
        slots[size_t(index)] = sound;
    return sound;
}

void SoundManager::DeleteSound(Sound* sound)
{
    if (!sound)
        return;
    const auto slot = std::find(slots.begin(), slots.end(), sound);
    if (slot == slots.end())
        return;
    {
        // A command must never reach a deleted sound.
        std::lock_guard<std::mutex> guard(commandsMutex);
        commands.erase(std::remove_if(commands.begin(), commands.end(),
                                      [sound](const SoundCommand& c) { return c.sound == sound; }),
                       commands.end());
    }
    const int32_t index = int32_t(slot - slots.begin());
    delete sound;
    *slot = nullptr;
    freeSlots.push_back(index);
    liveSlots.erase(std::find(liveSlots.begin(), liveSlots.end(), index));
}

void SoundManager::QueuePlay(Sound* sound)
{
    QueueCommand(SoundCommand::Play, sound);
}

void SoundManager::QueueCommand(int32_t command, Sound* sound)
{
    std::lock_guard<std::mutex> guard(commandsMutex);
    commands.push_back(SoundCommand{command, sound});
}

void SoundManager::Update(bool runCommands)
{
    if (runCommands) {
        std::vector<SoundCommand> queued;
        {
            std::lock_guard<std::mutex> guard(commandsMutex);
            queued.swap(commands);
        }
        for (const SoundCommand& c : queued) {
            switch (c.command) {
            case SoundCommand::Play:
                RunPlay(c.sound);
                break;
            case SoundCommand::Pause:
                c.sound->Pause();
                break;
            case SoundCommand::Stop:
                c.sound->Stop();
                break;
            default:
                break;
            }
        }
    }
    for (int32_t index : liveSlots)
        slots[size_t(index)]->Update();
    bufferTable->Update();
}

void SoundManager::RunPlay(Sound* sound)
{
    if (sound->Play())
        return;
    // No voice free: stop the first other sound that plays once, then try again.
    for (int32_t index : liveSlots) {
        Sound* other = slots[size_t(index)];
        if (other != sound && other->GetState() != SoundState::Stopped && !other->looping) {
            other->Stop();
            break;
        }
    }
    sound->Play();
}

std::vector<Sound*> SoundManager::LiveSounds() const
{
    std::vector<Sound*> sounds;
    sounds.reserve(liveSlots.size());
    for (int32_t index : liveSlots)
        sounds.push_back(slots[size_t(index)]);
    return sounds;
}

} // namespace VantorEngine
