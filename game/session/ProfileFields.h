#pragma once
// What a profile keeps in its file, with the values of a new profile. Profile
// derives from it, so the fields as last read or written are a plain copy of
// this part. A field added here must also be read by Profile::Load, written by
// Profile::Save and merged by Profile::MergeFields; one left out of the merge
// would lose what another program saved in it.
#include "game/session/LevelResult.h"
#include "game/session/ProfileSettings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvalid {

struct ProfileFields {
    std::u16string name;
    ProfileSettings settings;
    int32_t difficulty = 1;
    uint8_t gameOverSeen = 0;
    uint8_t difficultyOfferPending = 1;
    int32_t reachedStage = 0;
    int32_t reachedLevel = 0;
    int32_t selectedStage = 0;
    int32_t selectedLevel = 0;
    std::vector<LevelResult> lastResults;
    std::vector<LevelResult> bestResults;
    float totalTime = 0.0f;
    uint8_t gameCompleted = 0;
    uint8_t hasSavedGame = 0;
    int32_t savedStage = 0;
    int32_t savedLevel = 0;
    int32_t savedLives = 0;
    int32_t savedScore = 0;
    float savedTime = 0.0f;
    uint8_t showTips = 1;
    int32_t shownTips = 0;
};

} // namespace Corvalid
