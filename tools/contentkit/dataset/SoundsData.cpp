/*
 * Synthesizes the game's sound effects and music from code and saves them as Ogg files under
 * installRoot\data\sounds. Two tables drive it: one maps effect names to recipes that mix layers
 * into a mono signal, the other maps track names to functions that fill in a MusicPiece for the
 * composer. A request for one file looks its name up in both tables, runs the matching entry and
 * returns 16-bit samples with their format. Writing the whole set makes one job per name and runs
 * the jobs in parallel. The jobs share just the constant overtone tables, since the recipes keep
 * their state in locals.
 */
#include "tools/contentkit/dataset/SoundsData.h"

#include "tools/contentkit/dataset/ParallelJobs.h"
#include "tools/contentkit/sounds/MusicSynth.h"
#include "tools/contentkit/sounds/SoundSynth.h"
#include "tools/contentkit/writers/OggWriter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace ContentKit {

namespace {

// At this rate a signal can hold frequencies up to 11025 Hz; the noise bands in the recipes end at
// 9000 Hz or lower.
constexpr uint32_t EffectRate = 22050;

// Struck-bar and bell overtones: a clear bar, a metal plate.
const std::vector<float> BarRatios = {1.0f, 2.76f, 5.40f, 8.93f};
// Levels belong to the ratios of the same index, so a ratio table and its level table must keep
// equal lengths. The first ratio is 1, the base frequency itself. The tables are filled during
// static initialization, so a recipe must not be run from another file's static initializer, where
// they could still be empty.
const std::vector<float> BarLevels = {1.0f, 0.45f, 0.2f, 0.1f};
const std::vector<float> MetalRatios = {1.0f, 1.59f, 2.14f, 2.30f, 2.65f, 3.16f, 3.50f};
const std::vector<float> MetalLevels = {1.0f, 0.8f, 0.65f, 0.5f, 0.4f, 0.3f, 0.25f};
const std::vector<float> GlassRatios = {1.0f, 2.0f, 3.0f, 4.1f};
const std::vector<float> GlassLevels = {1.0f, 0.35f, 0.15f, 0.1f};

// Equal temperament: 12 semitones double the frequency and negative values go down. For example
// 523.25 Hz raised by 7 semitones gives about 784 Hz.
float Semitones(float frequency, float semitones)
{
    return frequency * std::pow(2.0f, semitones / 12.0f);
}

// The target frequency comes after the decay, not next to the start frequency, so a fourth
// argument turns a steady tone into a glide. Release, vibrato and tremolo keep the defaults of
// Partial; recipes that need them change the returned copy before adding it.
Partial Tone(float frequency, float amplitude, float decay, float toFrequency = 0.0f, float attack = 0.003f)
{
    Partial partial;
    partial.frequency = frequency;
    partial.toFrequency = toFrequency;
    partial.amplitude = amplitude;
    partial.decay = decay;
    partial.attack = attack;
    return partial;
}

// The attack follows the seed in the argument list. Seeds are fixed numbers, and layers heard
// together get different ones so that they don't repeat the same noise.
NoiseBurst Noise(float lowHz, float highHz, float amplitude, float decay, uint32_t seed, float attack = 0.002f)
{
    NoiseBurst burst;
    burst.lowHz = lowHz;
    burst.highHz = highHz;
    burst.amplitude = amplitude;
    burst.decay = decay;
    burst.seed = seed;
    burst.attack = attack;
    return burst;
}

// A soft knock: a low body that drops in pitch and a short dull click.
void Knock(Signal& s, float at, float frequency, float amplitude, uint32_t seed)
{
    // The body glides down to 70 percent of its pitch: a knock at 260 Hz ends at 182 Hz. The
    // overtone and the click below have shorter decays, so just the body is left after the first
    // moment.
    AddPartial(s, at, 0.25f, Tone(frequency, amplitude, 0.045f, frequency * 0.7f));
    AddPartial(s, at, 0.2f, Tone(frequency * 2.3f, amplitude * 0.3f, 0.02f));
    AddNoise(s, at, 0.08f, Noise(200.0f, 1800.0f, amplitude * 0.8f, 0.012f, seed));
}

// Many small rising bubbles scattered over a time span.
void Bubbles(Signal& s, float from, float span, int count, float lowHz, float highHz, float amplitude, uint32_t seed)
{
    // The multiplication spreads neighbouring seeds such as 71, 72 and 73 over the whole 32-bit
    // range, and the added 1 keeps seed 0 from giving state 0. Unsigned overflow wraps by
    // definition, here and in the generator step.
    uint32_t state = seed * 2246822519u + 1u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The low 8 bits, the least random ones of such a generator, are dropped. The remaining 24
        // bits fit a float exactly, so the result is at least 0 and stays below 1.
        return float(state >> 8) / float(1u << 24);
    };
    for (int i = 0; i < count; ++i) {
        // The product of two random numbers averages a quarter, so bubbles crowd near the start
        // and thin out. With from 0.05 and span 0.9 the average start is 0.275 s, and no bubble
        // starts later than 0.95 s.
        const float at = from + span * next() * next();
        const float frequency = lowHz + (highHz - lowHz) * next();
        // Amplitudes vary between half and full, and the last argument between 0.03 and 0.08, so
        // that no layer of equal bubbles sounds mechanical.
        AddBubble(s, at, frequency, amplitude * (0.5f + 0.5f * next()), 0.03f + 0.05f * next());
    }
}

