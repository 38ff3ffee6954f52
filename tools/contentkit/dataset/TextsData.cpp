/*
 * Turns per-language text sources into the INI files the game loads. WriteTextsData drives the
 * run: for each language it gets a parsed list from ReadTextsSource, compares its keys with the
 * English ones, then encodes and writes the result. ReadTextsSource only loads bytes;
 * ParseTextsSource does the splitting and checking, and passes each accepted text through
 * FromUtf8. No state is kept between calls, and a bad source ends the run with an exception.
 */
#include "tools/contentkit/dataset/TextsData.h"

#include "tools/contentkit/writers/AtomicFile.h"
#include "tools/contentkit/writers/TextFileWriter.h"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace ContentKit {

namespace {

std::filesystem::path SourcePath(const std::string& code)
{
    return std::filesystem::path(CONTENTKIT_DATASET_DIR) / "texts" / (code + ".txt");
}

// UTF-8 to UTF-16; characters beyond the basic plane become surrogate pairs.
std::u16string FromUtf8(const std::string& text, const std::string& where)
{
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        uint32_t code = 0;
        size_t length = 1;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1F;
            length = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0F;
            length = 3;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07;
            length = 4;
        } else {
            throw std::runtime_error(where + ": not UTF-8");
        }
        // Checked before the loop below, which would otherwise read past the end when the text
        // stops in the middle of a character.
        if (i + length > text.size())
            throw std::runtime_error(where + ": not UTF-8");
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                throw std::runtime_error(where + ": not UTF-8");
            // Each continuation byte adds six low bits: E2 82 AC starts as 0x2, grows to 0x82 and
            // ends as 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        if (code >= 0x10000) {
            // The 20 bits left after the subtraction are split ten and ten: 0x1F600 becomes
            // 0xF600, giving the pair D83D DE00.
            code -= 0x10000;
            out += char16_t(0xD800 + (code >> 10));
            out += char16_t(0xDC00 + (code & 0x3FF));
        } else {
            out += char16_t(code);
        }
        i += length;
    }
    return out;
}

// Accepts only ASCII capitals, digits and underscores, so inner blanks, brackets and an empty key
// are refused.
bool IsKey(const std::string& key)
{
    if (key.empty())
        return false;
    for (char c : key) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

} // namespace

std::vector<std::string> TextsLanguages()
{
    return {"en", "ru", "ge", "fr", "it", "sp"};
}

TextsSource ReadTextsSource(const std::string& code)
{
    const std::filesystem::path path = SourcePath(code);
    // Binary mode hands the parser the bytes unchanged, so it has to deal with carriage returns
    // and a byte order mark itself.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::stringstream bytes;
    bytes << in.rdbuf();
    return ParseTextsSource(bytes.str(), path.string());
}

TextsSource ParseTextsSource(const std::string& bytes, const std::string& source)
{
    std::istringstream in(bytes);
    TextsSource texts;
    std::set<std::string> keys;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = source + ":" + std::to_string(number);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Must come before the comment test, or a '#' right after the mark would not be seen as
        // the line's first character.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        // The first " = " splits the line, so "A = b = c" gives the key A and the text "b = c". In
        // a line that starts with " = ", the length below wraps around, the key takes in the '='
        // and IsKey refuses it.
        const size_t separator = line.find(" = ");
        if (separator == std::string::npos)
            throw std::runtime_error(where + ": not a \"KEY = text\" line");
        std::string key = line.substr(first, separator - first);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t'))
            key.pop_back();
        const std::string text = line.substr(separator + 3);
        if (!IsKey(key))
            throw std::runtime_error(where + ": the key \"" + key + "\" is not upper case");
        // These positions serve the checks alone; the stored text keeps its outer blanks. "[A] b"
        // passes, while " [A] " is refused.
        const size_t textStart = text.find_first_not_of(" \t");
        const size_t textEnd = text.find_last_not_of(" \t");
        if (textStart == std::string::npos || text.find("//") != std::string::npos)
            throw std::runtime_error(where + ": a text is not empty and holds no \"//\"");
        if (text[textStart] == '[' && text[textEnd] == ']')
            throw std::runtime_error(where + ": a text in brackets would read as a key");
        if (!keys.insert(key).second)
            throw std::runtime_error(where + ": the key " + key + " is there twice");
        texts.emplace_back(key, FromUtf8(text, where));
    }
    return texts;
}

void WriteTextsData(const std::filesystem::path& installRoot)
{
    const TextsSource english = ReadTextsSource("en");
    std::set<std::string> englishKeys;
    for (const auto& entry : english)
        englishKeys.insert(entry.first);
    for (const std::string& code : TextsLanguages()) {
        const TextsSource texts = code == "en" ? english : ReadTextsSource(code);
        std::set<std::string> keys;
        std::vector<std::u16string> lines = {u"// Saltmere texts (" + FromUtf8(code, code) + u")", u""};
        for (const auto& entry : texts) {
            keys.insert(entry.first);
            lines.push_back(u"[" + FromUtf8(entry.first, code) + u"]");
            lines.push_back(entry.second);
        }
        // Both checks run before this language's file is written, but files of languages earlier
        // in the list are already in place when a later one throws.
        for (const std::string& key : englishKeys) {
            if (!keys.count(key))
                throw std::runtime_error("the texts of " + code + " lack " + key);
        }
        for (const std::string& key : keys) {
            if (!englishKeys.count(key))
                throw std::runtime_error("the texts of " + code + " have " + key + ", which English lacks");
        }
        const platform::CodePage codePage =
            code == "ru" ? platform::CodePage::Cyrillic1251 : platform::CodePage::Western1252;
        const std::filesystem::path path = installRoot / "data" / ("texts_" + code + ".ini");
        if (!WriteFileAtomically(path.string(), EncodeAnsiText(JoinLines(lines), codePage)))
            throw std::runtime_error("cannot write " + path.string());
    }
}

} // namespace ContentKit
