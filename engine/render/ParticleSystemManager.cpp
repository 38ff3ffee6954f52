/*
 * Loading, cloning and creating all follow one path: a bare particle system is made, filled, and
 * handed to AddParticleSystem, which puts it in the slot table that owns it from then on. Update
 * walks that table, and DeleteParticleSystem destroys one system through it. The log and manager
 * pointers given to the constructor are only passed on to the systems and are not deleted here.
 */
#include "engine/render/ParticleSystemManager.h"

#include "engine/render/ParticleSystem.h"

namespace VantorEngine {

ParticleSystemManager::ParticleSystemManager(Log* newLog, MemoryManager* newMemoryManager, FileManager* newFileManager,
                                             TimeManager* newTimeManager, ShaderManager* newShaderManager,
                                             SpriteManager* newSpriteManager)
    : log(newLog), memoryManager(newMemoryManager), fileManager(newFileManager), timeManager(newTimeManager),
      shaderManager(newShaderManager), spriteManager(newSpriteManager)
{}

// The slot table deletes the live systems; each clears itself as it goes.
ParticleSystemManager::~ParticleSystemManager() = default;

void ParticleSystemManager::Update()
{
    systems.ForEach([](ParticleSystem* system) { system->Update(); });
}

ParticleSystem* ParticleSystemManager::LoadParticleSystem(const std::string& name)
{
    auto* system = new ParticleSystem();
    // No result to test: the reload falls back to the default system by itself, so what goes into
    // the table has been filled either way.
    ReloadParticleSystem(system, name);
    return AddParticleSystem(system);
}

void ParticleSystemManager::ReloadParticleSystem(ParticleSystem* system, const std::string& name)
{
    // The default is built in the same object, so pointers held to this system stay valid when the
    // load fails.
    if (!system->Load(name, log, memoryManager, fileManager, timeManager, shaderManager, spriteManager))
        system->CreateDefault(log, memoryManager, fileManager, timeManager, shaderManager, spriteManager);
}

ParticleSystem* ParticleSystemManager::CloneParticleSystem(const ParticleSystem* source)
{
    auto* system = new ParticleSystem();
    // Copy writes into its argument: the new system is the target.
    source->Copy(*system);
    return AddParticleSystem(system);
}

ParticleSystem* ParticleSystemManager::CreateParticleSystem(uint32_t particleCount, const ShaderDescriptor& descriptor)
{
    auto* system = new ParticleSystem();
    system->Create(log, memoryManager, fileManager, timeManager, shaderManager, spriteManager, particleCount,
                   descriptor);
    return AddParticleSystem(system);
}

ParticleSystem* ParticleSystemManager::AddParticleSystem(ParticleSystem* system)
{
    return systems.Add(system);
}

void ParticleSystemManager::DeleteParticleSystem(ParticleSystem* system)
{
    systems.Destroy(system);
}

} // namespace VantorEngine
