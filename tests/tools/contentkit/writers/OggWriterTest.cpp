// Round trips of the content kit's Ogg Vorbis files through the engine's reader.
#include "tools/contentkit/writers/OggWriter.h"

#include "engine/audio/SoundFileReaderOGG.h"
#include "engine/core/FileBinary.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "tests/support/Deadline.h"
#include "tools/contentkit/sounds/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

using ContentKit::OggWriter;

class OggWriterTest : public ::testing::Test {
protected:
    std::unique_ptr<VantorEngine::SoundFileReaderOGG> Open(const std::string& file)
    {
        auto* binary = new VantorEngine::FileBinary(file.data(), &log, &memory, "data\\sounds\\t.ogg", false, false,
                                                    true, int32_t(file.size()));
        return std::make_unique<VantorEngine::SoundFileReaderOGG>(&log, &memory, nullptr, "t.ogg", binary);
    }

    // One pass of 16-bit samples, asked for in pieces of the given size.
    static std::vector<int16_t> Decode(VantorEngine::SoundFileReader& reader, uint32_t piece)
    {
        // Reads until the reader reports the end, collecting bytes rather than samples because a
        // piece may have an odd size.
        std::vector<char> bytes;
        // A reader that never reports its end would hang the test run; the deadline turns that
        // into a failure.
        const TestSupport::Deadline deadline;
        for (;;) {
            if (deadline.Passed()) {
                ADD_FAILURE() << "the reader never reached the end";
                break;
            }
            std::vector<char> part(piece);
            uint32_t got = 0;
            bool end = false;
            reader.Read(part.data(), piece, got, end);
            // Only the bytes reported as read are kept. Of a 777-byte piece the reader fills 776,
            // and appending the unfilled last byte would shift every later sample.
            bytes.insert(bytes.end(), part.begin(), part.begin() + got);
            // Tested after the bytes are added, because the last piece can carry data together
            // with the end mark.
            if (end)
                break;
        }
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    // Root mean square difference of every stride-th sample from offset, as a share of full scale.
    static double Difference(const std::vector<int16_t>& a, const std::vector<int16_t>& b, size_t offset, size_t stride)
    {
        // Offset and stride pick one channel out of interleaved samples: 1 and 2 compare samples
        // 1, 3, 5 and so on, the right channel. A steady difference of 328 gives about 0.01. If no
        // sample is in range the result is not a number, which fails the caller's limit.
        double sum = 0.0;
        size_t count = 0;
        for (size_t i = offset; i < a.size() && i < b.size(); i += stride, ++count)
            sum += std::pow((a[i] - b[i]) / 32768.0, 2);
        return std::sqrt(sum / double(count));
    }

    VantorEngine::Log log{"", "ogg", "Test", false, false};
    VantorEngine::MemoryManager memory{&log};
};

TEST_F(OggWriterTest, MonoAndStereoComeBackWithTheirFormatLengthAndSound)
{
    const uint32_t rate = 22050;
    const std::vector<int16_t> left = ContentKit::Tone(rate, 1.0f, 440.0f, 0.5f);
    const std::vector<int16_t> right = ContentKit::Sweep(rate, 1.0f, 300.0f, 900.0f, 0.4f);
    for (uint16_t channels : {uint16_t(1), uint16_t(2)}) {
        OggWriter writer;
        writer.channels = channels;
        writer.sampleRate = rate;
        const std::vector<int16_t> samples = channels == 2 ? ContentKit::Interleave(left, right) : left;
        auto reader = Open(writer.Build(samples));
        EXPECT_EQ(reader->channels, channels);
        EXPECT_EQ(reader->sampleRate, rate);
        EXPECT_EQ(reader->bitsPerSample, 16u);
        // The size is in bytes, two for each sample of each channel.
        EXPECT_EQ(reader->dataSize, samples.size() * 2);

        const std::vector<int16_t> decoded = Decode(*reader, 4000);
        // Vorbis is lossy, so the sound may differ slightly, but the number of samples must be
        // exact. Otherwise the comparison below would quietly stop at the shorter of the two.
        ASSERT_EQ(decoded.size(), samples.size());
        for (size_t channel = 0; channel < channels; ++channel)
            EXPECT_LT(Difference(decoded, samples, channel, channels), 0.02) << channels << " channels";

        // A rewind gives the same pass again, asked for in pieces that are not
        // whole frames (the rest of each piece stays unfilled).
        reader->Rewind();
        // Compared with the first decoded pass and not with the source, so here equality can be
        // exact.
        EXPECT_EQ(Decode(*reader, 777), decoded);
    }
}

TEST_F(OggWriterTest, TheSameSamplesGiveTheSameBytes)
{
    const std::vector<int16_t> clicks = ContentKit::Clicks(22050, 0.5f, 8.0f, 0.7f);
    // Ogg pages carry a stream serial number, so equal bytes also require that it is not drawn at
    // random for each file.
    EXPECT_EQ(OggWriter().Build(clicks), OggWriter().Build(clicks));
}

TEST_F(OggWriterTest, RefusesOtherChannelCountsAndPartFrames)
{
    OggWriter writer;
    writer.channels = 3;
    // Three samples are one whole frame of three channels, so the channel count alone is at fault;
    // with two channels the same samples are a frame and a half.
    EXPECT_THROW(writer.Build({0, 0, 0}), std::invalid_argument);
    writer.channels = 2;
    EXPECT_THROW(writer.Build({0, 0, 0}), std::invalid_argument);
}

} // namespace
