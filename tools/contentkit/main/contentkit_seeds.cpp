// contentkit_seeds CORPUS: writes a small seed corpus for each fuzz target
// into CORPUS/<target>/: packs for the pack reader, text files of every
// encoding for the text-file reader, sounds, pictures, shader libraries,
// models, octrees and particle files of both versions, settings files,
// registry files, game texts, typed binary files, the game's profiles,
// profile list and high scores, one small level's lists and files, the data
// set's block descriptions of every kind, level maps of the menus and fonts
// files, all made by the kit's writers.
#include "tools/contentkit/dataset/FontsData.h"
#include "tools/contentkit/dataset/LevelMapData.h"
#include "tools/contentkit/dataset/LevelsData.h"
#include "tools/contentkit/pictures/PictureSeeds.h"
#include "tools/contentkit/sounds/SoundSeeds.h"
#include "tools/contentkit/writers/AtomicFile.h"
#include "tools/contentkit/writers/ByteWriter.h"
#include "tools/contentkit/writers/FieldWriter.h"
#include "tools/contentkit/writers/HighScoresWriter.h"
#include "tools/contentkit/writers/LevelSeeds.h"
#include "tools/contentkit/writers/MapFileWriter.h"
#include "tools/contentkit/writers/ModelSeeds.h"
#include "tools/contentkit/writers/PackWriter.h"
#include "tools/contentkit/writers/ParticleWriter.h"
#include "tools/contentkit/writers/ProfileListWriter.h"
#include "tools/contentkit/writers/ProfileWriter.h"
#include "tools/contentkit/writers/ShaderLibrarySeeds.h"
#include "tools/contentkit/writers/TextFileWriter.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

using ContentKit::TextFileEncoding;

// Returns pairs of file name and file bytes, the form that main writes out. The three packs go
// from no entry at all, through a few unlike entries, to many entries in shared folders.
std::vector<std::pair<std::string, std::string>> Packs()
{
    std::vector<std::pair<std::string, std::string>> packs;
    packs.emplace_back("empty.pak", ContentKit::PackWriter().Build());

    ContentKit::PackWriter small;
    small.Add("data\\texts_en.ini", "MAIN_MENU_PLAY Play\r\n");
    // The length 13 is given because the bytes contain zeros: built from the bare literal, the
    // string would end at the first one. A change to the literal needs a new count. The path mixes
    // upper and lower case, unlike its neighbours.
    small.Add("DATA\\Models\\Ship.MLF", std::string("\x0D\0\0\0VTMLF\xC8\0\0\0", 13));
    // An entry with a name but no bytes, so the pack also holds a file of size zero.
    small.Add("data\\empty.bin", "");
    packs.emplace_back("small.pak", small.Build());

    ContentKit::PackWriter folders;
    // Twelve entries, fish0.ini to fish11.ini, share one folder, and the sound added after them
    // lies in a sibling folder below the same parent.
    for (int i = 0; i < 12; ++i)
        folders.Add("data\\fish\\fish" + std::to_string(i) + ".ini", "speed " + std::to_string(i) + "\r\n");
    folders.Add("data\\sounds\\menu.ogg", std::string(200, 's'));
    packs.emplace_back("folders.pak", folders.Build());
    return packs;
}

