#pragma once
// Owns every particle system and moves each of them once per frame, before
// the sprite batches are rebuilt. Loading never fails its caller: a file that
// cannot be read gives the default system.
#include "engine/core/SlotTable.h"

#include <cstdint>
#include <string>

namespace VantorEngine {

class FileManager;
class Log;
class MemoryManager;
class ParticleSystem;
class ShaderDescriptor;
class ShaderManager;
class SpriteManager;
class TimeManager;

class ParticleSystemManager {
public:
    ParticleSystemManager(Log* log, MemoryManager* memoryManager, FileManager* fileManager, TimeManager* timeManager,
                          ShaderManager* shaderManager, SpriteManager* spriteManager);
    // Every live system is cleared and deleted.
    ~ParticleSystemManager();
    ParticleSystemManager(const ParticleSystemManager&) = delete;
    ParticleSystemManager& operator=(const ParticleSystemManager&) = delete;

    // ParticleSystem::Update of every live system, in creation order.
    void Update();
    // The file's system, or the default system when it cannot be read.
    ParticleSystem* LoadParticleSystem(const std::string& name);
    // Loads into an existing system, or makes it the default system.
    void ReloadParticleSystem(ParticleSystem* system, const std::string& name);
    // A new system with the source's parameters (ParticleSystem::Copy).
    ParticleSystem* CloneParticleSystem(const ParticleSystem* source);
    ParticleSystem* CreateParticleSystem(uint32_t particleCount, const ShaderDescriptor& descriptor);
    // Takes ownership of a system; returns it.
    ParticleSystem* AddParticleSystem(ParticleSystem* system);
    // Clears and deletes a system of this manager; none does nothing.
    void DeleteParticleSystem(ParticleSystem* system);

    Log* log;
    MemoryManager* memoryManager;
    FileManager* fileManager;
    TimeManager* timeManager;
    ShaderManager* shaderManager;
    SpriteManager* spriteManager;
    SlotTable<ParticleSystem> systems;
};

} // namespace VantorEngine
