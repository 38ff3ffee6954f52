// What a listener hears of whole sounds and streams, pulled from the mix.
#include "engine/audio/Sound_DS7.h"

#include "engine/audio/SoundFileReaderWAV.h"
#include "platform/audio/AudioBuffer.h"
#include "tests/engine/audio/ReadBackSound.h"
#include "tools/contentkit/sounds/SoundSynth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using AudioTests::rate;
using ContentKit::Ramp;
using VantorEngine::Sound;
using VantorEngine::SoundBuffer;
using VantorEngine::SoundCommand;
using VantorEngine::SoundState;

// 16-bit mono samples per chunk and per ring.
constexpr size_t chunkSamples = SoundBuffer::ChunkSize / 2;
constexpr size_t ringSamples = SoundBuffer::RingSize / 2;

class Sound_DS7Test : public AudioTests::ReadBackSound {
protected:
    void SetUp() override { Start(); }

    Sound* Load(const std::string& name, const std::vector<int16_t>& samples)
    {
        WriteSound(name, AudioTests::Wav16(samples));
        return manager->CreateSound(name);
    }

    void Play(Sound* sound)
    {
        manager->QueuePlay(sound);
        manager->Update(true);
    }

    // The index of the first sample that does not follow its predecessor by one
    // (counting from expectedFirst for the first sample), or -1.
    static long FirstBreak(const std::vector<int16_t>& samples, int16_t expectedFirst)
    {
        uint16_t expected = uint16_t(expectedFirst);
        for (size_t i = 0; i < samples.size(); ++i, ++expected)
            if (uint16_t(samples[i]) != expected)
                return long(i);
        return -1;
    }
};

TEST_F(Sound_DS7Test, AWholeSoundPlaysOnceAndIsStoppedAtItsEnd)
{
    Sound* sound = Load("once.wav", Ramp(5000, 1));
    EXPECT_FALSE(BufferOf(sound)->streamed);
    Play(sound);
    EXPECT_EQ(sound->GetState(), SoundState::Playing);

    const std::vector<int16_t> heard = Mix(6000);
    EXPECT_EQ(std::vector<int16_t>(heard.begin(), heard.begin() + 5000), Ramp(5000, 1));
    EXPECT_EQ(std::vector<int16_t>(heard.begin() + 5000, heard.end()), std::vector<int16_t>(1000, 0));
    manager->Update(true);
    EXPECT_EQ(sound->GetState(), SoundState::Stopped);
}

TEST_F(Sound_DS7Test, ALoopingSoundStartsOverWithoutAGap)
{
    Sound* sound = Load("loop.wav", Ramp(65536, 0));
    sound->SetLooping(true);
    Play(sound);
    const std::vector<int16_t> heard = Run(65536 * 3);
    EXPECT_EQ(FirstBreak(heard, 0), -1);
    EXPECT_EQ(sound->GetState(), SoundState::Playing);

    // Looping switched off while it plays: it ends at the end of the current pass.
    sound->SetLooping(false);
    Run(65536 + 100);
    EXPECT_EQ(sound->GetState(), SoundState::Stopped);
}

TEST_F(Sound_DS7Test, VolumeFollowsTheDecibelFormula)
{
    const std::pair<float, int32_t> table[] = {{1.0f, 0},     {0.9f, -105},     {0.5f, -693},       {0.225f, -1491},
                                               {0.1f, -2302}, {0.0001f, -9210}, {0.00009f, -10000}, {0.0f, -10000}};
    for (const auto& [v, volume] : table)
        EXPECT_EQ(VantorEngine::SoundBuffer_DS7::DeviceVolume(v), volume) << v;

    Sound* sound = Load("level.wav", std::vector<int16_t>(2000, 20000));
    sound->SetVolume(0.5f);
    int32_t deviceVolume = 0;
    BufferOf(sound)->deviceBuffer->GetVolume(deviceVolume);
    EXPECT_EQ(deviceVolume, -693);
    Play(sound);
    const std::vector<int16_t> heard = Mix(100);
    EXPECT_NEAR(heard[50], 20000 * std::pow(10.0, -693 / 2000.0), 1.0);

    // Above 1 the device refuses the level; the refusal is only logged.
    sound->SetVolume(1.5f);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("SoundBuffer_DS7::SetVolume"), std::string::npos);
}

TEST_F(Sound_DS7Test, PauseHoldsThePlaceAndPlayGoesOnFromIt)
{
    Sound* sound = Load("pause.wav", Ramp(10000, 0));
    Play(sound);
    EXPECT_EQ(FirstBreak(Mix(3000), 0), -1);
    manager->QueueCommand(SoundCommand::Pause, sound);
    manager->Update(true);
    EXPECT_EQ(sound->GetState(), SoundState::Paused);
    EXPECT_EQ(Mix(500), std::vector<int16_t>(500, 0));
    Play(sound);
    EXPECT_EQ(FirstBreak(Mix(3000), 3000), -1);
}

