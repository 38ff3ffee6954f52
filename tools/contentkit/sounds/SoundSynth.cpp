/*
 * Makes sounds in two ways: Tone, Sweep and Clicks compute 16-bit samples directly, while layered
 * sounds add floats into a Signal through AddPartial and AddNoise. Bells and bubbles are only
 * partials with chosen settings. Layers may pile up beyond full scale, since levels are brought
 * into range when converted, as in ToPcm16. AddEcho repeats what the signal holds when called, so
 * it belongs after the layers it should repeat. Nothing is kept between calls, and equal arguments
 * on equal signals give equal results.
 */
#include "tools/contentkit/sounds/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace ContentKit {

namespace {

constexpr double TwoPi = 6.283185307179586;

int16_t ToSample(double value)
{
    // Clamping first keeps the cast in range. -1 becomes -32767, so -32768 does not occur.
    return int16_t(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
}

size_t FrameCount(uint32_t sampleRate, float seconds)
{
    // Rounds to the nearest frame, and a negative length gives 0: 0.01 s at 11025 Hz is 110.25, so
    // 110 frames.
    return size_t(std::max(0.0, std::round(double(seconds) * sampleRate)));
}

} // namespace

float Envelope::Level(float t, float length) const
{
    if (t < 0.0f || t > length)
        return 0.0f;
    float level = sustain;
    // The attack comes before the decay. Without a decay the level goes from 1 straight to the
    // sustain level when the attack ends.
    if (attack > 0.0f && t < attack)
        level = t / attack;
    else if (decay > 0.0f && t < attack + decay)
        level = 1.0f + (sustain - 1.0f) * (t - attack) / decay;
    const float untilEnd = length - t;
    // The release multiplies the level instead of replacing it, so a sound too short for all its
    // stages still ends at 0 without a jump.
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

std::vector<int16_t> Sweep(uint32_t sampleRate, float seconds, float fromFrequency, float toFrequency, float amplitude,
                           const Envelope& envelope)
{
    const size_t count = FrameCount(sampleRate, seconds);
    std::vector<int16_t> samples(count);
    // Both frequencies must be above zero. From 200 to 2000 Hz the ratio is ln 10, and halfway
    // through the pitch is about 632 Hz.
    const double ratio = std::log(double(toFrequency) / fromFrequency);
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / sampleRate;
        samples[i] = ToSample(amplitude * envelope.Level(float(t), seconds) * std::sin(phase));
        const double frequency = fromFrequency * std::exp(ratio * t / seconds);
        // The phase is summed step by step because sin(2 pi f t) with a changing f would jump.
        // Wrapping it keeps it small and precise.
        phase = std::fmod(phase + TwoPi * frequency / sampleRate, TwoPi);
    }
    return samples;
}

std::vector<int16_t> Clicks(uint32_t sampleRate, float seconds, float clicksPerSecond, float amplitude)
{
    const size_t count = FrameCount(sampleRate, seconds);
    std::vector<int16_t> samples(count, 0);
    // Kept fractional so that rounding does not add up: 400 clicks at 11025 Hz are 27.5625 samples
    // apart and start at 0, 27, 55, 82. The click rate must be above zero.
    const double period = sampleRate / double(clicksPerSecond);
    // Each click: a 2 kHz burst dying away within 5 ms.
    const size_t clickLength = std::max<size_t>(1, sampleRate / 200);
    for (double start = 0.0; size_t(start) < count; start += period) {
        for (size_t k = 0; k < clickLength && size_t(start) + k < count; ++k) {
            const double t = double(k) / sampleRate;
            const double decay = 1.0 - double(k) / clickLength;
            // Assigned, not added: where clicks lie closer than their length, the new one
            // overwrites the tail of the one before.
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
    // The sum is unsigned, so 32767 is followed by -32768 without signed overflow.
    for (size_t i = 0; i < count; ++i)
        samples[i] = int16_t(uint16_t(uint16_t(start) + i));
    return samples;
}

Signal::Signal(uint32_t sampleRate, float seconds, bool circular)
    : sampleRate(sampleRate), circular(circular), samples(FrameCount(sampleRate, seconds), 0.0f)
{}

void Signal::Add(std::ptrdiff_t index, float value)
{
    const std::ptrdiff_t size = std::ptrdiff_t(samples.size());
    if (index >= 0 && index < size) {
        samples[size_t(index)] += value;
    } else if (circular && size > 0) {
        // The remainder of a negative index is negative, hence the added size: with 100 samples,
        // -10 lands on 90 and 250 on 50.
        samples[size_t(((index % size) + size) % size)] += value;
    }
}

namespace {

// Attack, exponential decay and the 5 ms fade at the end.
double Shape(double t, double seconds, double attack, double decay, double release = 0.005)
{
    double level = attack > 0.0 && t < attack ? t / attack : 1.0;
    if (decay > 0.0)
        level *= std::exp(-std::max(0.0, t - attack) / decay);
    const double untilEnd = seconds - t;
    const double endFade = std::max(0.005, release);
    if (untilEnd < endFade)
        level *= std::max(0.0, untilEnd / endFade);
    return level;
}

} // namespace

void AddPartial(Signal& signal, float start, float seconds, const Partial& partial)
{
    const size_t count = FrameCount(signal.sampleRate, seconds);
    // May be negative for a layer that starts before the signal; Add drops or wraps those samples.
    const std::ptrdiff_t first = std::ptrdiff_t(std::lround(double(start) * signal.sampleRate));
    const double rate = signal.sampleRate;
    // Glide and decay advance by a constant factor per sample.
    const double glide = partial.toFrequency > 0.0f ? std::log(double(partial.toFrequency) / partial.frequency) : 0.0;
    const double glideStep = std::exp(glide / (double(seconds) * rate));
    // The level falls to 1/e in each decay time, so the cut-off at 1e-5 below comes after about
    // 11.5 of them. With no decay the factor is 1 and the cut-off is not reached.
    const double decayStep = partial.decay > 0.0f ? std::exp(-1.0 / (double(partial.decay) * rate)) : 1.0;
    const double attack = partial.attack;
    const double release = std::max(0.005, double(partial.release));
    double frequency = partial.frequency;
    double decayLevel = 1.0;
    double phase = partial.phase;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        double level = partial.amplitude * decayLevel;
        if (t < attack)
            level *= t / attack;
        else
            decayLevel *= decayStep;
        const double untilEnd = seconds - t;
        if (untilEnd < release)
            level *= std::max(0.0, untilEnd / release);
        // Past hearing: the rest would only add zeros.
        if (decayLevel < 1e-5)
            break;
        // Tremolo only lowers the level: depth 0.25 swings it between 1 and 0.75.
        if (partial.tremoloDepth > 0.0f)
            level *= 1.0 - partial.tremoloDepth * 0.5 * (1.0 - std::cos(TwoPi * partial.tremoloRate * t));
        signal.Add(first + std::ptrdiff_t(i), float(level * std::sin(phase)));
        // Vibrato bends a copy, so the glide goes on from the unbent frequency. A depth of 0.08
        // semitones is about 2 Hz either way at 440 Hz.
        double current = frequency;
        if (partial.vibratoDepth > 0.0f)
            current *= std::pow(2.0, partial.vibratoDepth / 12.0 * std::sin(TwoPi * partial.vibratoRate * t));
        phase += TwoPi * current / rate;
        // One subtraction is enough while the frequency stays below the sample rate.
        if (phase > TwoPi)
            phase -= TwoPi;
        frequency *= glideStep;
    }
}

void AddNoise(Signal& signal, float start, float seconds, const NoiseBurst& burst)
{
    const size_t count = FrameCount(signal.sampleRate, seconds);
    const std::ptrdiff_t first = std::ptrdiff_t(std::lround(double(start) * signal.sampleRate));
    const double rate = signal.sampleRate;
    // How far a one-pole filter moves towards its input per sample: 4000 Hz at 22050 gives about
    // 0.68. At 0 Hz it does not move, so a highHz of 0 gives silence.
    auto coefficient = [rate](double hz) { return hz <= 0.0 ? 0.0 : 1.0 - std::exp(-TwoPi * hz / rate); };
    const double high = coefficient(burst.highHz);
    const double low = coefficient(burst.lowHz);
    uint32_t state = burst.seed * 747796405u + 2891336453u;
    double highPassed = 0.0, lowPassed = 0.0;
    for (size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        const double white = double(state >> 8) / double(1u << 24) * 2.0 - 1.0;
        highPassed += high * (white - highPassed);
        // The second filter follows the output of the first, so subtracting it leaves the band
        // between lowHz and highHz.
        lowPassed += low * (highPassed - lowPassed);
        const double band = burst.lowHz > 0.0f ? highPassed - lowPassed : highPassed;
        const double t = double(i) / rate;
        signal.Add(first + std::ptrdiff_t(i),
                   float(burst.amplitude * Shape(t, seconds, burst.attack, burst.decay) * band));
    }
}

void AddBell(Signal& signal, float start, float frequency, float amplitude, float decay,
             const std::vector<float>& ratios, const std::vector<float>& levels)
{
    for (size_t k = 0; k < ratios.size(); ++k) {
        Partial partial;
        partial.frequency = frequency * ratios[k];
        partial.amplitude = amplitude * (k < levels.size() ? levels[k] : 0.0f);
        partial.attack = 0.002f;
        partial.decay = decay / (1.0f + 0.6f * float(k));
        // Half the sample rate is the highest pitch that can be held; above it a partial would
        // fold back to a wrong one. At 22050 Hz the limit here is about 9922 Hz. Ratios without a
        // level have amplitude 0 and are skipped too.
        if (partial.frequency >= signal.sampleRate * 0.45f || partial.amplitude <= 0.0f)
            continue;
        // After six decay times the fundamental is down to about 0.0025. The cap keeps a bell from
        // lapping a circular signal.
        AddPartial(signal, start, std::min(decay * 6.0f, signal.Seconds()), partial);
    }
}

void AddBubble(Signal& signal, float start, float frequency, float amplitude, float seconds)
{
    Partial partial;
    partial.frequency = frequency;
    partial.toFrequency = frequency * 1.45f;
    partial.amplitude = amplitude;
    partial.attack = seconds * 0.15f;
    // By the end the decay has brought the level to about 0.15, and the partial's closing fade
    // takes it to 0.
    partial.decay = seconds * 0.45f;
    AddPartial(signal, start, seconds, partial);
}

void AddEcho(Signal& signal, float delay, float feedback, int repeats)
{
    // Echoes are read from a copy; reading the signal while adding to it would echo the echoes as
    // well.
    const std::vector<float> dry = signal.samples;
    const std::ptrdiff_t step = std::ptrdiff_t(std::lround(double(delay) * signal.sampleRate));
    float gain = 1.0f;
    for (int r = 1; r <= repeats; ++r) {
        gain *= feedback;
        for (size_t i = 0; i < dry.size(); ++i)
            signal.Add(std::ptrdiff_t(i) + step * r, gain * dry[i]);
    }
}

std::vector<int16_t> ToPcm16(const Signal& signal, float peak)
{
    float loudest = 0.0f;
    for (float value : signal.samples)
        loudest = std::max(loudest, std::fabs(value));
    const double scale = loudest > 0.0f ? double(peak) / loudest : 0.0;
    std::vector<int16_t> pcm(signal.samples.size());
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = ToSample(signal.samples[i] * scale);
    return pcm;
}

float NoteFrequency(float semitonesFromA4)
{
    // 12 gives 880 Hz and -12 gives 220 Hz; fractions are allowed and serve for detuning.
    return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

} // namespace ContentKit
