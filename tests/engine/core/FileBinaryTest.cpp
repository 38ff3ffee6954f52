/*
 * Exercises FileBinary on real files in a temporary folder and on blocks of bytes handed over in
 * memory. The fixture makes the temporary folder the program folder, so relative paths resolve
 * there, and shares one log and one memory manager among the files a test opens. The tests cover
 * path resolution and error messages, the choice between holding a file in memory and streaming
 * it, seeking, short reads, and the byte layout of numbers, records and counted strings. Many open
 * a file through a helper, act on it and then check its public position, size, data or file
 * fields. Where a test reads back what it wrote, the writing object must be destroyed first.
 */
#include "engine/core/FileBinary.h"

#include "engine/core/FileError.h"
#include "engine/core/FileHeader.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "platform/folders/Folders.h"
#include "tests/support/TempFolder.h"

#include "tests/engine/core/ThrownMessage.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>
#include <memory>

namespace {

using VantorEngine::Error;
using VantorEngine::FileBinary;
using VantorEngine::FileError;
using VantorEngine::FileHeader;
using VantorEngine::Log;
using VantorEngine::MemoryManager;

// Bytes 0, 1, 2, ... wrapping at 251, so that every offset shows in the data.
std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    // The modulus 251 is not a power of two, so data shifted by a whole block differs: offset 4096
    // holds 80, not the 0 of offset 0.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

// Files made by the helpers are given the addresses of log and memory, so they must be destroyed
// before the fixture; as locals or temporaries of a test body they are.
class FileBinaryTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the folder already exists when its path is
    // taken.
    FileBinaryTest() { platform::OverrideProgramFolder(temp.Path()); }
    ~FileBinaryTest() override { platform::OverrideProgramFolder(""); }

    // The flags after the path are write, forceMemory and from-memory, in that order; the leading
    // pointer and the trailing size are filled in only for a block in memory. Opening happens in
    // the constructor, so a failure is thrown from here.
    std::unique_ptr<FileBinary> OpenRead(const std::string& path, bool forceMemory = false)
    {
        return std::make_unique<FileBinary>(nullptr, &log, &memory, path, false, forceMemory, false, 0);
    }
    std::unique_ptr<FileBinary> OpenWrite(const std::string& path)
    {
        return std::make_unique<FileBinary>(nullptr, &log, &memory, path, true, false, false, 0);
    }
    // The bytes come from the pointer and the size, not from the disk; the path is only the name,
    // which error messages show as "pack/entry.bin".
    std::unique_ptr<FileBinary> FromMemory(const std::string& bytes)
    {
        return std::make_unique<FileBinary>(bytes.data(), &log, &memory, "pack\\entry.bin", false, false, true,
                                            static_cast<int32_t>(bytes.size()));
    }

    TestSupport::TempFolder temp;
    Log log{"", "files", "Test", false, false};
    // Declared after log, because it takes its address: members are built in this order and
    // destroyed in reverse.
    MemoryManager memory{&log};
};

TEST_F(FileBinaryTest, AReadPastTheEndCopiesWhatThereIsThenThrows)
{
    temp.Write("short.bin", Pattern(10));
    auto file = OpenRead("short.bin");
    char buffer[13] = {};
    // Without a count argument a short read is an error, but the ten bytes present are delivered
    // and the position advanced before the throw.
    EXPECT_EQ(CoreTests::ThrownMessage<FileError>([&] { file->Read(13, buffer); }),
              "Failed to read 13 bytes from \"short.bin\" file");
    EXPECT_EQ(file->position, 10);
    EXPECT_EQ(std::string(buffer, 10), Pattern(10));

    // The file stays usable.
    file->Seek(0, 0);
    // Starts at -1, a value no read yields, so that the check shows the count was really set.
    int32_t got = -1;
    file->Read(13, buffer, &got);
    EXPECT_EQ(got, 10);
    EXPECT_EQ(file->position, 10);
    // Zero bytes at the end of the file is a complete read, reported as 0.
    file->Read(0, buffer, &got);
    EXPECT_EQ(got, 0);
}

