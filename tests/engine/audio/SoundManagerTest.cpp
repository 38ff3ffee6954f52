/*
 * Runs the sound manager on the read-back device and checks its sounds, buffers and command queue.
 * Sounds are created from files written to the temporary folder; queued commands take effect in
 * Update(true), and the mix or the sound's state shows the result. Many tests also look straight
 * into the manager's slots and queue, so they depend on how those are laid out.
 */
#include "engine/audio/SoundManager.h"

#include "engine/audio/SoundBufferManager.h"
#include "engine/audio/SoundFileReaderEMP.h"
#include "tests/engine/audio/ReadBackSound.h"
#include "tools/contentkit/sounds/SoundSynth.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ContentKit::Ramp;
using ::testing::ElementsAre;
using VantorEngine::Sound;
using VantorEngine::SoundCommand;
using VantorEngine::SoundState;

class SoundManagerTest : public AudioTests::ReadBackSound {
protected:
    void SetUp() override
    {
        Start();
        // A constant level makes the mix count the voices: one sound gives 1000, two together give
        // 2000. The 4000 samples are 8000 bytes, short enough to be held whole.
        WriteSound("click.wav", AudioTests::Wav16(std::vector<int16_t>(4000, 1000)));
        // 983040 samples of 2 bytes are 1966080 bytes, more than the ring holds, so this file is
        // streamed.
        WriteSound("music.wav", AudioTests::Wav16(Ramp(15 * 65536, 0)));
        // Drops the lines logged at the start, so that the tests see just their own.
        log.ClearFrameMessages();
    }
};

TEST_F(SoundManagerTest, SoundsOfOneShortFileShareTheirDataAndPlayTogether)
{
    Sound* first = manager->CreateSound("click.wav");
    // The other spelling must find the same file: names are compared and kept in lower case.
    Sound* second = manager->CreateSound("CLICK.WAV");
    EXPECT_NE(first->buffer, second->buffer);
    EXPECT_EQ(second->buffer->name, "click.wav");
    EXPECT_EQ(second->buffer->dataSize, 8000u);
    manager->QueuePlay(first);
    manager->QueuePlay(second);
    manager->Update(true);
    EXPECT_EQ(Mix(10), std::vector<int16_t>(10, 2000));

    // The duplicate outlives the buffer it was made from.
    manager->DeleteSound(first);
    EXPECT_EQ(Mix(10), std::vector<int16_t>(10, 1000));
}

TEST_F(SoundManagerTest, EveryStreamReadsItsFileForItself)
{
    Sound* first = manager->CreateSound("music.wav");
    Sound* second = manager->CreateSound("music.wav");
    ASSERT_TRUE(first->buffer->streamed);
    EXPECT_NE(first->buffer->reader, nullptr);
    EXPECT_NE(second->buffer->reader, nullptr);
    // A reader has one position in its file; two streams sharing it would take data from each
    // other.
    EXPECT_NE(first->buffer->reader, second->buffer->reader);
}

TEST_F(SoundManagerTest, ADeletedSoundsSlotIsTheFirstToBeReused)
{
    Sound* a = manager->CreateSound("click.wav");
    Sound* b = manager->CreateSound("click.wav");
    Sound* c = manager->CreateSound("click.wav");
    // Slot 1 is freed first and slot 0 after it; the next sound goes into slot 0.
    manager->DeleteSound(b);
    manager->DeleteSound(a);
    EXPECT_THAT(manager->sounds.liveIndices, ElementsAre(2u));
    Sound* d = manager->CreateSound("click.wav");
    EXPECT_EQ(manager->sounds.slots[0], d);
    // The live list is in order of creation, not of slots: d sits in slot 0 but comes after c in
    // slot 2.
    EXPECT_THAT(manager->LiveSounds(), ElementsAre(c, d));
    manager->DeleteSound(nullptr);
    // One buffer each for c and d: deleting a sound takes its buffer out of the table too.
    EXPECT_EQ(manager->bufferTable->buffers.liveIndices.size(), 2u);
}

TEST_F(SoundManagerTest, CommandsWaitForAnUpdateThatRunsThem)
{
    Sound* sound = manager->CreateSound("click.wav");
    manager->QueuePlay(sound);
    // With false the queue is kept as it is, and the command is still there for the next update.
    manager->Update(false);
    EXPECT_EQ(sound->GetState(), SoundState::Stopped);
    EXPECT_EQ(manager->commands.size(), 1u);
    manager->Update(true);
    EXPECT_EQ(sound->GetState(), SoundState::Playing);
    EXPECT_TRUE(manager->commands.empty());
    manager->QueueCommand(SoundCommand::Stop, sound);
    manager->Update(true);
    EXPECT_EQ(sound->GetState(), SoundState::Stopped);
}

