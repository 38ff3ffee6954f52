/*
 * Checks how the sound system starts, fails to start, refreshes and reports device errors. The
 * tests of construction make their own system on the stack, after choosing a backend where they
 * need another one; the rest call Start and use the fixture's. Most results are read from the log,
 * whose lines are compared whole and in order, so a changed text or step shows up here.
 */
#include "engine/audio/SoundSystem_DS7.h"

#include "engine/core/EngineVariables.h"
#include "engine/core/Error.h"
#include "platform/audio/AudioPrimaryBuffer.h"
#include "tests/engine/audio/ReadBackSound.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using VantorEngine::SoundSystem_DS7;

class SoundSystem_DS7Test : public AudioTests::ReadBackSound {
protected:
    // The options are read when a device is created, so this must come before the sound system is
    // constructed. The fixture's destructor puts the defaults back.
    void UseBackend(platform::AudioBackend backend)
    {
        platform::AudioDeviceOptions options;
        options.backend = backend;
        platform::AudioDevice::SetDefaultOptions(options);
        log.ClearFrameMessages();
    }
};

TEST_F(SoundSystem_DS7Test, WithoutADeviceConstructionFailsWithItsLoggedLines)
{
    UseBackend(platform::AudioBackend::None);
    try {
        SoundSystem_DS7 failing(&log, &memory, &files, &config, nullptr, false);
        FAIL() << "a sound system without a device";
    } catch (const VantorEngine::Error& error) {
        // The message is empty because the cause has already been logged.
        EXPECT_EQ(error.message, "");
    }
    // The destroying line appears although construction failed, but no releasing lines follow it,
    // as neither a device nor a buffer was made.
    EXPECT_THAT(Lines(), ElementsAre("\nInitialization of DirectSound Subsystem:\n", "...Creating a device...\n",
                                     "\nError: Failed to create a device!\n\n", "DirectSound system destroying:\n"));
    EXPECT_EQ(platform::AudioDevice::Active(), nullptr);
}

TEST_F(SoundSystem_DS7Test, UnderTheDummyDriverItStartsWithSoundAndReleasesAtTheEnd)
{
    UseBackend(platform::AudioBackend::Speakers);
    {
        // The inner block ends the system's life before the log is compared, so the lines of its
        // release are included.
        SoundSystem_DS7 sound(&log, &memory, &files, &config, nullptr, false);
        EXPECT_EQ(sound.device->Backend(), platform::AudioBackend::Speakers);
        platform::AudioFormat format;
        sound.primaryBuffer->GetFormat(format);
        EXPECT_EQ(format.channels, 2);
        EXPECT_EQ(format.samplesPerSecond, 22050u);
        EXPECT_EQ(format.bitsPerSample, 16);
        EXPECT_EQ(sound.listenerFront.z, -1.0f);
        EXPECT_EQ(sound.listenerTop.y, 1.0f);
    }
    EXPECT_THAT(Lines(), ElementsAre("\nInitialization of DirectSound Subsystem:\n", "...Creating a device...\n",
                                     "...Set cooperative level...\n", "...Create primary buffer...\n",
                                     "...Set primary buffer format...\n", "\n", "DirectSound system destroying:\n",
                                     "...Releasing primary buffer...\n", "...Releasing device...\n"));
}

TEST_F(SoundSystem_DS7Test, ThreeDimensionalSoundWithoutAListenerGoesOnWithout)
{
    // The last argument asks for 3D sound. Without a listener the system logs an error and clears
    // use3DSound instead of throwing.
    SoundSystem_DS7 sound(&log, &memory, &files, &config, nullptr, true);
    EXPECT_FALSE(sound.use3DSound);
    EXPECT_THAT(Errors(), ElementsAre("\nError: Failed to get the 3D listener from the primary buffer!\n\n"));
}

TEST_F(SoundSystem_DS7Test, RefreshKeepsTheVolumeInRangeAndRestoresALostPrimaryBuffer)
{
    Start();
    // Pairs of the volume set and the volume after Refresh: 2.5 is cut to 1 and -1 raised to 0,
    // while values in the range, both ends included, stay as they are.
    const std::pair<float, float> cases[] = {{2.5f, 1.0f}, {-1.0f, 0.0f}, {0.4f, 0.4f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
    for (const auto& [set, kept] : cases) {
        config.engineVariables.s_volume = set;
        system->Refresh();
        EXPECT_EQ(config.engineVariables.s_volume, kept) << set;
    }

    system->device->LoseBuffers();
    system->Refresh();
    // Starts at a value that is not expected, so a GetStatus that wrote nothing would be noticed.
    // Zero afterwards means that no flag is set, so the buffer no longer counts as lost.
    uint32_t status = 99;
    system->primaryBuffer->GetStatus(status);
    EXPECT_EQ(status, 0u);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SoundSystem_DS7Test, CheckResultLogsEveryResultButOk)
{
    Start();
    // Four calls give three lines, since Ok logs nothing. A known result is logged with its text,
    // an unknown one with its number, negative ones included.
    system->CheckResult("A::B", platform::AudioResult::Ok);
    system->CheckResult("A::B", platform::AudioResult::BufferLost);
    system->CheckResult("SoundSystem_DS7::Refresh", static_cast<platform::AudioResult>(5));
    system->CheckResult("X", static_cast<platform::AudioResult>(-12345));
    EXPECT_THAT(Errors(),
                ElementsAre("\nError: DirectSound Subsystem (A::B): The buffer memory has been lost and must be "
                            "restored.!\n\n",
                            "\nError: DirectSound Subsystem (SoundSystem_DS7::Refresh): Unknown error (Code: 5)!\n\n",
                            "\nError: DirectSound Subsystem (X): Unknown error (Code: -12345)!\n\n"));
}

TEST_F(SoundSystem_DS7Test, AFailedPrimaryStatusIsReportedWithTheRefreshContext)
{
    Start();
    // Refresh asks the primary buffer for its status, which is where the injected failure comes
    // out. It is logged under the name of Refresh, and just once.
    system->device->InjectFailure(platform::AudioCall::GetStatus, platform::AudioResult::Generic);
    system->Refresh();
    EXPECT_THAT(Errors(), ElementsAre("\nError: DirectSound Subsystem (SoundSystem_DS7::Refresh): An undetermined "
                                      "error occurred inside the DirectSound subsystem.!\n\n"));
}

} // namespace
