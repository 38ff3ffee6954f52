/*
 * Serialises named elements with their matrices; the version is written as passed in, while the
 * count comes from the list.
 */
#include "tools/contentkit/writers/MapFileWriter.h"

#include "tools/contentkit/writers/ByteWriter.h"

namespace ContentKit {

std::string WriteMapFile(const std::vector<MapElementRecord>& elements, int32_t version)
{
    ByteWriter out;
    out.Header(0, "CVMPF", version);
    out.U32(static_cast<uint32_t>(elements.size()));
    for (const MapElementRecord& element : elements) {
        // A three-letter name takes 5 bytes, so that element takes 5 + 64 = 69.
        out.NarrowString(element.name);
        for (float value : element.matrix)
            out.F32(value);
    }
    out.PatchTotalSize();
    return out.Take();
}

std::array<float, 16> MapTranslation(float x, float y, float z)
{
    // Row-major, so x, y and z end the first three rows.
    return {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1};
}

} // namespace ContentKit
