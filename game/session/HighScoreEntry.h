#pragma once
// One line of the high-score table: the display name of the profile that made
// the score, the score, and the serial number that says when it was added.
#include <cstdint>
#include <string>

namespace Corvalid {

struct HighScoreEntry {
    std::u16string name;
    uint32_t score = 0;
    uint32_t serial = 0;
};

} // namespace Corvalid
