#pragma once
// Writes GUI font files ("VTFNT", version 201): one 22-byte record per glyph
// (code, texture rectangle u, v, du, dv and width relative to the height)
// after the 13-byte header and the glyph count.
#include <string>
#include <vector>

namespace ContentKit {

struct GuiFontGlyphRecord {
    char16_t code;
    float u, v, du, dv, width;
};

// The file's bytes; the header's total size is the real size.
std::string BuildGuiFont(const std::vector<GuiFontGlyphRecord>& glyphs);
// Writes the file to a host path (folders created, never half written).
bool WriteGuiFont(const std::string& hostPath, const std::vector<GuiFontGlyphRecord>& glyphs);

} // namespace ContentKit
