/*
 * Writes a particle record as a run of fields without tags or key counts, so the order of the
 * calls is the format and moving one shifts what follows. Two helpers write the arrays of keys,
 * and the finished bytes are either returned or saved to a path.
 */
#include "tools/contentkit/writers/ParticleWriter.h"

#include "tools/contentkit/writers/AtomicFile.h"
#include "tools/contentkit/writers/ByteWriter.h"

namespace ContentKit {

namespace {

void Floats(ByteWriter& out, const float* values, int count)
{
    for (int i = 0; i < count; ++i)
        out.F32(values[i]);
}

// Writes the components one by one, so the file holds 12 bytes per vector whatever padding the
// type has.
void Vectors(ByteWriter& out, const VantorEngine::Vector3* vectors, int count)
{
    for (int i = 0; i < count; ++i) {
        out.F32(vectors[i].x);
        out.F32(vectors[i].y);
        out.F32(vectors[i].z);
    }
}

} // namespace

std::string BuildParticleFile(const VantorEngine::ParticleFile& content)
{
    constexpr int keys = VantorEngine::ParticleParameters::KeyCount;
    const VantorEngine::ParticleParameters& p = content.parameters;
    ByteWriter out;
    out.Header(0, "VTPSF", content.version);
    out.U32(content.particleCount);
    out.F32(p.duration);
    out.U8(p.gravityOn);
    out.F32(p.gravity);
    out.U8(p.floorOn);
    out.F32(p.floorHeight);
    out.F32(p.bounceFactor);
    out.U8(p.dieWhenStopped);
    out.F32(p.minimumBounce);
    out.U8(p.smoothEmission);
    Floats(out, p.emissionKeys, keys);
    Floats(out, p.lifetimeKeys, keys);
    Floats(out, p.lifetimeSpreadKeys, keys);
    Vectors(out, p.directionKeys, keys);
    Vectors(out, p.jitterKeys, keys);
    for (const VantorEngine::Color& colour : p.colourKeys) {
        out.F32(colour.x);
        out.F32(colour.y);
        out.F32(colour.z);
        out.F32(colour.w);
    }
    Floats(out, p.sizeKeys, keys);
    Floats(out, p.speedKeys, keys);
    // Leaving this array out moves emitterShape and the spawn vectors forward by keys * 4 bytes,
    // so the version in the header decides where they are found.
    if (content.version != VantorEngine::ParticleFile::OldVersion)
        Floats(out, p.speedSpreadKeys, keys);
    out.U32(content.emitterShape);
    // A single vector is passed as an array of one.
    Vectors(out, &content.spawnMin, 1);
    Vectors(out, &content.spawnMax, 1);
    out.PatchTotalSize();
    return out.Take();
}

bool WriteParticleFile(const std::string& hostPath, const VantorEngine::ParticleFile& content)
{
    return WriteFileAtomically(hostPath, BuildParticleFile(content));
}

} // namespace ContentKit
