#pragma once
// Every bonus of the level in play. Load makes exactly as many Bonus objects
// as the level can ever produce (one per bonus brick and per chest with a
// jewel, one life for the last-life substitution and one end-level rocket),
// with one flare sprite each in a single batch; CreateBonus takes a prepared
// object of the type and lets it fall, so play allocates nothing. Update
// moves the falling bonuses, drops the finished ones and counts down to the
// end-level rocket. The level tests activeBonuses against the bat.
//
// Made and loaded on the level-loading thread; used on the main thread.
#include "engine/core/Vector3.h"

#include <cstdint>
#include <vector>

namespace VantorEngine {
class Camera;
class Engine;
class Model;
class ParticleSystem;
class SpriteBatch;
} // namespace VantorEngine

namespace GameTools {
class GameSounds;
}

namespace Corvalid {

class Bonus;
class Effects;
class GameGeometry;

class BonusManager {
public:
    // Seconds from the threshold to the end-level rocket.
    static constexpr float EndLevelRocketDelay = 7.0f;

    BonusManager(VantorEngine::Engine* engine, Effects* effects, GameTools::GameSounds* sounds, int32_t difficulty,
                 bool armed);
    virtual ~BonusManager();
    BonusManager(const BonusManager&) = delete;
    BonusManager& operator=(const BonusManager&) = delete;

    void Load(GameGeometry* geometry);
    // Ends the program through Log::Fatal when no object of the type is left.
    void CreateBonus(int32_t type, float x, float y);
    void Update(int32_t lives, float timeFactor);

    // The model file of each type under "bonuses\".
    static const char* ModelFile(int32_t type);
    // The sound played when the bat catches a bonus of the type.
    static int32_t CatchSound(int32_t type);

    int32_t difficulty;
    bool endLevelRocketArmed;
    bool lifeGiven = false;
    int32_t lives = 10;
    float rocketCountdown = -1.0f;
    std::vector<VantorEngine::ParticleSystem*> endLevelRocketEffects;
    GameGeometry* geometry = nullptr;
    std::vector<Bonus*> freeBonuses;
    std::vector<Bonus*> activeBonuses;
    VantorEngine::Camera* flareCamera = nullptr;
    VantorEngine::SpriteBatch* flares = nullptr;
    bool paused = false;

private:
    void LoadModels(int32_t type);
    void FreeLoadingLists();

    VantorEngine::Engine* engine;
    Effects* effects;
    GameTools::GameSounds* sounds;
    // Only while Load runs: the template model, colour and object count of
    // each type.
    std::vector<VantorEngine::Model*> loadModels;
    std::vector<VantorEngine::Vector3> loadColours;
    std::vector<int32_t> loadCounts;
};

} // namespace Corvalid
