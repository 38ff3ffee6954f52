#pragma once
// Lives, score and play time carried from one level to the next within one
// run; the saved game and the high-score entry are made from it.
#include <cstdint>

namespace Corvalid {

class GameSession {
public:
    GameSession(int32_t lives, int32_t score, float time);
    virtual ~GameSession();

    int32_t lives;
    int32_t score;
    // Seconds of play of the completed levels of this run.
    float time;
};

} // namespace Corvalid
