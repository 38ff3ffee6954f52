#pragma once
// A bullet of one of the bat's guns, fired by its left or right part.
#include "game/playfield/Bullet.h"

namespace Corvalid {

class GunBullet : public Bullet {
public:
    // 0 left, 1 right.
    GunBullet(VantorEngine::Engine* engine, GameLogic* gameLogic, Effects* effects, GameField* field,
              GameGeometry* geometry, GameTools::GameSounds* sounds, MineManager* mineManager, Bat* bat,
              const VantorEngine::Model* templateModel, const std::string& shadowTexture,
              const std::string& shadowOpacity, const BulletKind& bulletKind, int32_t side);
    ~GunBullet() override;

    int32_t side;
};

} // namespace Corvalid
