/*
 * Runs a fixed pool of particles, each live one paired with a sprite of the system's batch. Load,
 * Create and Copy clear the old state, store the services, make the batch and then the pool,
 * leaving emission switched off. Each Step first lets AdvanceEmission turn elapsed time into Emit
 * calls, then ages, moves or kills the live particles and writes the results straight into their
 * sprites. Particle and sprite indices leave their free lists in Emit and return in Kill, so the
 * two must stay in balance.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimeManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ParticleFile.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace VantorEngine {

namespace {

constexpr int LastKeyIndex = ParticleParameters::KeyCount - 1;

// The key pair and blend of a fraction t of a cycle or a lifetime: x = t x 5,
// k its whole part, f the rest. Rounding can bring x to 5 itself; k then
// stays at the last key.
void KeyPosition(float x, int& k, float& f)
{
    k = std::min(static_cast<int>(x), LastKeyIndex);
    if (k < 0)
        k = 0;
    f = x - static_cast<float>(k);
}

template <typename T>
T Blend(const T& a, const T& b, float f)
{
    return a * (1.0f - f) + b * f;
}

} // namespace

const char* const ParticleSystem::Folder = "data\\particle systems\\";

ParticleSystem::ParticleSystem()
{
    SetUnitSpawnBox();
}

ParticleSystem::~ParticleSystem()
{
    Clear();
}

// Has to follow Clear, which still needs the old sprite manager to delete the old batch. The
// services are borrowed; the system deletes none of them.
void ParticleSystem::StoreServices(Log* newLog, MemoryManager* newMemoryManager, FileManager* newFileManager,
                                   TimeManager* newTimeManager, ShaderManager* newShaderManager,
                                   SpriteManager* newSpriteManager)
{
    log = newLog;
    memoryManager = newMemoryManager;
    fileManager = newFileManager;
    timeManager = newTimeManager;
    shaderManager = newShaderManager;
    spriteManager = newSpriteManager;
}

void ParticleSystem::SetUnitSpawnBox()
{
    spawnBox.Set(Vector3(-0.5f, -0.5f, -0.5f), Vector3(0.5f, 0.5f, 0.5f));
}

bool ParticleSystem::Load(const std::string& name, Log* newLog, MemoryManager* newMemoryManager,
                          FileManager* newFileManager, TimeManager* newTimeManager, ShaderManager* newShaderManager,
                          SpriteManager* newSpriteManager)
{
    // Clear also resets pathSegments, even on a released system, so an owner sets it after
    // loading.
    Clear();
    StoreServices(newLog, newMemoryManager, newFileManager, newTimeManager, newShaderManager, newSpriteManager);
    // Set before the try block, because Clear does its releasing work only on a system that is not
    // released, and the handler relies on it.
    released = false;
    std::string path = name.find(':') == std::string::npos ? Folder + name : name;
    try {
        ParticleFile file;
        {
            std::unique_ptr<FileBinary> binary(fileManager->OpenBinary(path, false, false));
            // Messages name the file as it lies on disk.
            file.Read(*binary, fileManager->HostPath(path));
        }
        // Taken over only once the whole file has been read and accepted, so a refused file leaves
        // no values of its own here.
        parameters = file.parameters;
        emitterShape = file.emitterShape;
        spawnBox.Set(file.spawnMin, file.spawnMax);

        ShaderDescriptor descriptor;
        std::string shaderPath = path;
        ChangeExtension(shaderPath, "srf");
        shaderManager->LoadParticleShader(descriptor, shaderPath);
        // The batch and the pool get the same count, giving each particle a sprite to claim.
        batch = spriteManager->CreateBatch(file.particleCount, descriptor, nullptr);
        CreateParticles(file.particleCount);
        emitterPosition = Vector3();
        return true;
    } catch (const FileError& error) {
        log->Error(error.message);
        Clear();
        return false;
    }
}

void ParticleSystem::Create(Log* newLog, MemoryManager* newMemoryManager, FileManager* newFileManager,
                            TimeManager* newTimeManager, ShaderManager* newShaderManager,
                            SpriteManager* newSpriteManager, uint32_t count, const ShaderDescriptor& descriptor)
{
    Clear();
    StoreServices(newLog, newMemoryManager, newFileManager, newTimeManager, newShaderManager, newSpriteManager);
    released = false;
    // The defaults of the parameter block are the values of a created system;
    // lifetime spreads start at 0, keeping lifetimes at their centres.
    parameters = ParticleParameters();
    emitterShape = 0;
    SetUnitSpawnBox();
    emitterPosition = Vector3();
    batch = spriteManager->CreateBatch(count, descriptor, nullptr);
    CreateParticles(count);
}

void ParticleSystem::CreateDefault(Log* newLog, MemoryManager* newMemoryManager, FileManager* newFileManager,
                                   TimeManager* newTimeManager, ShaderManager* newShaderManager,
                                   SpriteManager* newSpriteManager)
{
    ShaderDescriptor descriptor;
    descriptor.SetDefault(newLog, newMemoryManager, newFileManager, newTimeManager, 0);
    // Create resets the parameter block, so the values below have to be set after it. Emission is
    // still off: the owner sets emitting.
    Create(newLog, newMemoryManager, newFileManager, newTimeManager, newShaderManager, newSpriteManager, 100,
           descriptor);
    ParticleParameters& p = parameters;
    p.gravityOn = 1;
    p.gravity = 1.0f;
    p.floorOn = 1;
    for (int j = 0; j < ParticleParameters::KeyCount; ++j) {
        // Ten particles a second living one second each keep about 10 of the 100 alive at a time.
        p.emissionKeys[j] = 10.0f;
        p.lifetimeKeys[j] = 1.0f;
    }
}

// The target must be another system: it is cleared first, so copying a system onto itself would
// only empty it. A released source likewise leaves the target cleared. The emitter shape, spawn
// box, path points and running particles are not carried over; the target starts as a point
// emitter with emission off.
void ParticleSystem::Copy(ParticleSystem& target) const
{
    target.Clear();
    if (released)
        return;
    target.StoreServices(log, memoryManager, fileManager, timeManager, shaderManager, spriteManager);
    target.released = false;
    target.parameters = parameters;
    target.emitterShape = 0;
    target.SetUnitSpawnBox();
    target.emitterPosition = Vector3();
    ShaderDescriptor descriptor;
    // The look is taken from the first surface of the source batch's model, so the source must
    // still have its batch.
    descriptor.Assign(*batch->model->surfaces[0]->descriptor);
    target.batch = spriteManager->CreateBatch(particleCount, descriptor, nullptr);
    target.CreateParticles(particleCount);
}

void ParticleSystem::CreateParticles(uint32_t count)
{
    particleCount = count;
    particles.assign(count, Particle());
    freeParticles.clear();
    // The list never holds more than count entries, so the push in Kill does not allocate while
    // the system runs.
    freeParticles.reserve(count);
    // Taken from the back: particle 0 is emitted first.
    for (uint32_t i = count; i > 0; --i)
        freeParticles.push_back(i - 1);
    emissionClock = 0.0f;
    looping = 0;
    emitting = 0;
    emissionRemainder = 0.0f;
    liveCount = 0;
    peakLiveCount = 0;
    // No real key equals -1, so with burst emission the first emitting frame counts as entering
    // its key and fires that key's burst.
    lastKey = -1;
}

// The released flag makes repeated calls harmless: after the first one, only pathSegments is
// written again.
void ParticleSystem::Clear()
{
    if (!released) {
        pathPoints.clear();
        particles.clear();
        freeParticles.clear();
        particleCount = 0;
        liveCount = 0;
        if (spriteManager)
            spriteManager->DeleteBatch(batch);
        batch = nullptr;
    }
    released = true;
    pathSegments = 0;
}

// Call it for a live particle only, or both indices would enter their free lists twice and be
// handed out to two particles. liveCount is left to the callers: Step recounts it and KillAll sets
// it to 0.
void ParticleSystem::Kill(uint32_t index)
{
    Particle& particle = particles[index];
    batch->sprites[particle.spriteIndex].free = 1;
    batch->freeSprites.push_back(particle.spriteIndex);
    particle.free = 1;
    freeParticles.push_back(index);
}

// The emission clock, the remainder and the emitting flag stay as they are, so a system that is
// emitting carries on from the same point of its cycle.
void ParticleSystem::KillAll()
{
    for (uint32_t i = 0; i < particleCount; ++i)
        if (!particles[i].free)
            Kill(i);
    liveCount = 0;
}

void ParticleSystem::Update()
{
    // While hidden, the emission clock stands still as well, and the missed time is not made up
    // when the model is shown again.
    if (released || !batch || !batch->model || !(batch->model->flags & ModelFlags::Visible))
        return;
    Step(timeManager->frameTime);
}

void ParticleSystem::AdvanceEmission(float dt)
{
    const ParticleParameters& p = parameters;
    if (!emitting)
        return;
    emissionClock += dt;
    // A cycle of no length (an owner's value; files refuse it) ends emission
    // instead of looping for ever.
    const bool cycleEnds = !(p.duration > 0.0f);
    if (looping && !cycleEnds) {
        if (emissionClock >= p.duration)
            emissionClock -= p.duration;
        // A very short cycle could take many steps to come back into range.
        if (emissionClock >= p.duration)
            emissionClock = std::fmod(emissionClock, p.duration);
    } else if (cycleEnds || emissionClock >= p.duration) {
        // The next start then begins at key 0 and fires its burst again. The frame that ends the
        // cycle emits nothing.
        lastKey = -1;
        emissionClock = 0.0f;
        emitting = 0;
        return;
    }

    int k;
    float f;
    KeyPosition(emissionClock / p.duration * 5.0f, k, f);
    // At the last key the blend is 0, so the partner has no weight; going back to 0 just keeps the
    // index inside the array.
    const int k2 = k == LastKeyIndex ? 0 : k + 1;
    float lifetimeCentre, lifetimeSpread;
    if (p.smoothEmission) {
        // At 10 a second and 0.016 s frames this grows by 0.16 a frame; the seventh frame reaches
        // 1.12, emits one particle and keeps 0.12.
        emissionRemainder += dt * Blend(p.emissionKeys[k], p.emissionKeys[k2], f);
        lifetimeCentre = Blend(p.lifetimeKeys[k], p.lifetimeKeys[k2], f);
        lifetimeSpread = Blend(p.lifetimeSpreadKeys[k], p.lifetimeSpreadKeys[k2], f);
    } else {
        // A burst belongs to entering a key, so the later frames within the same key add nothing.
        if (k != lastKey)
            emissionRemainder += p.emissionKeys[k];
        lifetimeCentre = p.lifetimeKeys[k];
        lifetimeSpread = p.lifetimeSpreadKeys[k];
    }
    if (emissionRemainder >= 1.0f) {
        const float whole = std::floor(emissionRemainder);
        // The whole part is removed even if fewer particles can be emitted, so an exhausted pool
        // builds up no backlog that would burst out later.
        emissionRemainder -= whole;
        // Particles beyond the free ones are dropped; counting only up to
        // them keeps a huge rate from overflowing the count.
        const size_t n =
            whole >= static_cast<float>(freeParticles.size()) ? freeParticles.size() : static_cast<size_t>(whole);
        // All particles of one step share the lifetime centre and spread; Emit draws the
        // individual values.
        for (size_t i = 0; i < n; ++i)
            if (!Emit(lifetimeCentre, lifetimeSpread))
                break;
    }
    lastKey = k;
}

Vector3 ParticleSystem::StartPoint() const
{
    switch (emitterShape) {
    case 1: {
        // Drawn in the order x, y, z.
        const float x = RandomRange(spawnBox.worldMin.x, spawnBox.worldMax.x);
        const float y = RandomRange(spawnBox.worldMin.y, spawnBox.worldMax.y);
        const float z = RandomRange(spawnBox.worldMin.z, spawnBox.worldMax.z);
        // The corners are offsets from the emitter: a drawn x of 0.25 with the emitter at 10
        // starts the particle at 10.25.
        return emitterPosition + Vector3(x, y, z);
    }
    // Path points are used as they stand, without adding emitterPosition. With no points,
    // particles start at the origin.
    case 2: {
        const int n = static_cast<int>(pathPoints.size());
        if (n == 0)
            return Vector3();
        if (!pathSegments)
            return pathPoints[static_cast<size_t>(RandomInt(0, n - 1))];
        if (n < 2)
            return pathPoints[0];
        // Segment i needs point i + 1, so the last valid index is n - 2: three points give
        // segments 0 and 1. The choice is by index, so a short segment counts as much as a long
        // one.
        const size_t i = static_cast<size_t>(RandomInt(0, n - 2));
        return pathPoints[i] + (pathPoints[i + 1] - pathPoints[i]) * RandomFloat();
    }
    default:
        return emitterPosition;
    }
}

bool ParticleSystem::Emit(float lifetimeCentre, float lifetimeSpread)
{
    const ParticleParameters& p = parameters;
    if (freeParticles.empty())
        return false;
    // Only looked at here and removed once a sprite has been obtained, so a failed AddSprite does
    // not lose the particle.
    const uint32_t index = freeParticles.back();
    const Vector3 start = StartPoint();
    const uint32_t sprite = batch->AddSprite(start, p.sizeKeys[0], p.colourKeys[0]);
    if (sprite == SpriteBatch::NoSprite)
        return false;
    freeParticles.pop_back();
    Particle& particle = particles[index];
    particle.free = 0;
    particle.spriteIndex = sprite;
    particle.lifetime = RandomAround(lifetimeCentre, lifetimeSpread);
    particle.age = 0.0f;
    particle.direction = Vector3();
    for (int j = 0; j < ParticleParameters::KeyCount; ++j) {
        Vector3 key;
        const Vector3& direction = p.directionKeys[j];
        const Vector3& jitter = p.jitterKeys[j];
        auto length = [](const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
        // A later key with neither direction nor jitter repeats the previous one, random part
        // included. A system that fills only key 0 and zeroes the other jitters thus sends each
        // particle along one straight line.
        if (j > 0 && length(direction) < 0.05f && length(jitter) < 0.05f) {
            key = particle.directionKeys[j - 1];
        } else {
            // Separate statements fix the order of the random draws; C++ leaves the evaluation
            // order of function arguments open.
            const float x = jitter.x * RandomSigned();
            const float y = jitter.y * RandomSigned();
            const float z = jitter.z * RandomSigned();
            key = direction + Vector3(x, y, z);
        }
        key.SetLength(1.0f);
        particle.directionKeys[j] = key;
    }
    for (int j = 0; j < ParticleParameters::KeyCount; ++j)
        particle.speedKeys[j] = p.speedKeys[j] + p.speedSpreadKeys[j] * RandomSigned();
    particle.speedFactor = 1.0f;
    particle.fallSpeed = 0.0f;
    return true;
}

void ParticleSystem::Step(float dt)
{
    if (released || !batch)
        return;
    // Emission runs before the loop, so a new particle is already aged and moved by dt in the step
    // that creates it. Particles killed below can be reused from the next step on.
    AdvanceEmission(dt);

    const ParticleParameters& p = parameters;
    liveCount = 0;
    for (uint32_t i = 0; i < particleCount; ++i) {
        Particle& particle = particles[i];
        if (particle.free)
            continue;
        particle.age += dt;
        // Tested before the division below, so a lifetime of 0 never gets there. The negated form
        // also kills a particle whose lifetime is NaN.
        if (!(particle.age < particle.lifetime)) {
            Kill(i);
            continue;
        }
        int k;
        float f;
        KeyPosition(particle.age / particle.lifetime * 5.0f, k, f);
        // Held at the last key, unlike in the emission cycle: a lifetime does not repeat, so its
        // end must not blend towards the first key.
        const int k2 = std::min(k + 1, LastKeyIndex);

        const float speed = Blend(particle.speedKeys[k], particle.speedKeys[k2], f) * particle.speedFactor;
        Vector3 direction = Blend(particle.directionKeys[k], particle.directionKeys[k2], f);
        // Blending shortens the vector: halfway between two perpendicular unit keys it is about
        // 0.71 long. Restoring the length leaves the pace to the speed keys and the speed factor.
        direction.SetLength(1.0f);
        particle.direction = direction;
        // A speed of 1 over a 0.02 s step moves the sprite 2 units.
        Vector3 d = direction * (speed * 100.0f * dt);
        if (p.gravityOn) {
            // The fall builds up separately from the keyed speed and ignores the speed factor.
            // With gravity 1 and 0.02 s steps, the first step drops 0.04 units and the second
            // 0.08.
            particle.fallSpeed += p.gravity * dt;
            d.z -= particle.fallSpeed * 100.0f * dt;
        }
        Sprite& sprite = batch->sprites[particle.spriteIndex];
        sprite.position = sprite.position + d;
        if (p.floorOn && sprite.position.z < p.floorHeight) {
            // Placed just above the floor so that the sprite does not count as below it before it
            // moves again.
            sprite.position.z = p.floorHeight + 0.001f;
            particle.fallSpeed = 0.0f;
            // With the default factor 0.9 and limit 0.4, eight hits leave about 0.43 and the ninth
            // about 0.39, which stops the particle.
            particle.speedFactor *= p.bounceFactor;
            if (particle.speedFactor < p.minimumBounce) {
                particle.speedFactor = 0.0f;
                // It dies in the next frame.
                if (p.dieWhenStopped)
                    particle.age = particle.lifetime + 0.0001f;
            }
            Vector3 bounced = d;
            // The bounce starts from the full movement of this step, fall included, and turns its
            // vertical part upwards.
            bounced.z = std::fabs(bounced.z);
            bounced.SetLength(1.0f);
            particle.direction = bounced;
            // All keys are replaced because the next step blends from them again; otherwise the
            // particle would return to its old course. From the first hit on, it no longer follows
            // the keyed path.
            for (Vector3& key : particle.directionKeys)
                key = bounced;
        }
        // Colour and size come from the system's shared keys, so a change to them shows on live
        // particles at once, while direction and speed keys were fixed at emission.
        sprite.colour = Blend(p.colourKeys[k], p.colourKeys[k2], f);
        sprite.size = Blend(p.sizeKeys[k], p.sizeKeys[k2], f);
        ++liveCount;
    }
    peakLiveCount = std::max(peakLiveCount, liveCount);
}

} // namespace VantorEngine
