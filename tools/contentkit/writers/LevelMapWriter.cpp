/*
 * Serialises a level map in two passes over the blocks: first their fixed data, then their
 * stacking links. Values are copied without checks, apart from the length limit that NarrowString
 * puts on strings and type names.
 */
#include "tools/contentkit/writers/LevelMapWriter.h"

#include "tools/contentkit/writers/AtomicFile.h"
#include "tools/contentkit/writers/ByteWriter.h"

namespace ContentKit {

std::string LevelMapWriter::Build(const LevelMapData& map)
{
    ByteWriter out;
    out.Header(0, "CVMAP", Version);
    out.U32(map.frames);
    out.F32(map.keyframesPerSecond);
    out.U32(static_cast<uint32_t>(map.strings.size()));
    for (const std::string& text : map.strings)
        out.NarrowString(text);
    out.U32(static_cast<uint32_t>(map.blocks.size()));
    // Both are byte offsets into the separate CVLAN file, counted from its start, so the smallest
    // useful value is 13, just past that file's header.
    out.U32(map.posBase);
    out.U32(map.rotBase);
    for (const MapBlock& block : map.blocks) {
        out.NarrowString(block.typeName);
        out.I32(block.flags);
        out.I32(block.textureIndex);
        out.I32(block.opacityIndex);
        for (float value : block.position)
            out.F32(value);
    }
    // The links form a section of their own after all the blocks, so they can't be merged into the
    // loop above. A block with nothing below and block 1 above writes 0, then 1, 1.
    for (const MapBlock& block : map.blocks) {
        for (const std::vector<uint16_t>* list : {&block.below, &block.above}) {
            out.U16(static_cast<uint16_t>(list->size()));
            for (uint16_t index : *list)
                out.U16(index);
        }
    }
    out.PatchTotalSize();
    return out.Take();
}

bool LevelMapWriter::Write(const std::string& hostPath, const LevelMapData& map)
{
    return WriteFileAtomically(hostPath, Build(map));
}

} // namespace ContentKit
