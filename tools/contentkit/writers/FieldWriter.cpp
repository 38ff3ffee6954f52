/*
 * Serialises a list of walls into one block of bytes through ByteWriter, then hands that block to
 * the atomic file write.
 */
#include "tools/contentkit/writers/FieldWriter.h"

#include "tools/contentkit/writers/AtomicFile.h"
#include "tools/contentkit/writers/ByteWriter.h"

namespace ContentKit {

std::string FieldWriter::Build(const std::vector<FieldWallData>& walls)
{
    ByteWriter out;
    // The zero size only reserves the first four bytes; PatchTotalSize fills them in once the
    // walls are written.
    out.Header(0, "CVFLD", Version);
    out.U32(static_cast<uint32_t>(walls.size()));
    for (const FieldWallData& wall : walls) {
        // The order min, then max is part of the format. With the 16 transform floats a wall takes
        // 22 floats, or 88 bytes, so three walls make a file of 13 + 4 + 264 = 281 bytes.
        for (const VantorEngine::Vector3& corner : {wall.min, wall.max}) {
            out.F32(corner.x);
            out.F32(corner.y);
            out.F32(corner.z);
        }
        for (float value : wall.transform.m)
            out.F32(value);
    }
    out.PatchTotalSize();
    return out.Take();
}

bool FieldWriter::Write(const std::string& hostPath, const std::vector<FieldWallData>& walls)
{
    return WriteFileAtomically(hostPath, Build(walls));
}

} // namespace ContentKit