// Writes the same texts in each encoding, so the seeds of one text differ only in their bytes.
// With four encodings this makes four settings files, four word files, three unicode files and the
// one for line ends: twelve in all. Main puts them into two targets' folders.
std::vector<std::pair<std::string, std::string>> TextFiles()
{
    // Each "\\\\" in the source is two backslashes in the text. They stand once before a name and
    // once before a remark, next to a "//" remark and an empty line.
    const std::u16string settings = ContentKit::JoinLines(
        {u"// settings", u"v_mode 1024x768x32", u"\\\\v_vsync 0 \\\\ remark", u"", u"s_volume 0.500000"});
    const std::u16string words = ContentKit::JoinLines({u"fish 3 // count", u"0.5 -1.25 2e1", u"a//b / //"}, false);
    // Mixes an accented Latin letter with Cyrillic ones, which no single Windows ANSI code page
    // holds together; the loop below leaves the ANSI encoding out for this text. The last line has
    // no line end.
    const std::u16string unicode = u"caf\u00E9 \u20AC \u041C\u0438\u0440\r\nlast";
    const struct {
        const char* name;
        TextFileEncoding encoding;
    } encodings[] = {
        {"ansi", TextFileEncoding::Ansi},
        {"utf16be", TextFileEncoding::Utf16BE},
        {"utf16le", TextFileEncoding::Utf16LE},
        {"utf8", TextFileEncoding::Utf8},
    };
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : encodings) {
        files.emplace_back(std::string("settings_") + e.name + ".ini",
                           ContentKit::EncodeTextFile(settings, e.encoding));
        files.emplace_back(std::string("words_") + e.name + ".txt", ContentKit::EncodeTextFile(words, e.encoding));
        if (e.encoding != TextFileEncoding::Ansi)
            files.emplace_back(std::string("unicode_") + e.name + ".txt",
                               ContentKit::EncodeTextFile(unicode, e.encoding));
    }
    // Written as raw bytes, not through JoinLines, to get mixed line ends in one file: "\n", "\r",
    // "\n\r" and "\r\n" in turn.
    files.emplace_back("line_ends.txt", "a\nb\rc\n\rd\r\n");
    return files;
}

// Each file starts as a copy of the one before, so a setting changed in the plain file also
// reaches the bouncing and the old one unless they set it again.
std::vector<std::pair<std::string, std::string>> ParticleFiles()
{
    std::vector<std::pair<std::string, std::string>> files;
    VantorEngine::ParticleFile plain;
    plain.particleCount = 100;
    // Fills all six slots of both key arrays with one value, which gives a constant emission of 10
    // and a constant lifetime of 1.
    for (int j = 0; j < 6; ++j) {
        plain.parameters.emissionKeys[j] = 10.0f;
        plain.parameters.lifetimeKeys[j] = 1.0f;
    }
    files.emplace_back("plain.psf", ContentKit::BuildParticleFile(plain));

    VantorEngine::ParticleFile bouncing = plain;
    bouncing.parameters.gravityOn = 1;
    bouncing.parameters.floorOn = 1;
    bouncing.parameters.smoothEmission = 0;
    // Only slot 0 changes; slots 1 to 5 keep the 10 copied from the plain file, so this emission
    // is not constant.
    bouncing.parameters.emissionKeys[0] = 40.0f;
    bouncing.parameters.directionKeys[0] = VantorEngine::Vector3(0.0f, 0.0f, -1.0f);
    bouncing.parameters.speedSpreadKeys[2] = 0.5f;
    bouncing.emitterShape = 1;
    bouncing.spawnMin = VantorEngine::Vector3(-1.0f, -1.0f, 0.0f);
    bouncing.spawnMax = VantorEngine::Vector3(1.0f, 1.0f, 0.5f);
    files.emplace_back("bouncing.psf", ContentKit::BuildParticleFile(bouncing));

    // Keeps the gravity, floor and spawn box of the bouncing file; only the version and the
    // emitter shape differ.
    VantorEngine::ParticleFile old = bouncing;
    old.version = VantorEngine::ParticleFile::OldVersion;
    old.emitterShape = 2;
    files.emplace_back("old.psf", ContentKit::BuildParticleFile(old));
    return files;
}

// One list of lines in two encodings. It is plain ASCII, so both files carry the same text. The
// lines vary on purpose in form: a name in capitals, a value with a blank in it, leading and
// trailing blanks, both kinds of remark, and names without a value.
std::vector<std::pair<std::string, std::string>> SettingsFiles()
{
    std::vector<std::pair<std::string, std::string>> files;
    const std::u16string settings = ContentKit::JoinLines(
        {u"c_bat_speed 0.400000", u"fuzz_int 12", u"FUZZ_FLOAT 2.5 \\\\ remark", u"fuzz_bool 0", u"fuzz_string a b",
         u"fuzz_command", u"fuzz_locked 3", u"  \\\\v_mode  800x600x32  ", u"v_fullscreen 0 // comment",
         u"reset_config", u"exit now", u"unknown_name 1", u"s_volume"});
    files.emplace_back("game.ini", ContentKit::EncodeTextFile(settings, TextFileEncoding::Ansi));
    files.emplace_back("game_utf16le.ini", ContentKit::EncodeTextFile(settings, TextFileEncoding::Utf16LE));
    return files;
}

