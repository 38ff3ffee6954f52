#pragma once
// A falling bonus. Least version, completed with the pickups work.
#include <cstdint>

namespace Corvalid {

class Bonus {
public:
    virtual ~Bonus() = default;

    // Jewel codes 1 .. 9 of chests give the jewel types 10 .. 18; any other
    // code gives 10.
    static int32_t JewelCodeToType(int32_t code);
};

} // namespace Corvalid
