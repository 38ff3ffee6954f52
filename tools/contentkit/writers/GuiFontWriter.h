#pragma once
// Writes the GUI font file (VTFNT, version 201): the glyph table of a font
// whose glyphs are rectangles of one font texture.
#include <string>
#include <vector>

namespace ContentKit {

struct GuiFontGlyphRecord {
    char16_t code;
    float u, v, du, dv; // lower-left corner and size in texture coordinates
    float width;        // glyph width relative to the font height
};

// The file's bytes: u32 total size, "VTFNT", i32 version 201, u32 count, then
// 22-byte records (u16 code, f32 u, v, du, dv, width), little-endian, packed.
std::string BuildGuiFont(const std::vector<GuiFontGlyphRecord>& glyphs);
// Writes the file to a host path (see WriteFileAtomically); false on failure.
bool WriteGuiFont(const std::string& hostPath, const std::vector<GuiFontGlyphRecord>& glyphs);

} // namespace ContentKit
