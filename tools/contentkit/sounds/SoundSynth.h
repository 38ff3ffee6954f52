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
std::vector<int16_t> Sweep(uint32_t sampleRate, float seconds, float fromFrequency, float toFrequency,
                           float amplitude, const Envelope& envelope = Envelope());
// Short decaying clicks at a fixed rate per second, silence between them.
std::vector<int16_t> Clicks(uint32_t sampleRate, float seconds, float clicksPerSecond, float amplitude);
// One interleaved stereo signal from two mono ones of the same length
// (the shorter is padded with silence).
std::vector<int16_t> Interleave(const std::vector<int16_t>& left, const std::vector<int16_t>& right);
// Samples counting up by one from start, wrapping at 16 bits: every sample
// differs from its neighbours, so a gap or a repeat shows at once.
std::vector<int16_t> Ramp(std::size_t count, int16_t start = 0);

} // namespace ContentKit
