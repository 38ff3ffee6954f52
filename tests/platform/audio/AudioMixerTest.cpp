// What the mixer plays: one-shot and looping buffers, a streaming ring,
// volume, source formats, duplicates, notifications and the play cursor.
#include "ReadBackAudio.h"

#include "platform/audio/AudioEvent.h"

#include <string>

using namespace platform;
using AudioTest::Bytes16;

namespace {

// Each test fills buffers with known samples, plays them, pulls the mix by hand and compares the
// samples, play cursor and status with values worked out beforehand. The fixture's SetUp makes the
// device first; then come MakeBuffer or MakeFilled, Play, and Mix or MixLeft. Mixing is what moves
// the cursor, so the frames pulled so far fix the expected position. All buffers of a test share
// its one device, so one that is still playing is heard in later mixes until it ends, is stopped
// or is destroyed. Cursors are counted in bytes and mixes in frames, hence the factors of 2 for
// 16-bit mono.
std::vector<int16_t> Ramp(size_t count, int16_t start = 1, int16_t step = 1)
{
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = int16_t(start + int(i) * step);
    return samples;
}

// Adds nothing to the fixture but a suite name; googletest builds a new fixture, and so a new
// device, for each test.
class AudioMixerTest : public AudioTest::ReadBackAudio {};

TEST_F(AudioMixerTest, OneShotBufferPlaysItsDataThenStopsAndRewinds)
{
    // The ramp starts at 1, so no sample of the data can be mistaken for silence.
    const std::vector<int16_t> samples = Ramp(100);
    auto buffer = MakeFilled(samples);
    ASSERT_EQ(buffer->Play(false), AudioResult::Ok);
    EXPECT_EQ(Status(*buffer), uint32_t(AudioStatusPlaying));

    // The end of the data falls inside this one call: 100 frames of sound, then 50 of silence.
    const std::vector<int16_t> out = Mix(150);
    for (size_t i = 0; i < 100; ++i) {
        ASSERT_EQ(out[i * 2], samples[i]) << "frame " << i;
        ASSERT_EQ(out[i * 2 + 1], samples[i]) << "mono reaches both sides, frame " << i;
    }
    for (size_t i = 100; i < 150; ++i)
        ASSERT_EQ(out[i * 2], 0) << "silence after the end, frame " << i;
    // Zero means neither playing nor looping; the rewind to 0 happens without a call to
    // SetCurrentPosition.
    EXPECT_EQ(Status(*buffer), 0u);
    EXPECT_EQ(Cursor(*buffer), 0u);

    // Played again, it starts from the beginning.
    ASSERT_EQ(buffer->Play(false), AudioResult::Ok);
    EXPECT_EQ(MixLeft(3), std::vector<int16_t>({1, 2, 3}));
}

TEST_F(AudioMixerTest, LoopingBufferWrapsToItsStart)
{
    auto buffer = MakeFilled(Ramp(10));
    ASSERT_EQ(buffer->Play(true), AudioResult::Ok);
    EXPECT_EQ(Status(*buffer), uint32_t(AudioStatusPlaying | AudioStatusLooping));

    const std::vector<int16_t> out = MixLeft(35);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], int16_t(1 + i % 10)) << "frame " << i;
    // 35 frames are three passes of 10 and 5 more, and a mono 16-bit frame is 2 bytes, so the
    // cursor stands at byte 10.
    EXPECT_EQ(Cursor(*buffer), 5u * 2);
    EXPECT_NE(Status(*buffer) & AudioStatusPlaying, 0u);
}

