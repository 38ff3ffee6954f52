/*
 * Renders a MusicPiece by adding sine partials to two float signals, left and right, and
 * converting them to 16 bits once at the end. Pads and bass go in bar by bar from the chords, then
 * the melody, written or drawn from a seeded walk, then the bubbles. The echoes follow the voices
 * because they copy what the signals hold at that moment, and the peak is measured after the
 * echoes because they can raise it. Both channels share one scale, which keeps the balance between
 * them.
 */
#include "tools/contentkit/sounds/MusicSynth.h"

#include "tools/contentkit/sounds/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace ContentKit {

namespace {

// A small deterministic generator, so the same piece always sounds the same.
class Dice {
public:
    explicit Dice(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    float Next()
    {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly, so the result runs from 0 up to but not including
        // 1.
        return float(state >> 8) / float(1u << 24);
    }
    // Below(5) gives 0 to 4. The count must be at least 1, since 0 would give -1.
    int Below(int count) { return std::min(count - 1, int(Next() * float(count))); }

private:
    uint32_t state;
};

// Pad voice: two slightly detuned sines with a slow swell and release, a
// little tremolo, panned.
void AddPadNote(Signal& left, Signal& right, float start, float seconds, int pitch, float pan, float level)
{
    // The two sines lie 0.12 semitones apart, about 3 Hz at A4, and beat slowly against each
    // other.
    for (float detune : {-0.06f, 0.06f}) {
        Partial partial;
        partial.frequency = NoteFrequency(float(pitch) + detune);
        partial.amplitude = level;
        // Attack and release each take at most 40% of the note, so they cannot overlap in a short
        // one.
        partial.attack = std::min(1.2f, seconds * 0.4f);
        partial.release = std::min(1.0f, seconds * 0.4f);
        partial.tremoloDepth = 0.25f;
        // Below A4 the remainder is negative, so the rate spans 0.05 to 0.45 Hz and stays above
        // zero.
        partial.tremoloRate = 0.25f + 0.05f * float(pitch % 5);
        partial.phase = detune > 0.0f ? 1.3f : 0.0f;
        Partial octave = partial;
        octave.frequency *= 2.0f;
        octave.amplitude *= 0.18f;
        for (const Partial& p : {partial, octave}) {
            Partial l = p, r = p;
            // The two gains add up to 1: pan 0 is fully left, 1 fully right.
            l.amplitude *= 1.0f - pan;
            r.amplitude *= pan;
            AddPartial(left, start, seconds, l);
            AddPartial(right, start, seconds, r);
        }
    }
}

void AddBassNote(Signal& left, Signal& right, float start, float seconds, int pitch, float level)
{
    Partial partial;
    partial.frequency = NoteFrequency(float(pitch));
    partial.amplitude = level;
    partial.attack = 0.04f;
    partial.decay = seconds * 0.9f;
    partial.release = seconds * 0.3f;
    // The octave dies twice as fast as the fundamental, so the note grows duller as it fades.
    Partial second = partial;
    second.frequency *= 2.0f;
    second.amplitude *= 0.25f;
    second.decay *= 0.5f;
    for (const Partial& p : {partial, second}) {
        AddPartial(left, start, seconds, p);
        AddPartial(right, start, seconds, p);
    }
}

// A soft bell: fundamental, octave and a faint inharmonic shimmer, with vibrato.
void AddMelodyNote(Signal& left, Signal& right, float start, float seconds, int pitch, float level)
{
    const float ratios[] = {1.0f, 2.0f, 3.01f, 4.2f};
    const float levels[] = {1.0f, 0.28f, 0.08f, 0.04f};
    for (int k = 0; k < 4; ++k) {
        Partial partial;
        partial.frequency = NoteFrequency(float(pitch)) * ratios[k];
        partial.amplitude = level * levels[k];
        partial.attack = 0.012f;
        // Higher partials die sooner: a one-second note has time constants of 1.3, 0.65, 0.43 and
        // 0.33 s.
        partial.decay = (0.9f + seconds * 0.4f) / (1.0f + float(k));
        partial.release = 0.25f;
        partial.vibratoDepth = 0.08f;
        partial.vibratoRate = 4.5f;
        Partial l = partial, r = partial;
        l.amplitude *= 0.42f;
        r.amplitude *= 0.58f;
        // The bell rings 1.2 s past its written length, over the notes that follow.
        const float length = seconds + 1.2f;
        AddPartial(left, start, length, l);
        AddPartial(right, start + 0.004f, length, r);
    }
}

// A melody from the scale: a gentle walk that prefers small steps and lands on
// a chord tone at the start of each bar.
std::vector<MusicNote> Improvise(const MusicPiece& piece)
{
    std::vector<MusicNote> melody;
    if (piece.scale.empty())
        return melody;
    Dice dice(piece.seed);
    int index = int(piece.scale.size()) / 2;
    const int halfBeats = int(piece.chords.size()) * piece.beatsPerBar * 2;
    for (int h = 0; h < halfBeats; ++h) {
        const bool barStart = h % (piece.beatsPerBar * 2) == 0;
        // A bar start sounds without a draw here. The order of draws fixes the tune, so an added
        // or removed draw changes the later notes for the same seed.
        if (!barStart && dice.Next() > piece.melodyDensity)
            continue;
        const int step = dice.Below(5) - 2;
        // The step is -2 to 2, where 0 repeats the note; the clamp holds the walk at the ends of
        // the scale.
        index = std::clamp(index + step, 0, int(piece.scale.size()) - 1);
        int pitch = piece.scale[size_t(index)];
        if (barStart) {
            // The nearest scale note that is a chord tone (in any octave).
            const std::vector<int>& chord = piece.chords[size_t(h / (piece.beatsPerBar * 2))];
            // Searches outwards from the walk's position, the lower neighbour first. The index
            // moves too, so the walk goes on from the chord tone. If nothing matches, the walk's
            // own pitch stays.
            for (int distance = 0; distance < int(piece.scale.size()); ++distance) {
                bool found = false;
                for (int candidate : {index - distance, index + distance}) {
                    if (candidate < 0 || candidate >= int(piece.scale.size()))
                        continue;
                    for (int tone : chord) {
                        // Differences of whole octaves, such as -12 or 24, give 0.
                        if (((piece.scale[size_t(candidate)] - tone) % 12 + 12) % 12 == 0) {
                            index = candidate;
                            pitch = piece.scale[size_t(candidate)];
                            found = true;
                            break;
                        }
                    }
                    if (found)
                        break;
                }
                if (found)
                    break;
            }
        }
        MusicNote note;
        note.beat = float(h) * 0.5f;
        note.beats = barStart ? 1.5f : 0.5f + 0.5f * float(dice.Below(3));
        note.pitch = pitch;
        note.level = barStart ? 1.0f : 0.7f + 0.3f * dice.Next();
        melody.push_back(note);
    }
    return melody;
}

} // namespace

float MusicLength(const MusicPiece& piece)
{
    // Eight chords of four beats at tempo 72 last 8 * 4 * 60 / 72, about 26.7 s. The tempo must
    // not be zero.
    return float(piece.chords.size()) * float(piece.beatsPerBar) * 60.0f / piece.tempo;
}

std::vector<int16_t> ComposeMusic(const MusicPiece& piece)
{
    const float beat = 60.0f / piece.tempo;
    const float bar = beat * float(piece.beatsPerBar);
    const float length = MusicLength(piece) + (piece.loop ? 0.0f : piece.tail);
    // Both signals get the same rate and length, so one index serves both when they are
    // interleaved.
    Signal left(piece.sampleRate, length, piece.loop);
    Signal right(piece.sampleRate, length, piece.loop);

    for (size_t b = 0; b < piece.chords.size(); ++b) {
        const std::vector<int>& chord = piece.chords[b];
        const float start = float(b) * bar;
        // Each chord swells in over the end of the one before.
        const bool last = b + 1 == piece.chords.size();
        const float padLength = bar + (piece.loop || !last ? 0.9f : piece.tail);
        for (size_t n = 0; n < chord.size(); ++n) {
            // Neighbouring chord notes go to opposite sides: 0.25, 0.80, 0.35, 0.90.
            const float pan = 0.25f + 0.5f * float(n % 2) + 0.05f * float(n);
            // The first chord of a piece that does not loop starts from silence.
            const float lead = piece.loop || b > 0 ? 0.45f : 0.0f;
            // The lead is added to the length as well, so an earlier start leaves the end where it
            // was. In a loop the first chord starts at -0.45 s, which wraps into the end of the
            // last bar.
            AddPadNote(left, right, start - lead, padLength + lead, chord[n], std::clamp(pan, 0.1f, 0.9f), 0.05f);
        }
        if (!chord.empty()) {
            const int count = std::max(1, piece.bassPerBar);
            const float noteLength = bar / float(count);
            for (int k = 0; k < count; ++k) {
                // With four notes to the bar, the second and fourth lie a fifth (7 semitones)
                // above the root; otherwise each is the root.
                const int pitch = chord[0] - 12 + (k % 2 == 1 && count == 4 ? 7 : 0);
                AddBassNote(left, right, start + float(k) * noteLength, noteLength * 1.1f, pitch, 0.11f);
            }
        }
    }

    const std::vector<MusicNote> melody = piece.melody.empty() ? Improvise(piece) : piece.melody;
    for (const MusicNote& note : melody)
        AddMelodyNote(left, right, note.beat * beat, note.beats * beat, note.pitch, 0.15f * note.level);

    // A generator of its own keeps the bubbles independent of how many draws the melody made.
    Dice dice(piece.seed + 77);
    const int bubbles = int(piece.bubblesPerSecond * MusicLength(piece));
    for (int i = 0; i < bubbles; ++i) {
        const float at = dice.Next() * MusicLength(piece);
        const float frequency = 500.0f + 900.0f * dice.Next();
        Signal& side = dice.Next() < 0.5f ? left : right;
        AddBubble(side, at, frequency, 0.02f, 0.04f + 0.04f * dice.Next());
    }

    // Under water everything comes back softly, a little later on the right.
    AddEcho(left, beat * 0.75f, 0.32f, 4);
    // The fourth repeat is down to 0.3^4, about 0.008 of the original.
    AddEcho(right, beat * 1.0f, 0.3f, 4);

    float loudest = 0.0f;
    for (const Signal* signal : {&left, &right})
        for (float value : signal->samples)
            loudest = std::max(loudest, std::fabs(value));
    // The loudest sample lands at 0.7 of full scale; a silent piece gets scale 0 instead of a
    // division by zero.
    const float scale = loudest > 0.0f ? 0.7f / loudest : 0.0f;
    std::vector<int16_t> samples(left.samples.size() * 2);
    for (size_t i = 0; i < left.samples.size(); ++i) {
        samples[i * 2] = int16_t(std::lround(std::clamp(left.samples[i] * scale, -1.0f, 1.0f) * 32767.0f));
        samples[i * 2 + 1] = int16_t(std::lround(std::clamp(right.samples[i] * scale, -1.0f, 1.0f) * 32767.0f));
    }
    if (!piece.loop) {
        // The last half second fades to nothing.
        const size_t frames = left.samples.size();
        // A piece shorter than half a second fades over its whole length, which keeps the index
        // below in range.
        const size_t fade = std::min<size_t>(frames, piece.sampleRate / 2);
        for (size_t i = 0; i < fade; ++i) {
            const float gain = float(i) / float(fade);
            for (int c = 0; c < 2; ++c) {
                // Counts back from the end: i = 0 is the last frame, with gain 0, and the gain
                // grows towards the earlier frames.
                int16_t& sample = samples[(frames - 1 - i) * 2 + size_t(c)];
                sample = int16_t(std::lround(float(sample) * gain));
            }
        }
    }
    return samples;
}

} // namespace ContentKit