// Each record is one line with fields parted by tabs. V lines hold a key path, a name, a type
// letter and the data; K lines hold a key path alone.
std::vector<std::pair<std::string, std::string>> RegistryFiles()
{
    std::vector<std::pair<std::string, std::string>> files;
    files.emplace_back("product.reg", "V\tSOFTWARE\\Brindlecraft\\Saltmere\tLanguage\tS\tru\n"
                                      "V\tSOFTWARE\\Brindlecraft\\Saltmere\tVersion\tS\t100\n"
                                      "K\tControl Panel\\Desktop\n");
    // Repeats the key path of the first file in lower case, has data made of percent signs and hex
    // digits, and ends its lines in both "\r\n" and "\n".
    files.emplace_back("escaped.reg", "V\tsoftware\\brindlecraft\\saltmere\tlanguage\tS\t%41%0A%25\r\n"
                                      "V\tA\\B\tname\tD\tdata\nK\t\\\\x\\\\\n");
    return files;
}

// The game texts are headings in brackets, each followed by its text lines. The wide list is
// encoded twice; the ANSI file has its own bytes, since the list holds both accented Latin and
// Cyrillic letters.
std::vector<std::pair<std::string, std::string>> TextsFiles()
{
    std::vector<std::pair<std::string, std::string>> files;
    // Covers the uneven cases: a heading with blanks around it, empty lines before its text, a
    // heading with no text, a heading outside ASCII, and MAIN_MENU_PLAY given twice with different
    // texts.
    const std::u16string texts = ContentKit::JoinLines(
        {u"// game texts", u"[MAIN_MENU_PLAY]", u"Play", u"", u"  [TIP_3]  ", u"", u"  A tip  // remark", u"[EMPTY]",
         u"[CAF\u00C9]", u"\u041C\u0438\u0440 \u00E9", u"[MAIN_MENU_PLAY]", u"Second"});
    // ANSI text in the language's code page: Windows-1251 bytes for Russian.
    files.emplace_back("texts_ansi.ini",
                       "[MAIN_MENU_PLAY]\r\nPlay\r\n[RU]\r\n\xCC\xE8\xF0 \xE9\r\n[TIP_1]\r\n\r\n  tip // x\r\n");
    files.emplace_back("texts_utf8.ini", ContentKit::EncodeTextFile(texts, TextFileEncoding::Utf8));
    files.emplace_back("texts_utf16be.ini", ContentKit::EncodeTextFile(texts, TextFileEncoding::Utf16BE));
    return files;
}

// Builds three files with the same type tag: one with records, one that ends after its header, and
// one with another number in the header. For each, Header comes first and PatchTotalSize after the
// last record but before Take, because the total is known only when everything is written.
std::vector<std::pair<std::string, std::string>> TypedFiles()
{
    std::vector<std::pair<std::string, std::string>> files;
    ContentKit::ByteWriter scores;
    scores.Header(0, "CVHSF", 102);
    // Three records with the values 0, 1000 and 2000, each followed by a narrow and a wide string;
    // the wide one holds letters outside ASCII.
    for (int i = 0; i < 3; ++i) {
        scores.I32(1000 * i);
        scores.NarrowString("player " + std::to_string(i));
        scores.WideString(u"\u00E9t\u00E9");
    }
    scores.PatchTotalSize();
    files.emplace_back("highscores.hsf", scores.Take());
    ContentKit::ByteWriter empty;
    empty.Header(0, "CVHSF", 102);
    empty.PatchTotalSize();
    files.emplace_back("empty.hsf", empty.Take());
    ContentKit::ByteWriter older;
    // Differs from the two files above in the last Header argument, 101 in place of 102, and holds
    // a single number as its content.
    older.Header(0, "CVHSF", 101);
    older.I32(5);
    older.PatchTotalSize();
    files.emplace_back("older.hsf", older.Take());
    return files;
}

