#pragma once
// Synthesized test and game sounds as 16-bit samples: tones, sweeps and
// clicks, each shaped by an attack-decay-release envelope so that nothing
// starts or ends with a click of its own.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ContentKit {

// Times in seconds. The level rises from 0 to 1 over the attack, falls to
// the sustain level over the decay, holds, and falls to 0 over the release,
// which ends with the sound.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.005f;

    // Level at time t of a sound lasting length seconds.
    float Level(float t, float length) const;
};

// A sine tone of the given frequency in Hz; amplitude 1 is full scale.
std::vector<int16_t> Tone(uint32_t sampleRate, float seconds, float frequency, float amplitude,
                          const Envelope& envelope = Envelope());
// A sine whose frequency glides exponentially from one value to the other.
std::vector<int16_t> Sweep(uint32_t sampleRate, float seconds, float fromFrequency, float toFrequency, float amplitude,
                           const Envelope& envelope = Envelope());
// Short decaying clicks at a fixed rate per second, silence between them.
std::vector<int16_t> Clicks(uint32_t sampleRate, float seconds, float clicksPerSecond, float amplitude);
// One interleaved stereo signal from two mono ones of the same length
// (the shorter is padded with silence).
std::vector<int16_t> Interleave(const std::vector<int16_t>& left, const std::vector<int16_t>& right);
// Samples counting up by one from start, wrapping at 16 bits: every sample
// differs from its neighbours, so a gap or a repeat shows at once.
std::vector<int16_t> Ramp(std::size_t count, int16_t start = 0);

// Float signals for sounds built from several layers. Every layer is added
// into a signal at a start time; a circular signal wraps what runs past its
// end round to its beginning, so that a looping sound made of whole layers
// joins its end to its start without a step.
struct Signal {
    uint32_t sampleRate = 22050;
    bool circular = false;
    std::vector<float> samples;

    Signal(uint32_t sampleRate, float seconds, bool circular = false);
    float Seconds() const { return float(samples.size()) / float(sampleRate); }
    // Adds a value at a sample index; outside the signal it is dropped, or
    // wrapped round when the signal is circular.
    void Add(std::ptrdiff_t index, float value);
};

// One sine partial: its frequency glides exponentially from one value to the
// other over its length; it rises linearly over the attack and then dies
// away with the decay time constant (0: it holds), and fades out over its
// release (5 ms at least) whatever the decay, so that it never ends with a click.
struct Partial {
    float frequency = 440.0f;
    float toFrequency = 0.0f; // 0: no glide
    float amplitude = 0.5f;
    float attack = 0.003f;
    float decay = 0.0f;
    // Linear fade over the last seconds (at least 5 ms).
    float release = 0.005f;
    // Vibrato depth (in semitones) and rate (Hz); tremolo depth (0..1) and rate.
    float vibratoDepth = 0.0f;
    float vibratoRate = 5.0f;
    float tremoloDepth = 0.0f;
    float tremoloRate = 4.0f;
    float phase = 0.0f;
};
void AddPartial(Signal& signal, float start, float seconds, const Partial& partial);

// Noise filtered to a band (one-pole low-pass at highHz, minus one at lowHz;
// lowHz 0 keeps the lows), with the envelope of a partial. The seed makes the
// same noise every time.
struct NoiseBurst {
    float lowHz = 0.0f;
    float highHz = 4000.0f;
    float amplitude = 0.5f;
    float attack = 0.002f;
    float decay = 0.05f;
    uint32_t seed = 1;
};
void AddNoise(Signal& signal, float start, float seconds, const NoiseBurst& burst);

// A struck bell or bar: a fundamental and inharmonic overtones (ratios and
// relative levels given), the higher ones dying faster.
void AddBell(Signal& signal, float start, float frequency, float amplitude, float decay,
             const std::vector<float>& ratios, const std::vector<float>& levels);
// A rising bubble: a short sine chirp up by about half an octave.
void AddBubble(Signal& signal, float start, float frequency, float amplitude, float seconds = 0.05f);

// Echoes of the signal itself, each delay seconds later and feedback times
// quieter; wrapped round in a circular signal.
void AddEcho(Signal& signal, float delay, float feedback, int repeats);

// The signal scaled so that its loudest sample reaches peak (0..1) and
// rounded to 16 bits. Silence stays silence.
std::vector<int16_t> ToPcm16(const Signal& signal, float peak = 0.8f);

// Frequency of a note given in semitones from A4 (440 Hz).
float NoteFrequency(float semitonesFromA4);

} // namespace ContentKit
