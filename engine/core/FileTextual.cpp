#include "engine/core/FileTextual.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/StringUtils.h"
#include "platform/folders/HostPath.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace VantorEngine {

namespace {

constexpr char16_t CarriageReturn = u'\r';
constexpr char16_t LineFeed = u'\n';
constexpr char16_t ReplacementCharacter = 0xFFFD;

// Number of leading one bits of a byte.
int LeadingOnes(uint8_t byte)
{
    int ones = 0;
    while (ones < 8 && (byte & (0x80 >> ones)))
        ++ones;
    return ones;
}

} // namespace

FileTextual::FileTextual(Log* log, MemoryManager* memoryManager, FileBinary* rawFile, int32_t mode)
    : log(log), memoryManager(memoryManager), mode(mode), rawFile(rawFile)
{
    for (uint8_t& byte : buffer)
        byte = 0;
    if (mode != 0)
        return;

    const uint8_t first = ReadByte();
    const uint8_t second = ReadByte();
    if (!atEnd && first == 0xFF && second == 0xFE) {
        encoding = TextEncoding::Utf16LE;
    } else if (!atEnd && first == 0xFE && second == 0xFF) {
        encoding = TextEncoding::Utf16BE;
    } else if (!atEnd && first == 0xEF && second == 0xBB && ReadByte() == 0xBF && !atEnd) {
        encoding = TextEncoding::Utf8;
    } else {
        Rewind();
    }
}

FileTextual::~FileTextual()
{
    if (mode == 1) {
        try {
            WriteBuffer();
        } catch (const FileError&) {
            // A destructor cannot report: writers that must know call Flush.
        }
    }
    delete rawFile;
}

uint8_t FileTextual::ReadByte()
{
    if (position < 0 || position >= BufferSize - 1) {
        int32_t got = 0;
        rawFile->Read(BufferSize, buffer, &got);
        count = got;
        position = -1;
    }
    if (position + 1 >= count) {
        atEnd = true;
        return 0;
    }
    return buffer[++position];
}

char16_t FileTextual::ReadUnit()
{
    switch (encoding) {
    case TextEncoding::Ansi:
        return ReadByte();
    case TextEncoding::Utf16LE: {
        const uint8_t low = ReadByte();
        const uint8_t high = ReadByte();
        return static_cast<char16_t>(low | (high << 8));
    }
    case TextEncoding::Utf16BE: {
        const uint8_t high = ReadByte();
        const uint8_t low = ReadByte();
        return static_cast<char16_t>(low | (high << 8));
    }
    case TextEncoding::Utf8:
        break;
    }
    const uint8_t lead = ReadByte();
    if (lead < 0x80)
        return lead;
    switch (LeadingOnes(lead)) {
    case 2: {
        const uint8_t next = ReadByte();
        return static_cast<char16_t>(((lead & 0x1F) << 6) | (next & 0x3F));
    }
    case 3: {
        const uint8_t second = ReadByte();
        const uint8_t third = ReadByte();
        return static_cast<char16_t>(((lead & 0x0F) << 12) | ((second & 0x3F) << 6) | (third & 0x3F));
    }
    default:
        // A stray continuation byte or a character beyond the 16-bit range.
        return ReplacementCharacter;
    }
}

char16_t FileTextual::NextChar()
{
    if (hasPushBack) {
        hasPushBack = false;
        return pushBack;
    }
    const char16_t c = ReadUnit();
    // CR LF, a lone CR and a lone LF each end one line.
    if (!atEnd && (c == CarriageReturn || (c == LineFeed && previousUnit != CarriageReturn)))
        ++linesEnded;
    previousUnit = atEnd ? char16_t(0) : c;
    return c;
}

bool FileTextual::IsSpace(char16_t c) const
{
    if (encoding == TextEncoding::Ansi)
        return std::isspace(static_cast<unsigned char>(c)) != 0;
    return std::iswspace(static_cast<wint_t>(c)) != 0;
}

