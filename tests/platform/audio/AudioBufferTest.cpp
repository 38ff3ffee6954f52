// Buffer calls the engine relies on: lock regions, volume limits, status
// words and the lost/restore cycle.
#include "ReadBackAudio.h"

using namespace platform;
using AudioTest::Bytes16;

namespace {

class AudioBufferTest : public AudioTest::ReadBackAudio {};

TEST_F(AudioBufferTest, LockReturnsTwoRegionsWhenTheRangeWraps)
{
    struct Case {
        uint32_t offset;
        uint32_t bytes;
        uint32_t firstBytes;
        uint32_t secondBytes;
    };
    // A range that passes the end continues at the start: from offset 60 there are 40 bytes up to
    // 100, so 70 bytes split into 40 and 30. A range that stops exactly at the end, such as 40 +
    // 60, needs no second region.
    const Case cases[] = {{0, 100, 100, 0}, {40, 60, 60, 0}, {60, 70, 40, 30}, {99, 100, 1, 99}, {0, 40, 40, 0}};
    for (const Case& c : cases) {
        auto buffer = MakeBuffer(100);
        AudioLock lock;
        ASSERT_EQ(buffer->Lock(c.offset, c.bytes, lock), AudioResult::Ok);
        EXPECT_EQ(lock.firstBytes, c.firstBytes) << c.offset << "+" << c.bytes;
        EXPECT_EQ(lock.secondBytes, c.secondBytes) << c.offset << "+" << c.bytes;
        // Callers can test the second pointer alone, as it is null exactly when the range does not
        // wrap.
        EXPECT_EQ(lock.second == nullptr, c.secondBytes == 0);
        ASSERT_EQ(buffer->Unlock(lock), AudioResult::Ok);
    }
}

TEST_F(AudioBufferTest, UnlockWritesBothRegionsWhereTheyBelong)
{
    auto buffer = MakeFilled({1, 2, 3, 4, 5, 6});
    // Bytes 8..11 are frames 4 and 5; the wrap continues with frames 0 and 1.
    Write(*buffer, 8, Bytes16({50, 60, 10, 20}));

    AudioLock lock;
    ASSERT_EQ(buffer->Lock(0, 12, lock), AudioResult::Ok);
    EXPECT_EQ(std::vector<uint8_t>(lock.first, lock.first + 12), Bytes16({10, 20, 3, 4, 50, 60}))
        << "a lock shows the current data";
    // Writing less than was locked leaves the rest as it was.
    lock.first[4] = 33;
    lock.first[6] = 44;
    // The first 6 bytes are frames 0 to 2. The 33 at byte 4 lies in frame 2 and is kept; the 44 at
    // byte 6 lies in frame 3 and is dropped, so that frame still plays as 4.
    lock.firstBytes = 6;
    ASSERT_EQ(buffer->Unlock(lock), AudioResult::Ok);
    ASSERT_EQ(buffer->Play(false), AudioResult::Ok);
    EXPECT_EQ(MixLeft(6), std::vector<int16_t>({10, 20, 33, 4, 50, 60}));
}

TEST_F(AudioBufferTest, LockRejectsRangesOutsideTheBufferAndASecondLock)
{
    auto buffer = MakeBuffer(100);
    AudioLock lock;
    // The offset must lie below the buffer size, and the length must be between 1 and that size.
    EXPECT_EQ(buffer->Lock(100, 1, lock), AudioResult::InvalidParam);
    EXPECT_EQ(buffer->Lock(0, 101, lock), AudioResult::InvalidParam);
    EXPECT_EQ(buffer->Lock(0, 0, lock), AudioResult::InvalidParam);
    EXPECT_EQ(buffer->Unlock(lock), AudioResult::InvalidCall) << "nothing is locked";

    ASSERT_EQ(buffer->Lock(10, 10, lock), AudioResult::Ok);
    AudioLock other;
    // One open lock blocks another even where the ranges do not overlap, as with bytes 0 to 9 and
    // 10 to 19.
    EXPECT_EQ(buffer->Lock(0, 10, other), AudioResult::InvalidCall);
    AudioLock wrong = lock;
    // Handing back more bytes than the 10 that were locked is refused, and the lock stays open, so
    // the correct call still succeeds afterwards.
    wrong.firstBytes = 11;
    EXPECT_EQ(buffer->Unlock(wrong), AudioResult::InvalidParam);
    EXPECT_EQ(buffer->Unlock(lock), AudioResult::Ok);
}

TEST_F(AudioBufferTest, VolumeMustBeBetweenSilenceAndFullAndNeedsTheControl)
{
    auto buffer = MakeBuffer(100);
    // The accepted range runs from -10000 for silence to 0 for full volume.
    EXPECT_EQ(buffer->SetVolume(1), AudioResult::InvalidParam) << "louder than recorded";
    EXPECT_EQ(buffer->SetVolume(-10001), AudioResult::InvalidParam);
    EXPECT_EQ(buffer->SetVolume(-10000), AudioResult::Ok);
    int32_t volume = 0;
    ASSERT_EQ(buffer->GetVolume(volume), AudioResult::Ok);
    EXPECT_EQ(volume, -10000);

    // The 0 at the end creates the buffer without volume control, so even a value inside the range
    // is refused.
    auto fixed = MakeBuffer(100, 1, 16, AudioTest::MixRate, 0);
    EXPECT_EQ(fixed->SetVolume(-100), AudioResult::ControlUnavailable);
}

TEST_F(AudioBufferTest, LostBuffersStopAnswerLostAndComeBackSilentWhenRestored)
{
    auto buffer = MakeFilled({1000, 1000, 1000, 1000});
    ASSERT_EQ(buffer->Play(true), AudioResult::Ok);
    device->LoseBuffers();

    // Losing the buffer also ends playback: the playing and looping bits are gone and just the
    // lost bit remains.
    EXPECT_EQ(Status(*buffer), uint32_t(AudioStatusLost));
    EXPECT_EQ(buffer->Play(true), AudioResult::BufferLost);
    AudioLock lock;
    EXPECT_EQ(buffer->Lock(0, 2, lock), AudioResult::BufferLost);
    EXPECT_EQ(MixLeft(2), std::vector<int16_t>({0, 0}));

    ASSERT_EQ(buffer->Restore(), AudioResult::Ok);
    // Restoring clears the lost bit but does not resume playback, so Play has to be called again.
    EXPECT_EQ(Status(*buffer), 0u);
    ASSERT_EQ(buffer->Play(true), AudioResult::Ok);
    EXPECT_EQ(MixLeft(2), std::vector<int16_t>({0, 0})) << "the data is gone until refilled";
    // The write happens while the buffer loops. All four frames get the same value, so the result
    // does not depend on the play position.
    Write(*buffer, 0, Bytes16({7, 7, 7, 7}));
    EXPECT_EQ(MixLeft(2), std::vector<int16_t>({7, 7}));
}

TEST_F(AudioBufferTest, InjectedFailureAnswersTheNextCallOnly)
{
    auto buffer = MakeBuffer(100);
    device->InjectFailure(AudioCall::Play, AudioResult::Generic);
    EXPECT_EQ(buffer->Play(false), AudioResult::Generic);
    EXPECT_EQ(Status(*buffer), 0u) << "a failed call changes nothing";
    EXPECT_EQ(buffer->Play(false), AudioResult::Ok);

    device->InjectFailure(AudioCall::GetStatus, AudioResult::BufferLost);
    uint32_t status = 0;
    EXPECT_EQ(buffer->GetStatus(status), AudioResult::BufferLost);
    // The injected answer did not touch the buffer, which is still playing from the successful
    // Play above.
    EXPECT_EQ(Status(*buffer), uint32_t(AudioStatusPlaying));
}

} // namespace
