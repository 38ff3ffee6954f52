/*
 * Resamples the playing voices to the output rate, adds them up as floats and converts the sum to
 * clamped 16-bit stereo. Mix holds the lock for the whole request and works in blocks, calling
 * MixVoice for each audible voice, which also advances its cursor and signals passed
 * notifications. TakeFailure serves Run and relies on the lock being held already.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioEvent.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// One channel of one frame as a value in [-1, 1).
float ReadSample(const uint8_t* frame, uint32_t channel, uint16_t bits)
{
    // Byte 128 becomes 0.0, 0 becomes -1.0 and 255 about 0.992.
    if (bits == 8)
        return (float(frame[channel]) - 128.0f) * (1.0f / 128.0f);
    const uint8_t* p = frame + channel * 2;
    // Joining the bytes by hand reads little-endian data on any host and needs no alignment: 0x00,
    // 0x80 gives -32768, thus -1.0.
    const int16_t value = int16_t(uint16_t(p[0]) | uint16_t(p[1]) << 8);
    return float(value) * (1.0f / 32768.0f);
}

int16_t ToOutput(float value)
{
    const float scaled = std::nearbyint(value * 32768.0f);
    // Several loud voices can add up beyond full scale. Clamping before the cast keeps the value
    // representable: 1.0 scales to 32768 and becomes 32767 instead of wrapping.
    return int16_t(std::clamp(scaled, -32768.0f, 32767.0f));
}

} // namespace

AudioMixer::AudioMixer(uint32_t rate) : mixRate(rate) {}

void AudioMixer::Add(const std::shared_ptr<AudioVoice>& voice)
{
    std::lock_guard<std::mutex> guard(mutex);
    voices.push_back(voice);
}

void AudioMixer::Remove(const AudioVoice* voice)
{
    std::lock_guard<std::mutex> guard(mutex);
    voices.erase(std::remove_if(voices.begin(), voices.end(),
                                [voice](const std::shared_ptr<AudioVoice>& v) { return v.get() == voice; }),
                 voices.end());
}

void AudioMixer::Mix(int16_t* out, size_t frames)
{
    std::lock_guard<std::mutex> guard(mutex);
    while (frames > 0) {
        // The sum array holds one block, so 2500 frames are mixed as 1024, 1024 and 452; each
        // voice's position carries over between blocks.
        const size_t count = std::min(frames, BlockFrames);
        std::fill(sum, sum + count * 2, 0.0f);
        for (const std::shared_ptr<AudioVoice>& voice : voices) {
            // A voice with no whole frame must stay out, as MixVoice would read past its data and
            // divide by an end of zero.
            if (voice->playing && !voice->lost && voice->frames > 0)
                MixVoice(*voice, sum, count);
        }
        for (size_t i = 0; i < count * 2; ++i)
            out[i] = ToOutput(sum[i]);
        out += count * 2;
        frames -= count;
    }
}

void AudioMixer::MixVoice(AudioVoice& voice, float* out, size_t frames)
{
    const uint32_t block = voice.format.BlockAlign();
    const uint32_t channels = voice.format.channels;
    const uint16_t bits = voice.format.bitsPerSample;
    const uint8_t* bytes = voice.data->data();
    const uint64_t end = uint64_t(voice.frames) << 32;
    // Source frames per output frame, 32.32 fixed point (linear resampling).
    const uint64_t step = (uint64_t(voice.format.samplesPerSecond) << 32) / mixRate;
    const uint32_t startCursor = voice.CursorBytes();
    uint64_t framesPassed = 0;

    for (size_t i = 0; i < frames; ++i) {
        const uint32_t index = uint32_t(voice.position >> 32);
        const float fraction = float(voice.position & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
        uint32_t next = index + 1;
        // The last frame has no successor: a loop blends into its first frame, a one-shot voice
        // holds its last.
        if (next == voice.frames)
            next = voice.looping ? 0 : index;
        const uint8_t* a = bytes + size_t(index) * block;
        const uint8_t* b = bytes + size_t(next) * block;
        const float left0 = ReadSample(a, 0, bits), left1 = ReadSample(b, 0, bits);
        const float right0 = channels == 2 ? ReadSample(a, 1, bits) : left0;
        const float right1 = channels == 2 ? ReadSample(b, 1, bits) : left1;
        out[i * 2] += voice.gain * (left0 + (left1 - left0) * fraction);
        out[i * 2 + 1] += voice.gain * (right0 + (right1 - right0) * fraction);

        voice.position += step;
        // Counted before any wrap, so whole loops are included. A one-shot end takes the overshoot
        // off again: from frame 98 of 100 with a step of 4, it counts 4 - 2 = 2.
        framesPassed += (voice.position >> 32) - index;
        if (voice.position >= end) {
            if (voice.looping) {
                // One step can span a short buffer several times, so a single subtraction would
                // not do: 25 frames on from the start of a 10-frame loop lands on 5.
                voice.position %= end;
            } else {
                // A one-shot buffer stops at its end and rewinds, so that a
                // later Play starts it again from the beginning.
                framesPassed -= (voice.position >> 32) - voice.frames;
                voice.position = 0;
                voice.playing = false;
                break;
            }
        }
    }

    if (voice.notifications.empty() || framesPassed == 0)
        return;
    // A notification fires when its offset lies in (start, start + passed]
    // around the ring; offset 0 stands for the end of the buffer.
    const uint64_t ring = uint64_t(voice.frames) * block;
    const uint64_t passed = framesPassed * block;
    for (const AudioNotifyPosition& n : voice.notifications) {
        // Adding the ring first keeps the unsigned subtraction from going below zero. With a ring
        // of 1000 and a start of 900, offset 100 is 200 bytes away and offset 0 is 100; an offset
        // equal to the start is a full 1000 away, so it does not fire at once.
        const uint64_t distance = (n.offset + ring - startCursor - 1) % ring + 1;
        if (distance <= passed)
            n.event->Signal();
    }
}

void AudioMixer::LoseEverything()
{
    std::lock_guard<std::mutex> guard(mutex);
    primaryLost = true;
    for (const std::shared_ptr<AudioVoice>& voice : voices) {
        voice->lost = true;
        // The position is left alone; clearing playing keeps the voice silent even once it is no
        // longer lost.
        voice->playing = false;
        voice->looping = false;
        const uint8_t silence = voice->format.bitsPerSample == 8 ? 0x80 : 0;
        std::fill(voice->data->begin(), voice->data->end(), silence);
    }
}

void AudioMixer::InjectFailure(AudioCall call, AudioResult result)
{
    std::lock_guard<std::mutex> guard(mutex);
    // Replaces a failure still waiting for the same call.
    failures[call] = result;
}

AudioResult AudioMixer::TakeFailure(AudioCall call)
{
    const auto found = failures.find(call);
    if (found == failures.end())
        return AudioResult::Ok;
    const AudioResult result = found->second;
    // Erased before it is answered, so one injection fails one call.
    failures.erase(found);
    return result;
}

} // namespace platform
