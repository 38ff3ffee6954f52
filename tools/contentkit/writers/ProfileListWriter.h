#pragma once
// The profile-list file "CVPMF": the active profile's name, then the best
// level times and the best stage times with their holders.
#include <cstdint>
#include <string>
#include <vector>

namespace ContentKit {

struct BestTimeRecord {
    int32_t stage = 0;
    // Level records only.
    int32_t level = 0;
    float time = 0.0f;
    std::u16string holder;
};

struct ProfileListRecord {
    int32_t version = 106;
    std::u16string activeName;
    std::vector<BestTimeRecord> levelTimes;
    std::vector<BestTimeRecord> stageTimes;
};

// The whole file, header included.
std::string WriteProfileList(const ProfileListRecord& list);

} // namespace ContentKit
