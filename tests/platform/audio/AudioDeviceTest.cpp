// Opening the sound device (or failing to), the primary buffer, and creating
// and duplicating secondary buffers.
#include "ReadBackAudio.h"

#include "platform/audio/AudioPrimaryBuffer.h"
#include "tests/support/Deadline.h"
#include "tests/support/ScopedEnvironment.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using namespace platform;

namespace {

TEST(AudioDeviceCreation, WithoutADeviceCreationFailsWithNoDriver)
{
    AudioDeviceOptions options;
    // This backend stands for a machine without sound. Creation must then leave the pointer null
    // and register no active device.
    options.backend = AudioBackend::None;
    std::unique_ptr<AudioDevice> device;
    EXPECT_EQ(AudioDevice::Create(options, device), AudioResult::NoDriver);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(AudioDevice::Active(), nullptr);
}

TEST(AudioDeviceCreation, AnAudioDriverThatDoesNotExistFailsWithNoDriver)
{
    // SDL reads this variable to choose its audio driver, so an unknown name makes opening fail
    // even on a machine that has sound.
    TestSupport::ScopedEnvironment driver("SDL_AUDIODRIVER", "no-such-driver");
    std::unique_ptr<AudioDevice> device;
    EXPECT_EQ(AudioDevice::Create(AudioDeviceOptions{}, device), AudioResult::NoDriver);
    EXPECT_EQ(device, nullptr);
}

TEST(AudioDeviceCreation, DefaultOptionsDecideWhatCreateOpens)
{
    AudioDeviceOptions none;
    none.backend = AudioBackend::None;
    // The defaults are shared by the whole process and are used by the form of Create that takes
    // no options.
    AudioDevice::SetDefaultOptions(none);
    std::unique_ptr<AudioDevice> device;
    EXPECT_EQ(AudioDevice::Create(device), AudioResult::NoDriver);

    AudioDeviceOptions readBack;
    readBack.backend = AudioBackend::ReadBack;
    readBack.mixRate = 22050;
    AudioDevice::SetDefaultOptions(readBack);
    ASSERT_EQ(AudioDevice::Create(device), AudioResult::Ok);
    EXPECT_EQ(device->Backend(), AudioBackend::ReadBack);
    EXPECT_EQ(device->MixRate(), 22050u);
    EXPECT_EQ(AudioDevice::Active(), device.get());
    // Destroying the device also clears the active one, so Active does not keep pointing at a
    // deleted object.
    device.reset();
    EXPECT_EQ(AudioDevice::Active(), nullptr);

    // Puts the built-in defaults back, as later calls to Create in the same process would
    // otherwise open the read-back device.
    AudioDevice::SetDefaultOptions(AudioDeviceOptions{});
}

TEST(AudioDeviceCreation, DummyDriverOpensARealDeviceThatPlaysBuffers)
{
    // SDL's dummy driver takes sound without playing it, so the output thread can be tested on a
    // machine without a sound card.
    TestSupport::ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
    std::unique_ptr<AudioDevice> device;
    ASSERT_EQ(AudioDevice::Create(AudioDeviceOptions{}, device), AudioResult::Ok);
    EXPECT_EQ(device->Backend(), AudioBackend::Speakers);
    // Room for one stereo frame, which is what the mix call asks for.
    int16_t out[2];
    EXPECT_EQ(device->MixInto(out, 1), AudioResult::InvalidCall) << "the output thread does the mixing";

    // The output thread moves the cursor of a playing buffer on by itself.
    AudioBufferDesc desc;
    // One second of sound: 44100 frames of 4 bytes, two channels with 2 bytes each. Looping keeps
    // it playing however long the wait below takes.
    desc.bytes = 44100 * 4;
    desc.format = AudioFormat{2, 44100, 16};
    std::unique_ptr<AudioBuffer> buffer;
    ASSERT_EQ(device->CreateBuffer(desc, buffer), AudioResult::Ok);
    ASSERT_EQ(buffer->Play(true), AudioResult::Ok);
    uint32_t play = 0, write = 0;
    const TestSupport::Deadline deadline;
    // Waits for the cursor to leave 0 instead of sleeping for a fixed time. The deadline ends the
    // wait if the thread never moves it, and the check after the loop then fails.
    while (play == 0 && !deadline.Passed()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(buffer->GetCurrentPosition(play, write), AudioResult::Ok);
    }
    EXPECT_GT(play, 0u);
    // The buffer is released before the device that created it.
    buffer.reset();
    device.reset();
}

TEST(AudioDeviceCreation, MixRateOutsideTheSupportedRangeIsRefused)
{
    AudioDeviceOptions options;
    // The read-back backend needs no sound hardware, so a refusal can come from the rate of 1000
    // alone and not from a missing driver.
    options.backend = AudioBackend::ReadBack;
    options.mixRate = 1000;
    std::unique_ptr<AudioDevice> device;
    EXPECT_EQ(AudioDevice::Create(options, device), AudioResult::InvalidParam);
}

class AudioDeviceTest : public AudioTest::ReadBackAudio {};

TEST_F(AudioDeviceTest, PrimaryFormatNeedsTheFormatChangeAllowedAndAPlayableFormat)
{
    std::unique_ptr<AudioPrimaryBuffer> primary;
    ASSERT_EQ(device->CreatePrimaryBuffer(primary), AudioResult::Ok);
    const AudioFormat wanted{2, 22050, 16};
    // The format itself is good, as the same one is accepted below; what is missing is the earlier
    // call to AllowFormatChange.
    EXPECT_EQ(primary->SetFormat(wanted), AudioResult::PriorityLevelNeeded);

    ASSERT_EQ(device->AllowFormatChange(), AudioResult::Ok);
    // Each of the three formats has one wrong part: three channels, 24 bits, or a rate of 50.
    EXPECT_EQ(primary->SetFormat(AudioFormat{3, 22050, 16}), AudioResult::BadFormat);
    EXPECT_EQ(primary->SetFormat(AudioFormat{2, 22050, 24}), AudioResult::BadFormat);
    EXPECT_EQ(primary->SetFormat(AudioFormat{2, 50, 16}), AudioResult::BadFormat);
    ASSERT_EQ(primary->SetFormat(wanted), AudioResult::Ok);
    AudioFormat format;
    ASSERT_EQ(primary->GetFormat(format), AudioResult::Ok);
    EXPECT_EQ(format.samplesPerSecond, 22050u);
    // Two channels of 16 bits make 2 * 2 = 4 bytes a frame, and 22050 * 4 gives 88200 bytes a
    // second.
    EXPECT_EQ(format.BlockAlign(), 4u);
    EXPECT_EQ(format.BytesPerSecond(), 88200u);

    EXPECT_EQ(primary->GetListener(), AudioResult::NoInterface) << "no 3D sound";
}

TEST_F(AudioDeviceTest, LostPrimaryBufferReportsExactlyLostUntilRestored)
{
    std::unique_ptr<AudioPrimaryBuffer> primary;
    ASSERT_EQ(device->CreatePrimaryBuffer(primary), AudioResult::Ok);
    // Starts at a value the device does not report here, so reading 0 proves that the call wrote
    // it.
    uint32_t status = 99;
    ASSERT_EQ(primary->GetStatus(status), AudioResult::Ok);
    EXPECT_EQ(status, 0u);
    device->LoseBuffers();
    // The query itself succeeds on a lost buffer; the loss shows in the status word and not in the
    // result.
    ASSERT_EQ(primary->GetStatus(status), AudioResult::Ok);
    EXPECT_EQ(status, uint32_t(AudioStatusLost));
    ASSERT_EQ(primary->Restore(), AudioResult::Ok);
    ASSERT_EQ(primary->GetStatus(status), AudioResult::Ok);
    EXPECT_EQ(status, 0u);
}

TEST_F(AudioDeviceTest, EachSetUpStepCanBeMadeToFail)
{
    // An injected failure is tied to one kind of call and used up by the next call of that kind,
    // so the steps can be failed one after another on the same device.
    device->InjectFailure(AudioCall::AllowFormatChange, AudioResult::AccessDenied);
    EXPECT_EQ(device->AllowFormatChange(), AudioResult::AccessDenied);
    device->InjectFailure(AudioCall::CreatePrimaryBuffer, AudioResult::Allocated);
    std::unique_ptr<AudioPrimaryBuffer> primary;
    EXPECT_EQ(device->CreatePrimaryBuffer(primary), AudioResult::Allocated);
    EXPECT_EQ(primary, nullptr);

    // The failed attempt above granted nothing. This call has to succeed before a format can be
    // set further down.
    ASSERT_EQ(device->AllowFormatChange(), AudioResult::Ok);
    ASSERT_EQ(device->CreatePrimaryBuffer(primary), AudioResult::Ok);
    device->InjectFailure(AudioCall::SetPrimaryFormat, AudioResult::BadFormat);
    EXPECT_EQ(primary->SetFormat(AudioFormat{}), AudioResult::BadFormat);
    // The same format passes on the second try, which shows that the refusal came from the
    // injection and not from the format.
    EXPECT_EQ(primary->SetFormat(AudioFormat{}), AudioResult::Ok);

    device->InjectFailure(AudioCall::CreateBuffer, AudioResult::OutOfMemory);
    std::unique_ptr<AudioBuffer> buffer;
    AudioBufferDesc desc;
    desc.bytes = 64;
    EXPECT_EQ(device->CreateBuffer(desc, buffer), AudioResult::OutOfMemory);
    EXPECT_EQ(buffer, nullptr);
    ASSERT_EQ(device->CreateBuffer(desc, buffer), AudioResult::Ok);
    device->InjectFailure(AudioCall::DuplicateBuffer, AudioResult::OutOfMemory);
    std::unique_ptr<AudioBuffer> copy;
    // As with the other creating calls, a failure leaves the result pointer null while the source
    // buffer stays usable by the caller.
    EXPECT_EQ(device->DuplicateBuffer(*buffer, copy), AudioResult::OutOfMemory);
    EXPECT_EQ(copy, nullptr);
}

TEST_F(AudioDeviceTest, BufferDescriptionsAreChecked)
{
    struct Case {
        const char* name;
        uint32_t bytes;
        AudioFormat format;
        AudioResult result;
    };
    // The size is checked apart from the frame size: 4097 is no multiple of the 4-byte frame but
    // is accepted and reported unrounded. The limits tried are 1 byte, which passes, and 0 and
    // 268435456 bytes, which do not.
    const Case cases[] = {
        {"16-bit stereo", 4096, {2, 22050, 16}, AudioResult::Ok},
        {"8-bit mono", 1, {1, 8000, 8}, AudioResult::Ok},
        {"odd size keeps its last byte", 4097, {2, 44100, 16}, AudioResult::Ok},
        {"empty", 0, {2, 22050, 16}, AudioResult::InvalidParam},
        {"too large", 0x10000000, {2, 22050, 16}, AudioResult::InvalidParam},
        {"three channels", 4096, {3, 22050, 16}, AudioResult::BadFormat},
        {"24 bits", 4096, {2, 22050, 24}, AudioResult::BadFormat},
        {"no rate", 4096, {2, 0, 16}, AudioResult::BadFormat},
    };
    for (const Case& c : cases) {
        AudioBufferDesc desc;
        desc.bytes = c.bytes;
        desc.format = c.format;
        std::unique_ptr<AudioBuffer> buffer;
        EXPECT_EQ(device->CreateBuffer(desc, buffer), c.result) << c.name;
        // A buffer must come back exactly when the result is Ok, so callers can rely on either
        // one.
        EXPECT_EQ(buffer != nullptr, c.result == AudioResult::Ok) << c.name;
        if (buffer) {
            EXPECT_EQ(buffer->Bytes(), c.bytes) << c.name;
        }
    }
}

TEST_F(AudioDeviceTest, NewBuffersHoldSilenceOfTheirFormat)
{
    for (uint16_t bits : {uint16_t(8), uint16_t(16)}) {
        auto buffer = MakeBuffer(64, 1, bits);
        AudioLock lock;
        ASSERT_EQ(buffer->Lock(0, 64, lock), AudioResult::Ok);
        // Samples of 8 bits are unsigned with their middle at 0x80, while samples of 16 bits are
        // signed and silent at 0. Filling an 8-bit buffer with zeros would give the lowest level
        // instead of silence.
        EXPECT_EQ(lock.first[0], bits == 8 ? 0x80 : 0x00);
        ASSERT_EQ(buffer->Unlock(lock), AudioResult::Ok);
        ASSERT_EQ(buffer->Play(false), AudioResult::Ok);
        // Both formats must also come out of the mixer as 0, so the 8-bit middle value is shifted
        // down on the way.
        EXPECT_EQ(MixLeft(2), std::vector<int16_t>({0, 0}));
    }
}

} // namespace
