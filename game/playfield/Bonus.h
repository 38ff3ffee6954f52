#pragma once
// One falling bonus: a power-up (types 0 .. 9) or a jewel (10 .. 18) that
// drifts down the field over a flat flare towards the bat. The level catches
// it when it meets the bat; it then vanishes in a small burst. Each object is
// made while the level loads, spawned at most once and deleted when done.
#include "engine/core/Vector4.h"

#include <cstdint>

namespace VantorEngine {
class Engine;
class Model;
class ParticleSystem;
class SpriteBatch;
struct Sprite;
} // namespace VantorEngine

namespace Corvalid {

class Effects;

class Bonus {
public:
    static constexpr int32_t TypeCount = 19;
    static constexpr int32_t None = 19;
    static constexpr int32_t FirstJewel = 10;

    // The model is cloned; catchTemplate (none while particles are off) too.
    Bonus(VantorEngine::Engine* engine, const VantorEngine::ParticleSystem* catchTemplate, Effects* effects,
          int32_t type, const VantorEngine::Model* model, VantorEngine::SpriteBatch* flares, float flareSize,
          const VantorEngine::Vector4& flareColour);
    virtual ~Bonus();
    Bonus(const Bonus&) = delete;
    Bonus& operator=(const Bonus&) = delete;

    // Jewel codes 1 .. 9 of the chests are types 10 .. 18; any other code 10.
    static int32_t JewelCodeToType(int32_t code);
    static bool IsJewel(int32_t type) { return type >= FirstJewel && type < TypeCount; }

    void Spawn(float x, float y);
    void Update(float timeFactor);
    void UpdateTransform();
    void Catch();

    const int32_t type;
    VantorEngine::Model* model = nullptr;
    VantorEngine::ParticleSystem* catchEffect = nullptr;
    VantorEngine::SpriteBatch* flares;
    float flareSize;
    VantorEngine::Vector4 flareColour;
    uint32_t flareIndex = 0;
    VantorEngine::Sprite* flareSprite = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    bool caught = false;
    bool active = false;

private:
    void GiveFlareBack();

    VantorEngine::Engine* engine;
};

} // namespace Corvalid
