#pragma once
// One falling bonus of the bonus manager's pool. Least version, completed
// with the pickups work.
#include <cstdint>

namespace VantorEngine {
class Model;
}

namespace Corvalid {

class Bonus {
public:
    virtual ~Bonus();

    // The bat caught it.
    void Catch();
    // Jewel codes 1 .. 9 of chests give bonus types 10 .. 18.
    static int32_t JewelCodeToType(int32_t code);

    int32_t type = 19;
    VantorEngine::Model* model = nullptr;
    bool caught = false;
    bool active = false;
};

} // namespace Corvalid
