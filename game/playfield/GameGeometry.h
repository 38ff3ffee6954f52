#pragma once
// The blocks of the level in play. Load reads the level files, makes every
// block by its kind on its keyframe path, links the stacks and gives the
// chests their jewels; Update moves every block along the shared path phase
// once a frame and takes the destroyed ones out, keeping the number of
// blocks that must still be destroyed and the treasure of the chests broken.
//
// Load runs on the level-loading thread; everything else on the main thread.
// A level that cannot be built leaves the geometry empty and throws
// Error("") after logging the cause.
#include "game/playfield/BlockDescription.h"
#include "game/playfield/BlockSetup.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace VantorEngine {
class Engine;
class Model;
class ParticleSystem;
} // namespace VantorEngine

namespace GameTools {
class GameSounds;
class ScoreKeeper;
} // namespace GameTools

namespace Corvalid {

class BallManager;
class Block;
class BlockPaths;
class BonusManager;
class BulletManager;
class Effects;
class ExplosionManager;
class MineManager;

class GameGeometry {
public:
    GameGeometry(GameTools::GameSounds* sounds, VantorEngine::Engine* engine, Effects* effects,
                 GameTools::ScoreKeeper* scoreKeeper);
    virtual ~GameGeometry();
    GameGeometry(const GameGeometry&) = delete;
    GameGeometry& operator=(const GameGeometry&) = delete;

    // The jewels flag is false only for the very first level. The level's
    // managers (any may be null) then build their pools for the blocks.
    void Load(BonusManager* bonuses, MineManager* mines, BallManager* balls, BulletManager* bullets, int32_t stage,
              int32_t level, const std::string& mapPath, int32_t texturePack, bool jewels);
    // One frame; timeFactor scales the frame time of the path.
    void Update(float timeFactor);
    Block* CreateBlock(int32_t mapFlags, const BlockDescription& description, BlockSetup& setup);
    // Takes a dead block out and bursts it into its fragments.
    void RemoveBlock(Block* block);
    // The kind whose list holds the block, KindCount when none does.
    int32_t GetBlockKind(const Block* block) const;
    void Clear();

    // Gives the chests their jewel codes: a seeded shuffle, then one chest in
    // six of the smallest treasure, one in three of the middle one and every
    // chest of the largest draw a jewel.
    void AssignJewels();
    // Bricks that count (simple, hard or explosive) and rocket blocks.
    static bool MustBeDestroyed(const Block* block, int32_t kind);

    // Every block model that breaks into fragments gets a fragment set of
    // the explosion manager, shared by its blocks.
    // Both lists hold one entry per block, in block order.
    void LoadFragmentSets(const std::vector<const BlockDescription*>& descriptions,
                          const std::vector<std::string>& modelPaths);

    GameTools::ScoreKeeper* scoreKeeper = nullptr;
    BonusManager* bonusManager = nullptr;
    MineManager* mineManager = nullptr;
    BallManager* ballManager = nullptr;
    BulletManager* bulletManager = nullptr;
    ExplosionManager* explosionManager = nullptr;
    GameTools::GameSounds* sounds = nullptr;
    std::vector<Block*> blocks;
    std::vector<Block*> kindLists[KindCount];
    std::string mapPath;
    int32_t stage = 0;
    int32_t level = 0;
    std::string texturePackFolder;
    uint32_t frames = 0;
    float keyframesPerSecond = 0.0f;
    float pathPhase = 0.0f;
    int32_t mustDestroyCount = 0;
    int32_t treasureTotals[3] = {};
    bool paused = false;
    // The hidden anchor of one level: its unbreakable brick with index 45
    // gives way after five hits and the anchor rises where it stood. Null in
    // every other level.
    VantorEngine::Model* anchor = nullptr;
    static constexpr int32_t AnchorStage = 4;
    static constexpr int32_t AnchorLevel = 10;
    static constexpr int32_t AnchorBrickIndex = 45;
    static constexpr int32_t AnchorBrickHits = 5;
    static constexpr int32_t AnchorOtherHits = 10000;
    static constexpr uint32_t AnchorRisingRange = 0;
    static constexpr uint32_t AnchorSwayingRange = 1;
    // The keyframes the blocks were last put between.
    uint32_t keyframeA = 0;
    uint32_t keyframeB = 1;
    float keyframeT = 0.0f;

private:
    void Build(int32_t texturePack, bool jewels);
    void LoadAnchor();
    void PlayAnchor(uint32_t range, bool loop);
    // A mine block's or chest's extra model with its texture and caustic.
    VantorEngine::Model* LoadExtraModel(const BlockPaths& paths, const BlockDescription& description);

    VantorEngine::Engine* engine;
    Effects* effects;
};

} // namespace Corvalid
