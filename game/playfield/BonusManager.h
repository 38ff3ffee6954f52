#pragma once
// Every bonus of the level in play. Least version, completed with the
// pickups work.
#include <cstdint>

namespace VantorEngine {
class Engine;
} // namespace VantorEngine

namespace GameTools {
class GameSounds;
} // namespace GameTools

namespace Corvalid {

class Effects;

class BonusManager {
public:
    BonusManager(VantorEngine::Engine* engine, Effects* effects, GameTools::GameSounds* sounds, int32_t difficulty,
                 bool armed);
    virtual ~BonusManager();
    BonusManager(const BonusManager&) = delete;
    BonusManager& operator=(const BonusManager&) = delete;

    // A bonus of the type starts falling at (x, y).
    void CreateBonus(int32_t type, float x, float y);
};

} // namespace Corvalid
