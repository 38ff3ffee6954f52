#pragma once
// Points paid for each scoring event, a table of multipliers of which one is
// current, and the running score of the level in play. One keeper lives per
// level; the playfield registers the multipliers and the events of ScoreEvent.h
// and selects the multiplier of the player's difficulty.
#include "gametools/ScoreEvent.h"

#include <cstdint>
#include <map>

namespace GameTools {

class ScoreKeeper {
public:
    explicit ScoreKeeper(int32_t initialScore);
    virtual ~ScoreKeeper();

    // A second registration of the same id or event is ignored: the first stays.
    void RegisterMultiplier(int32_t id, int32_t multiplier);
    void RegisterPoints(ScoreEvent event, int32_t points);
    // An unknown id leaves the current multiplier as it is.
    void SelectMultiplier(int32_t id);
    // The event's points times the current multiplier; 0 for an event never registered.
    int32_t GetPoints(ScoreEvent event) const;

    // Adds to the running score, stopping at the largest score the saved game
    // and the high scores can hold instead of overflowing (and at the
    // smallest, for negative points).
    void Add(int64_t points);

    // Read by the users and increased through Add.
    int32_t runningScore;

private:
    std::map<int32_t, int32_t> multipliers;
    std::map<ScoreEvent, int32_t> points;
    int32_t currentMultiplier = 1;
};

} // namespace GameTools
