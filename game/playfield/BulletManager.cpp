/*
 * Builds the level's bullets ahead of time in five pools and uses them over and over. The
 * constructor fills the three gun pools; the two block pools need the level and are filled by
 * their own Load calls, which must come before those blocks fire. Each bullet is in its pool and
 * in allBullets, the list that owns, updates and pauses them. A bullet is free again when its
 * active flag clears, after its burst has played out.
 */
#include "game/playfield/BulletManager.h"

#include "game/playfield/BlockDescription.h"
#include "game/playfield/Bullet.h"
#include "game/playfield/GameGeometry.h"
#include "game/playfield/GunBullet.h"
#include "game/scenery/Effects.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "gametools/GameSoundTable.h"

namespace Corvalid {

using namespace VantorEngine;

namespace {

// The values follow the field order of BulletKind. Of the five kinds only the torpedo passes on a
// blast to the blocks it hits.
const BulletKind TorpedoKind{
    0,     Effects::TorpedoTrain,          Effects::TorpedoDestruction, 55.0f, 1.6f, false, true,
    false, GameTools::SoundTorpedoHitField};
const BulletKind RocketKind{1,     Effects::RocketTrain,          Effects::RocketDestruction, 80.0f, 1.6f, false, false,
                            false, GameTools::SoundRocketHitField};
// The piercing flag, the last before the sound, lets a rail fly on through blocks and mines to the
// wall.
const BulletKind RailGunKind{2,    Effects::RailTrain,          Effects::RailDestruction, 75.0f, 1.6f, false, false,
                             true, GameTools::SoundRailHitField};
// Has the kind number of the gun's rocket, so that a catch by the bat gives rockets. The start
// factor of 1.0 keeps it at 55 all the way.
const BulletKind RocketBlockKind{
    1,     Effects::RocketTrain,          Effects::RocketDestruction, 55.0f, 1.0f, true, false,
    false, GameTools::SoundRocketHitField};
// Kind 2 makes a catch give rails. Like the gun's rail it pierces, but it leaves at its flying
// speed of 75.
const BulletKind RailBlockKind{2,    Effects::RailTrain,          Effects::RailDestruction, 75.0f, 1.0f, true, false,
                               true, GameTools::SoundRailHitField};

} // namespace

BulletManager::BulletManager(Engine* engine, GameLogic* gameLogic, Effects* effects, GameTools::GameSounds* sounds,
                             GameField* field, GameGeometry* geometry, MineManager* mineManager, Bat* bat)
    : engine(engine), gameLogic(gameLogic), effects(effects), sounds(sounds), field(field), geometry(geometry),
      mineManager(mineManager), bat(bat)
{
    // 0 loads the torpedoes and 1 the rockets, the same numbers GunPool takes.
    LoadGunBullets(0);
    LoadGunBullets(1);
    LoadRailGunBullets();
}

BulletManager::~BulletManager()
{
    // The pools and gunBullets hold the same pointers, so only this list may delete them.
    for (Bullet* bullet : allBullets)
        delete bullet;
}

// Loads a hidden model to clone from. The caller owns it and has to delete it.
Model* BulletManager::LoadTemplate(const std::string& path)
{
    Model* model = engine->modelManager->LoadModel(path, nullptr, 0);
    model->flags &= ~ModelFlags::Visible;
    if (effects)
        effects->ApplyCaustic(model, 1.0f);
    return model;
}

void BulletManager::AddGunBullets(std::vector<GunBullet*>& pool, const std::string& modelPath,
                                  const std::string& shadowTexture, const std::string& shadowOpacity,
                                  const BulletKind& bulletKind, int32_t count, int32_t side)
{
    Model* source = LoadTemplate(modelPath);
    for (int32_t i = 0; i < count; ++i) {
        auto* bullet = new GunBullet(engine, gameLogic, effects, field, geometry, sounds, mineManager, bat, source,
                                     shadowTexture, shadowOpacity, bulletKind, side);
        // All three lists need the bullet: the pool to find it for firing, allBullets to update
        // and delete it, gunBullets to gather the gun shots of all types.
        pool.push_back(bullet);
        allBullets.push_back(bullet);
        gunBullets.push_back(bullet);
    }
    // Can go as soon as the loop ends, since every bullet has cloned it.
    engine->modelManager->DeleteModel(source);
}

// The same for blocks' shots, which have no side and stay out of gunBullets.
void BulletManager::AddBlockBullets(std::vector<Bullet*>& pool, const std::string& modelPath,
                                    const std::string& shadowTexture, const std::string& shadowOpacity,
                                    const BulletKind& bulletKind, size_t count)
{
    Model* source = LoadTemplate(modelPath);
    for (size_t i = 0; i < count; ++i) {
        auto* bullet = new Bullet(engine, gameLogic, effects, field, geometry, sounds, mineManager, bat, source,
                                  shadowTexture, shadowOpacity, bulletKind);
        pool.push_back(bullet);
        allBullets.push_back(bullet);
    }
    engine->modelManager->DeleteModel(source);
}

void BulletManager::LoadGunBullets(int32_t gunType)
{
    // The word completes the file names: torpedo gives Guns\torpedo\left_bullet.mlf and
    // guns\torpedo_bullet_shadow.jpg.
    const std::string word = gunType == 0 ? "torpedo" : "rocket";
    const BulletKind& bulletKind = gunType == 0 ? TorpedoKind : RocketKind;
    const int32_t perSide = gunType == 0 ? TorpedoBulletsPerSide : RocketBulletsPerSide;
    std::vector<GunBullet*>& pool = gunType == 0 ? torpedoPool : rocketPool;
    const std::string shadow = "guns\\" + word + "_bullet_shadow.jpg";
    const std::string opacity = "guns\\" + word + "_bullet_shadow_alpha.jpg";
    // Left shots get side 0 and right ones side 1. Both go into one pool, where FindGunBullet
    // tells them apart by that number.
    AddGunBullets(pool, "Guns\\" + word + "\\left_bullet.mlf", shadow, opacity, bulletKind, perSide, 0);
    AddGunBullets(pool, "Guns\\" + word + "\\right_bullet.mlf", shadow, opacity, bulletKind, perSide, 1);
}

void BulletManager::LoadRailGunBullets()
{
    // All rails are given side 0, so a search of this pool must ask for side 0.
    AddGunBullets(railGunPool, "Guns\\Rail\\bullet.mlf", "guns\\rail_bullet_shadow.jpg",
                  "guns\\rail_bullet_shadow_alpha.jpg", RailGunKind, RailGunBullets, 0);
}

void BulletManager::LoadRocketBlockBullets(GameGeometry* level)
{
    // The pool grows with the level: 3 blocks give three times RocketsPerRocketBlock. Without such
    // blocks no model is loaded and the pool stays empty.
    const size_t blocks = level->kindLists[KindRocketBlock].size();
    if (blocks == 0)
        return;
    AddBlockBullets(rocketBlockPool, "blocks\\common\\advanced\\rocket.mlf", "blocks\\advanced\\rocket_shadow.jpg",
                    "blocks\\advanced\\rocket_shadow_alpha.jpg", RocketBlockKind, blocks * RocketsPerRocketBlock);
}

void BulletManager::LoadRailBlockBullets(GameGeometry* level)
{
    const size_t blocks = level->kindLists[KindRailBlock].size();
    if (blocks == 0)
        return;
    // One shot per rail block, so together the blocks can't have more shots flying or bursting
    // than there are blocks.
    AddBlockBullets(railBlockPool, "blocks\\common\\advanced\\rail.mlf", "blocks\\advanced\\rail_shadow.jpg",
                    "blocks\\advanced\\rail_shadow_alpha.jpg", RailBlockKind, blocks);
}

void BulletManager::Update(float timeFactor)
{
    if (paused)
        return;
    for (Bullet* bullet : allBullets)
        bullet->Update(timeFactor);
}

void BulletManager::SetPaused(bool on)
{
    // The flag stops the movement in Update; the bullets must be told as well, or the trails of
    // those in flight would go on emitting.
    paused = on;
    for (Bullet* bullet : allBullets)
        bullet->SetPaused(on);
}

// Takes the first idle bullet and launches it without the rainbow. One still exploding counts as
// active and isn't taken, so a pool whose shots are all flying or bursting ends in the fatal
// message.
void BulletManager::Fire(std::vector<Bullet*>& pool, const Matrix4& launch, const Matrix4& shadowLaunch,
                         const char* what)
{
    for (Bullet* bullet : pool) {
        if (!bullet->active) {
            bullet->Launch(false, launch, shadowLaunch);
            return;
        }
    }
    engine->log->Fatal(std::string("Bullet Manager: Failed to create ") + what);
}

void BulletManager::FireRocketBlockBullet(const Matrix4& launch, const Matrix4& shadowLaunch)
{
    Fire(rocketBlockPool, launch, shadowLaunch, "rocket block bullet");
}

void BulletManager::FireRailBlockBullet(const Matrix4& launch, const Matrix4& shadowLaunch)
{
    Fire(railBlockPool, launch, shadowLaunch, "rail block bullet");
}

// Prefers an idle bullet of the side. Failing that it gives the last exploding one, whose burst a
// new launch cuts short, and null when all of that side are still flying, which the caller must
// check.
GunBullet* BulletManager::FindGunBullet(const std::vector<GunBullet*>& pool, int32_t side)
{
    GunBullet* lastExploding = nullptr;
    for (GunBullet* bullet : pool) {
        if (bullet->side != side)
            continue;
        if (!bullet->active)
            return bullet;
        if (bullet->exploding)
            lastExploding = bullet;
    }
    return lastExploding;
}

const std::vector<GunBullet*>& BulletManager::GunPool(int32_t gunType) const
{
    // Every number other than 0 and 1 gives the rail pool.
    return gunType == 0 ? torpedoPool : (gunType == 1 ? rocketPool : railGunPool);
}

} // namespace Corvalid
