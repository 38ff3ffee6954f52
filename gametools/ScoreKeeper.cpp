/*
 * Looks up the points of an event, scales them by the selected multiplier and keeps a saturating
 * running score. Points and multipliers must be registered before they are looked up or selected,
 * and the multiplier stays 1 until a selection succeeds. GetPoints leaves the score alone and Add
 * applies no multiplier, so the caller joins the two.
 */
#include "gametools/ScoreKeeper.h"

#include <algorithm>
#include <limits>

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

void ScoreKeeper::Add(int64_t added)
{
    // Any addition beyond the whole 32-bit span saturates the same way.
    constexpr int64_t Span = int64_t(1) << 33;
    // Clamping the addition first keeps the 64-bit sum from overflowing; 2147483000 plus 1000 then
    // ends at 2147483647.
    const int64_t sum = static_cast<int64_t>(runningScore) + std::clamp(added, -Span, Span);
    runningScore = static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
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