TEST_F(AudioMixerTest, ResampledLoopInterpolatesAcrossTheWrapAndAOneShotHoldsItsLastSample)
{
    // Eight bytes are four mono frames, and at half the mix rate each lasts two output frames, the
    // second being the midpoint to the next source frame.
    auto buffer = MakeBuffer(8, 1, 16, AudioTest::MixRate / 2);
    Write(*buffer, 0, Bytes16({100, 200, 300, 400}));
    ASSERT_EQ(buffer->Play(true), AudioResult::Ok);
    // Output 7 lies between the last sample and the first of the next pass: (400 + 100) / 2 = 250.
    EXPECT_EQ(MixLeft(10), std::vector<int16_t>({100, 150, 200, 250, 300, 350, 400, 250, 100, 150}));

    ASSERT_EQ(buffer->Stop(), AudioResult::Ok);
    // Ten outputs moved the source by five frames, to frame 1 of the second pass. Stop keeps that
    // position, so it has to be set back for the one-shot run.
    ASSERT_EQ(buffer->SetCurrentPosition(0), AudioResult::Ok);
    ASSERT_EQ(buffer->Play(false), AudioResult::Ok);
    // Without a loop the last sample has no successor, so output 7 repeats 400; after 4 * 2
    // outputs the buffer is silent.
    EXPECT_EQ(MixLeft(10), std::vector<int16_t>({100, 150, 200, 250, 300, 350, 400, 400, 0, 0}));
}

TEST_F(AudioMixerTest, PlayOnAPlayingBufferOnlyChangesItsLooping)
{
    auto buffer = MakeFilled(Ramp(10));
    ASSERT_EQ(buffer->Play(true), AudioResult::Ok);
    // 14 frames in a loop of 10 leave the cursor at frame 4. The second Play must not move it, so
    // the remaining samples 5 to 10 follow and then silence.
    Mix(14);
    ASSERT_EQ(buffer->Play(false), AudioResult::Ok);
    EXPECT_EQ(Cursor(*buffer), 4u * 2);
    const std::vector<int16_t> out = MixLeft(8);
    EXPECT_EQ(out, std::vector<int16_t>({5, 6, 7, 8, 9, 10, 0, 0}));
    EXPECT_EQ(Status(*buffer), 0u);
}

TEST_F(AudioMixerTest, StopKeepsTheCursorAndPlayResumesThere)
{
    auto buffer = MakeFilled(Ramp(10));
    ASSERT_EQ(buffer->Play(false), AudioResult::Ok);
    Mix(3);
    ASSERT_EQ(buffer->Stop(), AudioResult::Ok);
    // A stopped buffer gives silence, and mixing these two frames must not advance its cursor.
    EXPECT_EQ(MixLeft(2), std::vector<int16_t>({0, 0}));
    EXPECT_EQ(Cursor(*buffer), 3u * 2);
    ASSERT_EQ(buffer->Play(false), AudioResult::Ok);
    EXPECT_EQ(MixLeft(2), std::vector<int16_t>({4, 5}));

    // The buffer is still playing here, so the new position takes effect without another Play.
    ASSERT_EQ(buffer->SetCurrentPosition(0), AudioResult::Ok);
    EXPECT_EQ(MixLeft(1), std::vector<int16_t>({1}));
    // 20 is the size of the buffer in bytes, one past its last offset, and is refused.
    EXPECT_EQ(buffer->SetCurrentPosition(20), AudioResult::InvalidParam);
}