// A bubbling burst: a muffled boom, rushing water and a cloud of bubbles.
void Burst(Signal& s, float size, uint32_t seed)
{
    // Size stretches the burst in time and adds bubbles but leaves the amplitudes alone. At size
    // 1.3 the boom lasts 1.04 s; at size 1 there are 40 bubbles. The effect's length in the table
    // has to leave room for this.
    AddPartial(s, 0.0f, 0.8f * size, Tone(90.0f, 0.9f, 0.22f * size, 45.0f));
    AddNoise(s, 0.0f, 1.0f * size, Noise(40.0f, 900.0f, 1.1f, 0.25f * size, seed));
    // The burst uses up three seeds: seed, seed + 1 and seed + 2. Callers should space theirs by
    // at least three to keep the layers of different bursts distinct.
    AddNoise(s, 0.02f, 0.6f * size, Noise(1000.0f, 4000.0f, 0.25f, 0.08f, seed + 1));
    Bubbles(s, 0.05f, 0.9f * size, int(40 * size), 300.0f, 1200.0f, 0.18f, seed + 2);
}

// Notes of a chime, one after the other.
void Chime(Signal& s, float at, float step, float base, const std::vector<int>& semitones, float amplitude, float decay)
{
    // Each note starts one step after the previous and rings on by its own decay, so notes overlap
    // when the decay is long against the step. With at 0.3 and step 0.18, five notes start at 0.3,
    // 0.48, 0.66, 0.84 and 1.02 s. An empty list adds nothing.
    for (size_t i = 0; i < semitones.size(); ++i)
        AddBell(s, at + step * float(i), Semitones(base, float(semitones[i])), amplitude, decay, GlassRatios,
                GlassLevels);
}

// A held tone that fills a circular signal exactly: whole cycles of its
// frequency, vibrato and tremolo over the loop, crossfaded with itself at the
// start, so the loop has no seam at all.
void LoopTone(Signal& s, Partial partial)
{
    // The signal must have been created as a loop, since the tone is written past its end on
    // purpose, and its length must not be zero, because the rounding divides by it.
    const float length = s.Seconds();
    // Rounds a rate to a whole number of cycles per loop, with one cycle as the least, so a rate
    // of 0 becomes one cycle per loop. In a loop of 0.6 s, 261.6 Hz makes 156.96 cycles, which
    // become 157, or about 261.67 Hz.
    auto whole = [length](float hz) { return std::max(1.0f, std::round(hz * length)) / length; };
    partial.frequency = whole(partial.frequency);
    // A glide or a decay would leave the end of the loop at another pitch or level than its start,
    // so both are switched off whatever the caller passed.
    partial.toFrequency = 0.0f;
    partial.vibratoRate = whole(partial.vibratoRate);
    partial.tremoloRate = whole(partial.tremoloRate);
    partial.decay = 0.0f;
    // The crossfade is limited to a quarter of the loop: a 1 s loop gets 0.2 s, a 0.6 s loop 0.15
    // s.
    const float crossfade = std::min(0.2f, length * 0.25f);
    partial.attack = crossfade;
    partial.release = crossfade;
    // The tone runs longer than the loop by one crossfade. That extra part wraps round to the
    // start, where its release lies over the attack; whole cycles make the two meet in the same
    // phase.
    AddPartial(s, 0.0f, length + crossfade, partial);
}

// Layers that ring past the end of an effect are cut there: a short fade at
// both ends keeps the cut from clicking.
void FadeEnds(Signal& s)
{
    // At 22050 Hz this is 44 samples, about 2 ms, which keeps the attack of a knock sharp. The
    // fade-out takes 551 samples, about 25 ms. Both are limited to the signal's length, and an
    // empty signal skips the loops and their divisions.
    const size_t fadeIn = std::min(s.samples.size(), size_t(s.sampleRate / 500));
    const size_t fadeOut = std::min(s.samples.size(), size_t(s.sampleRate / 40));
    for (size_t i = 0; i < fadeIn; ++i)
        s.samples[i] *= float(i) / float(fadeIn);
    // Counts back from the last sample, which is multiplied by 0, so the effect ends in exact
    // silence.
    for (size_t i = 0; i < fadeOut; ++i)
        s.samples[s.samples.size() - 1 - i] *= float(i) / float(fadeOut);
}

using Recipe = std::function<void(Signal&)>;

// One entry of the effect table. The name is the path below data\sounds and must be unique,
// because the lookup stops at the first match. The seconds fix the length of the signal whatever
// the recipe adds, and loops selects a circular signal without faded ends.
struct EffectRecipe {
    std::string name;
    float seconds;
    bool loops;
    Recipe recipe;
};