TEST_F(FileBinaryTest, RelativePathsOpenBelowTheProgramFolderWhateverTheirCase)
{
    temp.Write("Data/Models/Box.bin", "box!");
    auto file = OpenRead("data\\models\\BOX.bin");
    char buffer[4];
    file->Read(4, buffer);
    EXPECT_EQ(std::string(buffer, 4), "box!");
    // The path field keeps the caller's spelling, even though the file was found under other
    // letter case and separators.
    EXPECT_EQ(file->path, "data\\models\\BOX.bin");

    auto absolute = OpenRead(temp.Path() + "\\DATA\\models\\box.bin");
    EXPECT_EQ(absolute->size, 4);
}

// The message names the file with slashes, and a path from the root with the
// names its folders have on disk, so the user finds it as it is shown.
TEST_F(FileBinaryTest, AFileThatCannotBeOpenedThrowsWithThePathInTheHostsForm)
{
    // Puts a folder named Data on disk. The absolute cases below take its spelling, while "none",
    // which does not exist, keeps the one given; relative paths only have their separators turned.
    temp.Write("Data/other.bin", "x");
    const struct {
        std::string path;
        bool write;
        std::string shown;
    } cases[] = {
        {"data\\missing.bin", false, "data/missing.bin"},
        {"no\\such\\folder\\x.bin", true, "no/such/folder/x.bin"},
        {temp.Path() + "\\DATA\\missing.bin", false, temp.Path() + "/Data/missing.bin"},
        {temp.Path() + "\\data\\none\\x.bin", true, temp.Path() + "/Data/none/x.bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CoreTests::ThrownMessage<FileError>([&] { c.write ? OpenWrite(c.path) : OpenRead(c.path); }),
                  "Failed to open \"" + c.shown + "\" file");
    }
    // A handler for Error catches the file errors too.
    EXPECT_THROW(OpenRead("data\\missing.bin"), Error);
}

// Only a regular file is read: what stands in its place is said as what it is
// (the message as for a missing file, the reason beside it) and never read,
// also a pipe with a writer, whose data would otherwise be taken for the
// file's; a missing file has no reason. Checked on what was opened, so that
// nothing put in the file's place after a look can block the reader.
TEST_F(FileBinaryTest, WhatIsNoFileIsNeverReadAndSaidAsWhatItIs)
{
    // Written only so that the folder around it exists.
    temp.Write("folder/inside.bin", "x");
    ASSERT_EQ(std::system(("mkfifo '" + temp.File("pipe.bin") + "'").c_str()), 0);
    // Held open for writing (which does not wait on a pipe), so that a reader
    // that opened the pipe would not block but read what comes through it.
    std::FILE* writer = std::fopen(temp.File("pipe.bin").c_str(), "r+");
    ASSERT_NE(writer, nullptr);
    std::fputs("pipe data", writer);
    // Pushes the text out of the stdio buffer into the pipe, so that data is really waiting there
    // when the reader comes.
    std::fflush(writer);
    const struct {
        const char* what;
        std::string path;
        std::string reason;
    } cases[] = {
        {"missing", temp.File("missing.bin"), ""},
        {"a folder", temp.File("folder"), "a folder stands in its place"},
        {"a pipe", temp.File("pipe.bin"), "it is not a file"},
        {"a device", "/dev/zero", "it is not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            OpenRead(c.path);
            // Reached only if opening did not throw, which would mean that something other than a
            // regular file was accepted.
            ADD_FAILURE() << "read";
        } catch (const FileError& error) {
            EXPECT_EQ(error.message, "Failed to open \"" + c.path + "\" file");
            EXPECT_EQ(error.reason, c.reason);
        }
    }
    std::fclose(writer);
}