// The engine streams a long file through a ring: it reads the play cursor,
// and writes new data over what has been played, in locks that run across
// the end of the ring. The output must be the source, without gap or repeat.
TEST_F(AudioMixerTest, StreamingRingRefilledAcrossTheWrapPlaysWithoutGapOrRepeat)
{
    constexpr uint32_t ringFrames = 1000;
    constexpr uint32_t ringBytes = ringFrames * 2;
    // The pattern repeats after 20011 frames, which is no multiple of the ring, so stale data from
    // an earlier pass differs from what is expected. Its values, -10000 to 10010, fit 16 bits.
    auto source = [](uint64_t frame) { return int16_t(int(frame % 20011) - 10000); };
    auto buffer = MakeBuffer(ringBytes);

    std::vector<int16_t> first(ringFrames);
    for (uint32_t i = 0; i < ringFrames; ++i)
        first[i] = source(i);
    Write(*buffer, 0, Bytes16(first));
    // Both counters run in source frames from the start and never wrap; after each refill, written
    // equals played + ringFrames.
    uint64_t written = ringFrames;
    uint64_t played = 0;
    uint32_t lastCursor = 0;
    ASSERT_EQ(buffer->Play(true), AudioResult::Ok);

    int wrappedLocks = 0;
    for (int step = 0; step < 120; ++step) {
        // The varying sizes, 137 to 836 frames, move the refills to changing places in the ring.
        // They must stay below a full ring, because the cursor alone cannot tell a whole pass from
        // no movement.
        const size_t frames = 137 + (step * 53) % 700; // never more than the ring
        const std::vector<int16_t> out = MixLeft(frames);
        for (size_t i = 0; i < frames; ++i)
            ASSERT_EQ(out[i], source(played + i)) << "frame " << played + i;

        const uint32_t cursor = Cursor(*buffer);
        // Adding ringBytes first keeps the unsigned difference from going below zero: from 1800 to
        // 200 gives (200 + 2000 - 1800) % 2000 = 400 bytes, or 200 frames.
        played += ((cursor + ringBytes - lastCursor) % ringBytes) / 2;
        lastCursor = cursor;
        ASSERT_EQ(played % ringFrames, cursor / 2);

        // This is the space just played: after the first step, 137 + 1000 - 1000 = 137 frames.
        const uint64_t freeFrames = played + ringFrames - written;
        std::vector<int16_t> refill(freeFrames);
        for (uint64_t i = 0; i < freeFrames; ++i)
            refill[i] = source(written + i);
        const uint32_t offset = uint32_t(written % ringFrames) * 2;
        // At step 4, for example, 349 frames go in at frame 866, so 215 of them land at the start
        // of the ring.
        if (offset + freeFrames * 2 > ringBytes)
            ++wrappedLocks;
        Write(*buffer, offset, Bytes16(refill));
        written += freeFrames;
    }
    // These two checks make sure the loop really went round the ring often and split enough locks
    // to mean something.
    EXPECT_GT(played, 20u * ringFrames);
    EXPECT_GT(wrappedLocks, 5);
}

TEST_F(AudioMixerTest, VolumeInHundredthsOfADecibelScalesTheAmplitude)
{
    // Gain 10^(volume / 2000): -600 is about half the amplitude, -10000 silence.
    struct Case {
        int32_t volume;
        double amplitude;
        double tolerance;
    };
    // At -600 the exact result is about 10024, hence the wide tolerance. At -10000 the formula
    // would still leave 0.2, but exact silence is required.
    const Case cases[] = {{0, 20000, 0}, {-600, 10000, 100}, {-2000, 2000, 2}, {-4000, 200, 2}, {-10000, 0, 0}};
    for (const Case& c : cases) {
        // Half of the eight frames are still unplayed when the buffer is destroyed at the end of
        // the pass, so it does not add to the next case.
        auto buffer = MakeFilled(std::vector<int16_t>(8, 20000));
        ASSERT_EQ(buffer->SetVolume(c.volume), AudioResult::Ok);
        // Starts at a value no case uses, so a GetVolume that left it untouched would be noticed.
        int32_t read = 1;
        ASSERT_EQ(buffer->GetVolume(read), AudioResult::Ok);
        EXPECT_EQ(read, c.volume);
        ASSERT_EQ(buffer->Play(false), AudioResult::Ok);
        const std::vector<int16_t> out = MixLeft(4);
        for (int16_t sample : out)
            EXPECT_NEAR(sample, c.amplitude, c.tolerance) << "volume " << c.volume;
    }
}

