/*
 * Loads one language's texts into a map and answers lookups from it. The constructor runs Load,
 * which has Read fill the map and, if it comes out empty, switches to English and tries again.
 * Read finds the key lines and lets ReadText fetch what follows, converting ANSI bytes by the code
 * page chosen for the language. GetTextNumbered and GetLabel both build on GetText.
 */
#include "gametools/GameTexts.h"

#include "engine/core/FileError.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "gametools/LanguageEntry.h"
#include "platform/folders/Folders.h"
#include "platform/folders/HostPath.h"

#include <memory>

namespace GameTools {

namespace {

// Expects a trimmed line. The length is tested first because front and back are undefined on an
// empty string; "[]" passes as an empty key.
bool IsKeyLine(const std::string& line)
{
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// The code page the language's ANSI files are written in.
platform::CodePage CodePageOfLanguage(const std::string& code)
{
    const std::string lowered = VantorEngine::ToLowerCopy(code);
    for (const LanguageEntry& entry : MakeLanguageTable()) {
        if (entry.code == lowered)
            return platform::CodePageOfLocale(entry.name);
    }
    // A code outside the table is read as Windows-1252.
    return platform::CodePage::Western1252;
}

} // namespace

GameTexts::GameTexts(VantorEngine::Log* log, VantorEngine::FileManager* fileManager, const std::string& languageCode)
    : log(log), fileManager(fileManager), languageCode(languageCode), path("data\\texts_" + languageCode + ".ini"),
      codePage(CodePageOfLanguage(languageCode))
{
    Load();
}

GameTexts::~GameTexts() = default;

void GameTexts::Load()
{
    Read();
    if (!texts.empty())
        return;
    // A file without one text would show "UNKNOWN" on every label: English
    // stands in for another language, and English itself cannot be done
    // without.
    const std::string shown = platform::ToShownPath(fileManager->HostPath(path));
    const std::string english = "data\\texts_en.ini";
    if (VantorEngine::ToLowerCopy(languageCode) == "en" || !fileManager->Exists(english)) {
        log->Error("The texts file \"" + shown + "\" holds no texts");
        log->Fatal("Failed to read game texts: \"" + shown + "\" holds no texts");
    }
    log->Error("The texts file \"" + shown + "\" holds no texts: the English texts of \"" +
               platform::ToShownPath(fileManager->HostPath(english)) + "\" are used instead");
    // Code, path and code page change together, so Punctuated follows English rules as well. The
    // repeated Load cannot recurse again: with "en" it either finds texts or takes the fatal
    // branch.
    languageCode = "en";
    path = english;
    codePage = CodePageOfLanguage(languageCode);
    Load();
}

void GameTexts::Read()
{
    texts.clear();
    if (!fileManager->Exists(path)) {
        const std::string shown = fileManager->MissingShownPath(path);
        log->Error("Failed to open \"" + shown + "\" file");
        log->Fatal("Failed to read game texts: \"" + shown + "\" is missing");
    }
    try {
        std::unique_ptr<VantorEngine::FileTextual> file(fileManager->OpenTextual(path, false));
        std::string line;
        while (file->ReadLine(line, true, false)) {
            VantorEngine::TrimLeft(line);
            VantorEngine::TrimRight(line);
            if (!IsKeyLine(line))
                continue;
            std::u16string text;
            // Skips empty lines up to the text. A key line straight after another is taken as its
            // text: from the lines [A], [B], Hello, A gets "[B]" and B gets no entry.
            while (ReadText(*file, text) && text.empty()) {}
            // "[TIP_3]" has 7 characters, so 5 are taken from index 1. An existing key is not
            // overwritten by emplace, so the first text stands. Keys are stored as written, and
            // GetText finds only those in upper case.
            if (!text.empty())
                texts.emplace(line.substr(1, line.size() - 2), text);
        }
    } catch (const VantorEngine::FileError& error) {
        log->Error(error.message);
        const std::string host = fileManager->HostPath(path);
        const std::string reason = platform::UnreadableReason(host);
        log->Fatal("Failed to read game texts: \"" + platform::ToShownPath(host) + "\" cannot be read (" +
                   (reason.empty() ? error.Explained() : reason) + ")");
    }
}

bool GameTexts::ReadText(VantorEngine::FileTextual& file, std::u16string& text) const
{
    text.clear();
    if (file.encoding != VantorEngine::TextEncoding::Ansi)
        return file.ReadWideLine(text);
    // ANSI bytes are the language's code page, not the host's.
    std::string bytes;
    if (!file.ReadLine(bytes, true, false))
        return false;
    text = platform::CodePageToWide(codePage, bytes);
    return true;
}

std::u16string GameTexts::GetText(const std::string& key) const
{
    const auto found = texts.find(VantorEngine::ToUpperCopy(key));
    return found == texts.end() ? u"UNKNOWN" : found->second;
}

std::u16string GameTexts::GetTextNumbered(const std::string& key, int32_t number) const
{
    return GetText(key + std::to_string(number));
}

std::u16string GameTexts::GetLabel(const std::string& key) const
{
    // A missing key still gives a label, "UNKNOWN" with its colon.
    return Punctuated(GetText(key), u':');
}

// French "Son" with ':' becomes "Son", a no-break space and the colon, while an empty French text
// gets the bare mark. Spanish "Hola" with '!' becomes "¡Hola!", and "¡Hola" is not opened twice. A
// '.' is appended directly in every language.
std::u16string GameTexts::Punctuated(const std::string& languageCode, const std::u16string& text, char16_t mark)
{
    const std::string language = VantorEngine::ToLowerCopy(languageCode);
    const bool sentenceMark = mark == u'!' || mark == u'?' || mark == u':' || mark == u';';
    std::u16string punctuated = text;
    if (language == "sp" && (mark == u'!' || mark == u'?')) {
        const char16_t opening = mark == u'!' ? u'\u00A1' : u'\u00BF';
        if (punctuated.empty() || punctuated.front() != opening)
            punctuated.insert(punctuated.begin(), opening);
    }
    if (language == "fr" && sentenceMark && !punctuated.empty())
        punctuated += u'\u00A0';
    return punctuated + mark;
}

std::u16string GameTexts::Punctuated(const std::u16string& text, char16_t mark) const
{
    return Punctuated(languageCode, text, mark);
}

} // namespace GameTools
