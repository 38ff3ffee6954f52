#include "gametools/ScoreKeeper.h"

namespace GameTools {

ScoreKeeper::ScoreKeeper(int32_t initialScore) : runningScore(initialScore) {}

ScoreKeeper::~ScoreKeeper() = default;

void ScoreKeeper::RegisterMultiplier(int32_t id, int32_t multiplier)
{
    multipliers.emplace(id, multiplier);
}

void ScoreKeeper::RegisterPoints(ScoreEvent event, int32_t eventPoints)
{
    points.emplace(event, eventPoints);
}

void ScoreKeeper::SelectMultiplier(int32_t id)
{
    const auto found = multipliers.find(id);
    if (found != multipliers.end())
        currentMultiplier = found->second;
}

int32_t ScoreKeeper::GetPoints(ScoreEvent event) const
{
    const auto found = points.find(event);
    if (found == points.end())
        return 0;
    // Wraps like the 32-bit product it is, rather than overflowing.
    return static_cast<int32_t>(static_cast<uint32_t>(found->second) * static_cast<uint32_t>(currentMultiplier));
}

} // namespace GameTools
