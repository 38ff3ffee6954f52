/*
 * Exercises the checked game file through the real disk: a write session fills a neighbouring
 * ".new" file that takes the target's place on Close, and a read session accepts the file only if
 * its 13-byte header fits. A session runs Open with 1 to write or 0 to read, then transfers
 * through File(), then Close. The tests build good and damaged files by hand, make the disk fail
 * at chosen moments, and then look at three things: the error thrown, whether File() is null, and
 * what lies on disk.
 */
#include "gametools/CheckedFile.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "tests/engine/core/ThrownMessage.h"
#include "tests/gametools/GameToolsFixture.h"
#include "tools/contentkit/writers/ByteWriter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

using CoreTests::ThrownMessage;
using GameTools::CheckedFile;
using VantorEngine::FileError;

const char* const HighScores = "usersdata\\highscores.hsf";
const char* const HighScoresHost = "usersdata/highscores.hsf";

// Bytes 0, 1, 2, ... wrapping at 251.
std::string Body(size_t size)
{
    // 251 shares no factor with the powers of two, so a dropped or repeated block shifts the
    // pattern and shows in a comparison: byte 4096 holds 80, not 0.
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

// A typed file as the writer of the content kit lays it out.
std::string TypedFile(const char (&magic)[6], int32_t version, const std::string& body, int32_t sizeError = 0)
{
    // The true size is patched in first and then overwritten with size plus sizeError, so only the
    // stored number lies. With "body" the file has 17 bytes, and a sizeError of 1 stores 18. The
    // array type of magic admits only literals of five characters plus the terminator.
    ContentKit::ByteWriter writer;
    writer.Header(0, magic, version);
    writer.Bytes(body);
    writer.PatchTotalSize();
    std::string bytes = writer.Take();
    const uint32_t size = static_cast<uint32_t>(static_cast<int64_t>(bytes.size()) + sizeError);
    std::memcpy(&bytes[0], &size, 4);
    return bytes;
}

// Needs at least four bytes, so callers check the length first. The number is taken in the
// machine's own byte order.
uint32_t StoredSize(const std::string& bytes)
{
    uint32_t size = 0;
    std::memcpy(&size, bytes.data(), 4);
    return size;
}

// From now on everything written to the open file meets a full disk: the
// file's stream is swapped for one on a device that is always full, closed
// when this goes. The writer's own stream stays the writer's to close.
class FullDisk {
public:
    // The swap leaves the file pointing at this stream, so whatever the test still does with the
    // writer, Close included, has to happen while this object lives.
    explicit FullDisk(VantorEngine::FileBinary* file) : full(std::fopen("/dev/full", "wb")) { file->file = full; }
    ~FullDisk() { std::fclose(full); }

private:
    std::FILE* full;
};

class CheckedFileTest : public GameToolsTests::GameToolsFixture {
protected:
    // The header is not passed in: Open and Close add it around the body, so the resulting file is
    // 13 bytes longer than the argument.
    void WriteHighScores(const std::string& body)
    {
        CheckedFile writer(&files, "CVHSF", 102);
        writer.Open(1, HighScores);
        writer.File()->Write(body.data(), static_cast<int32_t>(body.size()));
        writer.Close();
    }

    std::string ReadHighScores()
    {
        CheckedFile reader(&files, "CVHSF", 102);
        reader.Open(0, HighScores);
        // The size covers the whole file and Open has already consumed the header, so the
        // remainder is the body. An empty body gives a read of 0 bytes, for which &body[0] is
        // still a valid address.
        std::string body(static_cast<size_t>(reader.File()->size - 13), '\0');
        reader.File()->Read(static_cast<int32_t>(body.size()), &body[0]);
        reader.Close();
        return body;
    }

    bool TemporaryFileLeft() const
    {
        return std::filesystem::exists(install.File(std::string(HighScoresHost) + ".new"));
    }
};

TEST_F(CheckedFileTest, ABodyIsWrittenBehindTheHeaderAndReadBack)
{
    // The files come to 13, 20 and 70013 bytes: a header alone, a short body, and one too long for
    // a 16-bit size.
    for (size_t size : {size_t(0), size_t(7), size_t(70000)}) {
        const std::string body = Body(size);
        WriteHighScores(body);

        const std::string bytes = install.Read(HighScoresHost);
        // Stops the test on a wrong length, because the fixed offsets below assume a complete
        // header.
        ASSERT_EQ(bytes.size(), size + 13);
        EXPECT_EQ(StoredSize(bytes), size + 13);
        EXPECT_EQ(bytes.substr(4, 5), "CVHSF");
        int32_t version = 0;
        // The version follows 4 bytes of size and 5 of magic. Offset 9 is not aligned for an
        // int32_t, hence the copy.
        std::memcpy(&version, bytes.data() + 9, 4);
        EXPECT_EQ(version, 102);
        EXPECT_FALSE(TemporaryFileLeft());

        CheckedFile reader(&files, "CVHSF", 102);
        reader.Open(0, HighScores);
        EXPECT_EQ(reader.File()->position, 13) << "reading starts at the body";
        reader.Close();
        EXPECT_EQ(ReadHighScores(), body);
    }
}

TEST_F(CheckedFileTest, OneObjectReadsAndLaterWritesTheSameFile)
{
    WriteHighScores("first");
    CheckedFile profile(&files, "CVHSF", 102);
    profile.Open(0, HighScores);
    profile.Open(1, HighScores); // closes the reader first
    profile.File()->Write("second", 6);
    profile.Close();
    EXPECT_EQ(ReadHighScores(), "second");
}

TEST_F(CheckedFileTest, AHeaderOfAnotherFormatIsRefusedWithItsMessage)
{
    // The file is named as it lies on disk, from the root.
    const std::string formatMessage = "Incorrect \"" + install.File(HighScoresHost) + "\" file format";
    // The version named is the one the reader expects, so older and newer files give the same
    // text.
    const std::string versionMessage =
        "Incorrect \"" + install.File(HighScoresHost) + "\" format version, current is 102";
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    };
    const Case cases[] = {
        {"magic in another letter case", TypedFile("CVHSf", 102, "body"), formatMessage},
        {"another format's magic", TypedFile("CVPRF", 102, "body"), formatMessage},
        {"stored size one byte too large", TypedFile("CVHSF", 102, "body", 1), formatMessage},
        {"stored size one byte too small", TypedFile("CVHSF", 102, "body", -1), formatMessage},
        {"an older version", TypedFile("CVHSF", 101, "body"), versionMessage},
        {"a newer version", TypedFile("CVHSF", 103, ""), versionMessage},
        {"magic checked before version", TypedFile("CVXXX", 101, ""), formatMessage},
    };
    for (const Case& c : cases) {
        install.Write(HighScoresHost, c.bytes);
        CheckedFile reader(&files, "CVHSF", 102);
        EXPECT_EQ(ThrownMessage<FileError>([&] { reader.Open(0, HighScores); }), c.message) << c.name;
        // A refused header leaves the file open, unlike a file that could not be opened at all, so
        // Close is still needed after this throw.
        EXPECT_NE(reader.File(), nullptr) << c.name << ": the owner's Close releases the file";
        reader.Close();
        EXPECT_EQ(reader.File(), nullptr);
    }
}

