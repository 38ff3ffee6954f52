#pragma once
// The block bursts of a level: for every block model that breaks into
// fragments, a set of explosions (one per five blocks of the model, at least
// one), prepared while the level loads. When the geometry removes a dead
// block its set's free explosion bursts where the block stood; when all of
// them run, the longest-running one is taken over, so breaking many blocks
// at once never allocates.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VantorEngine {
class Engine;
class ModelManager;
} // namespace VantorEngine

namespace Corvalid {

class Block;
class Effects;
class Explosion;

class ExplosionManager {
public:
    // Fragment parameters of block bursts.
    static constexpr int32_t BubbleCount = 2;
    static constexpr float TimeScale = 1.0f;
    static constexpr float Spread = 1.0f;
    static constexpr float ShrinkRate = 1.5f;

    ExplosionManager(VantorEngine::Engine* engine, VantorEngine::ModelManager* modelManager, Effects* effects);
    virtual ~ExplosionManager();
    ExplosionManager(const ExplosionManager&) = delete;
    ExplosionManager& operator=(const ExplosionManager&) = delete;

    // A fragment set for the blocks of one model: the fragment models are
    // "blocks\<folder>\fragments\<model name without extension>_fragment_<i>.mlf".
    // Returns the set's id.
    int32_t Load(const std::string& modelFileName, const std::string& folder, int32_t blockCount,
                 int32_t fragmentCount);
    void Update();
    // Bursts the block's set where the block stands; nothing for a block
    // without fragments.
    void Explode(const Block* block);

    struct Entry {
        int32_t setId;
        std::unique_ptr<Explosion> explosion;
    };

    VantorEngine::Engine* engine;
    VantorEngine::ModelManager* modelManager;
    Effects* effects;
    std::vector<Entry> entries;
    int32_t setCounter = 0;
};

} // namespace Corvalid
