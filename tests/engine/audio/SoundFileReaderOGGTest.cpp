#include "engine/audio/SoundFileReaderOGG.h"

#include "engine/core/FileError.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tools/contentkit/sounds/SoundSynth.h"
#include "tools/contentkit/writers/OggWriter.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <memory>

namespace {

using VantorEngine::FileError;
using VantorEngine::SoundFileReaderOGG;

class SoundFileReaderOGGTest : public AudioTests::AudioTestBase {
protected:
    std::unique_ptr<SoundFileReaderOGG> Open(const std::string& bytes)
    {
        return std::make_unique<SoundFileReaderOGG>(&log, &memory, nullptr, "music.ogg", InMemory(bytes, "music.ogg"));
    }

    static std::string Encoded(uint16_t channels, float seconds, int serialNumber = 0x53414C54)
    {
        ContentKit::OggWriter writer;
        writer.serialNumber = serialNumber;
        writer.channels = channels;
        writer.sampleRate = 22050;
        const std::vector<int16_t> tone = ContentKit::Tone(22050, seconds, 440.0f, 0.5f);
        return writer.Build(channels == 2 ? ContentKit::Interleave(tone, tone) : tone);
    }
};

TEST_F(SoundFileReaderOGGTest, ADamagedStreamIsDecodedToItsEndWithoutHanging)
{
    std::string file = Encoded(1, 2.0f);
    // Damage a stretch of the body of a page in the middle: its checksum
    // fails and the decoder reports a gap there.
    const size_t page = file.find("OggS", file.size() / 2);
    ASSERT_NE(page, std::string::npos);
    for (size_t i = page + 100; i < page + 140; ++i)
        file[i] = char(~file[i]);
    auto reader = Open(file);
    std::vector<char> out(reader->dataSize + 4096);
    uint32_t got = 0;
    bool end = false;
    reader->Read(out.data(), uint32_t(out.size()), got, end);
    EXPECT_TRUE(end);
    EXPECT_LE(got, reader->dataSize);
}

TEST_F(SoundFileReaderOGGTest, ADecoderThatOnlyAnswersErrorsEndsTheRead)
{
    auto reader = Open(Encoded(1, 0.5f));
    // A cleared decoder answers every request with an error, for ever.
    ov_clear(reader->state);
    char out[256];
    uint32_t got = 1;
    bool end = false;
    reader->Read(out, sizeof out, got, end);
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(end);
}

TEST_F(SoundFileReaderOGGTest, AFileThatIsNotOggVorbisIsRefused)
{
    const std::string expected = "Failed to load \"data/sounds/music.ogg\" sound file - incorrect format";
    for (const std::string& bytes : {std::string(), std::string("OggS not really"), AudioTests::Wav16({1, 2, 3}),
                                     Encoded(1, 0.5f).substr(0, 60)}) {
        try {
            Open(bytes);
            ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
        } catch (const FileError& error) {
            EXPECT_EQ(error.message, expected);
        }
    }
}

// Long sample data compared by size and first difference, not printed whole.
void ExpectSameBytes(const std::string& got, const std::string& expected)
{
    EXPECT_EQ(got.size(), expected.size());
    const auto difference = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
    EXPECT_TRUE(difference.first == got.end() && difference.second == expected.end())
        << "first difference at byte " << (difference.first - got.begin());
}

TEST_F(SoundFileReaderOGGTest, AChainedFileIsReadUpToTheLinkThatChangesTheChannelCount)
{
    // Everything the reader gives, in requests of an odd size.
    const auto readAll = [](SoundFileReaderOGG& reader) {
        std::string all;
        std::vector<char> out(10001);
        for (;;) {
            uint32_t got = 0;
            bool end = false;
            reader.Read(out.data(), uint32_t(out.size()), got, end);
            all.append(out.data(), got);
            if (end || got == 0)
                return all;
        }
    };
    // Links long enough for several pages each: the decoder passes over a
    // link whose audio is one single page when it starts a chain.
    const std::string mono = Encoded(1, 6.0f, 1);
    const std::string monoAgain = Encoded(1, 4.0f, 2);
    const std::string stereo = Encoded(2, 1.0f, 3);

    auto first = Open(mono);
    const std::string firstLink = readAll(*first);
    auto second = Open(monoAgain);
    const std::string secondLink = readAll(*second);
    ASSERT_EQ(firstLink.size(), first->dataSize);

    // Links of one channel count play on, one after the other.
    auto sameCount = Open(mono + monoAgain);
    EXPECT_EQ(sameCount->dataSize, firstLink.size() + secondLink.size());
    ExpectSameBytes(readAll(*sameCount), firstLink + secondLink);

    // Mono, mono, then stereo: the stereo link is the end, said in the log.
    log.ClearFrameMessages();
    auto changing = Open(mono + monoAgain + stereo);
    EXPECT_EQ(changing->channels, 1u);
    EXPECT_EQ(changing->dataSize, firstLink.size() + secondLink.size());
    ExpectSameBytes(readAll(*changing), firstLink + secondLink);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("link 3 of 3 changes the channel count from 1 to 2"), std::string::npos) << lines[0];
    // A rewind reads the same again.
    changing->Rewind();
    ExpectSameBytes(readAll(*changing), firstLink + secondLink);
}

TEST_F(SoundFileReaderOGGTest, AZeroByteRequestGivesNothingAndTheEnd)
{
    auto reader = Open(Encoded(1, 0.2f));
    uint32_t got = 3;
    bool end = false;
    reader->Read(nullptr, 0, got, end);
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(end);
}

} // namespace
