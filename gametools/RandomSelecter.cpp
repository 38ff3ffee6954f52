#include "gametools/RandomSelecter.h"

#include "engine/core/Random.h"

#include <algorithm>

namespace GameTools {

namespace {

constexpr int MaximumTries = 1000;

} // namespace

RandomSelecter::RandomSelecter() = default;

RandomSelecter::~RandomSelecter() = default;

void RandomSelecter::Add(int32_t value, int32_t weight)
{
    weight = std::max<int32_t>(weight, 0);
    entries.push_back(Entry{value, weight});
    totalWeight += weight;
}

int32_t RandomSelecter::Select()
{
    if (totalWeight == 0)
        return 0;

    int32_t choice = -1;
    int tries = 0;
    do {
        choice = -1;
        // r lies in 0..total; when it is 0 the first weighted entry wins, so
        // that entry's chance is one draw larger than its weight alone.
        const int64_t r = VantorEngine::RandomNext() % (totalWeight + 1);
        int64_t runningSum = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            runningSum += entries[i].weight;
            if (runningSum >= r && entries[i].weight != 0) {
                choice = static_cast<int32_t>(i);
                break;
            }
        }
        ++tries;
    } while (choice == lastChoice && tries < MaximumTries);

    lastChoice = choice;
    return entries[static_cast<size_t>(choice)].value;
}

} // namespace GameTools
