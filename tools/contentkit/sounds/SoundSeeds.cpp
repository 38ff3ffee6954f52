/*
 * Builds small sound files in memory as pairs of file name and bytes. The samples come from the
 * synth functions and pass through a WAV or Ogg writer, with the settings varied from file to
 * file.
 */
#include "tools/contentkit/sounds/SoundSeeds.h"

#include "tools/contentkit/sounds/SoundSynth.h"
#include "tools/contentkit/writers/OggWriter.h"
#include "tools/contentkit/writers/WavWriter.h"

namespace ContentKit {

std::vector<std::pair<std::string, std::string>> WavSeeds()
{
    std::vector<std::pair<std::string, std::string>> seeds;
    for (uint16_t channels : {uint16_t(1), uint16_t(2)}) {
        for (uint16_t bits : {uint16_t(8), uint16_t(16)}) {
            const uint32_t rate = bits == 8 ? 11025 : 22050;
            const std::vector<int16_t> tone = Tone(rate, 0.01f, 880.0f, 0.6f);
            // The right channel holds clicks instead of the tone, so the two channels differ.
            const std::vector<int16_t> samples =
                channels == 2 ? Interleave(tone, Clicks(rate, 0.01f, 400, 0.5f)) : tone;
            WavWriter writer;
            writer.channels = channels;
            writer.bitsPerSample = bits;
            writer.sampleRate = rate;
            if (channels == 2)
                writer.chunksBeforeFormat = {{"LIST", "odd"}};
            // Mono 8-bit gets no extra chunk and stereo 16-bit gets both. Their bodies are 3 bytes
            // and 1 byte long, odd sizes, which RIFF pads.
            if (bits == 16)
                writer.chunksBeforeData = {{"fact", "x"}};
            seeds.emplace_back("tone_" + std::to_string(channels) + "ch_" + std::to_string(bits) + "bit.wav",
                               writer.Build(bits == 8 ? Pcm8(samples) : Pcm16(samples)));
        }
    }
    return seeds;
}

std::vector<std::pair<std::string, std::string>> OggSeeds()
{
    std::vector<std::pair<std::string, std::string>> seeds;
    OggWriter mono;
    mono.quality = 0.0f;
    seeds.emplace_back("sweep_mono.ogg", mono.Build(Sweep(22050, 0.2f, 200.0f, 2000.0f, 0.5f)));
    OggWriter stereo;
    stereo.channels = 2;
    // Must match the rate passed to Tone and Clicks below, or pitch and length would change.
    stereo.sampleRate = 11025;
    stereo.quality = 0.0f;
    seeds.emplace_back("tone_stereo.ogg",
                       stereo.Build(Interleave(Tone(11025, 0.2f, 440.0f, 0.5f), Clicks(11025, 0.2f, 20.0f, 0.5f))));
    return seeds;
}

} // namespace ContentKit
