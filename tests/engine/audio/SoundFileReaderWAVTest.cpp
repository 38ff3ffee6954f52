/*
 * Builds small WAVE files in memory and checks what the reader takes from them, what it passes
 * over and what it refuses with which message. Chunk and Format make the pieces, Riff wraps them,
 * and Open hands the bytes to a new reader. ReadAll drains a reader that accepted its file, while
 * Refusal gives the error text of one that did not. The helpers write whatever they are told, so a
 * test can put a single defect in an otherwise good file.
 */
#include "engine/audio/SoundFileReaderWAV.h"

#include "engine/core/FileError.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/Deadline.h"
#include "tools/contentkit/writers/ByteWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using ::testing::HasSubstr;
using VantorEngine::FileError;
using VantorEngine::SoundFileReaderWAV;

class SoundFileReaderWAVTest : public AudioTests::AudioTestBase {
protected:
    std::unique_ptr<SoundFileReaderWAV> Open(const std::string& bytes)
    {
        return std::make_unique<SoundFileReaderWAV>(&log, &memory, nullptr, "test.wav", InMemory(bytes));
    }

    // The reader parses its header while it is constructed, so opening is enough to get the error.
    // An accepted file adds a failure and gives an empty message.
    std::string Refusal(const std::string& bytes)
    {
        try {
            Open(bytes);
        } catch (const FileError& error) {
            return error.message;
        }
        ADD_FAILURE() << "the file was accepted";
        return "";
    }

    // Everything the reader delivers in one pass, asked for in pieces.
    static std::string ReadAll(VantorEngine::SoundFileReader& reader, uint32_t piece = 1000)
    {
        std::string out;
        // Bounds the loop by time: a reader that did not set the end flag would otherwise hang the
        // whole test run.
        const TestSupport::Deadline deadline;
        while (!deadline.Passed()) {
            std::string bytes(piece, '\0');
            uint32_t got = 0;
            bool end = false;
            reader.Read(bytes.data(), piece, got, end);
            // Only the first got bytes were delivered; the rest of the piece is still zero fill.
            // They are added before the end flag is looked at, because the last data and the end
            // may come from one call.
            out += bytes.substr(0, got);
            if (end)
                return out;
        }
        ADD_FAILURE() << "the reader never reached the end";
        return out;
    }

    // A RIFF WAVE file of the given chunks, written as they come (no pad bytes added).
    static std::string Riff(const std::string& chunks)
    {
        ContentKit::ByteWriter out;
        out.Bytes("RIFF");
        // The RIFF size counts the 4 bytes of "WAVE" and the chunks, but not the 8 bytes of
        // identifier and size before them.
        out.U32(uint32_t(chunks.size() + 4));
        out.Bytes("WAVE");
        out.Bytes(chunks);
        return out.Take();
    }

    static std::string Chunk(const std::string& id, const std::string& bytes)
    {
        ContentKit::ByteWriter out;
        out.Bytes(id);
        // The size is that of the bytes alone. After an odd size the caller must add the pad byte
        // itself.
        out.U32(uint32_t(bytes.size()));
        out.Bytes(bytes);
        return out.Take();
    }

    static std::string Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, size_t size = 16)
    {
        ContentKit::ByteWriter out;
        out.U16(tag);
        out.U16(channels);
        out.U32(rate);
        // Bytes per second, then bytes per frame: 44100 Hz, 2 channels and 16 bits give 176400 and
        // 4.
        out.U32(rate * channels * bits / 8);
        out.U16(uint16_t(channels * bits / 8));
        out.U16(bits);
        std::string bytes = out.Take();
        // The fields take 16 bytes. A size of 14 cuts off the bits per sample, while 18 or 20 adds
        // zero bytes after them.
        bytes.resize(size, '\0');
        return bytes;
    }
};

TEST_F(SoundFileReaderWAVTest, ReadsTheFormatAndDeliversTheDataInPiecesThenAgainAfterARewind)
{
    const std::string pcm = ContentKit::Pcm16({1, -2, 300, -400, 5000, -6000});
    auto reader = Open(Riff(Chunk("fmt ", Format(1, 2, 44100, 16)) + Chunk("data", pcm)));
    EXPECT_EQ(reader->channels, 2u);
    EXPECT_EQ(reader->sampleRate, 44100u);
    EXPECT_EQ(reader->bitsPerSample, 16u);
    EXPECT_EQ(reader->dataSize, 12u);
    EXPECT_EQ(reader->path, "data\\sounds\\test.wav");
    // Requests of 5 bytes split both the 2-byte samples and the 4-byte frames, and do not divide
    // the 12 bytes evenly.
    EXPECT_EQ(ReadAll(*reader, 5), pcm);

    reader->Rewind();
    EXPECT_EQ(ReadAll(*reader, 100), pcm);
}

TEST_F(SoundFileReaderWAVTest, AZeroByteRequestGivesNothingAndTheEnd)
{
    auto reader = Open(AudioTests::Wav16({1, 2, 3}));
    // Both results start with the wrong value, so the test sees that the reader sets them even
    // when it has nothing to copy.
    uint32_t got = 7;
    bool end = false;
    reader->Read(nullptr, 0, got, end);
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(end);
}

