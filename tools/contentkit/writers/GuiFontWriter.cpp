/*
 * Packs glyph records into a font file in the order given, without sorting them or checking for
 * duplicate codes.
 */
#include "tools/contentkit/writers/GuiFontWriter.h"

#include "tools/contentkit/writers/AtomicFile.h"
#include "tools/contentkit/writers/ByteWriter.h"

namespace ContentKit {

std::string BuildGuiFont(const std::vector<GuiFontGlyphRecord>& glyphs)
{
    ByteWriter out;
    out.Header(0, "VTFNT", 201);
    out.U32(static_cast<uint32_t>(glyphs.size()));
    // Fields go out one at a time because the struct in memory may hold padding after the two-byte
    // code. Ten glyphs give 13 + 4 + 220 = 237 bytes.
    for (const GuiFontGlyphRecord& glyph : glyphs) {
        out.U16(static_cast<uint16_t>(glyph.code));
        out.F32(glyph.u);
        out.F32(glyph.v);
        out.F32(glyph.du);
        out.F32(glyph.dv);
        out.F32(glyph.width);
    }
    out.PatchTotalSize();
    return out.Take();
}

bool WriteGuiFont(const std::string& hostPath, const std::vector<GuiFontGlyphRecord>& glyphs)
{
    return WriteFileAtomically(hostPath, BuildGuiFont(glyphs));
}

} // namespace ContentKit
