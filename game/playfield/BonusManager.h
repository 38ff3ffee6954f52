#pragma once
// The bonuses of the level in play: a pool made while the level loads, the
// falling ones and the end-level rocket. Least version, completed with the
// pickups work.
#include <cstdint>
#include <vector>

namespace VantorEngine {
class Engine;
}
namespace GameTools {
class GameSounds;
}

namespace Corvalid {

class Bonus;
class Effects;
class GameGeometry;

class BonusManager {
public:
    BonusManager(VantorEngine::Engine* engine, Effects* effects, GameTools::GameSounds* sounds, int32_t difficulty,
                 bool armed);
    virtual ~BonusManager();
    BonusManager(const BonusManager&) = delete;
    BonusManager& operator=(const BonusManager&) = delete;

    void Load(GameGeometry* geometry);
    void Update(int32_t lives, float timeFactor);

    int32_t difficulty;
    bool endLevelRocketArmed;
    bool lifeGiven = false;
    int32_t lives = 10;
    float rocketCountdown = -1.0f;
    GameGeometry* geometry = nullptr;
    std::vector<Bonus*> freeBonuses;
    std::vector<Bonus*> activeBonuses;
    bool paused = false;
};

} // namespace Corvalid