// Builds the table anew on each call; the recipes are stored, not run, so asking for names costs
// no synthesis. The order here is the order in which the names are listed.
std::vector<EffectRecipe> Effects()
{
    std::vector<EffectRecipe> e;
    // The loop flag comes last with a default of false, so just the two looping menu sounds have
    // to pass it.
    auto add = [&e](const std::string& name, float seconds, Recipe recipe, bool loops = false) {
        e.push_back({name, seconds, loops, std::move(recipe)});
    };

    add("gamesounds/level_creation.ogg", 1.6f, [](Signal& s) {
        // With a decay of 0 the rise holds its level, and the long attack and release shape it
        // instead.
        Partial rise = Tone(220.0f, 0.4f, 0.0f, 880.0f, 0.4f);
        rise.release = 0.6f;
        rise.vibratoDepth = 0.3f;
        AddPartial(s, 0.0f, 1.5f, rise);
        Chime(s, 0.3f, 0.18f, 523.25f, {0, 4, 7, 12, 16}, 0.25f, 0.5f);
        Bubbles(s, 0.0f, 1.4f, 24, 400.0f, 1400.0f, 0.12f, 11);
    });
    add("gamesounds/hit_hard_brick.ogg", 0.35f, [](Signal& s) {
        Knock(s, 0.0f, 260.0f, 0.9f, 21);
        AddBell(s, 0.0f, 740.0f, 0.2f, 0.06f, BarRatios, BarLevels);
    });
    add("gamesounds/hit_unbreakable_brick.ogg", 1.0f, [](Signal& s) {
        AddBell(s, 0.0f, 620.0f, 0.6f, 0.35f, MetalRatios, MetalLevels);
        AddNoise(s, 0.0f, 0.05f, Noise(2000.0f, 8000.0f, 0.4f, 0.006f, 31));
    });
    add("gamesounds/hit_chest.ogg", 0.45f, [](Signal& s) {
        Knock(s, 0.0f, 150.0f, 0.9f, 41);
        AddBell(s, 0.015f, 1850.0f, 0.15f, 0.08f, MetalRatios, MetalLevels);
    });
    add("gamesounds/ball_hit_teleport.ogg", 0.6f, [](Signal& s) {
        Partial warp = Tone(300.0f, 0.5f, 0.25f, 1200.0f, 0.01f);
        warp.vibratoDepth = 2.0f;
        warp.vibratoRate = 18.0f;
        AddPartial(s, 0.0f, 0.55f, warp);
        AddPartial(s, 0.05f, 0.5f, Tone(1200.0f, 0.2f, 0.15f, 400.0f));
    });
    for (int v = 0; v < 3; ++v) {
        // The variant number must be captured by value: the recipe runs long after this loop has
        // ended. It shifts the knock to 200, 235 or 270 Hz and picks other seeds, so the three
        // files differ in pitch and in noise.
        add("gamesounds/crash_simple_brick_" + std::to_string(v) + ".ogg", 0.5f, [v](Signal& s) {
            Knock(s, 0.0f, 200.0f + 35.0f * float(v), 0.8f, 51 + uint32_t(v));
            AddNoise(s, 0.01f, 0.3f, Noise(150.0f, 1000.0f, 0.25f, 0.05f, 61 + uint32_t(v)));
            Bubbles(s, 0.05f, 0.3f, 4, 400.0f, 800.0f, 0.08f, 71 + uint32_t(v));
        });
    }
    add("gamesounds/crash_hard_brick.ogg", 0.7f, [](Signal& s) {
        Knock(s, 0.0f, 170.0f, 1.0f, 81);
        AddNoise(s, 0.0f, 0.6f, Noise(150.0f, 3500.0f, 0.7f, 0.14f, 82));
        Knock(s, 0.07f, 230.0f, 0.5f, 83);
        Bubbles(s, 0.08f, 0.5f, 8, 400.0f, 900.0f, 0.12f, 84);
    });
    add("gamesounds/crash_unbreakable_brick.ogg", 1.2f, [](Signal& s) {
        AddBell(s, 0.0f, 520.0f, 0.6f, 0.4f, MetalRatios, MetalLevels);
        AddBell(s, 0.04f, 780.0f, 0.35f, 0.3f, MetalRatios, MetalLevels);
        AddNoise(s, 0.0f, 0.7f, Noise(800.0f, 6000.0f, 0.45f, 0.12f, 91));
    });
    add("gamesounds/crash_explosive_brick.ogg", 1.5f, [](Signal& s) { Burst(s, 1.3f, 101); });
    add("gamesounds/crash_ballkeeper.ogg", 0.8f, [](Signal& s) {
        AddPartial(s, 0.0f, 0.2f, Tone(180.0f, 0.7f, 0.05f, 600.0f));
        AddNoise(s, 0.0f, 0.15f, Noise(500.0f, 3000.0f, 0.4f, 0.03f, 111));
        Bubbles(s, 0.05f, 0.6f, 16, 500.0f, 1500.0f, 0.2f, 112);
    });
    add("gamesounds/crash_rocket_block.ogg", 0.9f, [](Signal& s) {
        AddBell(s, 0.0f, 330.0f, 0.5f, 0.2f, MetalRatios, MetalLevels);
        AddNoise(s, 0.0f, 0.8f, Noise(200.0f, 2500.0f, 0.6f, 0.2f, 121));
        AddPartial(s, 0.0f, 0.5f, Tone(120.0f, 0.6f, 0.12f, 60.0f));
    });
    add("gamesounds/crash_rail_block.ogg", 0.8f, [](Signal& s) {
        Partial zap = Tone(1800.0f, 0.4f, 0.2f, 150.0f);
        zap.vibratoDepth = 3.0f;
        zap.vibratoRate = 40.0f;
        AddPartial(s, 0.0f, 0.6f, zap);
        AddNoise(s, 0.0f, 0.7f, Noise(2000.0f, 9000.0f, 0.3f, 0.15f, 131));
        Knock(s, 0.0f, 190.0f, 0.6f, 132);
    });
    add("gamesounds/crash_mine_block.ogg", 1.5f, [](Signal& s) {
        Burst(s, 1.4f, 141);
        AddBell(s, 0.0f, 410.0f, 0.2f, 0.3f, MetalRatios, MetalLevels);
    });
    // After the knock, nine small bells start between 0.08 and 0.84 s with uneven gaps of 0.11 or
    // 0.05 s. Their pitch index, i * 5 modulo 7, runs 0, 5, 3, 1, 6, 4, 2, 0, 5 and so jumps about
    // between 2100 and 3180 Hz without a random generator.
    add("gamesounds/crash_chest.ogg", 1.3f, [](Signal& s) {
        Knock(s, 0.0f, 130.0f, 0.9f, 151);
        AddNoise(s, 0.0f, 0.3f, Noise(300.0f, 3000.0f, 0.5f, 0.06f, 152));
        // Coins tumbling out.
        for (int i = 0; i < 9; ++i)
            AddBell(s, 0.08f + 0.09f * float(i) + 0.02f * float(i % 3), 2100.0f + 180.0f * float((i * 5) % 7), 0.12f,
                    0.12f, MetalRatios, MetalLevels);
    });
    add("gamesounds/ball_hit_bat.ogg", 0.25f, [](Signal& s) {
        AddPartial(s, 0.0f, 0.22f, Tone(340.0f, 0.8f, 0.06f, 260.0f));
        AddPartial(s, 0.0f, 0.15f, Tone(680.0f, 0.2f, 0.03f));
        AddNoise(s, 0.0f, 0.04f, Noise(300.0f, 2000.0f, 0.25f, 0.006f, 161));
    });
    for (int v = 0; v < 3; ++v) {
        add("gamesounds/ball_hit_field_simple_" + std::to_string(v) + ".ogg", 0.2f, [v](Signal& s) {
            const float f = 900.0f + 110.0f * float(v);
            AddBell(s, 0.0f, f, 0.35f, 0.03f, BarRatios, BarLevels);
            AddNoise(s, 0.0f, 0.03f, Noise(800.0f, 4000.0f, 0.2f, 0.005f, 171 + uint32_t(v)));
        });
    }
    for (int v = 0; v < 3; ++v) {
        add("gamesounds/ball_hit_field_super_" + std::to_string(v) + ".ogg", 0.45f, [v](Signal& s) {
            const float f = 1200.0f + 150.0f * float(v);
            AddBell(s, 0.0f, f, 0.4f, 0.09f, GlassRatios, GlassLevels);
            // A second bell a fifth higher, 1.5 times the frequency, follows the variant's base
            // pitch, so the interval is the same in all three files.
            AddBell(s, 0.0f, f * 1.5f, 0.2f, 0.07f, GlassRatios, GlassLevels);
            Partial shimmer = Tone(f * 2.0f, 0.08f, 0.1f, f * 2.4f);
            AddPartial(s, 0.0f, 0.3f, shimmer);
        });
    }
    add("gamesounds/ball_hit_barrier.ogg", 0.5f, [](Signal& s) {
        AddBell(s, 0.0f, 1500.0f, 0.4f, 0.12f, GlassRatios, GlassLevels);
        AddBell(s, 0.0f, 2250.0f, 0.15f, 0.08f, GlassRatios, GlassLevels);
    });
    add("gamesounds/ball_losed.ogg", 1.3f, [](Signal& s) {
        Partial fall = Tone(600.0f, 0.5f, 0.6f, 150.0f, 0.02f);
        fall.vibratoDepth = 0.5f;
        fall.vibratoRate = 6.0f;
        fall.release = 0.3f;
        AddPartial(s, 0.0f, 1.2f, fall);
        Bubbles(s, 0.1f, 1.0f, 12, 300.0f, 700.0f, 0.15f, 181);
    });
    add("gamesounds/bonus_creation.ogg", 0.6f, [](Signal& s) {
        Chime(s, 0.0f, 0.05f, 1046.5f, {0, 7, 12}, 0.25f, 0.12f);
        Bubbles(s, 0.0f, 0.4f, 6, 800.0f, 1600.0f, 0.1f, 191);
    });
    add("gamesounds/bonus_life.ogg", 1.4f, [](Signal& s) {
        Chime(s, 0.0f, 0.12f, 523.25f, {0, 4, 7, 12, 16}, 0.35f, 0.35f);
    });
    // Two voices a fifth apart glide up to three times their pitch. The decrease sound below
    // mirrors it, 660 to 220 Hz against 220 to 660 Hz, so a change to one usually belongs in the
    // other.
    add("gamesounds/bonus_bat_increase.ogg", 0.7f, [](Signal& s) {
        Partial grow = Tone(220.0f, 0.5f, 0.0f, 660.0f, 0.03f);
        grow.release = 0.15f;
        AddPartial(s, 0.0f, 0.6f, grow);
        AddPartial(s, 0.0f, 0.6f, Tone(330.0f, 0.25f, 0.0f, 990.0f, 0.03f));
    });
    add("gamesounds/bonus_bat_decrease.ogg", 0.7f, [](Signal& s) {
        Partial shrink = Tone(660.0f, 0.5f, 0.0f, 220.0f, 0.03f);
        shrink.release = 0.15f;
        AddPartial(s, 0.0f, 0.6f, shrink);
        AddPartial(s, 0.0f, 0.6f, Tone(990.0f, 0.2f, 0.0f, 330.0f, 0.03f));
    });
    add("gamesounds/bonus_balls_speed_up.ogg", 0.7f, [](Signal& s) {
        // Six bells climb in whole tones from 660 Hz; the last starts at 0.45 s, 10 semitones up,
        // at about 1176 Hz.
        for (int i = 0; i < 6; ++i)
            AddBell(s, 0.09f * float(i), Semitones(660.0f, float(i * 2)), 0.3f, 0.06f, GlassRatios, GlassLevels);
    });
    add("gamesounds/bonus_balls_slow_down.ogg", 1.0f, [](Signal& s) {
        Partial wobble = Tone(700.0f, 0.5f, 0.5f, 250.0f, 0.02f);
        wobble.vibratoDepth = 1.2f;
        wobble.vibratoRate = 3.0f;
        wobble.release = 0.2f;
        AddPartial(s, 0.0f, 0.95f, wobble);
    });
    add("gamesounds/bonus_balls_split.ogg", 0.7f, [](Signal& s) {
        // Both tones start at 600 Hz as if they were one, then part, an octave up and an octave
        // down.
        AddPartial(s, 0.0f, 0.6f, Tone(600.0f, 0.4f, 0.25f, 1200.0f));
        AddPartial(s, 0.0f, 0.6f, Tone(600.0f, 0.4f, 0.25f, 300.0f));
        AddBell(s, 0.0f, 1200.0f, 0.15f, 0.1f, GlassRatios, GlassLevels);
    });
    add("gamesounds/bonus_balls_super.ogg", 1.2f, [](Signal& s) {
        // All four bells start at 0, so they sound as one chord and not as a chime. The shimmer
        // added after them starts two octaves above the chord's base, at 1568 Hz.
        for (float semitone : {0.0f, 7.0f, 12.0f, 16.0f})
            AddBell(s, 0.0f, Semitones(392.0f, semitone), 0.25f, 0.4f, GlassRatios, GlassLevels);
        Partial shimmer = Tone(1568.0f, 0.1f, 0.4f, 3136.0f, 0.05f);
        shimmer.tremoloDepth = 0.8f;
        shimmer.tremoloRate = 12.0f;
        AddPartial(s, 0.0f, 1.0f, shimmer);
    });
    add("gamesounds/bonus_barrier.ogg", 1.0f, [](Signal& s) {
        Chime(s, 0.0f, 0.07f, 784.0f, {0, 5, 12}, 0.3f, 0.3f);
        Partial hum = Tone(196.0f, 0.25f, 0.0f, 392.0f, 0.2f);
        hum.release = 0.3f;
        AddPartial(s, 0.0f, 0.9f, hum);
    });
    add("gamesounds/bonus_torpedo.ogg", 0.9f, [](Signal& s) {
        Knock(s, 0.0f, 120.0f, 0.9f, 201);
        AddBell(s, 0.0f, 900.0f, 0.15f, 0.08f, MetalRatios, MetalLevels);
        Partial whir = Tone(150.0f, 0.3f, 0.0f, 450.0f, 0.2f);
        whir.tremoloDepth = 0.6f;
        whir.tremoloRate = 25.0f;
        whir.release = 0.2f;
        AddPartial(s, 0.15f, 0.7f, whir);
    });
    add("gamesounds/bonus_rocket.ogg", 0.9f, [](Signal& s) {
        AddBell(s, 0.0f, 1300.0f, 0.2f, 0.05f, MetalRatios, MetalLevels);
        // The attack of 0.25 makes the noise swell; with the default of 0.002 it would start like
        // a blow.
        NoiseBurst whoosh = Noise(400.0f, 3000.0f, 0.5f, 0.2f, 211, 0.25f);
        AddNoise(s, 0.1f, 0.75f, whoosh);
        AddPartial(s, 0.1f, 0.7f, Tone(300.0f, 0.2f, 0.3f, 900.0f, 0.3f));
    });
    add("gamesounds/bonus_diamond.ogg", 1.2f, [](Signal& s) {
        Chime(s, 0.0f, 0.04f, 2093.0f, {0, 4, 7, 12, 7, 12}, 0.18f, 0.25f);
    });
    add("gamesounds/bonus_pearl.ogg", 1.1f, [](Signal& s) {
        // This sound brings its own three whole-number overtones with weak upper levels, which
        // gives a rounder tone than the shared tables. The two lists must stay equally long.
        AddBell(s, 0.0f, 880.0f, 0.45f, 0.35f, {1.0f, 2.0f, 3.0f}, {1.0f, 0.2f, 0.05f});
        AddBell(s, 0.12f, 1318.5f, 0.3f, 0.3f, {1.0f, 2.0f, 3.0f}, {1.0f, 0.2f, 0.05f});
    });
    add("gamesounds/bonus_emerald.ogg", 1.1f, [](Signal& s) { Chime(s, 0.0f, 0.08f, 1174.7f, {0, 5, 9}, 0.3f, 0.3f); });
    add("gamesounds/torpedo_shot.ogg", 0.8f, [](Signal& s) {
        AddNoise(s, 0.0f, 0.7f, Noise(100.0f, 1200.0f, 0.7f, 0.2f, 221, 0.02f));
        AddPartial(s, 0.0f, 0.4f, Tone(200.0f, 0.5f, 0.1f, 90.0f));
        Bubbles(s, 0.05f, 0.6f, 18, 300.0f, 900.0f, 0.18f, 222);
    });
    add("gamesounds/rocket_shot.ogg", 0.8f, [](Signal& s) {
        AddNoise(s, 0.0f, 0.75f, Noise(500.0f, 5000.0f, 0.6f, 0.25f, 231, 0.03f));
        AddPartial(s, 0.0f, 0.6f, Tone(400.0f, 0.3f, 0.25f, 1200.0f));
    });
    add("gamesounds/rail_shot.ogg", 0.5f, [](Signal& s) {
        Partial zap = Tone(3000.0f, 0.45f, 0.1f, 600.0f);
        zap.vibratoDepth = 1.5f;
        zap.vibratoRate = 60.0f;
        AddPartial(s, 0.0f, 0.45f, zap);
        AddNoise(s, 0.0f, 0.2f, Noise(3000.0f, 9000.0f, 0.2f, 0.05f, 241));
    });
    add("gamesounds/torpedo_hit_field.ogg", 0.8f, [](Signal& s) {
        AddPartial(s, 0.0f, 0.5f, Tone(110.0f, 0.9f, 0.12f, 60.0f));
        AddNoise(s, 0.0f, 0.4f, Noise(60.0f, 700.0f, 0.6f, 0.1f, 251));
        Bubbles(s, 0.05f, 0.6f, 14, 300.0f, 900.0f, 0.15f, 252);
    });
    add("gamesounds/rocket_hit_field.ogg", 0.9f, [](Signal& s) { Burst(s, 0.7f, 261); });
    add("gamesounds/rocket_hit_bat.ogg", 1.0f, [](Signal& s) {
        AddBell(s, 0.0f, 280.0f, 0.5f, 0.25f, MetalRatios, MetalLevels);
        Burst(s, 0.6f, 271);
    });
    add("gamesounds/rail_hit_field.ogg", 0.4f, [](Signal& s) {
        AddNoise(s, 0.0f, 0.35f, Noise(1500.0f, 8000.0f, 0.5f, 0.06f, 281));
        Partial crackle = Tone(800.0f, 0.3f, 0.05f, 300.0f);
        crackle.vibratoDepth = 4.0f;
        crackle.vibratoRate = 70.0f;
        AddPartial(s, 0.0f, 0.3f, crackle);
    });
    add("gamesounds/barrier_creation.ogg", 1.1f, [](Signal& s) {
        Partial rise = Tone(150.0f, 0.35f, 0.0f, 600.0f, 0.3f);
        rise.tremoloDepth = 0.4f;
        rise.tremoloRate = 10.0f;
        rise.release = 0.3f;
        AddPartial(s, 0.0f, 1.0f, rise);
        Chime(s, 0.5f, 0.08f, 1046.5f, {0, 7, 12}, 0.2f, 0.2f);
    });
    add("gamesounds/barrier_destruction.ogg", 1.1f, [](Signal& s) {
        AddNoise(s, 0.0f, 0.8f, Noise(2500.0f, 9000.0f, 0.5f, 0.15f, 291));
        // The index i * 7 modulo 9 gives 0, 7, 5, 3, 1, 8, 6, 4, 2, 0, so the ten bells leap
        // between 1800 and 3960 Hz instead of running up a scale.
        for (int i = 0; i < 10; ++i)
            AddBell(s, 0.02f + 0.05f * float(i), 1800.0f + 270.0f * float((i * 7) % 9), 0.12f, 0.1f, GlassRatios,
                    GlassLevels);
    });
    add("gamesounds/bat_creation.ogg", 1.0f, [](Signal& s) {
        Partial warm = Tone(130.0f, 0.45f, 0.0f, 262.0f, 0.25f);
        warm.release = 0.3f;
        AddPartial(s, 0.0f, 0.9f, warm);
        Chime(s, 0.35f, 0.1f, 523.25f, {0, 7}, 0.25f, 0.25f);
    });
    add("gamesounds/bat_destruction.ogg", 1.3f, [](Signal& s) {
        AddPartial(s, 0.0f, 0.9f, Tone(400.0f, 0.5f, 0.3f, 80.0f));
        AddNoise(s, 0.0f, 0.8f, Noise(150.0f, 2500.0f, 0.6f, 0.2f, 301));
        Bubbles(s, 0.1f, 1.0f, 20, 300.0f, 1000.0f, 0.15f, 302);
    });
    add("gamesounds/mine_destruction.ogg", 1.3f, [](Signal& s) { Burst(s, 1.0f, 311); });

    // Menu sounds: the widgets', and the two loops of the options and score windows.
    add("menusounds/button_select.ogg", 0.12f, [](Signal& s) { AddBubble(s, 0.0f, 700.0f, 0.6f, 0.08f); });
    add("menusounds/button_press.ogg", 0.2f, [](Signal& s) {
        AddPartial(s, 0.0f, 0.15f, Tone(500.0f, 0.6f, 0.03f, 350.0f));
        AddBell(s, 0.0f, 1400.0f, 0.15f, 0.03f, GlassRatios, GlassLevels);
    });
    add("menusounds/edit.ogg", 0.08f, [](Signal& s) {
        AddNoise(s, 0.0f, 0.04f, Noise(1000.0f, 5000.0f, 0.5f, 0.006f, 321));
        AddPartial(s, 0.0f, 0.05f, Tone(1800.0f, 0.2f, 0.01f));
    });
    add(
        "menusounds/volume_slider.ogg", 1.0f,
        [](Signal& s) {
            // In this loop of 1 s the held tones are rounded to whole hertz, so 523.25 Hz sounds
            // as 523 Hz. The tremolo and vibrato rates already fit.
            Partial whir = Tone(523.25f, 0.35f, 0.0f);
            whir.tremoloDepth = 0.5f;
            whir.tremoloRate = 8.0f;
            whir.vibratoDepth = 0.15f;
            whir.vibratoRate = 3.0f;
            LoopTone(s, whir);
            // LoopTone takes its argument by value, so whir still has its original settings here
            // and the fifth inherits the same tremolo and vibrato.
            Partial fifth = whir;
            fifth.frequency = 784.0f;
            fifth.amplitude = 0.12f;
            LoopTone(s, fifth);
            Bubbles(s, 0.0f, 1.0f, 8, 600.0f, 1200.0f, 0.1f, 331);
        },
        true);
    add(
        "menusounds/charge_score.ogg", 0.6f,
        [](Signal& s) {
            // Six ticks of a small bar, rising and falling, round the loop.
            const int steps[] = {0, 2, 4, 7, 4, 2};
            // The ticks are 0.1 s apart and the loop lasts 0.6 s, so a seventh would fall exactly
            // on the first one of the next pass. Changing the count, the spacing or the length
            // alone breaks the even rhythm.
            for (int i = 0; i < 6; ++i)
                AddBell(s, 0.1f * float(i), Semitones(1046.5f, float(steps[i])), 0.35f, 0.035f, BarRatios, BarLevels);
            Partial bed = Tone(261.6f, 0.06f, 0.0f);
            bed.tremoloDepth = 0.5f;
            // 10 Hz over 0.6 s makes six swells, one for each tick.
            bed.tremoloRate = 10.0f;
            LoopTone(s, bed);
        },
        true);
    return e;
}

