/*
 * Exercises the game's sounds and music on a device that plays nothing by itself and a clock that
 * the tests move by hand. Start builds settings, time, sound system, sound manager and game
 * sounds; Stop takes them apart and saves the settings. Requests to play go into the manager's
 * queue, so a test either looks at the queue or runs it and then asks for the state. Music volumes
 * move once a frame by fade speed times frame time, which lets the tests work out the expected
 * values.
 */
#include "gametools/GameSounds.h"

#include "gametools/SoundVoice.h"

#include "engine/Engine.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundManager.h"
#include "engine/audio/SoundSystem_DS7.h"
#include "engine/core/Config.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/core/TimeManager.h"
#include "platform/audio/AudioDevice.h"
#include "tests/support/ManualClock.h"
#include "tests/support/TempFolder.h"
#include "tools/contentkit/writers/WavWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using GameTools::GameSounds;
using GameTools::MusicFadeState;
using GameTools::MusicTrack;
using TestSupport::Milliseconds;
using VantorEngine::Sound;
using VantorEngine::SoundCommand;
using VantorEngine::SoundState;

constexpr SoundState Playing = SoundState::Playing, Paused = SoundState::Paused, Stopped = SoundState::Stopped;

// The engine's sound, time and settings services on a read-back sound device
// (nothing plays by itself, so a sound stays Playing until it is told
// otherwise) and the manual clock.
class GameSoundsTest : public TestSupport::ManualClockTest {
protected:
    // Start is left to the tests, since some first write a settings file or switch the device off,
    // and both must be in place before the services are built.
    void SetUp() override
    {
        ManualClockTest::SetUp();
        UseSoundDevice(true);
        ContentKit::WavWriter wav;
        const std::string effect = wav.Build(ContentKit::Pcm16(std::vector<int16_t>(2000, 1000)));
        for (const char* name : {"hit.wav", "tally.wav", "menu.wav", "game.wav", "end.wav"})
            install.Write(std::string("data/sounds/") + name, effect);
    }
    // Stop runs here even when the test has already called it; the pointers are then empty and
    // nothing is saved a second time. The device options are shared by the whole process, so they
    // go back to their defaults for the tests that follow.
    void TearDown() override
    {
        Stop();
        platform::AudioDevice::SetDefaultOptions(platform::AudioDeviceOptions{});
        ManualClockTest::TearDown();
    }

    static void UseSoundDevice(bool withDevice)
    {
        platform::AudioDeviceOptions options;
        options.backend = withDevice ? platform::AudioBackend::ReadBack : platform::AudioBackend::None;
        platform::AudioDevice::SetDefaultOptions(options);
    }

    // The services as the engine makes them (settings loaded; no sound
    // manager without a device), and the game sounds as the application
    // object makes them.
    void Start()
    {
        config = std::make_unique<VantorEngine::Config>("640x480x32", "Saltmere", &log, &memory, &files, install.Path(),
                                                        false, false, false);
        config->Load();
        time = std::make_unique<VantorEngine::TimeManager>();
        VantorEngine::RunSoundStartUp([this] {
            system =
                std::make_unique<VantorEngine::SoundSystem_DS7>(&log, &memory, &files, config.get(), nullptr, false);
            manager = std::make_unique<VantorEngine::SoundManager>(&log, &memory, &files, system.get());
        });
        sounds = std::make_unique<GameSounds>(nullptr, config.get(), manager.get(), time.get(), 0.225f, 0.9f);
    }

    // Deletes in the engine's order and saves the settings as it does.
    void Stop()
    {
        // The game sounds were given plain pointers to the settings, the manager and the time, so
        // they go first, and the manager goes before the system it was built on. The settings are
        // saved before they are deleted, and only if there are any, which lets Stop run twice.
        sounds.reset();
        manager.reset();
        system.reset();
        if (config)
            config->Save();
        config.reset();
        time.reset();
    }

    // Runs the queued commands, as the engine's frame does.
    void RunCommands() { manager->Update(true); }

    // One frame of the given length: music fades move, then commands run.
    void Frame(float seconds)
    {
        // The clock takes nanoseconds, so 0.1 s is about 100,000,000. The frame time is set
        // directly too, because the fades go by it. The commands run last, so that the stop or
        // pause at the end of a fade takes effect within the same frame.
        platform::AdvanceManualClock(uint64_t(seconds * 1e9));
        time->frameTime = seconds;
        sounds->UpdateMusic();
        RunCommands();
    }