TEST_F(AudioMixerTest, SourcesOfEveryFormatAreMixedToStereo16BitAtTheMixRate)
{
    struct Case {
        const char* name;
        uint16_t channels;
        uint16_t bits;
        uint32_t rate;
    };
    const Case cases[] = {
        {"16-bit mono", 1, 16, 44100},         {"16-bit stereo", 2, 16, 44100},     {"8-bit mono", 1, 8, 44100},
        {"8-bit stereo", 2, 8, 44100},         {"16-bit mono 22050", 1, 16, 22050}, {"8-bit stereo 22050", 2, 8, 22050},
        {"16-bit stereo 11025", 2, 16, 11025},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Left rises and right falls by a step per source frame; 8-bit samples
        // carry 256 times less resolution, so their steps are scaled to match.
        constexpr int sourceFrames = 40;
        std::vector<uint8_t> bytes;
        for (int i = 0; i < sourceFrames; ++i) {
            for (int channel = 0; channel < c.channels; ++channel) {
                // The largest step is 78, so 8-bit samples stay within 50 to 206 around their
                // midpoint of 128, and 16-bit ones within 19968 either way.
                const int value = channel == 0 ? 2 * i : -2 * i;
                if (c.bits == 8)
                    bytes.push_back(uint8_t(128 + value));
                else {
                    // Going through uint16_t keeps the two's complement bits for the split into
                    // low and high byte: -512 becomes 0xFE00, stored as 00 FE.
                    const uint16_t word = uint16_t(int16_t(value * 256));
                    bytes.push_back(uint8_t(word & 0xFF));
                    bytes.push_back(uint8_t(word >> 8));
                }
            }
        }
        auto buffer = MakeBuffer(uint32_t(bytes.size()), c.channels, c.bits, c.rate);
        Write(*buffer, 0, bytes);
        ASSERT_EQ(buffer->Play(false), AudioResult::Ok);

        const uint32_t ratio = AudioTest::MixRate / c.rate;
        // Stops at the last source frame, beyond which there is no next sample to interpolate
        // towards.
        const size_t frames = size_t(sourceFrames - 1) * ratio;
        const std::vector<int16_t> out = Mix(frames);
        for (size_t j = 0; j < frames; ++j) {
            // Linear resampling: output frame j lies at source frame j / ratio.
            const double left = 2.0 * 256 * double(j) / ratio;
            const double right = c.channels == 2 ? -left : left;
            ASSERT_NEAR(out[j * 2], left, 1.0) << "frame " << j;
            ASSERT_NEAR(out[j * 2 + 1], right, 1.0) << "frame " << j;
        }
        EXPECT_EQ(Cursor(*buffer), uint32_t(frames / ratio) * c.channels * c.bits / 8);
        // One source frame is left, lasting ratio outputs; twice that runs past the end.
        Mix(ratio * 2);
        EXPECT_EQ(Status(*buffer), 0u) << "stops at its end";
    }
}

TEST_F(AudioMixerTest, PlayingBuffersAreAddedAndClipped)
{
    auto a = MakeFilled(std::vector<int16_t>(4, 1000));
    auto b = MakeFilled(std::vector<int16_t>(4, -300));
    ASSERT_EQ(a->Play(false), AudioResult::Ok);
    ASSERT_EQ(b->Play(false), AudioResult::Ok);
    EXPECT_EQ(MixLeft(2), std::vector<int16_t>({700, 700}));
    // Plays out the last two frames of both buffers, so they do not add to the loud pairs below.
    Mix(2);

    for (int16_t loud : {int16_t(30000), int16_t(-30000)}) {
        auto first = MakeFilled(std::vector<int16_t>(2, loud));
        auto second = MakeFilled(std::vector<int16_t>(2, loud));
        ASSERT_EQ(first->Play(false), AudioResult::Ok);
        ASSERT_EQ(second->Play(false), AudioResult::Ok);
        // The sum of 60000 must stop at the 16-bit limit; wrapped, it would come out as -5536.
        EXPECT_EQ(MixLeft(1), std::vector<int16_t>({loud > 0 ? int16_t(32767) : int16_t(-32768)}));
    }
}

