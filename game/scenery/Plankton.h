#pragma once
// 512 small grey specks that drift slowly back and forth in the water around
// the game field, all drawn as one sprite batch. Each speck swings between
// its own starting point and that of its partner (speck 511 - i), so every
// speck stays on a segment between two points of the plankton box.
#include "engine/core/Vector3.h"

#include <cstdint>
#include <vector>

namespace VantorEngine {
class BoundingBox;
class Engine;
class SpriteBatch;
class SpriteManager;
class TimeManager;
} // namespace VantorEngine

namespace Corvalid {

class Plankton {
public:
    static constexpr uint32_t SpeckCount = 512;
    // Sprites sort after the opaque scene and before late scenery.
    static constexpr float SortKey = -0.7f;

    struct Speck {
        uint32_t sprite;
        VantorEngine::Vector3 start;
        VantorEngine::Vector3 target;
        VantorEngine::Vector3 direction;
        float speed;
    };

    // The game field's world box is read once, here: the specks fill it
    // widened by 70 units on both sides in x, 40 units beyond its far side in
    // y, at heights 0 to 20.
    Plankton(VantorEngine::Engine* engine, const VantorEngine::BoundingBox& fieldWorldBox);
    virtual ~Plankton();
    Plankton(const Plankton&) = delete;
    Plankton& operator=(const Plankton&) = delete;

    void Update();

    const VantorEngine::Vector3& GetBoxMin() const { return boxMin; }
    const VantorEngine::Vector3& GetBoxMax() const { return boxMax; }
    const std::vector<Speck>& GetSpecks() const { return specks; }
    VantorEngine::Vector3 PositionOf(const Speck& speck) const;
    VantorEngine::SpriteBatch* GetBatch() const { return batch; }

private:
    VantorEngine::TimeManager* timeManager;
    VantorEngine::SpriteManager* spriteManager;
    VantorEngine::SpriteBatch* batch = nullptr;
    std::vector<Speck> specks;
    VantorEngine::Vector3 boxMin;
    VantorEngine::Vector3 boxMax;
};

} // namespace Corvalid