    // The sounds come back in the order of the voices, so index 0 is the voice made first. The
    // pointers are borrowed and must not be used after RemoveSound.
    std::vector<Sound*> SoundsOf(int32_t id) const
    {
        std::vector<Sound*> found;
        for (const GameTools::SoundVoice* voice : sounds->voices)
            if (voice->id == id)
                found.push_back(voice->sound);
        return found;
    }

    std::vector<SoundCommand> Queued() const { return manager->commands; }

    // The log, memory and file services take pointers to members declared above them, and members
    // are built in the order of declaration, so this order must stay.
    TestSupport::TempFolder install;
    VantorEngine::Log log{"", "sounds", "Test", false, false};
    VantorEngine::MemoryManager memory{&log};
    VantorEngine::FileManager files{&log, &memory, install.Path(), "Data"};
    std::unique_ptr<VantorEngine::Config> config;
    std::unique_ptr<VantorEngine::TimeManager> time;
    std::unique_ptr<VantorEngine::SoundSystem_DS7> system;
    std::unique_ptr<VantorEngine::SoundManager> manager;
    std::unique_ptr<GameSounds> sounds;
};

TEST_F(GameSoundsTest, AnEffectPlaysOnAFreeVoiceAndOverlapsItself)
{
    Start();
    sounds->AddSound(2, 16, "hit.wav", false);
    const std::vector<Sound*> voices = SoundsOf(16);
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0]->looping, false);
    EXPECT_FLOAT_EQ(voices[0]->volume, 0.9f);

    // 30 ms apart: the first voice, the second, then the first again (it
    // started longest ago).
    Advance(Milliseconds(1000));
    sounds->PlaySound(16);
    RunCommands();
    EXPECT_EQ(voices[0]->GetState(), SoundState::Playing);
    EXPECT_EQ(voices[1]->GetState(), SoundState::Stopped);
    Advance(Milliseconds(30));
    sounds->PlaySound(16);
    RunCommands();
    EXPECT_EQ(voices[1]->GetState(), SoundState::Playing);
    Advance(Milliseconds(30));
    sounds->PlaySound(16);
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ(Queued()[0].sound, voices[0]);
    EXPECT_EQ(Queued()[0].command, SoundCommand::Play);
    RunCommands();
    EXPECT_EQ(sounds->GetSoundState(16), Playing);
    EXPECT_EQ(sounds->GetSoundState(99), Stopped);
}

// The requests come at 0, 10 and 19 ms, so both repeats fall within 20 ms of the first. A second
// voice is free all the while, so only the time can be what holds them back.
TEST_F(GameSoundsTest, AnEffectIsNotStartedTwiceWithin20Milliseconds)
{
    Start();
    sounds->AddSound(2, 16, "hit.wav", false);
    Advance(Milliseconds(1000));
    sounds->PlaySound(16);
    Advance(Milliseconds(10));
    sounds->PlaySound(16);
    Advance(Milliseconds(9));
    sounds->PlaySound(16);
    EXPECT_EQ(Queued().size(), 1u);
}

TEST_F(GameSoundsTest, EffectsKeepSoundingAfterAnyRunningTime)
{
    Start();
    sounds->AddSound(2, 16, "hit.wav", false);
    const std::vector<Sound*> voices = SoundsOf(16);
    // Past 100,000 seconds every voice has started later than that figure.
    Advance(TestSupport::Hours(28));
    // The 28 hours come to 100,800 s. The four rounds then take voices 0, 1, 0, 1, and the 100 ms
    // between them keep clear of the 20 ms rule.
    for (int round = 0; round < 4; ++round) {
        Advance(Milliseconds(100));
        sounds->PlaySound(16);
        ASSERT_EQ(Queued().size(), 1u) << "round " << round;
        EXPECT_EQ(Queued()[0].sound, voices[round % 2]) << "round " << round;
        RunCommands();
    }
}

TEST_F(GameSoundsTest, ALoopingEffectThatPlaysKeepsPlayingAndStopsOnRequest)
{
    Start();
    sounds->AddSound(1, 52, "tally.wav", true);
    Sound* tally = SoundsOf(52)[0];
    EXPECT_TRUE(tally->looping);
    Advance(Milliseconds(500));
    sounds->PlaySound(52);
    RunCommands();
    ASSERT_EQ(tally->GetState(), SoundState::Playing);
    // Half a second is far more than 20 ms, so the empty queue shows that a playing loop is left
    // alone, not that the request came too soon.
    Advance(Milliseconds(500));
    sounds->PlaySound(52);
    EXPECT_TRUE(Queued().empty());

    sounds->SetSoundLooping(52, false);
    EXPECT_FALSE(tally->looping);
    EXPECT_FALSE(sounds->voices[0]->looping);
    sounds->StopSound(52);
    RunCommands();
    EXPECT_EQ(sounds->GetSoundState(52), Stopped);
}

