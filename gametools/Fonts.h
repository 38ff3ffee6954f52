#pragma once
// The game's numbered GUI fonts in the current language, described by
// "data\fonts_" + language code + ".ini": the number of fonts, the default
// font, then per font its glyph file, picture, opacity picture, height,
// default advance, spacing and lower-case aliases flag, as white-space
// separated tokens with "//" comments. Fonts are made through the widget
// factory, all at once or each on first use.
#include "gametools/FontDescription.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VantorEngine {
class Engine;
class FileManager;
class GUIFont;
class Log;
} // namespace VantorEngine

namespace GameTools {

class GUIHelper;

class Fonts {
public:
    // The game's windows ask for the fonts 0 to 12: a file that describes
    // fewer ends the program.
    static constexpr int32_t RequiredFontCount = 13;
    // More fonts than this is a damaged count, not a table.
    static constexpr int32_t MaxFontCount = 1024;

    // Reads the file; a file that cannot be read, a count out of range or a
    // file that ends before its count's entries ends the program through the
    // log's fatal error, naming the file. Unless createOnDemand, every font
    // is made at once in number order.
    Fonts(VantorEngine::Engine* engine, GUIHelper* factory, const std::string& languageCode, bool createOnDemand);
    virtual ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Reads the fonts file at path (below the file manager's base) into the
    // default font and the descriptions, ending the program as above.
    static void ReadTable(VantorEngine::Log* log, VantorEngine::FileManager* fileManager, const std::string& path,
                          int32_t& defaultFont, std::vector<FontDescription>& descriptions);

    // Makes the font when it does not exist yet; a number outside the table
    // ends the program.
    void CreateFont(int32_t number);
    VantorEngine::GUIFont* GetFont(int32_t number);

    VantorEngine::Engine* engine;
    VantorEngine::FileManager* fileManager;
    GUIHelper* factory;
    std::string path;
    int32_t defaultFont = 0;
    std::vector<FontDescription> descriptions;
    // Null until made.
    std::vector<VantorEngine::GUIFont*> fonts;
};

} // namespace GameTools