TEST_F(AudioMixerTest, DuplicatesShareDataButKeepTheirOwnCursorAndVolume)
{
    auto original = MakeFilled(Ramp(10, 100, 100));
    ASSERT_EQ(original->SetVolume(-600), AudioResult::Ok);
    std::unique_ptr<AudioBuffer> copy;
    ASSERT_EQ(device->DuplicateBuffer(*original, copy), AudioResult::Ok);
    int32_t volume = 0;
    ASSERT_EQ(copy->GetVolume(volume), AudioResult::Ok);
    EXPECT_EQ(volume, -600) << "a duplicate starts at its source's volume";
    ASSERT_EQ(copy->SetVolume(0), AudioResult::Ok);

    // Data written through the source is what the duplicate plays.
    Write(*original, 0, Bytes16({5000, 6000}));
    ASSERT_EQ(original->Play(false), AudioResult::Ok);
    Mix(4);
    EXPECT_EQ(Cursor(*original), 8u);
    EXPECT_EQ(Cursor(*copy), 0u);
    ASSERT_EQ(original->Stop(), AudioResult::Ok);

    ASSERT_EQ(copy->Play(false), AudioResult::Ok);
    // The third sample is still the ramp's 300, and all three come at full amplitude although the
    // source stays at -600.
    EXPECT_EQ(MixLeft(3), std::vector<int16_t>({5000, 6000, 300}));

    // Both at once: the source at half amplitude from frame 4, the copy at full from frame 3.
    ASSERT_EQ(original->Play(false), AudioResult::Ok);
    const std::vector<int16_t> both = MixLeft(2);
    // The copy gives 400 and the source 500 at 10^(-600 / 2000), about 0.501, together some 650.5.
    EXPECT_NEAR(both[0], 400 + 500 * 0.501, 1.0);
    EXPECT_NEAR(both[1], 500 + 600 * 0.501, 1.0);

    // The duplicate outlives its source.
    original.reset();
    // The copy has reached frame 5 and is heard alone.
    EXPECT_EQ(MixLeft(1), std::vector<int16_t>({600}));
}

// Gives each test a ring of four chunks with an event at each chunk's end. The data is never
// filled in, since only the movement of the cursor matters here.
class AudioNotificationTest : public AudioTest::ReadBackAudio {
protected:
    // 200 bytes are 100 mono 16-bit frames, so the whole ring is 400 frames.
    static constexpr uint32_t chunkBytes = 200;
    static constexpr uint32_t chunks = 4;

    void SetUp() override
    {
        // Creates the device that MakeBuffer needs.
        ReadBackAudio::SetUp();
        buffer = MakeBuffer(chunkBytes * chunks, 1, 16, AudioTest::MixRate,
                            AudioBufferControlVolume | AudioBufferControlNotify);
        // One event at the end of each chunk; the last chunk ends at offset 0.
        std::vector<AudioNotifyPosition> positions;
        for (uint32_t k = 0; k < chunks; ++k) {
            events.push_back(std::make_shared<AudioEvent>());
            // The offsets are 200, 400, 600 and 0; the end itself, 800, would be refused as
            // outside the buffer.
            positions.push_back({k + 1 < chunks ? (k + 1) * chunkBytes : 0, events.back()});
        }
        ASSERT_EQ(buffer->SetNotificationPositions(positions), AudioResult::Ok);
    }

    // Which events were signalled since the last look, as a string of 0 and 1.
    std::string Taken()
    {
        // Character k stands for the end of chunk k. Looking also lowers the events, so each call
        // reports only what came after the one before.
        std::string taken;
        for (const auto& event : events)
            taken += event->TryTake() ? '1' : '0';
        return taken;
    }

    std::unique_ptr<AudioBuffer> buffer;
    std::vector<std::shared_ptr<AudioEvent>> events;
};

TEST_F(AudioNotificationTest, EventsFireOnceWhenTheCursorPassesTheirPosition)
{
    ASSERT_EQ(buffer->Play(true), AudioResult::Ok);
    Mix(99);
    EXPECT_EQ(Taken(), "0000") << "one frame short of the first chunk's end";
    Mix(1);
    EXPECT_EQ(Taken(), "1000");
    EXPECT_EQ(Taken(), "0000") << "taking an event lowers it";
    // From frame 100 to 350 the cursor passes 200 and 300, the ends of the second and third
    // chunks.
    Mix(250);
    EXPECT_EQ(Taken(), "0110");
    Mix(50);
    EXPECT_EQ(Taken(), "0001") << "the end of the ring is offset 0";
    // Three passes signal each event three times, yet one TryTake lowers it, so it shows as a
    // single 1.
    Mix(400 * 3);
    EXPECT_EQ(Taken(), "1111") << "a pass of the whole ring signals every event";
}