// The name points to a string literal, which outlives the table. The piece is built when the
// function is called, so listing the names composes nothing.
struct MusicRecipe {
    const char* name;
    std::function<MusicPiece()> piece;
};

// The looping tracks give a scale and a melody density; the closing pieces write their melody out
// as start beat, length in beats and pitch. There each chord covers four beats, and the last note
// ends with the last chord: two chords make 8 beats, and a note at 5.5 lasting 2.5 ends at 8. Keep
// both in step when editing.
std::vector<MusicRecipe> MusicTracks()
{
    // Pitches in semitones from A4.
    return {
        {"music/menu.ogg",
         [] {
             // D dorian, slow: Dm9, Bbmaj7, Fmaj7, C add9.
             MusicPiece p;
             p.tempo = 66.0f;
             const std::vector<std::vector<int>> cycle = {
                 {-19, -12, -9, -5}, {-23, -16, -12, -7}, {-16, -12, -9, -5}, {-21, -14, -9, -7}};
             // Three rounds of the four chords give 12, and the last leads back to the first when
             // the track loops.
             for (int r = 0; r < 3; ++r)
                 p.chords.insert(p.chords.end(), cycle.begin(), cycle.end());
             // The note B, 2 or 14 here, is left out of the scale: it would grate against the B
             // flat in the second chord.
             p.scale = {-2, 0, 3, 5, 7, 8, 10, 12, 15, 17};
             p.melodyDensity = 0.3f;
             p.bassPerBar = 1;
             p.seed = 7;
             p.loop = true;
             return p;
         }},
        {"music/game.ogg",
         [] {
             // E minor, a little more moving: Em9, Cmaj7, G, D6, Am7, Cmaj7, Em, B7sus.
             MusicPiece p;
             p.tempo = 84.0f;
             const std::vector<std::vector<int>> cycle = {
                 {-17, -10, -5, -2},  {-21, -17, -14, -10}, {-14, -10, -7, -2}, {-19, -12, -10, -7},
                 {-24, -17, -12, -9}, {-21, -17, -14, -10}, {-17, -10, -5, -2}, {-22, -15, -12, -10}};
             p.chords = cycle;
             // The eight chords are played twice, 16 in all, before the track loops.
             p.chords.insert(p.chords.end(), cycle.begin(), cycle.end());
             p.scale = {-5, -2, 0, 2, 3, 7, 10, 12, 14, 15, 19};
             p.melodyDensity = 0.45f;
             p.bassPerBar = 4;
             p.bubblesPerSecond = 0.8f;
             p.seed = 19;
             p.loop = true;
             return p;
         }},
        {"music/level_complete.ogg",
         [] {
             MusicPiece p;
             p.tempo = 100.0f;
             p.chords = {{-21, -9, -5, -2}, {-16, -9, -4, 0}};
             p.melody = {{0, 0.5f, 3}, {0.5f, 0.5f, 7}, {1, 0.5f, 10},    {1.5f, 0.5f, 15}, {2, 1, 14},
                         {3, 1, 12},   {4, 0.5f, 8},    {4.5f, 0.5f, 12}, {5, 0.5f, 15},    {5.5f, 2.5f, 20}};
             p.bassPerBar = 1;
             p.bubblesPerSecond = 1.0f;
             p.loop = false;
             p.tail = 2.0f;
             p.seed = 3;
             return p;
         }},
        {"music/stage_complete.ogg",
         [] {
             MusicPiece p;
             p.tempo = 92.0f;
             p.chords = {{-16, -12, -9, -5}, {-14, -10, -7, -2}, {-21, -14, -9, -5}};
             // The tune ends on 15, a C held for four beats over the closing C chord.
             p.melody = {{0, 1, 12}, {1, 0.5f, 15}, {1.5f, 0.5f, 17}, {2, 2, 19},       {4, 0.5f, 17}, {4.5f, 0.5f, 14},
                         {5, 1, 10}, {6, 1, 14},    {7, 0.5f, 15},    {7.5f, 0.5f, 17}, {8, 4, 15}};
             p.bassPerBar = 2;
             p.loop = false;
             p.tail = 2.5f;
             p.seed = 5;
             return p;
         }},
        {"music/game_complete.ogg",
         [] {
             // C major, I IV V I, with a melody that climbs to the top and rests there.
             MusicPiece p;
             p.tempo = 80.0f;
             p.chords = {{-21, -9, -5, -2}, {-16, -9, -4, 0}, {-14, -7, -2, 2}, {-21, -9, -5, 3}};
             p.melody = {{0, 1, 3}, {1, 1, 7},     {2, 1, 10},       {3, 1, 15},  {4, 2, 12}, {6, 1, 10},
                         {7, 1, 8}, {8, 1.5f, 10}, {9.5f, 0.5f, 12}, {10, 2, 14}, {12, 4, 15}};
             p.bassPerBar = 2;
             p.bubblesPerSecond = 0.8f;
             p.loop = false;
             p.tail = 3.0f;
             p.seed = 13;
             return p;
         }},
        {"music/game_over.ogg",
         [] {
             MusicPiece p;
             p.tempo = 60.0f;
             p.chords = {{-19, -12, -7, -4}, {-23, -16, -11, -7}, {-24, -12, -8, -5}};
             // The melody sinks an octave in all, from 5 to -7, and its last note lasts through
             // the whole third chord.
             p.melody = {{0, 1, 5}, {1, 1, 3}, {2, 2, 0}, {4, 1, 1}, {5, 1, -2}, {6, 2, -4}, {8, 4, -7}};
             p.bassPerBar = 1;
             p.bubblesPerSecond = 0.5f;
             p.loop = false;
             p.tail = 2.5f;
             p.seed = 17;
             return p;
         }},
    };
}

} // namespace