TEST_F(CheckedFileTest, AFileShorterThanAHeaderFailsInTheRead)
{
    // The explicit length 9 keeps the zero bytes, at which a plain literal would end. The stored
    // size is 13, a bare header, but the data stops after the magic, so the four version bytes are
    // absent.
    install.Write(HighScoresHost, std::string("\x0d\0\0\0CVHSF", 9));
    CheckedFile reader(&files, "CVHSF", 102);
    EXPECT_THROW(reader.Open(0, HighScores), FileError);
    reader.Close();
}

TEST_F(CheckedFileTest, AMissingFileLeavesTheObjectClosed)
{
    CheckedFile reader(&files, "CVPMF", 106);
    EXPECT_THROW(reader.Open(0, "usersdata\\profiles.pmf"), FileError);
    EXPECT_EQ(reader.File(), nullptr);
}

TEST_F(CheckedFileTest, CloseOnAClosedObjectDoesNothing)
{
    CheckedFile never(&files, "CVHSF", 102);
    never.Close();
    WriteHighScores("abc");
    CheckedFile twice(&files, "CVHSF", 102);
    twice.Open(0, HighScores);
    twice.Close();
    twice.Close();
    EXPECT_EQ(ReadHighScores(), "abc");
}

TEST_F(CheckedFileTest, UntilCloseThePreviousFileStaysInPlace)
{
    // A crash or a kill at any moment before Close leaves the old table.
    WriteHighScores("old table");
    CheckedFile writer(&files, "CVHSF", 102);
    writer.Open(1, HighScores);
    writer.File()->Write("new table, half", 15);
    // A second object can read the old table while the writer is open, since the new bytes are
    // going to the ".new" file.
    EXPECT_EQ(ReadHighScores(), "old table");
    writer.Close();
    EXPECT_EQ(ReadHighScores(), "new table, half");
}