TEST_F(AudioNotificationTest, OneShotBufferSignalsItsEndWhenItStops)
{
    ASSERT_EQ(buffer->Play(false), AudioResult::Ok);
    Mix(350);
    EXPECT_EQ(Taken(), "1110");
    // The buffer ends after 50 of these frames, and reaching the end counts as passing offset 0.
    Mix(100);
    EXPECT_EQ(Taken(), "0001");
    EXPECT_EQ(Status(*buffer), 0u);
    Mix(100);
    EXPECT_EQ(Taken(), "0000") << "nothing fires once stopped";
}

TEST_F(AudioNotificationTest, PositionsAreCheckedAndNeedTheControl)
{
    auto event = std::make_shared<AudioEvent>();
    EXPECT_EQ(buffer->SetNotificationPositions({{chunkBytes * chunks, event}}), AudioResult::InvalidParam);
    EXPECT_EQ(buffer->SetNotificationPositions({{0, nullptr}}), AudioResult::InvalidParam);
    ASSERT_EQ(buffer->Play(true), AudioResult::Ok);
    // The list itself is valid; it is refused because the buffer is playing.
    EXPECT_EQ(buffer->SetNotificationPositions({{0, event}}), AudioResult::InvalidCall);

    // Made with the default flags, which leave out AudioBufferControlNotify.
    auto plain = MakeBuffer(400);
    EXPECT_EQ(plain->SetNotificationPositions({{0, event}}), AudioResult::ControlUnavailable);
}

TEST_F(AudioMixerTest, PlayCursorAdvancesByTheSourceFramesMixed)
{
    struct Case {
        uint16_t channels;
        uint16_t bits;
        uint32_t rate;
        size_t mixed;
        uint32_t cursor;
    };
    // The cursor is mixed * rate / 44100 source frames times the frame size: 100 frames at 11025
    // Hz in 8-bit stereo are 25 * 2 = 50 bytes.
    const Case cases[] = {
        {2, 16, 44100, 100, 400}, {1, 16, 44100, 100, 200}, {1, 8, 44100, 100, 100},
        {1, 16, 22050, 100, 100}, {2, 8, 11025, 100, 50},   {2, 16, 88200, 100, 800},
    };
    for (const Case& c : cases) {
        // Larger than any cursor expected above, so no case wraps.
        auto buffer = MakeBuffer(4000, c.channels, c.bits, c.rate);
        ASSERT_EQ(buffer->Play(true), AudioResult::Ok);
        Mix(c.mixed);
        EXPECT_EQ(Cursor(*buffer), c.cursor) << c.channels << " channels, " << c.bits << " bits, " << c.rate;
        buffer.reset();
    }
}

TEST_F(AudioMixerTest, CursorStaysExactInsideTheBufferOverManyLoops)
{
    // 32000 Hz does not divide the mix rate: the position must not drift
    // however long the buffer loops, and the cursor never leaves the buffer.
    constexpr uint32_t frames = 3001;
    auto buffer = MakeBuffer(frames * 2, 1, 16, 32000);
    ASSERT_EQ(buffer->Play(true), AudioResult::Ok);
    uint64_t mixed = 0;
    for (int i = 0; i < 100; ++i) {
        Mix(44100);
        mixed += 44100;
        // Multiplying before dividing keeps the result exact, and needs 64 bits. Each round adds
        // 32000 source frames, so the first ends at 32000 % 3001 = 1990.
        const uint64_t expected = (mixed * 32000 / AudioTest::MixRate) % frames;
        const uint32_t cursor = Cursor(*buffer);
        ASSERT_LT(cursor, frames * 2);
        // Distance around the ring, so that one frame behind shows as frames - 1: cursor frame 0
        // against an expected 3000 gives 1, not a large error.
        const uint64_t off = (cursor / 2 + frames - expected) % frames;
        ASSERT_TRUE(off == 0 || off == 1 || off == frames - 1) << "after " << mixed << " frames: " << cursor / 2;
    }
}

} // namespace
