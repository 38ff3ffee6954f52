#pragma once
// Short synthesized music: a slow pad of held chords, a soft bass, a bell-like
// melody (written out or improvised from a scale over the chords), rising
// bubbles and echoes, in stereo. A looping piece is built round a circle of
// whole bars, so its end runs into its start without a seam; a piece that
// does not loop rings out over its tail.
#include <cstdint>
#include <vector>

namespace ContentKit {

// A melody note, in beats from the start; pitch in semitones from A4.
struct MusicNote {
    float beat = 0.0f;
    float beats = 1.0f;
    int pitch = 0;
    float level = 1.0f;
};

struct MusicPiece {
    uint32_t sampleRate = 22050;
    float tempo = 72.0f; // beats per minute
    int beatsPerBar = 4;
    // One chord per bar, pitches from A4, lowest first; the bass plays the
    // lowest an octave down.
    std::vector<std::vector<int>> chords;
    // Written melody; when empty, one is improvised from the scale.
    std::vector<MusicNote> melody;
    std::vector<int> scale;
    // Chance of a melody note on each half beat when improvising.
    float melodyDensity = 0.35f;
    // Bass notes per bar (1, 2 or 4).
    int bassPerBar = 2;
    float bubblesPerSecond = 0.6f;
    uint32_t seed = 1;
    bool loop = true;
    // Seconds of ringing after the last bar, for a piece that does not loop.
    float tail = 2.0f;
};

// Interleaved 16-bit stereo at the piece's rate.
std::vector<int16_t> ComposeMusic(const MusicPiece& piece);

// The length in seconds of the piece's bars (its tail not counted).
float MusicLength(const MusicPiece& piece);

} // namespace ContentKit