// One seek and its expected outcome. Origin 0 counts from the start, 1 backwards from the end
// (offset 5 of 20 gives 15) and 2 from the current position. A target outside the file is clamped
// to the nearer end and gives false; an unknown origin such as 7 gives false and leaves the
// position alone.
struct SeekCase {
    int32_t start;
    int32_t offset;
    int origin;
    int32_t position;
    bool result;
};

// On a 20-byte file: the position is kept within [0, 20], 20 being the end.
const SeekCase seekCases[] = {
    {0, 5, 1, 15, true},    {0, 25, 1, 0, false},   {0, 30, 0, 20, false},  {0, 20, 0, 20, true},  {0, 19, 0, 19, true},
    {0, 0, 1, 20, true},    {0, 20, 1, 0, true},    {0, -1, 0, 0, false},   {10, 5, 2, 15, true},  {10, -4, 2, 6, true},
    {10, 11, 2, 20, false}, {10, -11, 2, 0, false}, {10, -5, 1, 20, false}, {10, 3, 7, 10, false},
};

TEST_F(FileBinaryTest, SeekKeepsThePositionWithinTheFileInMemory)
{
    temp.Write("twenty.bin", Pattern(20));
    auto file = OpenRead("twenty.bin");
    // Makes sure the small file is held in memory, since streamed files are covered by a test of
    // their own.
    ASSERT_NE(file->data, nullptr);
    for (const SeekCase& c : seekCases) {
        // Set directly, so that no case depends on where the one before it ended.
        file->position = c.start;
        EXPECT_EQ(file->Seek(c.offset, c.origin), c.result) << c.start << " " << c.offset << " " << c.origin;
        EXPECT_EQ(file->position, c.position) << c.start << " " << c.offset << " " << c.origin;
    }
}

// With size 0 the only valid position is 0, so every other target is clamped to it and gives
// false, while zero bytes back from the end succeeds.
TEST_F(FileBinaryTest, SeekOnAnEmptyFileStaysAtZero)
{
    temp.Write("empty.bin", "");
    auto file = OpenRead("empty.bin");
    EXPECT_FALSE(file->Seek(5, 0));
    EXPECT_EQ(file->position, 0);
    EXPECT_FALSE(file->Seek(-1, 2));
    EXPECT_EQ(file->position, 0);
    EXPECT_TRUE(file->Seek(0, 1));
    EXPECT_EQ(file->position, 0);
}

TEST_F(FileBinaryTest, FilesUpToEightMegabytesAreHeldInMemoryLargerOnesStreamed)
{
    // The limit is inclusive: a file of exactly this size is held in memory, and one byte more
    // makes it streamed. Exactly one of data and file is set in either case.
    const std::string exact = Pattern(FileBinary::MemoryLimit);
    temp.Write("exact.bin", exact);
    temp.Write("larger.bin", exact + "x");

    auto inMemory = OpenRead("exact.bin");
    EXPECT_NE(inMemory->data, nullptr);
    EXPECT_EQ(inMemory->file, nullptr);
    EXPECT_EQ(inMemory->size, FileBinary::MemoryLimit);

    auto streamed = OpenRead("larger.bin");
    EXPECT_EQ(streamed->data, nullptr);
    EXPECT_NE(streamed->file, nullptr);
    EXPECT_EQ(streamed->size, FileBinary::MemoryLimit + 1);

    // forceMemory overrides the limit, so the same larger file is now held in memory.
    auto forced = OpenRead("larger.bin", true);
    EXPECT_NE(forced->data, nullptr);
    EXPECT_EQ(forced->file, nullptr);
}