// The game's own user files as the game writes them: profiles with and
// without a saved game, a profile list with best times, a high-score table.
std::vector<std::pair<std::string, std::pair<std::string, std::string>>> UserFiles()
{
    // The outer pair names the target's folder and the inner pair the file and its bytes, so one
    // function can serve several targets.
    std::vector<std::pair<std::string, std::pair<std::string, std::string>>> files;
    ContentKit::ProfileRecord profile;
    profile.name = u"Mar\u00edna";
    profile.lastResults = {{0, 0, 50.5f, {1, 2, 3, 4, 5, 6}}, {0, 1, 70.0f, {7, 8, 9, 10, 11, 12}}};
    profile.bestResults = {{0, 0, 40.0f, {1, 2, 3, 4, 5, 6}}};
    profile.totalTime = 1234.5f;
    files.push_back({"profile_fuzz", {"plain.prf", ContentKit::WriteProfile(profile)}});
    // The same record is used again, so saved.prf differs from plain.prf only by the saved game.
    // The plain file has to be built before these fields are set.
    profile.hasSavedGame = true;
    profile.savedStage = 1;
    profile.savedLives = 4;
    profile.savedScore = 98765;
    profile.savedTime = 321.0f;
    files.push_back({"profile_fuzz", {"saved.prf", ContentKit::WriteProfile(profile)}});

    ContentKit::ProfileListRecord list;
    list.activeName = u"Ann";
    list.levelTimes = {{0, 0, 35.0f, u"Ann"}, {0, 1, 41.5f, u"Bob"}};
    list.stageTimes = {{0, 0, 300.0f, u"Ann"}};
    files.push_back({"profilelist_fuzz", {"profiles.pmf", ContentKit::WriteProfileList(list)}});
    // A default record, for a list without any times.
    files.push_back({"profilelist_fuzz", {"empty.pmf", ContentKit::WriteProfileList({})}});

    ContentKit::HighScoresRecord table;
    table.nextSerial = 3;
    // Two entries share the score 4000 and differ in their last number, 2 and 1. All three last
    // numbers, 0, 2 and 1, are below nextSerial.
    table.entries = {{u"Ann", 5000, 0}, {u"Bob", 4000, 2}, {u"\u041C\u0438\u0440", 4000, 1}};
    files.push_back({"highscores_fuzz", {"highscores.hsf", ContentKit::WriteHighScores(table)}});
    return files;
}

// The level's files, each behind the byte that makes the target replace it.
std::vector<std::pair<std::string, std::pair<std::string, std::string>>> LevelFiles()
{
    std::vector<std::pair<std::string, std::pair<std::string, std::string>>> files;
    const auto level = ContentKit::LevelSeeds();
    // Searches the level's files by exact path and returns a copy of the bytes. A path that is not
    // among them gives an empty string, and the seed is then its leading byte alone.
    const auto find = [&](const std::string& name) {
        for (const auto& [path, bytes] : level)
            if (path == name)
                return bytes;
        return std::string();
    };
    const char* const lists[] = {"data/levels/stages.ini", "data/levels/stage0/levels.ini"};
    // The index is both the number in the seed's name and its leading byte, so the order of the
    // array matters: stages.ini gets byte 0 and levels.ini byte 1. The byte is built with
    // std::string(1, ...) because a zero byte in a plain literal would end it.
    for (int i = 0; i < 2; ++i)
        files.push_back({"levellists_fuzz",
                         {"list" + std::to_string(i) + ".txt", std::string(1, static_cast<char>(i)) + find(lists[i])}});
    const char* const own[] = {
        "data/levels/floats.flt",       "data/levels/animations.lan",        "data/levels/stage0/level0.map",
        "data/blocks/bricks/brick.ini", "data/blocks/bricks/brick_hard.ini", "data/fields/basic.fld"};
    // The same scheme with bytes 0 to 5. The field file comes last and gets 5, the byte that
    // DataSetFiles also puts before its fields, so moving it means changing both places. The bound
    // must match the array's length.
    for (int i = 0; i < 6; ++i)
        files.push_back({"levelfiles_fuzz",
                         {"file" + std::to_string(i) + ".bin", std::string(1, static_cast<char>(i)) + find(own[i])}});
    return files;
}

