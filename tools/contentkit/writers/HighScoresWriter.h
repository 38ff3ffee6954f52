#pragma once
// The high-score file "CVHSF": the next serial number, then the entries best
// first, each with its holder's name, its score and its serial. Tests write
// old, damaged and newer-version tables with it by changing the version, the
// count or cutting the bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace ContentKit {

struct HighScoreRecord {
    std::u16string name;
    uint32_t score = 0;
    uint32_t serial = 0;
};

struct HighScoresRecord {
    int32_t version = 102;
    uint32_t nextSerial = 0;
    std::vector<HighScoreRecord> entries;
};

// The whole file, header included. Names longer than 254 units throw
// std::invalid_argument: the count byte cannot hold them.
std::string WriteHighScores(const HighScoresRecord& table);

} // namespace ContentKit
