/*
 * Applies play, pause and stop requests at a later point than they are made, and ties the
 * lifetimes of sounds, buffers and the sound system together. Requests collect in commands under
 * commandsMutex until an Update that runs commands takes the whole list. The buffer table is
 * shared with the sound system through a raw pointer, set in the constructor and cleared in the
 * destructor, so the sound system has to outlive the manager.
 */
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
    // The sound system passes this table on to the sounds it creates, so it must be set before the
    // first CreateSound.
    soundSystem->bufferTable = bufferTable;
}

SoundManager::~SoundManager()
{
    {
        std::lock_guard<std::mutex> guard(commandsMutex);
        commands.clear();
    }
    // Every sound returns its buffer to the table, so the table goes last.
    sounds.Clear();
    delete bufferTable;
    if (soundSystem->bufferTable == bufferTable)
        soundSystem->bufferTable = nullptr;
}

Sound* SoundManager::CreateSound(const std::string& name)
{
    return sounds.Create([&] { return soundSystem->CreateSound(name); });
}

void SoundManager::DeleteSound(Sound* sound)
{
    if (!sounds.Holds(sound))
        return;
    {
        // A command must never reach a deleted sound.
        std::lock_guard<std::mutex> guard(commandsMutex);
        commands.erase(std::remove_if(commands.begin(), commands.end(),
                                      [sound](const SoundCommand& c) { return c.sound == sound; }),
                       commands.end());
    }
    sounds.Destroy(sound);
}

void SoundManager::QueuePlay(Sound* sound)
{
    QueueCommand(SoundCommand::Play, sound);
}

void SoundManager::QueueCommand(SoundCommand::Type command, Sound* sound)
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
            // Taking the list by swap keeps the lock short and leaves commands empty; anything
            // queued while these run waits for a later Update.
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
    sounds.ForEach([](Sound* sound) { sound->Update(); });
    bufferTable->Update();
}

// Plays the sound, making room if Play reports failure. With a looping sound A and a one-shot B
// both active, a refused C stops B and tries again; A is spared. A paused one-shot counts as
// active too. Sound_DS7::Play always returns true, so for those sounds the first try is the last.
void SoundManager::RunPlay(Sound* sound)
{
    if (sound->Play())
        return;
    // No voice free: stop the first other sound that plays once, then try again.
    for (uint32_t index : sounds.liveIndices) {
        Sound* other = sounds.slots[index];
        if (other != sound && other->GetState() != SoundState::Stopped && !other->looping) {
            other->Stop();
            break;
        }
    }
    // The second result is ignored: if this fails too, the command is used up and not queued
    // again.
    sound->Play();
}

std::vector<Sound*> SoundManager::LiveSounds() const
{
    // The list is a copy, but the sounds still belong to the manager, and an entry dangles once
    // its sound is deleted.
    std::vector<Sound*> live;
    live.reserve(sounds.liveIndices.size());
    sounds.ForEach([&](Sound* sound) { live.push_back(sound); });
    return live;
}

} // namespace VantorEngine