// Lists the effects first, then the music, in table order. These are the names that
// MakeSoundsDataFile accepts.
std::vector<std::string> SoundsDataNames()
{
    std::vector<std::string> names;
    for (const EffectRecipe& effect : Effects())
        names.push_back(effect.name);
    for (const MusicRecipe& track : MusicTracks())
        names.push_back(track.name);
    return names;
}

// Finds the entry by exact name, effects before music, and synthesizes just that one. An unknown
// name throws std::invalid_argument instead of returning an empty file.
SoundsDataFile MakeSoundsDataFile(const std::string& name)
{
    SoundsDataFile file;
    file.name = name;
    for (const EffectRecipe& effect : Effects()) {
        if (name != effect.name)
            continue;
        // The loop flag has to reach the signal before the recipe runs, because LoopTone relies on
        // layers wrapping round.
        Signal signal(EffectRate, effect.seconds, effect.loops);
        effect.recipe(signal);
        // Loops are left unfaded: silence at both ends would be heard as a gap on each pass. The
        // fade comes after the recipe, so it covers all the layers, and before the conversion to
        // 16 bits.
        if (!effect.loops)
            FadeEnds(signal);
        file.loops = effect.loops;
        file.channels = 1;
        file.sampleRate = EffectRate;
        file.samples = ToPcm16(signal, 0.75f);
        return file;
    }
    for (const MusicRecipe& track : MusicTracks()) {
        if (name != track.name)
            continue;
        const MusicPiece piece = track.piece();
        // Unlike the effects, a track takes its loop flag and sample rate from the piece itself.
        file.loops = piece.loop;
        file.channels = 2;
        file.sampleRate = piece.sampleRate;
        file.samples = ComposeMusic(piece);
        return file;
    }
    throw std::invalid_argument("no sound of the data set is named " + name);
}

