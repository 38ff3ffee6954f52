#pragma once
// One font of a language's fonts file: its glyph file, picture and opacity
// picture, and the metrics the font gets once it is made.
#include <string>

namespace GameTools {

struct FontDescription {
    std::string fontFile;
    std::string picture;
    // May hold "32bit": the picture's own alpha channel is used.
    std::string opacityPicture;
    float height = 0.0f;
    // Advance of characters without glyph, relative to the height.
    float defaultAdvance = 0.0f;
    // Factor on glyph advances.
    float spacing = 0.0f;
    // Lower-case characters take the upper-case glyphs where the font lacks them.
    bool lowerCaseAliases = false;
};

} // namespace GameTools
