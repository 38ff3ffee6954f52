#pragma once
// The bullets of the guns and of the rocket and rail blocks: pools made while
// the level loads. Least version, completed with the pickups work.
namespace VantorEngine {
class Engine;
}
namespace GameTools {
class GameSounds;
}

namespace Corvalid {

class Bat;
class Effects;
class GameField;
class GameGeometry;
class GameLogic;
class MineManager;

class BulletManager {
public:
    BulletManager(VantorEngine::Engine* engine, GameLogic* gameLogic, Effects* effects, GameTools::GameSounds* sounds,
                  GameField* field, GameGeometry* geometry, MineManager* mineManager, Bat* bat);
    virtual ~BulletManager();
    BulletManager(const BulletManager&) = delete;
    BulletManager& operator=(const BulletManager&) = delete;

    void LoadRocketBlockBullets(GameGeometry* geometry);
    void LoadRailBlockBullets(GameGeometry* geometry);
    void Update(float timeFactor);
    void SetPaused(bool paused);

    bool paused = false;
};

} // namespace Corvalid
