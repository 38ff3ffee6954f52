/*
 * Serialises the tables that the maps share into two files. The value file carries its counts up
 * front and is checked while it is built; the keyframe file is a bare run of indices that only the
 * maps' offsets give meaning to. Both therefore have to be written from the same LevelTables as
 * the maps that point into them.
 */
#include "tools/contentkit/writers/LevelTablesWriter.h"

#include "tools/contentkit/writers/AtomicFile.h"
#include "tools/contentkit/writers/ByteWriter.h"

#include <stdexcept>

namespace ContentKit {

std::string LevelTablesWriter::BuildFloats(const LevelTables& tables)
{
    // Each count is stored in 16 bits, so 65535 is the largest that fits; one more would wrap to
    // 0.
    if (tables.positions.size() > 65535 || tables.rotations.size() > 65535 || tables.quaternions.size() > 65535)
        throw std::invalid_argument("a level table holds more than 65535 entries");
    ByteWriter out;
    out.Header(0, "CVFLT", Version);
    // All three counts come before any values, since the tables follow each other with no marks
    // between them.
    out.U16(static_cast<uint16_t>(tables.positions.size()));
    out.U16(static_cast<uint16_t>(tables.rotations.size()));
    out.U16(static_cast<uint16_t>(tables.quaternions.size()));
    for (float value : tables.positions)
        out.F32(value);
    for (float value : tables.rotations)
        out.F32(value);
    for (const std::vector<uint16_t>& q : tables.quaternions) {
        if (q.size() != 4)
            throw std::invalid_argument("a quaternion needs four indices");
        for (uint16_t index : q) {
            // With two rotation values the indices 0 and 1 pass and 2 throws.
            if (index >= tables.rotations.size())
                throw std::invalid_argument("a quaternion index lies outside the rotation values");
            out.U16(index);
        }
    }
    out.PatchTotalSize();
    return out.Take();
}

std::string LevelTablesWriter::BuildAnimations(const LevelTables& tables)
{
    ByteWriter out;
    out.Header(0, "CVLAN", AnimationsVersion);
    // No count is written, so index i sits at byte 13 + 2 * i; for example, i = 12 is at 37.
    // Adding a field in front would shift every offset held by the maps.
    for (uint16_t index : tables.animationIndices)
        out.U16(index);
    out.PatchTotalSize();
    return out.Take();
}

bool LevelTablesWriter::Write(const std::string& floatsHostPath, const std::string& animationsHostPath,
                              const LevelTables& tables)
{
    // The value file goes first, and if it fails the keyframe file is neither built nor written.
    // If only the second fails, the new value file stays in place.
    return WriteFileAtomically(floatsHostPath, BuildFloats(tables)) &&
           WriteFileAtomically(animationsHostPath, BuildAnimations(tables));
}

} // namespace ContentKit
