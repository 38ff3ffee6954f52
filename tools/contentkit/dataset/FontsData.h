#pragma once
// The fonts of the default data set: the fonts file of each of the six
// languages with the game's 13 fonts, each font's glyph file, glyph sheet
// picture and opacity picture, baked from typefaces of Debian's font packages.
#include <filesystem>
#include <string>
#include <vector>

namespace ContentKit {

// One font of the game's font table.
struct GameFont {
    std::string role;     // what the game draws with it (written as a comment)
    std::string typeface; // file name under /usr/share/fonts/truetype
    unsigned pixelHeight; // cell height, equal to its height in interface units
    unsigned outline;     // outline radius in pixels, 0 for none
    std::string colours;  // name of the colour scheme of its picture
    // The outline kept inside the advances of the glyphs without it, so text
    // measures as the face without outline at the same ink size.
    bool keepsAdvances = false;
};

// The 13 fonts in font-number order.
const std::vector<GameFont>& GameFonts();

// The languages of the data set, in the order their files are written.
const std::vector<std::string>& FontLanguages();

// Writes under installRoot: data/fonts_<language>.ini for every language,
// data/fonts/*.fnt and data/textures/fonts/*.tga. Each typeface and size is
// baked once, with the characters of all six languages, and shared by every
// language and every font that draws with it. Throws std::runtime_error when
// a typeface is missing (scripts/setup installs them) or a file cannot be written.
void WriteFontsData(const std::filesystem::path& installRoot);

} // namespace ContentKit
