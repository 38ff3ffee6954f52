#pragma once
// One of the bat's three guns (torpedo, rocket, rail) with its charges.
// Least version, completed with the pickups work.
#include <cstdint>

namespace VantorEngine {
class Engine;
}
namespace GameTools {
class GameSounds;
}

namespace Corvalid {

class Bat;
class BulletManager;
class Effects;

class Gun {
public:
    Gun(VantorEngine::Engine* engine, Bat* bat, Effects* effects, GameTools::GameSounds* sounds,
        BulletManager* bulletManager, int32_t type);
    virtual ~Gun();
    Gun(const Gun&) = delete;
    Gun& operator=(const Gun&) = delete;

    void AddCharges(int32_t count);
    // A lost life empties the gun.
    void Reset();
    void Update(bool rainbow);

    int32_t type;
    bool fireRequest = false;
    int32_t charges = 0;
    int32_t shotCounter = 0;
    bool paused = false;
    bool rainbow = false;
};

} // namespace Corvalid
