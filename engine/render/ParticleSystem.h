#pragma once
// Emits particles from a point, a box or a path over an emission cycle, moves
// them along keyed directions and speeds with optional gravity and a bouncing
// floor, and fades their colour and size through keys over their lifetime.
// Every particle is one sprite of the system's own batch, so the batch's
// shader is the system's look, and hiding the batch's model freezes the
// whole system.
//
// Owners start emission by setting emitting (and looping), move the emitter
// by writing emitterPosition and stop by clearing emitting; the live
// particles then run out, and the owner deletes the system once liveCount is
// 0. Nothing is allocated per frame: particles and sprites are pools sized at
// creation, reused through their free lists.
#include "engine/core/BoundingBox.h"
#include "engine/core/Vector3.h"
#include "engine/render/Particle.h"
#include "engine/render/ParticleParameters.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VantorEngine {

class FileManager;
class Log;
class MemoryManager;
class ShaderDescriptor;
class ShaderManager;
class SpriteBatch;
class SpriteManager;
class TimeManager;

class ParticleSystem {
public:
    // Folder of the particle files, below the installation folder.
    static const char* const Folder;

    // Released: holds nothing until Load, Create, CreateDefault or Copy.
    ParticleSystem();
    // Clear.
    ~ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // Reads "data\particle systems\" + name (the name itself when it holds a
    // ':'), with the shader of entry 0 of the library of the same name with
    // the extension "srf". False after a logged failure, the system cleared.
    bool Load(const std::string& name, Log* log, MemoryManager* memoryManager, FileManager* fileManager,
              TimeManager* timeManager, ShaderManager* shaderManager, SpriteManager* spriteManager);
    // The parameters' defaults (no gravity, no floor, no emission), a point
    // emitter, a batch of particleCount sprites drawn with the descriptor.
    void Create(Log* log, MemoryManager* memoryManager, FileManager* fileManager, TimeManager* timeManager,
                ShaderManager* shaderManager, SpriteManager* spriteManager, uint32_t particleCount,
                const ShaderDescriptor& descriptor);
    // The fallback of every load: 100 particles, 10 a second, falling onto a
    // floor at z = -1, drawn with the default shader.
    void CreateDefault(Log* log, MemoryManager* memoryManager, FileManager* fileManager, TimeManager* timeManager,
                       ShaderManager* shaderManager, SpriteManager* spriteManager);
    // Makes the target a fresh system with this one's services, particle
    // count, parameters and shader, drawn with the default camera.
    void Copy(ParticleSystem& target) const;
    // Gives back the batch and the particles; the path points are emptied.
    void Clear();
    // Every live particle dies at once (owners restart systems this way).
    void KillAll();
    // One frame of the time manager's frame time; nothing happens while the
    // batch's model is hidden.
    void Update();
    // One step of dt seconds: emission, then every particle moves.
    void Step(float dt);

    // The particle pool of `count` free particles, the first to be emitted
    // being particle 0, and the emission state of a system not yet started.
    // Load and the creators call it once the batch is made.
    void CreateParticles(uint32_t count);

    bool released = true;
    Log* log = nullptr;
    MemoryManager* memoryManager = nullptr;
    FileManager* fileManager = nullptr;
    TimeManager* timeManager = nullptr;
    ShaderManager* shaderManager = nullptr;
    SpriteManager* spriteManager = nullptr;
    ParticleParameters parameters;
    SpriteBatch* batch = nullptr;
    // Seconds into the current cycle.
    float emissionClock = 0.0f;
    uint8_t looping = 0;
    uint8_t emitting = 0;
    // Fractional particles carried to the next frame.
    float emissionRemainder = 0.0f;
    // Taken from the back.
    std::vector<uint32_t> freeParticles;
    uint32_t particleCount = 0;
    std::vector<Particle> particles;
    // Particles alive after the last update.
    uint32_t liveCount = 0;
    uint32_t peakLiveCount = 0;
    // Emission key of the last emitting frame; -1 none.
    int32_t lastKey = -1;
    Vector3 emitterPosition;
    // 0 point, 1 box, 2 path; other values act as 0.
    uint32_t emitterShape = 0;
    // The box of shape 1, relative to the emitter position.
    BoundingBox spawnBox;
    // The points of shape 2, filled by the owner.
    std::vector<Vector3> pathPoints;
    // Shape 2: 0 starts particles at a path point, 1 anywhere on a segment.
    uint8_t pathSegments = 0;

private:
    void StoreServices(Log* log, MemoryManager* memoryManager, FileManager* fileManager, TimeManager* timeManager,
                       ShaderManager* shaderManager, SpriteManager* spriteManager);
    void SetUnitSpawnBox();
    void AdvanceEmission(float dt);
    // Emits one particle; false when no particle or sprite is free.
    bool Emit(float lifetimeCentre, float lifetimeSpread);
    Vector3 StartPoint() const;
    void Kill(uint32_t index);
};

} // namespace VantorEngine