TEST_F(SoundFileReaderWAVTest, ThePadByteAfterAnOddSizedChunkIsSkipped)
{
    // "LIST" of 3 bytes and its pad byte before the format, "junk" of 5 bytes
    // and its pad before the data: without skipping the pads, the next chunk
    // identifier would be read one byte early and neither chunk found.
    const std::string pcm = ContentKit::Pcm16({10, 20, 30});
    auto reader = Open(Riff(Chunk("LIST", "abc") + std::string(1, '\0') + Chunk("fmt ", Format(1, 1, 22050, 16)) +
                            Chunk("junk", "12345") + std::string(1, '\0') + Chunk("data", pcm)));
    EXPECT_EQ(reader->dataSize, 6u);
    EXPECT_EQ(ReadAll(*reader), pcm);
}

TEST_F(SoundFileReaderWAVTest, AShortFormatChunkIsPassedOverForTheNextOne)
{
    const std::string pcm(4, '\x80');
    // The first format lacks its bits field. The two differ in channels, rate and bits, so the
    // values below show which one was used.
    auto reader = Open(
        Riff(Chunk("fmt ", Format(1, 2, 11025, 16, 14)) + Chunk("fmt ", Format(1, 1, 8000, 8)) + Chunk("data", pcm)));
    EXPECT_EQ(reader->channels, 1u);
    EXPECT_EQ(reader->bitsPerSample, 8u);
    EXPECT_EQ(reader->sampleRate, 8000u);
}

TEST_F(SoundFileReaderWAVTest, ALongerFormatChunkIsSkippedToItsEnd)
{
    const std::string pcm = ContentKit::Pcm16({7, 8});
    // Two bytes follow the 16 known ones; if they were left unread, the next chunk identifier
    // would start with them.
    auto reader = Open(Riff(Chunk("fmt ", Format(1, 1, 22050, 16, 18)) + Chunk("data", pcm)));
    EXPECT_EQ(ReadAll(*reader), pcm);
}

TEST_F(SoundFileReaderWAVTest, ZeroChannelsPassTheFormatCheck)
{
    // The sound manager's test of a sound without a device buffer depends on this: such a file
    // gets through the reader and fails at the device.
    auto reader = Open(Riff(Chunk("fmt ", Format(1, 0, 22050, 16)) + Chunk("data", "ab")));
    EXPECT_EQ(reader->channels, 0u);
}

TEST_F(SoundFileReaderWAVTest, ADataChunkLongerThanTheFileDeliversWhatIsThereAndEnds)
{
    std::string file = Riff(Chunk("fmt ", Format(1, 1, 22050, 8)) + Chunk("data", "abcdef"));
    // The file ends with the 4 size bytes and 6 data bytes, so this is the low byte of the size,
    // which held 6.
    file[file.size() - 10] = 100; // the data chunk's size now says 100 bytes
    auto reader = Open(file);
    EXPECT_EQ(reader->dataSize, 100u);
    EXPECT_EQ(ReadAll(*reader, 64), "abcdef");
}

TEST_F(SoundFileReaderWAVTest, RefusedFilesNameThePathAndTheReason)
{
    // The message has forward slashes, although the file was opened under a path with backslashes.
    const std::string prefix = "Failed to load \"data/sounds/test.wav\" sound file - ";
    const std::string format = Chunk("fmt ", Format(1, 1, 22050, 16));
    const std::string data = Chunk("data", "ab");
    struct Case {
        const char* what;
        std::string file;
        std::string reason;
    };
    std::string zeroSize = Riff(format + data);
    zeroSize[4] = zeroSize[5] = zeroSize[6] = zeroSize[7] = 0;
    // Each file breaks one thing, and an unusable format counts as none at all. In "format rest
    // past the end" the cut keeps the 8-byte chunk header and 16 of the 20 bytes it announces: the
    // fields are complete, but the rest to skip is not there.
    const Case cases[] = {
        {"not RIFF", "RIFX" + Riff(format + data).substr(4), "no RIFF header"},
        {"zero RIFF size", zeroSize, "no RIFF header"},
        {"not WAVE", Riff(format + data).replace(8, 4, "AVI "), "no RIFF header"},
        {"no format chunk", Riff(data), "no format chunk"},
        {"format only 14 bytes", Riff(Chunk("fmt ", Format(1, 1, 22050, 16, 14)) + data), "no format chunk"},
        {"compressed", Riff(Chunk("fmt ", Format(2, 1, 22050, 16)) + data), "no format chunk"},
        {"three channels", Riff(Chunk("fmt ", Format(1, 3, 22050, 16)) + data), "no format chunk"},
        {"24 bits", Riff(Chunk("fmt ", Format(1, 1, 22050, 24)) + data), "no format chunk"},
        {"format rest past the end", Riff(Chunk("fmt ", Format(1, 1, 22050, 16, 20)).substr(0, 8 + 16)),
         "no format chunk"},
        {"no data chunk", Riff(format + Chunk("LIST", "abcd")), "no data chunk"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal(c.file), prefix + c.reason) << c.what;
}

TEST_F(SoundFileReaderWAVTest, ATruncatedHeaderFailsWithTheFilesOwnError)
{
    // Five bytes hold the identifier and one byte of the size, so the read itself fails. The error
    // is then the file's, without the reader's "sound file" wording.
    const std::string message = Refusal("RIFF\x04");
    EXPECT_THAT(message, HasSubstr("data/sounds/test.wav"));
    EXPECT_THAT(message, ::testing::Not(HasSubstr("sound file")));
}

} // namespace
