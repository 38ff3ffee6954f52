// Round trips of the content kit's WAV files through the engine's reader.
#include "tools/contentkit/writers/WavWriter.h"

#include "engine/audio/SoundFileReaderWAV.h"
#include "engine/core/FileBinary.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "tools/contentkit/sounds/SoundSynth.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using ContentKit::WavWriter;

// WAV files are built in memory and parsed by the engine's reader, so both the header fields and
// the sample bytes can be compared with what went in.
class WavWriterTest : public ::testing::Test {
protected:
    // The reader's format and one whole pass of its data.
    struct Read {
        // The size is what the reader announces and the data is what it delivers, kept apart so
        // that each is checked by itself.
        uint32_t channels, rate, bits, size;
        std::string data;
    };

    Read RoundTrip(const std::string& file)
    {
        auto* binary = new VantorEngine::FileBinary(file.data(), &log, &memory, "data\\sounds\\t.wav", false, false,
                                                    true, int32_t(file.size()));
        VantorEngine::SoundFileReaderWAV reader(&log, &memory, nullptr, "t.wav", binary);
        // Sixteen bytes more than the announced size, so a single read asks for too much and must
        // stop by itself at the end of the data. A reader that ran on into the pad byte would
        // return too many bytes.
        std::string data(reader.dataSize + 16, '\0');
        uint32_t got = 0;
        bool end = false;
        reader.Read(data.data(), uint32_t(data.size()), got, end);
        EXPECT_TRUE(end);
        data.resize(got);
        return {reader.channels, reader.sampleRate, reader.bitsPerSample, reader.dataSize, data};
    }

    VantorEngine::Log log{"", "wav", "Test", false, false};
    VantorEngine::MemoryManager memory{&log};
};

TEST_F(WavWriterTest, EveryFormatComesBackAsWritten)
{
    struct Case {
        uint16_t channels, bits;
        uint32_t rate;
    };
    const Case cases[] = {{1, 8, 8000}, {2, 8, 11025}, {1, 16, 22050}, {2, 16, 44100}, {1, 16, 48000}, {2, 8, 96000}};
    for (const Case& c : cases) {
        // An odd number of 8-bit mono frames makes the data chunk odd as well.
        const std::vector<int16_t> tone = ContentKit::Tone(c.rate, 0.0101f, 440.0f, 0.8f);
        // Both channels share rate and duration, which keeps their frames paired, but carry
        // different sounds, so swapped or doubled channels would change the bytes.
        const std::vector<int16_t> samples =
            c.channels == 2 ? ContentKit::Interleave(tone, ContentKit::Sweep(c.rate, 0.0101f, 200, 2000, 0.5f)) : tone;
        const std::string pcm = c.bits == 8 ? ContentKit::Pcm8(samples) : ContentKit::Pcm16(samples);
        WavWriter writer;
        writer.channels = c.channels;
        writer.bitsPerSample = c.bits;
        writer.sampleRate = c.rate;
        // Three bytes, an odd length that needs a pad byte. A reader that ignored the pad would
        // look for the next chunk one byte too early.
        writer.chunksBeforeFormat = {{"LIST", "odd"}};
        // One odd chunk and one even one, so a pad must be skipped after the first and not after
        // the second.
        writer.chunksBeforeData = {{"fact", "x"}, {"junk", "even"}};

        const Read read = RoundTrip(writer.Build(pcm));
        EXPECT_EQ(read.channels, c.channels);
        EXPECT_EQ(read.bits, c.bits);
        EXPECT_EQ(read.rate, c.rate);
        // The announced size leaves out the pad byte that follows odd data.
        EXPECT_EQ(read.size, pcm.size());
        EXPECT_EQ(read.data, pcm) << c.channels << " channels, " << c.bits << " bits";
    }
}

TEST_F(WavWriterTest, OddChunksCarryTheirPadByte)
{
    WavWriter writer;
    // With 8-bit samples three bytes are valid data; at 16 bits they would be refused.
    writer.bitsPerSample = 8;
    writer.chunksBeforeFormat = {{"LIST", "abc"}};
    const std::string file = writer.Build("xyz");
    // RIFF header 12, LIST 8 + 3 + pad, fmt 8 + 16, data 8 + 3 + pad.
    EXPECT_EQ(file.size(), 12u + 12u + 24u + 12u);
    // Offset 23: the 12-byte header, the 8-byte chunk header and the three letters come before it.
    EXPECT_EQ(file[12 + 11], '\0');
    EXPECT_EQ(file.substr(24, 4), "fmt ");
    EXPECT_EQ(file.back(), '\0');
}

TEST_F(WavWriterTest, RefusesWhatTheReaderWouldRefuse)
{
    WavWriter writer;
    writer.channels = 3;
    EXPECT_THROW(writer.Build(""), std::invalid_argument);
    // Each fault is undone before the next is tried, so every throw has one cause.
    writer.channels = 1;
    writer.bitsPerSample = 24;
    EXPECT_THROW(writer.Build(""), std::invalid_argument);
    writer.bitsPerSample = 16;
    // Three bytes are one and a half 16-bit samples.
    EXPECT_THROW(writer.Build("abc"), std::invalid_argument);
    // A chunk name has to be four characters long. The data "ab" is one whole sample, which leaves
    // the name as the only fault.
    writer.chunksBeforeData = {{"toolong", ""}};
    EXPECT_THROW(writer.Build("ab"), std::invalid_argument);
}

TEST(PcmTest, EightBitSamplesAreTheHighByteAroundTheMiddle)
{
    // 256 is 0x0100, so its high byte 1 lands at 0x81, one above the middle at 0x80. The length is
    // given because the string holds a zero byte.
    EXPECT_EQ(ContentKit::Pcm8({0, 32767, -32768, 256}), std::string("\x80\xff\x00\x81", 4));
    // The low byte comes first: 0x1234 gives 34 12, and -2, which is FFFE, gives FE FF.
    EXPECT_EQ(ContentKit::Pcm16({0x1234, -2}), std::string("\x34\x12\xfe\xff", 4));
}

} // namespace
