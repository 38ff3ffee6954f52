/*
 * The constructor hands everything except the side to Bullet and stores the side itself, so that
 * bullets of the left and right parts can be told apart within one gun's pool.
 */
#include "game/playfield/GunBullet.h"

namespace Corvalid {

GunBullet::GunBullet(VantorEngine::Engine* engine, GameLogic* gameLogic, Effects* effects, GameField* field,
                     GameGeometry* geometry, GameTools::GameSounds* sounds, MineManager* mineManager, Bat* bat,
                     const VantorEngine::Model* templateModel, const std::string& shadowTexture,
                     const std::string& shadowOpacity, const BulletKind& bulletKind, int32_t side)
    : Bullet(engine, gameLogic, effects, field, geometry, sounds, mineManager, bat, templateModel, shadowTexture,
             shadowOpacity, bulletKind),
      side(side)
{}

GunBullet::~GunBullet() = default;

} // namespace Corvalid
