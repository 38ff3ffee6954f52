#include "tools/contentkit/dataset/FontsData.h"

#include "tools/contentkit/fonts/FontBaker.h"
#include "tools/contentkit/fonts/FontCharacterSet.h"
#include "tools/contentkit/fonts/GlyphSheetPaint.h"
#include "tools/contentkit/writers/AtomicFile.h"
#include "tools/contentkit/writers/GuiFontWriter.h"
#include "tools/contentkit/writers/TextFileWriter.h"
#include "tools/contentkit/writers/TgaWriter.h"

#include <cctype>
#include <cstdio>
#include <future>
#include <map>
#include <set>
#include <stdexcept>

namespace ContentKit {

namespace {

const char* const TypefaceFolder = "/usr/share/fonts/truetype/";

// Body text in a clear sans, its highlighted words and figures in the same
// glyphs in gold: marked words are laid out with the body text's advances,
// so the two must advance alike. The statistics lines in its monospace cut;
// titles, buttons and the large game texts in a round display face. Every
// text that can stand over the open water has a dark outline: the body text
// (the main menu's greeting) and the small change-profile line under it.
// Their outlines stay inside the plain glyphs' advances, so these fonts
// measure text as the plain face of the same letter size would and the
// windows laid out for them keep their room; their cells are taller by the
// outline.
const std::vector<GameFont> GameFontList = {
    {"statistics lines", "dejavu/DejaVuSansMono.ttf", 14, 0, "grey"},
    {"pause and game-over texts", "comfortaa/Comfortaa-Bold.ttf", 64, 3, "sand"},
    {"body text", "dejavu/DejaVuSans.ttf", 22, 1, "white", true},
    {"highlighted text and figures", "dejavu/DejaVuSans.ttf", 22, 1, "gold", true},
    {"change-profile line", "dejavu/DejaVuSans.ttf", 20, 2, "white", true},
    {"change-profile line hovered, tips", "dejavu/DejaVuSans.ttf", 20, 2, "gold", true},
    {"loading text", "comfortaa/Comfortaa-Bold.ttf", 26, 2, "white"},
    {"titles and main menu buttons", "comfortaa/Comfortaa-Bold.ttf", 34, 2, "sand"},
    {"button labels", "comfortaa/Comfortaa-Bold.ttf", 24, 1, "white"},
    {"notices and edit boxes", "dejavu/DejaVuSans.ttf", 18, 1, "white"},
    {"large body text", "dejavu/DejaVuSans-Bold.ttf", 24, 2, "white"},
    {"floating inscriptions", "comfortaa/Comfortaa-Bold.ttf", 26, 2, "plain"},
    {"game panel figures", "comfortaa/Comfortaa-Bold.ttf", 26, 2, "gold"},
};

const std::vector<std::string> Languages = {"en", "ru", "ge", "fr", "it", "sp"};

const std::map<std::string, GlyphColours>& ColourSchemes()
{
    const Rgba deepWater{6, 30, 48, 255};
    static const std::map<std::string, GlyphColours> schemes = {
        {"grey", {{236, 236, 236, 255}, {200, 206, 210, 255}, deepWater}},
        {"white", {{255, 255, 255, 255}, {214, 236, 244, 255}, deepWater}},
        {"plain", {{255, 255, 255, 255}, {255, 255, 255, 255}, deepWater}},
        {"gold", {{255, 240, 170, 255}, {238, 182, 60, 255}, deepWater}},
        {"sand", {{255, 251, 230, 255}, {244, 200, 112, 255}, deepWater}},
    };
    return schemes;
}

std::string BakeName(const GameFont& font)
{
    std::string stem = std::filesystem::path(font.typeface).stem().string();
    for (char& c : stem)
        c = c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string name = stem + "_" + std::to_string(font.pixelHeight);
    if (font.outline > 0)
        name += "_o" + std::to_string(font.outline) + (font.keepsAdvances ? "_in" : "");
    return name;
}

std::string PictureName(const GameFont& font)
{
    return BakeName(font) + "_" + font.colours;
}

void Save(const std::filesystem::path& path, const std::string& bytes)
{
    if (!WriteFileAtomically(path.string(), bytes))
        throw std::runtime_error("cannot write \"" + path.string() + "\"");
}

// Bakes one typeface at one size and writes its glyph file, its opacity
// picture and one picture per colour scheme asked for. Returns the advance of
// the space relative to the height.
float BakeAndWrite(const GameFont& font, const std::set<std::string>& schemes, const std::filesystem::path& root)
{
    const std::string typeface = TypefaceFolder + font.typeface;
    if (!std::filesystem::exists(typeface))
        throw std::runtime_error("typeface \"" + typeface + "\" is missing: run scripts/setup");
    FontBakeRequest request;
    request.typefacePath = typeface;
    request.pixelHeight = font.pixelHeight;
    request.outline = font.outline;
    request.outlineWidensCells = !font.keepsAdvances;
    request.characters = GameCharacterSet();
    FontBaker baker;
    const BakedFont baked = baker.Bake(request);
    if (!baked.missing.empty()) {
        char code[8];
        std::snprintf(code, sizeof code, "%04X", unsigned(baked.missing.front()));
        throw std::runtime_error("typeface \"" + typeface + "\" lacks U+" + code + " and " +
                                 std::to_string(baked.missing.size() - 1) + " more of the game's characters");
    }
    if (baked.clippedRows > 0)
        throw std::runtime_error("glyphs of \"" + typeface + "\" do not fit cells of " +
                                 std::to_string(font.pixelHeight) + " pixels");

    const std::string name = BakeName(font);
    Save(root / "data" / "fonts" / (name + ".fnt"), BuildGuiFont(baked.glyphs));
    TgaOptions grey;
    grey.bits = 8;
    Save(root / "data" / "textures" / "fonts" / (name + "_alpha.tga"), WriteTga(baked.opacity, grey));
    for (const std::string& scheme : schemes) {
        const Picture picture = PaintGlyphSheet(baked, ColourSchemes().at(scheme));
        Save(root / "data" / "textures" / "fonts" / (name + "_" + scheme + ".tga"), WriteTga(picture, TgaOptions{}));
    }
    return baked.spaceWidth;
}

std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", double(value));
    return text;
}

std::string FontsFile(const std::string& language, const std::map<std::string, float>& spaceWidths)
{
    std::vector<std::u16string> lines;
    const auto add = [&lines](const std::string& line) { lines.emplace_back(line.begin(), line.end()); };
    add("// Fonts of the \"" + language + "\" interface: the number of fonts, the default font, then one");
    add("// line per font: glyph file, picture, opacity picture, height, default advance, spacing,");
    add("// lower-case aliases.");
    add(std::to_string(GameFontList.size()));
    add("2");
    for (size_t i = 0; i < GameFontList.size(); ++i) {
        const GameFont& font = GameFontList[i];
        const std::string name = BakeName(font);
        add("// " + std::to_string(i) + ": " + font.role);
        add("data\\fonts\\" + name + ".fnt fonts\\" + PictureName(font) + ".tga fonts\\" + name + "_alpha.tga " +
            std::to_string(font.pixelHeight) + " " + Number(spaceWidths.at(name)) + " 1 0");
    }
    return EncodeTextFile(JoinLines(lines), TextFileEncoding::Ansi);
}

} // namespace

const std::vector<GameFont>& GameFonts()
{
    return GameFontList;
}

const std::vector<std::string>& FontLanguages()
{
    return Languages;
}

void WriteFontsData(const std::filesystem::path& installRoot)
{
    // One bake per typeface, size and outline, with every colour scheme its
    // fonts use; the bakes run side by side.
    std::map<std::string, std::pair<const GameFont*, std::set<std::string>>> bakes;
    for (const GameFont& font : GameFontList) {
        auto& bake = bakes[BakeName(font)];
        bake.first = &font;
        bake.second.insert(font.colours);
    }
    std::map<std::string, std::future<float>> running;
    for (const auto& [name, bake] : bakes)
        running[name] = std::async(std::launch::async, BakeAndWrite, std::cref(*bake.first), std::cref(bake.second),
                                   std::cref(installRoot));
    std::map<std::string, float> spaceWidths;
    for (auto& [name, result] : running)
        spaceWidths[name] = result.get();

    for (const std::string& language : Languages)
        Save(installRoot / "data" / ("fonts_" + language + ".ini"), FontsFile(language, spaceWidths));
}

} // namespace ContentKit
