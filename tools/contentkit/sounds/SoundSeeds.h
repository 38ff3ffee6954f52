#pragma once
// Seed files for the sound readers' fuzz targets: small WAV files of every
// format with odd extra chunks, and short Ogg Vorbis files, named by what
// they hold.
#include <string>
#include <utility>
#include <vector>

namespace ContentKit {

std::vector<std::pair<std::string, std::string>> WavSeeds();
std::vector<std::pair<std::string, std::string>> OggSeeds();

} // namespace ContentKit
