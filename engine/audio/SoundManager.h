#pragma once
// Owns every sound: creates sounds by file name, deletes them, runs the queue
// of deferred play, pause and stop commands once per frame and updates every
// sound and buffer.
#include "engine/audio/SoundCommand.h"
#include "engine/core/SlotTable.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace VantorEngine {

class FileManager;
class Log;
class MemoryManager;
class Sound;
class SoundBufferManager;
class SoundSystem;

class SoundManager {
public:
    // Creates the buffer table and hands it to the sound system as well.
    SoundManager(Log* log, MemoryManager* memoryManager, FileManager* fileManager, SoundSystem* soundSystem);
    virtual ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // A new sound, owned by the manager, in the most recently freed slot.
    Sound* CreateSound(const std::string& name);
    // Deletes the sound and drops the commands still queued for it; null does nothing.
    void DeleteSound(Sound* sound);
    void QueuePlay(Sound* sound);
    // Appends a command (play, pause or stop) for the sound. A level loader
    // thread may queue while the main thread updates without running
    // commands, so the queue takes a lock.
    void QueueCommand(SoundCommand::Type command, Sound* sound);
    // Runs the queued commands in arrival order when asked to, then updates
    // every sound and the buffers.
    void Update(bool runCommands);
    // The live sounds in creation order.
    std::vector<Sound*> LiveSounds() const;

    Log* log;
    MemoryManager* memoryManager;
    FileManager* fileManager;
    SoundSystem* soundSystem;
    SoundBufferManager* bufferTable;
    SlotTable<Sound> sounds;
    std::vector<SoundCommand> commands;

private:
    void RunPlay(Sound* sound);

    mutable std::mutex commandsMutex;
};

} // namespace VantorEngine