// Every block type of the data set behind its kind byte (the high bit turns
// fragments on), the data set's fields for the level target, the menus' map
// for the data set's stages and for a small game, and fonts files in two
// encodings.
std::vector<std::pair<std::string, std::pair<std::string, std::string>>> DataSetFiles()
{
    std::vector<std::pair<std::string, std::pair<std::string, std::string>>> files;
    // The loop below walks a second list from LevelBlockTypes() while it appends to this one;
    // walking this vector itself would leave the loop with invalid iterators once push_back
    // reallocates.
    std::vector<ContentKit::BlockTypeData> types = ContentKit::LevelBlockTypes();
    // Counts a level once failed on: a brick of 700 texture frames (each a
    // texture of its own) and a chest whose treasures overflow their sum.
    for (ContentKit::BlockTypeData type : ContentKit::LevelBlockTypes()) {
        // The loop variable is a copy, so the changes do not touch the listed type. The new name
        // matters because it becomes the seed's file name: without it, this seed and the one for
        // brick_red would share one file.
        if (type.name == "brick_red") {
            type.name = "brick_frames";
            type.model = "brick.mlf";
            type.textureFrames = 700;
            type.textureSpeed = 1.0f;
            types.push_back(type);
        } else if (type.name == "chest_large") {
            type.name = "chest_overflow";
            // 2147483647 is the largest signed 32-bit value, so the sum leaves that range as soon
            // as two of the three are added: 2147483647 + 2147483647 = 4294967294.
            type.chestValues = {2, 2147483647, 2147483647, 2147483647};
            types.push_back(type);
        }
    }
    // The kind sits in the low seven bits and 0x80 is set on top of it: a kind of 3 would give the
    // byte 0x83.
    for (const ContentKit::BlockTypeData& type : types)
        files.push_back({"blockdescriptions_fuzz",
                         {type.name + ".ini", std::string(1, static_cast<char>(type.kind | 0x80)) +
                                                  ContentKit::BlockDescriptionWriter::Build(type)}});
    for (const auto& [name, walls] : ContentKit::LevelFields())
        files.push_back({"levelfiles_fuzz", {name, std::string(1, '\x05') + ContentKit::FieldWriter::Build(walls)}});

    // One number for each stage, its count of levels, which is the form LevelMapElements takes.
    // The literal {2, 1} further down is a game of two stages, with two levels and one.
    std::vector<size_t> stages;
    for (const auto& levels : ContentKit::LevelSourceFiles())
        stages.push_back(levels.size());
    files.push_back({"mapfile_fuzz", {"base.mpf", ContentKit::WriteMapFile(ContentKit::LevelMapElements(stages))}});
    files.push_back({"mapfile_fuzz", {"small.mpf", ContentKit::WriteMapFile(ContentKit::LevelMapElements({2, 1}))}});
    // A map file without any element.
    files.push_back({"mapfile_fuzz", {"empty.mpf", ContentKit::WriteMapFile({})}});

    // These three lines come before the fonts. The second is a count kept as literal text, not
    // worked out from GameFonts().
    std::vector<std::u16string> lines = {u"// fonts: count, default, then one line per font", u"13", u"2"};
    for (const ContentKit::GameFont& font : ContentKit::GameFonts()) {
        // The font number comes from the lines already present: with the three lines above, the
        // first font gets 3 - 3 = 0 and the next 4 - 3 = 1. Another line at the top would need a
        // larger number here.
        const std::string name = "font" + std::to_string(lines.size() - 3);
        const std::string line = "data\\fonts\\" + name + ".fnt fonts\\" + name + ".tga fonts\\" + name +
                                 "_alpha.tga " + std::to_string(font.pixelHeight) + " 0.3 1 " +
                                 (font.outline ? "1" : "0") + " // " + font.role;
        // Widens each char to one char16_t, which keeps the text right only for ASCII, so a font's
        // role must be ASCII too.
        lines.emplace_back(line.begin(), line.end());
    }
    const std::u16string fonts = ContentKit::JoinLines(lines);
    files.push_back({"fonts_fuzz", {"fonts_ansi.ini", ContentKit::EncodeTextFile(fonts, TextFileEncoding::Ansi)}});
    files.push_back(
        {"fonts_fuzz", {"fonts_utf16le.ini", ContentKit::EncodeTextFile(fonts, TextFileEncoding::Utf16LE)}});
    return files;
}

} // namespace

