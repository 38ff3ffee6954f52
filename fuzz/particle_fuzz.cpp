// The particle-file reader on any bytes, then a few seconds of the system the
// file describes. A file must be refused with an error or give a system whose
// steps end: no crash, no hang, no read outside the pools.
#include "engine/core/FileError.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleFile.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteBatch.h"
#include "fuzz/FuzzServices.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzServices services("particle_fuzz");
    if (size > 4096)
        return 0;
    VantorEngine::ParticleFile file;
    try {
        file.Read(*services.MemoryFile("fuzz.psf", data, size), "fuzz.psf");
    } catch (const VantorEngine::FileError&) {
        return 0;
    }

    // The pools are kept small so that each input runs quickly; the
    // arithmetic is the same for any size.
    const uint32_t count = std::min<uint32_t>(file.particleCount, 256);
    VantorEngine::RandomSeed = 1;
    VantorEngine::SpriteBatch batch;
    batch.CreateSprites(count);
    {
        VantorEngine::ParticleSystem system;
        system.batch = &batch;
        system.released = false;
        system.parameters = file.parameters;
        system.emitterShape = file.emitterShape;
        system.spawnBox.Set(file.spawnMin, file.spawnMax);
        system.pathPoints = {file.spawnMin, file.spawnMax, file.spawnMin + file.spawnMax};
        system.pathSegments = static_cast<uint8_t>(file.emitterShape & 1);
        system.CreateParticles(count);
        system.emitting = 1;
        system.looping = 1;
        for (int i = 0; i < 60; ++i)
            system.Step(i % 7 == 0 ? 0.1f : 0.016f);
        system.KillAll();
        system.emitting = 1;
        system.looping = 0;
        for (int i = 0; i < 20; ++i)
            system.Step(0.05f);
    }
    services.log.ClearFrameMessages();
    return 0;
}