TEST_F(GameSoundsTest, RemovingAnEffectDeletesItsVoicesAndKeepsTheOthersInOrder)
{
    Start();
    sounds->AddSound(1, 1, "hit.wav", false);
    sounds->AddSound(2, 2, "hit.wav", false);
    sounds->AddSound(1, 3, "hit.wav", false);
    // No voices are asked for, so none are made: 1 + 2 + 1 + 0 gives the 4 live sounds.
    sounds->AddSound(0, 4, "hit.wav", false);
    EXPECT_EQ(manager->LiveSounds().size(), 4u);
    sounds->RemoveSound(2);
    ASSERT_EQ(sounds->voices.size(), 2u);
    EXPECT_EQ(sounds->voices[0]->id, 1);
    EXPECT_EQ(sounds->voices[1]->id, 3);
    EXPECT_EQ(manager->LiveSounds().size(), 2u);
}

TEST_F(GameSoundsTest, MusicFadesInAndAnotherTrackOnTheChannelFadesOut)
{
    Start();
    sounds->AddMusicTrack(0, "menu.wav", true);
    sounds->AddMusicTrack(1, "game.wav", true);
    MusicTrack* menu = sounds->FindMusicTrack(0);
    MusicTrack* game = sounds->FindMusicTrack(1);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->sound->looping);
    EXPECT_FLOAT_EQ(menu->targetVolume, 0.225f);

    // The last argument is a speed in volume units per second. At 0.5 a frame of 0.1 s adds 0.05;
    // after five frames the sum would be 0.25, so the volume stops at the target of 0.225 and the
    // fade ends.
    sounds->PlayMusic(0, 0, 0.5f);
    EXPECT_EQ(sounds->FindMusicChannel(0), menu);
    EXPECT_FLOAT_EQ(menu->sound->volume, 0.0f);
    Frame(0.1f);
    EXPECT_EQ(sounds->GetMusicState(0), Playing);
    EXPECT_NEAR(menu->sound->volume, 0.05f, 1e-6);
    for (int i = 0; i < 5; ++i)
        Frame(0.1f);
    EXPECT_FLOAT_EQ(menu->sound->volume, 0.225f);
    EXPECT_EQ(menu->fadeState, MusicFadeState::None);

    // The same track again changes nothing.
    sounds->PlayMusic(0, 0, 0.5f);
    EXPECT_TRUE(Queued().empty());
    EXPECT_FLOAT_EQ(menu->sound->volume, 0.225f);

    // Another track: the old one fades out at one unit a second to a stop.
    sounds->PlayMusic(1, 0, 0.25f);
    // The channel belongs to the new track at once, while the old one fades out on its own: 0.225,
    // 0.125, 0.025, then 0 and a stop in the third frame. The new track gains 0.25 x 0.1 = 0.025 a
    // frame.
    EXPECT_EQ(sounds->FindMusicChannel(0), game);
    EXPECT_EQ(menu->fadeState, MusicFadeState::FadeOutThenStop);
    Frame(0.1f);
    EXPECT_NEAR(menu->sound->volume, 0.125f, 1e-6);
    EXPECT_NEAR(game->sound->volume, 0.025f, 1e-6);
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(menu->sound->GetState(), SoundState::Stopped);
    EXPECT_FLOAT_EQ(menu->sound->volume, 0.0f);
    EXPECT_EQ(sounds->GetMusicState(0), Playing);
    EXPECT_EQ(sounds->GetMusicState(7), Stopped);
}