void WriteSoundsData(const std::filesystem::path& installRoot)
{
    std::vector<std::function<void()>> jobs;
    // Music first: the long tracks take the longest.
    std::vector<std::string> names = SoundsDataNames();
    // The search is anchored at position 0, so it tests for the prefix alone. The partition is
    // stable: within music and effects the table order stays.
    std::stable_partition(names.begin(), names.end(), [](const std::string& n) { return n.rfind("music/", 0) == 0; });
    for (const std::string& name : names) {
        // Path and name are copied into the job, so it doesn't depend on the loop variable.
        // Synthesis happens inside the job too, which spreads the costly part over the threads and
        // keeps a file's samples in memory just while its job works on it.
        jobs.push_back([installRoot, name] {
            const SoundsDataFile file = MakeSoundsDataFile(name);
            OggWriter writer;
            writer.channels = file.channels;
            writer.sampleRate = file.sampleRate;
            writer.quality = file.channels == 2 ? 0.3f : 0.4f;
            const std::filesystem::path path = installRoot / "data" / "sounds" / name;
            // A failed save becomes an exception that names the path, thrown from within the job.
            if (!writer.Save(path.string(), file.samples))
                throw std::runtime_error("cannot write " + path.string());
        });
    }
    RunInParallel(jobs);
}

} // namespace ContentKit
