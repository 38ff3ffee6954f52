#pragma once
// Every bullet of the level in play, in fixed pools made while the level
// loads, so that firing allocates nothing: the three guns' pools (torpedoes
// and rockets for the left and right gun parts, rail shots), eight rockets
// per rocket block and one rail shot per rail block.
//
// Made and loaded on the level-loading thread; used on the main thread.
#include "engine/core/Matrix4.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VantorEngine {
class Engine;
class Model;
} // namespace VantorEngine

namespace GameTools {
class GameSounds;
}

namespace Corvalid {

class Bat;
class Bullet;
class Effects;
class GameField;
class GameGeometry;
class GameLogic;
class GunBullet;
class MineManager;
struct BulletKind;

class BulletManager {
public:
    static constexpr int32_t TorpedoBulletsPerSide = 6;
    static constexpr int32_t RocketBulletsPerSide = 11;
    static constexpr int32_t RailGunBullets = 6;
    static constexpr int32_t RocketsPerRocketBlock = 8;

    // Makes the three gun pools.
    BulletManager(VantorEngine::Engine* engine, GameLogic* gameLogic, Effects* effects, GameTools::GameSounds* sounds,
                  GameField* field, GameGeometry* geometry, MineManager* mineManager, Bat* bat);
    virtual ~BulletManager();
    BulletManager(const BulletManager&) = delete;
    BulletManager& operator=(const BulletManager&) = delete;

    // Called once while the level loads; nothing without blocks of the kind.
    void LoadRocketBlockBullets(GameGeometry* level);
    void LoadRailBlockBullets(GameGeometry* level);

    void Update(float timeFactor);
    void SetPaused(bool on);

    // The first idle bullet of the pool; Log::Fatal when none is left.
    void FireRocketBlockBullet(const VantorEngine::Matrix4& launch, const VantorEngine::Matrix4& shadowLaunch);
    void FireRailBlockBullet(const VantorEngine::Matrix4& launch, const VantorEngine::Matrix4& shadowLaunch);

    // Among the pool's bullets of the side, the first idle one; when all
    // fly, the last one already exploding; else none.
    static GunBullet* FindGunBullet(const std::vector<GunBullet*>& pool, int32_t side);
    // The pool of a gun type (0 torpedo, 1 rocket, 2 rail).
    const std::vector<GunBullet*>& GunPool(int32_t gunType) const;

    std::vector<Bullet*> allBullets;
    std::vector<GunBullet*> gunBullets;
    std::vector<GunBullet*> torpedoPool;
    std::vector<GunBullet*> rocketPool;
    std::vector<GunBullet*> railGunPool;
    std::vector<Bullet*> rocketBlockPool;
    std::vector<Bullet*> railBlockPool;
    bool paused = false;

private:
    void LoadGunBullets(int32_t gunType);
    void LoadRailGunBullets();
    // The pool's template: loaded, given the caustic; the caller deletes it.
    VantorEngine::Model* LoadTemplate(const std::string& path);
    void AddGunBullets(std::vector<GunBullet*>& pool, const std::string& modelPath, const std::string& shadowTexture,
                       const std::string& shadowOpacity, const BulletKind& bulletKind, int32_t count, int32_t side);
    void AddBlockBullets(std::vector<Bullet*>& pool, const std::string& modelPath, const std::string& shadowTexture,
                         const std::string& shadowOpacity, const BulletKind& bulletKind, size_t count);
    void Fire(std::vector<Bullet*>& pool, const VantorEngine::Matrix4& launch,
              const VantorEngine::Matrix4& shadowLaunch, const char* what);

    VantorEngine::Engine* engine;
    GameLogic* gameLogic;
    Effects* effects;
    GameTools::GameSounds* sounds;
    GameField* field;
    GameGeometry* geometry;
    MineManager* mineManager;
    Bat* bat;
};

} // namespace Corvalid