TEST_F(SoundManagerTest, DeletingASoundDropsTheCommandsQueuedForIt)
{
    Sound* doomed = manager->CreateSound("click.wav");
    Sound* kept = manager->CreateSound("click.wav");
    manager->QueuePlay(doomed);
    manager->QueuePlay(kept);
    manager->QueueCommand(SoundCommand::Pause, doomed);
    manager->DeleteSound(doomed);
    // Both commands for the deleted sound are gone, the one before kept's and the one after it. A
    // command holds a pointer to its sound, so one left behind would be run on a deleted object.
    ASSERT_EQ(manager->commands.size(), 1u);
    EXPECT_EQ(manager->commands[0].sound, kept);
    manager->Update(true);
    EXPECT_EQ(kept->GetState(), SoundState::Playing);
    EXPECT_EQ(Mix(10), std::vector<int16_t>(10, 1000));
}

TEST_F(SoundManagerTest, UnreadableFilesBecomeEightBytesOfSilence)
{
    WriteSound("broken.wav", "RIFF");
    struct Case {
        std::string name;
        std::vector<std::string> errors;
    };
    // The messages give the names in lower case. An empty name gets its silence without an error.
    // The last two names leave the list empty because their error is searched for the file name
    // instead of compared whole.
    const Case cases[] = {
        {"", {}},
        {"Theme.MP3", {"\nError: Failed to load \"theme.mp3\" sound file - unknown type!\n\n"}},
        {"noextension", {"\nError: Failed to load \"noextension\" sound file - unknown type!\n\n"}},
        {"bad.OGG", {}},
        {"broken.wav", {}},
    };
    for (const Case& c : cases) {
        log.ClearFrameMessages();
        Sound* sound = manager->CreateSound(c.name);
        EXPECT_EQ(sound->buffer->dataSize, VantorEngine::SoundFileReaderEMP::PlaceholderBytes) << c.name;
        EXPECT_EQ(sound->buffer->bitsPerSample, 8u);
        if (c.name == "bad.OGG" || c.name == "broken.wav") {
            // The file manager's or the reader's own error names the file.
            ASSERT_EQ(Errors().size(), 1u) << c.name;
            EXPECT_NE(Errors()[0].find(c.name == "bad.OGG" ? "bad.ogg" : "broken.wav"), std::string::npos);
        } else {
            EXPECT_EQ(Errors(), c.errors) << c.name;
        }

        // It plays its silence and is stopped again at the next update.
        manager->QueuePlay(sound);
        manager->Update(true);
        // Mixing 20 frames plays the placeholder out, so the next update finds the buffer at its
        // end and stops the sound.
        EXPECT_EQ(Mix(20), std::vector<int16_t>(20, 0));
        manager->Update(true);
        EXPECT_EQ(sound->GetState(), SoundState::Stopped) << c.name;
    }
}

TEST_F(SoundManagerTest, ASoundWithoutADeviceBufferOnlyChangesItsState)
{
    // Zero channels pass the reader; the device refuses the buffer.
    ContentKit::WavWriter writer;
    std::string file = writer.Build(ContentKit::Pcm16({1, 2}));
    // The low byte of the channel count: 12 bytes of RIFF header, 8 of chunk header and 2 of
    // format tag come before it.
    file[22] = 0;
    WriteSound("nochannels.wav", file);
    Sound* sound = manager->CreateSound("nochannels.wav");
    // The failure is logged once, at creation, and the caller still gets a sound it can use.
    EXPECT_THAT(Errors(), ElementsAre("\nError: Sound System: DirectSound buffers overflow!\n\n"));
    log.ClearFrameMessages();
    manager->QueuePlay(sound);
    manager->Update(false);
    manager->Update(true);
    EXPECT_EQ(sound->GetState(), SoundState::Stopped);
    sound->SetVolume(0.5f);
    manager->QueuePlay(sound);
    manager->QueueCommand(SoundCommand::Pause, sound);
    // The two commands stay queued here, so the states checked below come from the direct calls to
    // Play and Pause.
    manager->Update(false);
    sound->Play();
    EXPECT_EQ(sound->GetState(), SoundState::Playing);
    sound->Pause();
    EXPECT_EQ(sound->GetState(), SoundState::Paused);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SoundManagerTest, TheManagerHandsItsBufferTableToTheSoundSystem)
{
    EXPECT_EQ(system->bufferTable, manager->bufferTable);
    // The system outlives the manager, also in the fixture's destructor, so the manager must take
    // its table back or the system would keep a dangling pointer.
    manager.reset();
    EXPECT_EQ(system->bufferTable, nullptr);
}

} // namespace
