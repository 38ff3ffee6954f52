#pragma once
// Every text the game shows, in the chosen language: a table from an
// upper-case key to a UTF-16 text, read once from "data\texts_" + language
// code + ".ini" (loose or in a pack).
//
// In the file a key line is, once trimmed, "[" + key + "]"; the key's text is
// the next non-empty line, with its "//" comment removed and its spaces kept.
// The first text of a key wins. ANSI files are read in the language's code
// page (Windows-1251 for Russian, Windows-1252 otherwise) whatever the host's
// locale; UTF-8 and UTF-16 files carry their own encoding.
#include "platform/locale/Locale.h"

#include <cstdint>
#include <map>
#include <string>

namespace VantorEngine {
class FileManager;
class FileTextual;
class Log;
} // namespace VantorEngine

namespace GameTools {

class GameTexts {
public:
    // Reads the file at once; a file that cannot be read ends the program
    // (the log's fatal "Failed to read game texts: " naming the file and
    // why). A file that holds no text is said; English texts are then used,
    // or, for English itself, the program ends the same way.
    GameTexts(VantorEngine::Log* log, VantorEngine::FileManager* fileManager, const std::string& languageCode);
    virtual ~GameTexts();
    GameTexts(const GameTexts&) = delete;
    GameTexts& operator=(const GameTexts&) = delete;

    void Load();
    // The text of the key in upper case; "UNKNOWN" when the file has none.
    std::u16string GetText(const std::string& key) const;
    // The text of the key followed by the number in decimal ("TIP_" and 3: TIP_3).
    std::u16string GetTextNumbered(const std::string& key, int32_t number) const;
    // The key's text as a label: followed by its colon, set as the language
    // sets it ("Resolution:", "Résolution :").
    std::u16string GetLabel(const std::string& key) const;

    // A text followed by a mark the code adds ('!', '?', ':' or ';'), set as
    // the language sets it. French puts a no-break space before each of these
    // marks, so that the mark stays with its word; the other languages write
    // it straight after the word. Spanish also opens an exclamation or a
    // question with its inverted mark ("¡Hola de nuevo, Ann!"), unless the
    // text already opens with it.
    static std::u16string Punctuated(const std::string& languageCode, const std::u16string& text, char16_t mark);
    std::u16string Punctuated(const std::u16string& text, char16_t mark) const;

    VantorEngine::Log* log;
    VantorEngine::FileManager* fileManager;
    // The language's code ("en", "fr", ...), for the few rules of its
    // typography the texts alone cannot carry (Punctuated).
    std::string languageCode;
    std::string path;
    platform::CodePage codePage;
    std::map<std::string, std::u16string> texts;

private:
    // Reads the table from the path, as the class comment describes.
    void Read();
    bool ReadText(VantorEngine::FileTextual& file, std::u16string& text) const;
};

} // namespace GameTools