TEST_F(GameSoundsTest, MusicPausesAndResumesOnEveryChannel)
{
    Start();
    sounds->AddMusicTrack(0, "menu.wav", true);
    sounds->AddMusicTrack(4, "end.wav", false);
    sounds->PlayMusic(0, 0, 10.0f);
    // Track 4 plays on channel 2, so the calls by channel below cannot pass by taking one number
    // for the other. At a speed of 10 a frame would add 1.0, so both tracks reach their target in
    // the first frame.
    sounds->PlayMusic(4, 2, 10.0f);
    Frame(0.1f);
    MusicTrack* menu = sounds->FindMusicChannel(0);
    MusicTrack* end = sounds->FindMusicChannel(2);

    // Without fade (the window lost the focus): paused at once.
    sounds->PauseAllMusic(true, false, 1.0f);
    RunCommands();
    EXPECT_EQ(sounds->GetMusicState(0), Paused);
    EXPECT_EQ(sounds->GetMusicState(2), Paused);

    // Resumed with fade from silence to the music volume.
    sounds->PauseAllMusic(false, true, 1.0f);
    EXPECT_FLOAT_EQ(menu->sound->volume, 0.0f);
    EXPECT_EQ(end->fadeState, MusicFadeState::FadeIn);
    Frame(0.1f);
    EXPECT_EQ(sounds->GetMusicState(0), Playing);
    EXPECT_NEAR(menu->sound->volume, 0.1f, 1e-6);
    Frame(0.2f);
    EXPECT_FLOAT_EQ(end->sound->volume, 0.225f);

    // A fading pause runs down to silence, then pauses.
    sounds->PauseMusic(0, true, true, 1.0f);
    // The volume falls by 0.1 a frame: 0.125, 0.025, 0. The track is still playing after the first
    // frame and is paused after the third.
    EXPECT_EQ(menu->fadeState, MusicFadeState::FadeOutThenPause);
    Frame(0.1f);
    EXPECT_EQ(sounds->GetMusicState(0), Playing);
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(sounds->GetMusicState(0), Paused);

    // Resumed without fade: at the target volume at once.
    sounds->PauseMusic(0, false, false, 1.0f);
    RunCommands();
    EXPECT_EQ(sounds->GetMusicState(0), Playing);
    EXPECT_FLOAT_EQ(menu->sound->volume, 0.225f);

    // Stopping: a paused track stops at once, a playing one fades out.
    sounds->PauseMusic(2, true, false, 1.0f);
    RunCommands();
    sounds->StopMusic(2, 1.0f);
    // No commands are run between the stop and this line: a paused track must read as stopped
    // straight away.
    EXPECT_EQ(sounds->GetMusicState(2), Stopped);
    sounds->StopMusic(0, 2.0f);
    EXPECT_EQ(menu->fadeState, MusicFadeState::FadeOutThenStop);
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(sounds->GetMusicState(0), Stopped);
    // The channel keeps its track, which starts again with a fade in.
    sounds->PlayMusic(0, 0, 1.0f);
    Frame(0.1f);
    EXPECT_EQ(sounds->GetMusicState(0), Playing);
}