TEST_F(Sound_DS7Test, PlayingAPlayingSoundRestartsIt)
{
    Sound* sound = Load("again.wav", Ramp(10000, 0));
    Play(sound);
    Mix(2000);
    manager->QueuePlay(sound);
    manager->QueuePlay(sound);
    manager->Update(true);
    EXPECT_EQ(FirstBreak(Mix(1000), 0), -1);
}

TEST_F(Sound_DS7Test, AStreamLongerThanTheRingLoopsThroughSeveralLapsWithoutAGapOrARepeat)
{
    // 15 × 65536 samples: the ramp wraps exactly at the end of the file, so a
    // looping pass continues the count as well.
    const size_t samples = 15 * 65536;
    Sound* sound = Load("music.wav", Ramp(samples, 0));
    ASSERT_TRUE(BufferOf(sound)->streamed);
    sound->SetLooping(true);
    Play(sound);
    const std::vector<int16_t> heard = Run(samples + 3 * ringSamples);
    EXPECT_EQ(FirstBreak(heard, 0), -1);
    EXPECT_EQ(sound->GetState(), SoundState::Playing);
}

TEST_F(Sound_DS7Test, AStreamStaysInStepWhateverTheLengthOfItsFirstUpdates)
{
    // A frame can take longer than a chunk of play (loading, a slow disk):
    // the ring is then refilled late but still once per chunk.
    const struct {
        const char* what;
        bool restartFirst;  // play a while, then play again from the start
        size_t firstFrames; // frames mixed before the first update
    } cases[] = {
        {"slow first update", false, 3 * chunkSamples + 500},
        {"first update just over a chunk", false, chunkSamples + 10},
        {"slow update after a restart", true, 5 * chunkSamples / 2},
        {"steady small updates", false, rate / 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Sound* sound = Load(std::string("steps") + (c.restartFirst ? "r" : "") + std::to_string(c.firstFrames) + ".wav",
                            Ramp(15 * 65536, 0));
        sound->SetLooping(true);
        Play(sound);
        if (c.restartFirst) {
            Run(ringSamples + 3 * chunkSamples);
            Play(sound);
        }
        std::vector<int16_t> heard = Mix(c.firstFrames);
        manager->Update(true);
        const std::vector<int16_t> more = Run(2 * ringSamples);
        heard.insert(heard.end(), more.begin(), more.end());
        EXPECT_EQ(FirstBreak(heard, 0), -1);
        manager->QueueCommand(SoundCommand::Stop, sound);
        manager->Update(true);
    }
}

TEST_F(Sound_DS7Test, AStreamThatDoesNotLoopIsHeardToItsEndAfterASlowFirstUpdate)
{
    const size_t samples = ringSamples + 3 * chunkSamples + 100;
    Sound* sound = Load("slowjingle.wav", Ramp(samples, 0));
    Play(sound);
    std::vector<int16_t> heard = Mix(2 * chunkSamples + 100);
    manager->Update(true);
    const std::vector<int16_t> more = Run(samples);
    heard.insert(heard.end(), more.begin(), more.end());
    EXPECT_EQ(FirstBreak(std::vector<int16_t>(heard.begin(), heard.begin() + samples), 0), -1);
    EXPECT_EQ(sound->GetState(), SoundState::Stopped);
}

TEST_F(Sound_DS7Test, AStreamKeepsInStepAfterItsPlayedByteCountPassesFourGigabytes)
{
    // Hours of looping music: the played-bytes count reaches 2^32 within the next lap.
    Sound* sound = Load("night.wav", Ramp(15 * 65536, 0));
    sound->SetLooping(true);
    Play(sound);
    std::vector<int16_t> heard = Run(ringSamples / 2);
    VantorEngine::SoundBuffer_DS7* buffer = BufferOf(sound);
    const uint64_t laps = (uint64_t(1) << 32) / SoundBuffer::RingSize - 1;
    buffer->playedBytes += laps * SoundBuffer::RingSize;
    ASSERT_LT(buffer->playedBytes, uint64_t(1) << 32);
    const std::vector<int16_t> more = Run(3 * ringSamples);
    EXPECT_GT(buffer->playedBytes, uint64_t(1) << 32);
    heard.insert(heard.end(), more.begin(), more.end());
    EXPECT_EQ(FirstBreak(heard, 0), -1);
}

TEST_F(Sound_DS7Test, AStreamThatDoesNotLoopPlaysItsDataOnceThenStopsWithinTwoChunks)
{
    const size_t samples = ringSamples + 3 * chunkSamples + 100;
    Sound* sound = Load("jingle.wav", Ramp(samples, 0));
    ASSERT_TRUE(BufferOf(sound)->streamed);
    Play(sound);
    const std::vector<int16_t> heard = Run(samples + 3 * chunkSamples);
    EXPECT_EQ(FirstBreak(std::vector<int16_t>(heard.begin(), heard.begin() + samples), 0), -1);
    EXPECT_EQ(sound->GetState(), SoundState::Stopped);
    // Silence after the data until the stop, between one and two chunks later.
    size_t silent = 0;
    while (samples + silent < heard.size() && heard[samples + silent] == 0)
        ++silent;
    EXPECT_EQ(samples + silent, heard.size());
    EXPECT_TRUE(BufferOf(sound)->endFlag);
    uint32_t status = 0;
    BufferOf(sound)->deviceBuffer->GetStatus(status);
    EXPECT_EQ(status & platform::AudioStatusPlaying, 0u);
}

TEST_F(Sound_DS7Test, APausedStreamGoesOnWithoutARefill)
{
    Sound* sound = Load("paused.wav", Ramp(15 * 65536, 0));
    sound->SetLooping(true);
    Play(sound);
    std::vector<int16_t> heard = Run(ringSamples / 3);
    manager->QueueCommand(SoundCommand::Pause, sound);
    manager->Update(true);
    EXPECT_EQ(Mix(1000), std::vector<int16_t>(1000, 0));
    // Play, Pause, Play in one frame: playing on from where it was.
    manager->QueuePlay(sound);
    manager->QueueCommand(SoundCommand::Pause, sound);
    manager->QueuePlay(sound);
    manager->Update(true);
    const std::vector<int16_t> more = Run(ringSamples);
    heard.insert(heard.end(), more.begin(), more.end());
    EXPECT_EQ(FirstBreak(heard, 0), -1);
}

TEST_F(Sound_DS7Test, AStreamBufferStartsPausesAndStartsOverByItself)
{
    // The buffer keeps its own stream state: started, paused, started again
    // and restarted without a sound in between.
    Sound* sound = Load("bufferonly.wav", Ramp(15 * 65536, 0));
    VantorEngine::SoundBuffer_DS7* buffer = BufferOf(sound);
    ASSERT_TRUE(buffer->streamed);
    buffer->loop = true;
    buffer->Start(true);
    EXPECT_EQ(buffer->streamState, VantorEngine::SoundBufferStreamState::Playing);
    EXPECT_TRUE(buffer->IsPlaying());
    std::vector<int16_t> heard = Run(ringSamples / 2);
    buffer->Pause();
    EXPECT_EQ(buffer->streamState, VantorEngine::SoundBufferStreamState::Paused);
    EXPECT_FALSE(buffer->IsPlaying());
    EXPECT_EQ(Mix(500), std::vector<int16_t>(500, 0));
    buffer->Start(true);
    const std::vector<int16_t> more = Run(ringSamples);
    heard.insert(heard.end(), more.begin(), more.end());
    EXPECT_EQ(FirstBreak(heard, 0), -1);

    // Starting a playing stream starts it over: rewound and refilled.
    buffer->Start(true);
    EXPECT_EQ(buffer->playedBytes, 0u);
    EXPECT_EQ(FirstBreak(Run(ringSamples + chunkSamples), 0), -1);
    buffer->Stop();
    EXPECT_EQ(buffer->streamState, VantorEngine::SoundBufferStreamState::Stopped);
    EXPECT_FALSE(buffer->IsPlaying());
}

TEST_F(Sound_DS7Test, ALoopingStreamShorterThanAChunkFillsEveryChunkByRewinding)
{
    // An 8-bit file just over the ring is a stream; 0xC0000 bytes exactly is whole.
    ContentKit::WavWriter writer;
    writer.bitsPerSample = 8;
    WriteSound("whole.wav", writer.Build(std::string(SoundBuffer::RingSize, '\x90')));
    WriteSound("stream.wav", writer.Build(std::string(SoundBuffer::RingSize + 1, '\x90')));
    EXPECT_FALSE(BufferOf(manager->CreateSound("whole.wav"))->streamed);
    Sound* stream = manager->CreateSound("stream.wav");
    EXPECT_TRUE(BufferOf(stream)->streamed);

    // A stream's reader handed a tiny file: 10 samples, looping.
    VantorEngine::SoundBuffer_DS7* buffer = BufferOf(stream);
    delete buffer->reader;
    WriteSound("tiny.wav", AudioTests::Wav16(Ramp(10, 0)));
    buffer->reader = new VantorEngine::SoundFileReaderWAV(&log, &memory, &files, "tiny.wav");
    buffer->bitsPerSample = 16;
    buffer->loop = true;
    ASSERT_TRUE(buffer->ReadChunk(3, SoundBuffer::ChunkSize));
    for (size_t i = 0; i < chunkSamples; ++i)
        ASSERT_EQ(int16_t(buffer->staging[i * 2] | buffer->staging[i * 2 + 1] << 8), int16_t(i % 10)) << i;
}

TEST_F(Sound_DS7Test, ALostWholeBufferReloadsAndALostStreamStartsOver)
{
    Sound* whole = Load("lost.wav", Ramp(3000, 5));
    Sound* stream = Load("lostmusic.wav", Ramp(15 * 65536, 0));
    stream->SetLooping(true);
    Play(stream);
    Run(ringSamples / 2);
    system->device->LoseBuffers();
    manager->Update(true);
    EXPECT_EQ(stream->GetState(), SoundState::Playing);
    EXPECT_EQ(FirstBreak(Mix(2000), 0), -1);

    manager->QueueCommand(SoundCommand::Stop, stream);
    Play(whole);
    EXPECT_EQ(FirstBreak(Mix(3000), 5), -1);
}

} // namespace
