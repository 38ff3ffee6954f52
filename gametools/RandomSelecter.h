#pragma once
// Draws one value out of a set of (value, weight) pairs, with a chance roughly
// proportional to the weights, and avoids handing out the same entry twice in
// a row. The numbers come from the shared random generator, so every choice
// advances it for everybody.
#include <cstdint>
#include <vector>

namespace GameTools {

class RandomSelecter {
public:
    RandomSelecter();
    virtual ~RandomSelecter();

    // Appends the pair. A weight below zero counts as zero: such an entry is
    // never chosen and cannot unbalance the total.
    void Add(int32_t value, int32_t weight);

    // One choice. Returns 0 and draws nothing when there is no entry or every
    // weight is zero: such a set offers no choice, and the last choice stays.
    // An entry chosen last time is drawn again, up to 1000 tries in all, until
    // another comes up; after that the repeat is accepted.
    int32_t Select();

private:
    struct Entry {
        int32_t value;
        int32_t weight;
    };

    // Wider than a weight, so that no set of weights can wrap it.
    int64_t totalWeight = 0;
    std::vector<Entry> entries;
    int32_t lastChoice = -1;
};

} // namespace GameTools
