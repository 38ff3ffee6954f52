#pragma once
// The player-profile file "CVPRF": every field the game keeps, in file order.
// Tests write old, damaged and newer-version profiles with it by changing the
// version or cutting the bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace ContentKit {

struct ProfileResultRecord {
    int32_t stage = 0;
    int32_t level = 0;
    float time = 0.0f;
    uint32_t counters[6] = {0, 0, 0, 0, 0, 0};
};

struct ProfileRecord {
    int32_t version = 118;
    std::u16string name;
    // Full screen, sound and music volume, bat speed, aquarium index, exit
    // mode, show cursor, screensaver music volume.
    uint8_t fullscreen = 1;
    float soundVolume = 1.0f;
    float musicVolume = 1.0f;
    float batSpeed = 1.0f;
    int32_t aquariumIndex = 0;
    int32_t exitMode = 0;
    uint8_t showCursor = 0;
    float saverMusicVolume = 1.0f;
    int32_t difficulty = 1;
    uint8_t gameOverSeen = 0;
    uint8_t difficultyOfferPending = 1;
    int32_t reachedStage = 0;
    int32_t reachedLevel = 0;
    int32_t selectedStage = 0;
    int32_t selectedLevel = 0;
    std::vector<ProfileResultRecord> lastResults;
    std::vector<ProfileResultRecord> bestResults;
    uint8_t gameCompleted = 0;
    float totalTime = 0.0f;
    bool hasSavedGame = false;
    int32_t savedStage = 0;
    int32_t savedLevel = 0;
    int32_t savedLives = 0;
    int32_t savedScore = 0;
    float savedTime = 0.0f;
    uint8_t showTips = 1;
    int32_t shownTips = 0;
};

// The whole file, header included.
std::string WriteProfile(const ProfileRecord& profile);

} // namespace ContentKit
