#pragma once
// Line-oriented text over a FileBinary. Reading takes ANSI, UTF-16 of either
// byte order and UTF-8 (told by the byte-order mark) as whole lines, wide
// lines or white-space separated tokens; writing produces ANSI text without a
// mark. The file is owned and deleted with this object.
#include "engine/core/TextEncoding.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <string>

namespace VantorEngine {

class FileBinary;
class Log;
class MemoryManager;

class FileTextual {
public:
    static constexpr int32_t BufferSize = 1024;

    // mode 0 reads (the byte-order mark is looked for at once), 1 writes.
    // No content makes it throw; read errors of the file pass through.
    FileTextual(Log* log, MemoryManager* memoryManager, FileBinary* rawFile, int32_t mode);
    // A writer writes what is still buffered; errors there are swallowed, so
    // writers that must know call Flush first.
    virtual ~FileTextual();
    FileTextual(const FileTextual&) = delete;
    FileTextual& operator=(const FileTextual&) = delete;

    // The next line (or, with stopAtSpace, the next word); false once the end
    // had already been reached. Unicode text is converted to narrow text.
    bool ReadLine(std::string& text, bool stripComments, bool stopAtSpace);
    bool ReadWideLine(std::u16string& text);
    // The next word that is not empty and not a "//" comment. False at the
    // end: the output is then empty when this call ran into the end, and left
    // as it was when the end had been reached before.
    bool ReadToken(std::string& token);
    int32_t ReadInt();
    float ReadFloat();
    Vector3 ReadVector3();

    void WriteString(const std::string& text);
    void WriteNewLine();
    // Writes the buffer and pushes everything to the disk; throws FileError
    // when the bytes could not all be written.
    void Flush();

    void Rewind();

    // Narrow to wide one character at a time; bytes that do not convert are skipped.
    static std::u16string MultiByteToWide(const std::string& text);
    // Wide to narrow one unit at a time; a unit the code page cannot express becomes '?'.
    static std::string WideToMultiByte(const std::u16string& text);

    Log* log;
    MemoryManager* memoryManager;
    int32_t mode;
    TextEncoding encoding = TextEncoding::Ansi;
    FileBinary* rawFile;
    bool atEnd = false;
    uint8_t buffer[BufferSize];
    int32_t position = -1;
    int32_t count = 0;
    char replacement = '?';
    bool atStart = true;
    bool hasPushBack = false;
    char16_t pushBack = 0;
    // The line, from 1, on which the text of the last read began: for a word,
    // the word's own line; after a read that ran into the end, the file's
    // last line. 0 before the first read. Messages about a file's contents
    // name it.
    int32_t line = 0;

private:
    // Line ends read so far, and the unit read last (a CR before an LF ends
    // one line, not two).
    int32_t linesEnded = 0;
    char16_t previousUnit = 0;

    uint8_t ReadByte();
    char16_t ReadUnit();
    char16_t NextChar();
    bool IsSpace(char16_t c) const;
    bool ReadText(std::u16string& units, bool stripComments, bool stopAtSpace);
    void WriteBuffer();
};

} // namespace VantorEngine
