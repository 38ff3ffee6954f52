#pragma once
// The game's effects, the menu sounds and the music, synthesized as Ogg
// Vorbis files under data/sounds of the installation folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ContentKit {

// One file of the set: its name below data/sounds (with slashes), whether it
// loops, and its samples (mono, or interleaved stereo for music).
struct SoundsDataFile {
    std::string name;
    bool loops = false;
    uint16_t channels = 1;
    uint32_t sampleRate = 22050;
    std::vector<int16_t> samples;
};

// The names of every file of the set, in a fixed order.
std::vector<std::string> SoundsDataNames();
// Synthesizes one file of the set by its name; throws std::invalid_argument
// for a name that is not one of them.
SoundsDataFile MakeSoundsDataFile(const std::string& name);

// Writes every file, encoding them in parallel.
void WriteSoundsData(const std::filesystem::path& installRoot);

} // namespace ContentKit