TEST_F(GameSoundsTest, VolumesAreClampedAndTheSoundVolumeSparesTheMusic)
{
    Start();
    sounds->AddMusicTrack(0, "menu.wav", true);
    sounds->AddSound(2, 16, "hit.wav", false);
    // Made by the manager directly and not through the game sounds. The sound volume has to reach
    // it all the same, while the music track must keep its 0.225.
    Sound* widgetSound = manager->CreateSound("tally.wav");
    MusicTrack* menu = sounds->FindMusicTrack(0);

    struct Case {
        float given;
        float stored;
    };
    for (Case c : {Case{1.7f, 1.0f}, Case{-3.0f, 0.0f}, Case{0.4f, 0.4f}, Case{1.0f, 1.0f}, Case{0.0f, 0.0f}}) {
        sounds->SetSoundVolume(c.given);
        EXPECT_FLOAT_EQ(sounds->soundVolume, c.stored) << c.given;
        EXPECT_FLOAT_EQ(widgetSound->volume, c.stored) << c.given;
        for (Sound* voice : SoundsOf(16))
            EXPECT_FLOAT_EQ(voice->volume, c.stored) << c.given;
        EXPECT_FLOAT_EQ(menu->sound->volume, 0.225f) << c.given;
    }
    sounds->SetMusicVolume(7.0f);
    EXPECT_FLOAT_EQ(sounds->musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(menu->targetVolume, 1.0f);
}

TEST_F(GameSoundsTest, ANewMusicVolumeReachesTracksAtTheirTargetAtOnceAndFadesOthersToIt)
{
    Start();
    sounds->AddMusicTrack(0, "menu.wav", true);
    sounds->AddMusicTrack(1, "game.wav", true);
    MusicTrack* menu = sounds->FindMusicTrack(0);
    MusicTrack* game = sounds->FindMusicTrack(1);
    sounds->PlayMusic(1, 1, 0.5f);
    Frame(0.1f); // game: 0.05 of 0.225, fading in

    // The menu track was never played and sits at its target, so it jumps to 0.5. The game track
    // keeps its 0.05 and climbs by 0.5 x 0.1 = 0.05 a frame, which takes nine frames to the new
    // target.
    sounds->SetMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(menu->sound->volume, 0.5f); // was at its target
    EXPECT_NEAR(game->sound->volume, 0.05f, 1e-6);
    EXPECT_FLOAT_EQ(game->targetVolume, 0.5f);
    for (int i = 0; i < 10; ++i)
        Frame(0.1f);
    EXPECT_FLOAT_EQ(game->sound->volume, 0.5f);

    // Lower: the track drops at once.
    sounds->SetMusicVolume(0.1f);
    EXPECT_FLOAT_EQ(game->sound->volume, 0.1f);
}

TEST_F(GameSoundsTest, TheVolumesAreSavedSettings)
{
    // A saved music volume replaces the default at once and reaches tracks added later.
    install.Write("Saltmere.ini", "g_music_volume 0.500000\r\n");
    Start();
    EXPECT_FLOAT_EQ(sounds->musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(sounds->soundVolume, 0.9f);
    EXPECT_FLOAT_EQ(sounds->GetDefaultMusicVolume(), 0.225f);
    EXPECT_FLOAT_EQ(sounds->GetDefaultSoundVolume(), 0.9f);
    // The default stays the 0.225 the game sounds were built with, written with six decimals,
    // although the file's 0.5 is in use.
    EXPECT_EQ(config->GetDefaultString("g_music_volume"), "0.225000");
    sounds->AddMusicTrack(0, "menu.wav", true);
    EXPECT_FLOAT_EQ(sounds->FindMusicTrack(0)->targetVolume, 0.5f);

    sounds->SetSoundVolume(0.3f);
    EXPECT_EQ(config->GetValueString("g_sound_volume"), "0.300000");
    // The new sound volume is so far only in the settings object; Stop writes the file, so it has
    // to run before the file is read.
    Stop();
    const std::string settings = install.Read("Saltmere.ini");
    EXPECT_NE(settings.find("g_music_volume 0.500000"), std::string::npos) << settings;
    EXPECT_NE(settings.find("g_sound_volume 0.300000"), std::string::npos) << settings;
}

// Volumes beyond [0, 1] in the settings file: each is said in one line naming
// the volume in use, and the save writes that volume back.
TEST_F(GameSoundsTest, VolumesBeyondTheirRangeInTheSettingsAreSaidOnceAndWrittenBackWithinIt)
{
    // The 5 is limited to 1. The tail of -2abc makes it no plain number, yet the volume becomes 0
    // and does not fall back to the default of 0.9.
    install.Write("Saltmere.ini", "g_music_volume 5\r\ng_sound_volume -2abc\r\n");
    Start();
    EXPECT_FLOAT_EQ(sounds->musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(sounds->soundVolume, 0.0f);
    std::vector<std::string> said;
    for (const VantorEngine::LogMessage& message : log.FrameMessagesCopy())
        if (message.text.find("Console variable") != std::string::npos)
            said.push_back(message.text);
    ASSERT_EQ(said.size(), 2u) << (said.empty() ? "" : said.front());
    EXPECT_NE(said[0].find("\"g_music_volume\" 5 is out of range, 1 is used!"), std::string::npos) << said[0];
    EXPECT_NE(said[1].find("\"g_sound_volume\" -2abc is not a plain number, 0.000000 is used!"), std::string::npos)
        << said[1];
    Stop();
    const std::string settings = install.Read("Saltmere.ini");
    EXPECT_NE(settings.find("g_music_volume 1.000000\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("g_sound_volume 0.000000\r\n"), std::string::npos) << settings;
}

TEST_F(GameSoundsTest, WithoutASoundDeviceEverythingIsSilentAndTheVolumesStillCount)
{
    // Replaces the choice made in SetUp, and must come before Start, which builds the sound system
    // with the options in force by then.
    UseSoundDevice(false);
    install.Write("Saltmere.ini", "g_sound_volume 0.250000\r\n");
    Start();
    ASSERT_EQ(manager, nullptr);
    EXPECT_FLOAT_EQ(sounds->soundVolume, 0.25f);
    sounds->AddSound(2, 16, "hit.wav", false);
    sounds->AddMusicTrack(0, "menu.wav", true);
    // No voice is made without a manager, so the play, pause and stop calls that follow have
    // nothing to act on and must simply return. The music volume is still kept.
    EXPECT_TRUE(sounds->voices.empty());
    sounds->PlaySound(16);
    sounds->PlayMusic(0, 0, 1.0f);
    sounds->PauseAllMusic(true, true, 1.0f);
    sounds->StopMusic(0, 1.0f);
    sounds->UpdateMusic();
    sounds->SetMusicVolume(0.7f);
    EXPECT_EQ(sounds->GetSoundState(16), Stopped);
    EXPECT_EQ(sounds->GetMusicState(0), Stopped);
    EXPECT_FLOAT_EQ(sounds->musicVolume, 0.7f);
}

} // namespace
