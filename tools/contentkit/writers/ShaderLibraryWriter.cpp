/*
 * Collects shader entries and serialises them as a header, an entry count, an offset table and the
 * entry bodies. Add validates an entry before storing a copy, so EntryBytes can write without
 * checks. Build serialises all bodies first, because the offsets depend on their sizes, and leaves
 * the stored entries unchanged, so it can be called again with either order. Write saves the
 * index-order layout.
 */
#include "tools/contentkit/writers/ShaderLibraryWriter.h"

#include "tools/contentkit/writers/AtomicFile.h"
#include "tools/contentkit/writers/ByteWriter.h"

#include <stdexcept>

namespace ContentKit {

namespace {

std::string EntryBytes(const ShaderEntryRecord& entry)
{
    ByteWriter out;
    out.U32(entry.flags);
    for (const auto& color : entry.colors)
        for (float channel : color)
            out.F32(channel);
    out.F32(entry.valueA);
    out.F32(entry.valueB);
    out.U32(entry.sourceBlend);
    out.U32(entry.destinationBlend);
    out.U32(static_cast<uint32_t>(entry.stages.size()));
    for (const ShaderStageRecord& stage : entry.stages) {
        out.U32(stage.flags);
        out.U32(stage.type);
        // The layout depends on the type just written: type 0 goes straight on to the texture
        // names, and types 2 to 4 carry frame data but no grid. The fields after this point
        // therefore have no fixed distance from the stage's start.
        if (stage.type != 0) {
            out.U32(stage.frameCount);
            out.F32(stage.speed);
        }
        if (stage.type == 1) {
            out.U32(stage.columns);
            out.U32(stage.rows);
        }
        out.NarrowString(stage.texture);
        out.NarrowString(stage.opacity);
        out.U32(stage.addressU);
        out.U32(stage.addressV);
        out.F32(stage.scaleU);
        out.F32(stage.scaleV);
        out.F32(stage.offsetU);
        out.F32(stage.offsetV);
    }
    return out.Take();
}

} // namespace

size_t ShaderLibraryWriter::Add(const ShaderEntryRecord& entry)
{
    // All checks run before the entry is stored, so a throw leaves the list and the indices
    // already handed out as they were.
    if (entry.stages.size() > MaxStages)
        throw std::invalid_argument("a shader has at most four stages");
    for (const ShaderStageRecord& stage : entry.stages) {
        if (stage.type > 4)
            throw std::invalid_argument("unknown shader stage type");
        if (stage.type != 0 && stage.frameCount == 0)
            throw std::invalid_argument("an animated stage needs at least one frame");
        if (stage.type == 1 && (stage.columns == 0 || stage.rows == 0))
            throw std::invalid_argument("a sprite sheet needs at least one column and one row");
        if (stage.texture.size() > 254 || stage.opacity.size() > 254)
            throw std::invalid_argument("texture name longer than 254 characters");
    }
    entries.push_back(entry);
    return entries.size() - 1;
}

std::string ShaderLibraryWriter::Build(bool reversed) const
{
    std::vector<std::string> bodies;
    for (const ShaderEntryRecord& entry : entries)
        bodies.push_back(EntryBytes(entry));

    // The 17 bytes before the table include the four-byte count, and each entry adds a four-byte
    // offset. With two entries the first body starts at 25.
    const uint32_t tableEnd = 17 + 4 * static_cast<uint32_t>(entries.size());
    std::vector<uint32_t> offsets(entries.size());
    uint32_t position = tableEnd;
    for (size_t k = 0; k < entries.size(); ++k) {
        // Here k is the place in the file and i the entry's index. With three entries reversed, i
        // runs 2, 1, 0, so entry 2 gets the smallest offset while the table still starts with
        // entry 0.
        const size_t i = reversed ? entries.size() - 1 - k : k;
        offsets[i] = position;
        position += static_cast<uint32_t>(bodies[i].size());
    }

    ByteWriter out;
    out.Header(0, "VTSRF", Version);
    out.U32(static_cast<uint32_t>(entries.size()));
    for (uint32_t offset : offsets)
        out.U32(offset);
    // The bodies must go out in the same order in which the offsets were assigned, or the table
    // would point at the wrong entries.
    for (size_t k = 0; k < entries.size(); ++k)
        out.Bytes(bodies[reversed ? entries.size() - 1 - k : k]);
    out.PatchTotalSize();
    return out.Take();
}

bool ShaderLibraryWriter::Write(const std::string& hostPath) const
{
    return WriteFileAtomically(hostPath, Build());
}

} // namespace ContentKit
