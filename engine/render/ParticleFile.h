#pragma once
// The particle file "VTPSF", little-endian and packed: the typed-file header,
// the particle count, the parameter block in order (version 204 with the
// speed spread keys, version 203 without them), then the emitter shape and
// the spawn box's two corners. A version-204 file is 453 bytes, a version-203
// file 429.
//
// Reading refuses what would make a system misbehave: a duration that is not
// above 0 (a looping cycle would never end) and a particle count of 0 or
// above MaxParticleCount (every particle is a sprite of four vertices made at
// load).
#include "engine/core/Vector3.h"
#include "engine/render/ParticleParameters.h"

#include <cstdint>
#include <string>

namespace VantorEngine {

class FileBinary;

class ParticleFile {
public:
    static constexpr int32_t CurrentVersion = 204;
    static constexpr int32_t OldVersion = 203;
    static constexpr uint32_t CurrentSize = 453;
    static constexpr uint32_t OldSize = 429;
    static constexpr uint32_t MaxParticleCount = 16384;

    // Reads a whole particle file from the start. `name` is the file's
    // name in the messages. Throws FileError for a wrong magic or
    // size ("Incorrect \"name\" file format"), another version ("Incorrect
    // \"name\" format version, current is 204"), a short file, a bad duration
    // or particle count.
    void Read(FileBinary& file, const std::string& name);

    int32_t version = CurrentVersion;
    uint32_t particleCount = 0;
    ParticleParameters parameters;
    // 0 point, 1 box, 2 path.
    uint32_t emitterShape = 0;
    Vector3 spawnMin, spawnMax;
};

} // namespace VantorEngine