TEST_F(CheckedFileTest, AWriteThatFailsLeavesThePreviousFileUntouched)
{
    WriteHighScores("old table");
    const std::string before = install.Read(HighScoresHost);

    CheckedFile writer(&files, "CVHSF", 102);
    writer.Open(1, HighScores);
    writer.File()->Write("first part", 10);
    {
        FullDisk full(writer.File());
        const std::string body = Body(70000);
        // 70000 bytes are far more than a stream usually buffers, so the error comes from Write
        // itself and not from the later flush.
        EXPECT_THROW(writer.File()->Write(body.data(), static_cast<int32_t>(body.size())), FileError);
        writer.Close(); // the owner's clean-up: no second error
    }
    EXPECT_EQ(writer.File(), nullptr);
    EXPECT_EQ(install.Read(HighScoresHost), before);
    EXPECT_FALSE(TemporaryFileLeft());
    EXPECT_EQ(ReadHighScores(), "old table");
}

TEST_F(CheckedFileTest, ADiskThatFillsUpBeforeCloseIsReportedByClose)
{
    // Small writes only reach the disk when Close flushes them.
    WriteHighScores("old table");
    CheckedFile writer(&files, "CVHSF", 102);
    writer.Open(1, HighScores);
    {
        FullDisk full(writer.File());
        writer.File()->Write("new table", 9);
        const std::string message = ThrownMessage<FileError>([&] { writer.Close(); });
        // 22 is the 13-byte header plus the 9 bytes of "new table": the header was still waiting
        // in memory too. Searching backwards from position 0 makes this a test of how the message
        // begins.
        EXPECT_EQ(message.rfind("Failed to write 22 bytes from \"", 0), 0u) << message;
    }
    EXPECT_EQ(writer.File(), nullptr);
    EXPECT_FALSE(TemporaryFileLeft());
    EXPECT_EQ(ReadHighScores(), "old table");
}

TEST_F(CheckedFileTest, AFileMadeReadOnlyIsNotOpenedForWritingAndStaysAsItWas)
{
    WriteHighScores("old table");
    const std::string before = install.Read(HighScoresHost);
    // This replaces the whole permission set, leaving only reading by the owner. A rename over
    // such a file would still succeed on a POSIX system, as that depends on the folder, so the
    // refusal has to come from Open.
    std::filesystem::permissions(install.File(HighScoresHost), std::filesystem::perms::owner_read);
    CheckedFile writer(&files, "CVHSF", 102);
    EXPECT_EQ(ThrownMessage<FileError>([&] { writer.Open(1, HighScores); }),
              "Failed to open \"usersdata/highscores.hsf\" file");
    EXPECT_EQ(writer.File(), nullptr);
    writer.Close();
    EXPECT_EQ(install.Read(HighScoresHost), before);
    EXPECT_FALSE(TemporaryFileLeft());
}

TEST_F(CheckedFileTest, AFileThatCannotBePutInPlaceIsReported)
{
    // A folder stands where the file should go: the rename fails.
    install.Write("usersdata/highscores.hsf/keep", "x");
    CheckedFile writer(&files, "CVHSF", 102);
    writer.Open(1, HighScores);
    writer.File()->Write("table", 5);
    EXPECT_THROW(writer.Close(), FileError);
    EXPECT_EQ(writer.File(), nullptr);
    EXPECT_FALSE(TemporaryFileLeft());
    EXPECT_EQ(install.Read("usersdata/highscores.hsf/keep"), "x");
}

} // namespace
