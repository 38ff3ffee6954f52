#include "engine/audio/SoundFileReaderOGG.h"

#include "engine/core/FileError.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tools/contentkit/sounds/SoundSynth.h"
#include "tools/contentkit/writers/OggWriter.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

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

    static std::string Encoded(uint16_t channels, float seconds)
    {
        ContentKit::OggWriter writer;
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
    const std::string expected = "Failed to load \"data\\sounds\\music.ogg\" sound file - incorrect format";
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
