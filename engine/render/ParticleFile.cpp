/*
 * Decodes a particle file field by field into the public members, then checks the two values that
 * could harm a running system. The read calls must stay in file order, since nothing in the data
 * marks where a field begins. The members are overwritten before the last checks, so after an
 * exception the object holds partial or refused values and must be discarded.
 */
#include "engine/render/ParticleFile.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/FileHeader.h"
#include "platform/folders/HostPath.h"

#include <algorithm>
#include <cstring>

namespace VantorEngine {

namespace {

void ReadFloats(FileBinary& file, float* values, int count)
{
    file.Read(static_cast<int32_t>(sizeof(float)) * count, values);
}

// Goes through three plain floats, so the file's 12 bytes per vector do not depend on how Vector3
// is laid out in memory.
void ReadVectors(FileBinary& file, Vector3* vectors, int count)
{
    for (int i = 0; i < count; ++i) {
        float xyz[3];
        ReadFloats(file, xyz, 3);
        vectors[i] = Vector3(xyz[0], xyz[1], xyz[2]);
    }
}

} // namespace

void ParticleFile::Read(FileBinary& file, const std::string& name)
{
    FileHeader header;
    file.Read(static_cast<int32_t>(sizeof(header)), &header);
    // The header's stored size is compared with the real file length, not with CurrentSize or
    // OldSize.
    if (std::memcmp(header.magic, "VTPSF", 5) != 0 || header.totalSize != static_cast<uint32_t>(file.size))
        throw FileError("Incorrect \"" + platform::ToShownPath(name) + "\" file format");
    if (header.version != CurrentVersion && header.version != OldVersion)
        throw FileError("Incorrect \"" + platform::ToShownPath(name) + "\" format version, current is " +
                        std::to_string(CurrentVersion));
    version = header.version;

    ParticleParameters& p = parameters;
    // Flags take one byte and the next float follows directly, so the block cannot be read into
    // the structure in one go.
    file.Read(particleCount);
    file.Read(p.duration);
    file.Read(p.gravityOn);
    file.Read(p.gravity);
    file.Read(p.floorOn);
    file.Read(p.floorHeight);
    file.Read(p.bounceFactor);
    file.Read(p.dieWhenStopped);
    file.Read(p.minimumBounce);
    file.Read(p.smoothEmission);
    ReadFloats(file, p.emissionKeys, ParticleParameters::KeyCount);
    ReadFloats(file, p.lifetimeKeys, ParticleParameters::KeyCount);
    ReadFloats(file, p.lifetimeSpreadKeys, ParticleParameters::KeyCount);
    ReadVectors(file, p.directionKeys, ParticleParameters::KeyCount);
    ReadVectors(file, p.jitterKeys, ParticleParameters::KeyCount);
    for (Color& colour : p.colourKeys) {
        float rgba[4];
        ReadFloats(file, rgba, 4);
        colour = Color(rgba[0], rgba[1], rgba[2], rgba[3]);
    }
    ReadFloats(file, p.sizeKeys, ParticleParameters::KeyCount);
    ReadFloats(file, p.speedKeys, ParticleParameters::KeyCount);
    // The six spread floats are the 24 bytes by which the two versions differ. Zeros for the older
    // one make Emit use the speed keys exactly.
    if (version == CurrentVersion)
        ReadFloats(file, p.speedSpreadKeys, ParticleParameters::KeyCount);
    else
        std::fill(p.speedSpreadKeys, p.speedSpreadKeys + ParticleParameters::KeyCount, 0.0f);
    file.Read(emitterShape);
    ReadVectors(file, &spawnMin, 1);
    ReadVectors(file, &spawnMax, 1);

    // Written so that a NaN duration is refused too.
    if (!(p.duration > 0.0f))
        throw FileError("Incorrect \"" + platform::ToShownPath(name) + "\" emission duration, it must be above 0");
    // The count sizes both the sprite batch and the particle pool in ParticleSystem::Load, so it
    // is refused before either is made.
    if (particleCount == 0 || particleCount > MaxParticleCount)
        throw FileError("Incorrect \"" + platform::ToShownPath(name) + "\" particle count, it must be 1 to " +
                        std::to_string(MaxParticleCount));
}

} // namespace VantorEngine