// The terminator of the previous read is still waiting as the push-back: it is
// passed over first (a line end of CR LF, CR or LF; in word mode one blank).
bool FileTextual::ReadText(std::u16string& units, bool stripComments, bool stopAtSpace)
{
    if (atEnd)
        return false;
    char16_t c = NextChar();
    if (atStart) {
        atStart = false;
    } else if (stopAtSpace && IsSpace(c)) {
        c = NextChar();
    } else {
        if (c == CarriageReturn)
            c = NextChar();
        if (c == LineFeed)
            c = NextChar();
    }

    units.clear();
    // Every line end before the text's first character has been read.
    line = linesEnded + 1;
    while (c != CarriageReturn && c != LineFeed) {
        if (atEnd || (stopAtSpace && IsSpace(c)))
            break;
        units += c;
        c = NextChar();
    }
    pushBack = c;
    hasPushBack = true;

    if (stripComments) {
        const size_t comment = units.find(u"//");
        if (comment != std::u16string::npos)
            units.erase(comment);
    }
    return true;
}

bool FileTextual::ReadLine(std::string& text, bool stripComments, bool stopAtSpace)
{
    std::u16string units;
    if (!ReadText(units, stripComments, stopAtSpace))
        return false;
    if (encoding == TextEncoding::Ansi)
        text.assign(units.begin(), units.end());
    else
        text = WideToMultiByte(units);
    return true;
}

bool FileTextual::ReadWideLine(std::u16string& text)
{
    std::u16string units;
    if (!ReadText(units, true, false))
        return false;
    if (encoding == TextEncoding::Ansi)
        text = MultiByteToWide(std::string(units.begin(), units.end()));
    else
        text = units;
    return true;
}

bool FileTextual::ReadToken(std::string& token)
{
    // A reader already at the end leaves the output as it was; one that runs
    // into the end while looking for a word empties it.
    if (atEnd)
        return false;
    for (;;) {
        if (!ReadLine(token, false, true)) {
            token.clear();
            return false;
        }
        if (token.empty())
            continue;
        if (token.size() >= 2 && token[0] == '/' && token[1] == '/') {
            // A comment runs to the end of its line. The word is followed by
            // the character that ended it: a blank leaves the rest of the line
            // to be dropped, a line end (or the end of the file) does not.
            const bool endedByLine = atEnd || (hasPushBack && (pushBack == CarriageReturn || pushBack == LineFeed));
            if (!endedByLine) {
                std::string rest;
                ReadLine(rest, false, false);
            }
            continue;
        }
        return true;
    }
}

int32_t FileTextual::ReadInt()
{
    std::string token;
    if (!ReadToken(token))
        return 0;
    // As atoi reads it, but a number beyond 32 bits stops at the nearest
    // end of the range instead of overflowing.
    const long long value = std::strtoll(token.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

float FileTextual::ReadFloat()
{
    std::string token;
    if (!ReadToken(token))
        return 0.0f;
    return StringToFloat(token);
}

Vector3 FileTextual::ReadVector3()
{
    const float x = ReadFloat();
    const float y = ReadFloat();
    const float z = ReadFloat();
    return Vector3(x, y, z);
}

void FileTextual::WriteString(const std::string& text)
{
    for (char c : text) {
        if (c == '\0')
            break;
        if (position >= BufferSize - 1)
            WriteBuffer();
        buffer[++position] = static_cast<uint8_t>(c);
    }
}

void FileTextual::WriteNewLine()
{
    WriteString("\r\n");
}

void FileTextual::WriteBuffer()
{
    const int32_t stored = position + 1;
    position = -1;
    if (stored > 0)
        rawFile->Write(buffer, stored);
}

void FileTextual::Flush()
{
    WriteBuffer();
    if (rawFile->file && std::fflush(rawFile->file) != 0)
        throw FileError("Failed to write " + std::to_string(rawFile->size) + " bytes from \"" +
                            platform::ToShownPath(rawFile->path) + "\" file",
                        std::strerror(errno));
}

void FileTextual::Rewind()
{
    rawFile->Seek(0, 0);
    hasPushBack = false;
    atEnd = false;
    position = -1;
    count = 0;
    atStart = true;
    linesEnded = 0;
    previousUnit = 0;
    line = 0;
}

std::u16string FileTextual::MultiByteToWide(const std::string& text)
{
    return VantorEngine::MultiByteToWide(text);
}

std::string FileTextual::WideToMultiByte(const std::u16string& text)
{
    std::string narrow;
    std::mbstate_t state{};
    char bytes[MB_LEN_MAX];
    for (char16_t unit : text) {
        if (unit == u'\0')
            break;
        const size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(unit), &state);
        if (length == static_cast<size_t>(-1)) {
            state = std::mbstate_t{};
            narrow += '?';
            continue;
        }
        narrow.append(bytes, length);
    }
    return narrow;
}

} // namespace VantorEngine