// Builds each group of seeds in memory and writes it below the folder of its target. Returns 2 for
// a wrong argument count, 1 when an exception ends the work, and 0 after the last group; files
// written before an exception stay.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: contentkit_seeds CORPUS\n");
        return 2;
    }
    const std::string corpus = argv[1];
    try {
        // Counts the files for which WriteFileAtomically returned true, and is printed at the end.
        int written = 0;
        for (const auto& [name, bytes] : Packs())
            written += ContentKit::WriteFileAtomically(corpus + "/pack_fuzz/" + name, bytes) ? 1 : 0;
        for (const auto& [name, bytes] : ParticleFiles())
            written += ContentKit::WriteFileAtomically(corpus + "/particle_fuzz/" + name, bytes) ? 1 : 0;
        for (const auto& [name, bytes] : TextFiles())
            written += ContentKit::WriteFileAtomically(corpus + "/textfile_fuzz/" + name, bytes) ? 1 : 0;
        for (const auto& [name, bytes] : ContentKit::WavSeeds())
            written += ContentKit::WriteFileAtomically(corpus + "/wav_fuzz/" + name, bytes) ? 1 : 0;
        for (const auto& [name, bytes] : ContentKit::OggSeeds())
            written += ContentKit::WriteFileAtomically(corpus + "/ogg_fuzz/" + name, bytes) ? 1 : 0;
        for (const auto& [name, bytes] : ContentKit::TgaSeeds())
            written += ContentKit::WriteFileAtomically(corpus + "/tga_fuzz/" + name, bytes) ? 1 : 0;
        for (const auto& [name, bytes] : ContentKit::JpegSeeds())
            written += ContentKit::WriteFileAtomically(corpus + "/jpeg_fuzz/" + name, bytes) ? 1 : 0;
        for (const auto& [name, bytes] : ContentKit::ShaderLibrarySeeds())
            written += ContentKit::WriteFileAtomically(corpus + "/shaderlib_fuzz/" + name, bytes) ? 1 : 0;
        for (const auto& [name, bytes] : ContentKit::ModelSeeds())
            written += ContentKit::WriteFileAtomically(corpus + "/model_fuzz/" + name, bytes) ? 1 : 0;
        for (const auto& [name, bytes] : ContentKit::OctreeSeeds())
            written += ContentKit::WriteFileAtomically(corpus + "/octree_fuzz/" + name, bytes) ? 1 : 0;
        for (const auto& [name, bytes] : SettingsFiles())
            written += ContentKit::WriteFileAtomically(corpus + "/config_fuzz/" + name, bytes) ? 1 : 0;
        // The text files go to the settings target as well, next to SettingsFiles(). Both share
        // one folder, so their file names must differ, as game.ini and settings_ansi.ini do.
        for (const auto& [name, bytes] : TextFiles())
            written += ContentKit::WriteFileAtomically(corpus + "/config_fuzz/" + name, bytes) ? 1 : 0;
        for (const auto& [name, bytes] : RegistryFiles())
            written += ContentKit::WriteFileAtomically(corpus + "/registry_fuzz/" + name, bytes) ? 1 : 0;
        for (const auto& [name, bytes] : TextsFiles())
            written += ContentKit::WriteFileAtomically(corpus + "/texts_fuzz/" + name, bytes) ? 1 : 0;
        for (const auto& [name, bytes] : TypedFiles())
            written += ContentKit::WriteFileAtomically(corpus + "/checkedfile_fuzz/" + name, bytes) ? 1 : 0;
        // From here on the groups carry their own target name, which becomes the folder.
        for (const auto& [target, file] : UserFiles())
            written += ContentKit::WriteFileAtomically(corpus + "/" + target + "/" + file.first, file.second) ? 1 : 0;
        for (const auto& [target, file] : DataSetFiles())
            written += ContentKit::WriteFileAtomically(corpus + "/" + target + "/" + file.first, file.second) ? 1 : 0;
        // Shares the levelfiles_fuzz folder with the fields of DataSetFiles(), so a field must not
        // take a name like file0.bin, or this loop would replace its seed.
        for (const auto& [target, file] : LevelFiles())
            written += ContentKit::WriteFileAtomically(corpus + "/" + target + "/" + file.first, file.second) ? 1 : 0;
        std::printf("%d seeds written into %s\n", written, corpus.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "contentkit_seeds: %s\n", error.what());
        return 1;
    }
    return 0;
}