TEST_F(FileBinaryTest, AStreamedFileSeeksAndReadsTheBytesAtItsPosition)
{
    const std::string bytes = Pattern(FileBinary::MemoryLimit + 100);
    temp.Write("big.bin", bytes);
    auto file = OpenRead("big.bin");
    ASSERT_NE(file->file, nullptr);

    unsigned char got[4];
    // The seeks run one after another on the same file. The second lands 4 bytes before the end
    // and its read reaches MemoryLimit + 100, so the third, 500 back from there, lands at
    // MemoryLimit - 400.
    for (const SeekCase& c : {SeekCase{0, 1000, 0, 1000, true}, SeekCase{0, 4, 1, FileBinary::MemoryLimit + 96, true},
                              SeekCase{0, -500, 2, FileBinary::MemoryLimit - 400, true}}) {
        file->Seek(c.offset, c.origin);
        ASSERT_EQ(file->position, c.position);
        file->Read(4, got);
        EXPECT_EQ(std::memcmp(got, bytes.data() + c.position, 4), 0) << c.position;
    }

    // Two bytes before the end, so a read of four returns two, and the count argument keeps it
    // from throwing.
    file->Seek(2, 1);
    int32_t count = 0;
    file->Read(4, got, &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(file->position, file->size);
}

TEST_F(FileBinaryTest, AStreamThatDeliversLessThanTheSizeReportsTheCountOrThrows)
{
    temp.Write("big.bin", Pattern(FileBinary::MemoryLimit + 100));
    auto file = OpenRead("big.bin");
    ASSERT_NE(file->file, nullptr);
    // Shrinks the file behind the open stream. The size taken at opening still lets the seek to 40
    // through, but only the bytes 40 to 49 are left to read, so the position ends at 50.
    std::filesystem::resize_file(temp.File("big.bin"), 50);

    file->Seek(40, 0);
    char buffer[20];
    int32_t got = -1;
    // With gotCount the short read returns what there was.
    EXPECT_NO_THROW(file->Read(20, buffer, &got));
    EXPECT_EQ(got, 10);
    EXPECT_EQ(file->position, 50);
    // Without it, a short read throws.
    file->Seek(40, 0);
    EXPECT_EQ(CoreTests::ThrownMessage<FileError>([&] { file->Read(20, buffer); }),
              "Failed to read 20 bytes from \"big.bin\" file");
    EXPECT_EQ(file->position, 50);
}

TEST_F(FileBinaryTest, AMemoryFileCopiesItsSource)
{
    std::string source = "packed bytes";
    auto file = FromMemory(source);
    // Changed after opening: the file must still give the old first letter, so it cannot be
    // reading from the caller's buffer.
    source[0] = 'X';
    char buffer[12];
    file->Read(12, buffer);
    EXPECT_EQ(std::string(buffer, 12), "packed bytes");
    EXPECT_EQ(file->size, 12);
}

TEST_F(FileBinaryTest, ClosingGivesTheBlockBackToTheMemoryManager)
{
    temp.Write("small.bin", "abc");
    // Destroying the object is what closes it; both kinds, from disk and from memory, must leave
    // no pool slot in use.
    OpenRead("small.bin").reset();
    FromMemory("abc").reset();
    for (int i = 0; i < memory.poolCount; ++i)
        EXPECT_FALSE(memory.slots[i].inUse) << i;
}

TEST_F(FileBinaryTest, WrittenStringsAndNumbersReadBack)
{
    {
        auto file = OpenWrite("out.bin");
        const int32_t number = -2;
        file->Write(&number, 4);
        file->WriteWString(u"");
        file->WriteWString(u"ab");
        // A wide string is a count byte and then 16-bit units, and the count includes the closing
        // zero: the empty string takes 1 + 2 bytes and "ab" takes 1 + 3 * 2.
        EXPECT_EQ(file->position, 4 + 3 + 7);
    }
    // The file was closed at the end of the block above, so its contents are complete on disk. The
    // length is given because the bytes contain zeros, and "\x03" stands in a literal of its own
    // because a following "a" would be read as another hex digit.
    EXPECT_EQ(temp.Read("out.bin"), std::string("\xfe\xff\xff\xff"
                                                "\x01\x00\x00"
                                                "\x03"
                                                "a\0b\0\0\0",
                                                14));
}

TEST_F(FileBinaryTest, TypedValuesAreTheirLittleEndianBytesAndAValueCutShortThrows)
{
    const float keys[2] = {1.0f, -2.5f};
    FileHeader header{};
    header.totalSize = 32;
    // Five bytes without the closing zero, as the magic is compared by length and not as a C
    // string.
    std::memcpy(header.magic, "VTPAK", 5);
    header.version = 100;
    {
        auto file = OpenWrite("typed.bin");
        file->Write(int32_t(-2));
        file->Write(uint8_t(7));
        file->Write(uint16_t(0x1234));
        file->Write(keys);
        file->Write(header);
        // The array is written as its two floats with no count before it, and the header as 4 + 5
        // + 4 bytes without padding.
        EXPECT_EQ(file->position, 4 + 1 + 2 + 8 + 13);
    }
    const std::string bytes = temp.Read("typed.bin");
    EXPECT_EQ(bytes.substr(0, 7), std::string("\xfe\xff\xff\xff\x07\x34\x12", 7));
    // 1.0f is 0x3F800000 and -2.5f is 0xC0200000, each with its lowest byte first.
    EXPECT_EQ(bytes.substr(7, 8), std::string("\x00\x00\x80\x3f\x00\x00\x20\xc0", 8));
    EXPECT_EQ(bytes.substr(15, 9), std::string("\x20\x00\x00\x00VTPAK", 9));

    // Read back from disk and from a pack entry alike; at the end a value
    // cut short is an error, after which the file stands at its end.
    const auto readBack = [&](FileBinary& file, const std::string& shownPath) {
        int32_t number = 0;
        uint8_t byte = 0;
        uint16_t word = 0;
        float readKeys[2] = {};
        FileHeader readHeader{};
        file.Read(number);
        file.Read(byte);
        file.Read(word);
        file.Read(readKeys);
        file.Read(readHeader);
        EXPECT_EQ(number, -2);
        EXPECT_EQ(byte, 7);
        EXPECT_EQ(word, 0x1234);
        EXPECT_EQ(readKeys[0], keys[0]);
        EXPECT_EQ(readKeys[1], keys[1]);
        EXPECT_EQ(std::memcmp(&readHeader, &header, sizeof header), 0);
        EXPECT_EQ(file.position, 28);
        // Neither source has four bytes left: the disk file ends at 28, and the memory one has two
        // extra bytes, so there the position must move on to 30.
        EXPECT_EQ(CoreTests::ThrownMessage<FileError>([&] { file.Read(number); }),
                  "Failed to read 4 bytes from \"" + shownPath + "\" file");
        EXPECT_EQ(file.position, file.size);
    };
    readBack(*OpenRead("typed.bin"), "typed.bin");
    readBack(*FromMemory(bytes + "\x01\x02"), "pack/entry.bin");
}

TEST_F(FileBinaryTest, WritingCreatesTheNameAsGiven)
{
    // The temporary is destroyed at the end of this statement, which closes the file before the
    // check.
    OpenWrite("NewFile.BIN")->Write("x", 1);
    EXPECT_TRUE(std::filesystem::exists(temp.File("NewFile.BIN")));
}

TEST_F(FileBinaryTest, AWideStringLongerThanTheCountByteIsCut)
{
    OpenWrite("long.bin")->WriteWString(std::u16string(300, u'z'));
    auto file = OpenRead("long.bin");
    // The count byte holds at most 255 units including the closing zero, so 254 letters of the 300
    // survive and the file takes 511 bytes.
    EXPECT_EQ(file->size, 1 + 255 * 2);
    std::u16string text;
    file->ReadWString(text);
    EXPECT_EQ(text, std::u16string(254, u'z'));
}

// The count decides how many bytes are consumed, the first zero where the text ends. With count 3
// and "a", zero, "b" the text is "a", yet all three bytes are passed over, so the next read finds
// the "!" placed behind each string.
TEST_F(FileBinaryTest, StringsEndAtTheirFirstZeroAndNeverReadPastTheirCount)
{
    struct Case {
        std::string bytes;
        std::string narrow;
    } narrowCases[] = {
        {std::string("\x03"
                     "ab\0"
                     "!",
                     5),
         "ab"},
        {std::string("\x03"
                     "a\0b"
                     "!",
                     5),
         "a"},
        {std::string("\x02"
                     "ab"
                     "!",
                     4),
         "ab"}, // no zero inside the count
        {std::string("\x00"
                     "!",
                     2),
         ""},
    };
    for (const Case& c : narrowCases) {
        auto file = FromMemory(c.bytes);
        // Old content, which must be replaced even when the count is zero.
        std::string text = "old";
        file->ReadString(text);
        EXPECT_EQ(text, c.narrow);
        char next = 0;
        file->Read(1, &next);
        EXPECT_EQ(next, '!') << "the string read past its count";
    }

    // Here the count is in 16-bit units, so 4 covers eight bytes; the "c" after the zero is
    // consumed but dropped. The bytes AC 20 form the single unit 0x20AC.
    struct WideCase {
        std::string bytes;
        std::u16string wide;
    } wideCases[] = {
        {std::string("\x04"
                     "a\0b\0\0\0c\0"
                     "!",
                     10),
         u"ab"},
        {std::string("\x02"
                     "a\0b\0"
                     "!",
                     6),
         u"ab"},
        {std::string("\x00"
                     "!",
                     2),
         u""},
        {std::string("\x02"
                     "\xac\x20\x00\x00"
                     "!",
                     6),
         u"\u20ac"},
    };
    for (const WideCase& c : wideCases) {
        auto file = FromMemory(c.bytes);
        std::u16string text = u"old";
        file->ReadWString(text);
        EXPECT_EQ(text, c.wide);
        char next = 0;
        file->Read(1, &next);
        EXPECT_EQ(next, '!') << "the wide string read past its count";
    }
}

// The count promises more than is there: nine bytes against three, then three units (six bytes)
// against two bytes. In an empty file even the count byte is absent.
TEST_F(FileBinaryTest, AStringCutShortByTheEndOfTheFileThrows)
{
    auto narrow = FromMemory(std::string("\x09"
                                         "abc",
                                         4));
    std::string text;
    EXPECT_THROW(narrow->ReadString(text), FileError);
    auto wide = FromMemory(std::string("\x03"
                                       "a\0",
                                       3));
    std::u16string wideText;
    EXPECT_THROW(wide->ReadWString(wideText), FileError);
    auto empty = FromMemory("");
    EXPECT_THROW(empty->ReadString(text), FileError);
}

TEST_F(FileBinaryTest, AFailedWriteThrows)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // On Linux this device accepts being opened but fails writes as a full disk would, so the
    // error comes from Write and not from opening.
    auto file = OpenWrite("/dev/full");
    const std::string block(1 << 20, 'x');
    EXPECT_EQ(
        CoreTests::ThrownMessage<FileError>([&] { file->Write(block.data(), static_cast<int32_t>(block.size())); }),
        "Failed to write 1048576 bytes from \"/dev/full\" file");
}

// Without packing, the version would be aligned to offset 12 and the record would take 16 bytes;
// packed, it starts at 9 and the body follows at 13.
TEST_F(FileBinaryTest, TheHeaderIsThirteenPackedLittleEndianBytes)
{
    const std::string bytes("\x20\x00\x00\x00"
                            "VTPAK"
                            "\x64\x00\x00\x00"
                            "body",
                            17);
    auto file = FromMemory(bytes);
    FileHeader header;
    file->Read(sizeof header, &header);
    // The fields of a packed record are copied out before the checks: a
    // reference to one may be misaligned.
    const uint32_t totalSize = header.totalSize;
    const int32_t version = header.version;
    EXPECT_EQ(totalSize, 32u);
    EXPECT_EQ(std::string(header.magic, 5), "VTPAK");
    EXPECT_EQ(version, 100);
    EXPECT_EQ(file->position, 13);
}

} // namespace
