/*
 * Serialises plant placements in list order; Write builds all the bytes before it touches the
 * target, so an empty name throws with no file written.
 */
#include "tools/contentkit/writers/PlantsWriter.h"

#include "tools/contentkit/writers/AtomicFile.h"
#include "tools/contentkit/writers/ByteWriter.h"

#include <stdexcept>

namespace ContentKit {

std::string PlantsWriter::Build(const std::vector<PlantPlacement>& plants)
{
    ByteWriter out;
    out.Header(0, "CVPTF", Version);
    out.U32(static_cast<uint32_t>(plants.size()));
    for (const PlantPlacement& plant : plants) {
        if (plant.name.empty())
            throw std::invalid_argument("a plant needs a model name");
        out.NarrowString(plant.name);
        // Writes the matrix in storage order, 64 bytes after each name.
        for (float value : plant.world.m)
            out.F32(value);
    }
    out.PatchTotalSize();
    return out.Take();
}

bool PlantsWriter::Write(const std::string& hostPath, const std::vector<PlantPlacement>& plants)
{
    return WriteFileAtomically(hostPath, Build(plants));
}

} // namespace ContentKit
