#include "tools/contentkit/sounds/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace ContentKit {

namespace {

constexpr double TwoPi = 6.283185307179586;

int16_t ToSample(double value)
{
    return int16_t(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
}

size_t FrameCount(uint32_t sampleRate, float seconds)
{
    return size_t(std::max(0.0, std::round(double(seconds) * sampleRate)));
}

} // namespace

float Envelope::Level(float t, float length) const
{
    if (t < 0.0f || t > length)
        return 0.0f;
    float level = sustain;
    if (attack > 0.0f && t < attack)
        level = t / attack;
    else if (decay > 0.0f && t < attack + decay)
        level = 1.0f + (sustain - 1.0f) * (t - attack) / decay;
    const float untilEnd = length - t;
    if (release > 0.0f && untilEnd < release)
        level *= untilEnd / release;
    return level;
}

std::vector<int16_t> Tone(uint32_t sampleRate, float seconds, float frequency, float amplitude,
                          const Envelope& envelope)
{
    const size_t count = FrameCount(sampleRate, seconds);
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / sampleRate;
        samples[i] = ToSample(amplitude * envelope.Level(float(t), seconds) * std::sin(TwoPi * frequency * t));
    }
    return samples;
}

std::vector<int16_t> Sweep(uint32_t sampleRate, float seconds, float fromFrequency, float toFrequency,
                           float amplitude, const Envelope& envelope)
{
    const size_t count = FrameCount(sampleRate, seconds);
    std::vector<int16_t> samples(count);
    const double ratio = std::log(double(toFrequency) / fromFrequency);
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / sampleRate;
        samples[i] = ToSample(amplitude * envelope.Level(float(t), seconds) * std::sin(phase));
        const double frequency = fromFrequency * std::exp(ratio * t / seconds);
        phase = std::fmod(phase + TwoPi * frequency / sampleRate, TwoPi);
    }
    return samples;
}

std::vector<int16_t> Clicks(uint32_t sampleRate, float seconds, float clicksPerSecond, float amplitude)
{
    const size_t count = FrameCount(sampleRate, seconds);
    std::vector<int16_t> samples(count, 0);
    const double period = sampleRate / double(clicksPerSecond);
    // Each click: a 2 kHz burst dying away within 5 ms.
    const size_t clickLength = std::max<size_t>(1, sampleRate / 200);
    for (double start = 0.0; size_t(start) < count; start += period) {
        for (size_t k = 0; k < clickLength && size_t(start) + k < count; ++k) {
            const double t = double(k) / sampleRate;
            const double decay = 1.0 - double(k) / clickLength;
            samples[size_t(start) + k] = ToSample(amplitude * decay * decay * std::sin(TwoPi * 2000.0 * t));
        }
    }
    return samples;
}

std::vector<int16_t> Interleave(const std::vector<int16_t>& left, const std::vector<int16_t>& right)
{
    const size_t count = std::max(left.size(), right.size());
    std::vector<int16_t> samples(count * 2, 0);
    for (size_t i = 0; i < count; ++i) {
        samples[i * 2] = i < left.size() ? left[i] : 0;
        samples[i * 2 + 1] = i < right.size() ? right[i] : 0;
    }
    return samples;
}

std::vector<int16_t> Ramp(size_t count, int16_t start)
{
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = int16_t(uint16_t(uint16_t(start) + i));
    return samples;
}

} // namespace ContentKit
