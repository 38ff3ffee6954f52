#include "game/playfield/GameLogic.h"

#include "game/playfield/BallManager.h"
#include "game/playfield/Barrier.h"
#include "game/playfield/Bat.h"
#include "game/playfield/Block.h"
#include "game/playfield/BlockDescription.h"
#include "game/playfield/Bonus.h"
#include "game/playfield/BonusManager.h"
#include "game/playfield/BulletManager.h"
#include "game/playfield/Chest.h"
#include "game/playfield/GameCamera.h"
#include "game/playfield/GameField.h"
#include "game/playfield/GameGeometry.h"
#include "game/playfield/Gun.h"
#include "game/playfield/Mine.h"
#include "game/playfield/MineManager.h"
#include "game/scenery/Effects.h"
#include "game/scenery/Environment.h"
#include "game/scenery/FishManager.h"
#include "game/scenery/Lighting.h"
#include "game/scenery/Plankton.h"

#include "engine/Engine.h"
#include "engine/core/BoundingBox.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/Error.h"
#include "engine/core/FatalError.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Timer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "gametools/GameSoundTable.h"
#include "gametools/GameSounds.h"
#include "gametools/ScoreEvent.h"
#include "gametools/ScoreKeeper.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Corvalid {

using namespace VantorEngine;
using GameTools::ScoreEvent;

namespace {

enum GunSlot { TorpedoGun = 0, RocketGun = 1, RailGun = 2 };

// Bonus types of the jewels, and the two kinds of ammunition blocks send.
constexpr int32_t FirstJewel = 10;
constexpr int32_t LastJewel = 18;
constexpr int32_t RocketAmmo = 19;
constexpr int32_t RailAmmo = 20;

// Music tracks and channels.
constexpr int32_t GameTrack = 1;
constexpr int32_t LevelCompleteTrack = 2;
constexpr int32_t GameOverTrack = 5;

bool Shown(const Model* model)
{
    return model && (model->flags & ModelFlags::Visible) != 0;
}

const BoundingBox& WorldBoxOf(const Model* model)
{
    return model->octree->nodes[0].box;
}

bool IsJewel(int32_t type)
{
    return type >= FirstJewel && type <= LastJewel;
}

int32_t CaughtSound(int32_t type)
{
    if (type < FirstJewel)
        return GameTools::SoundBonusLife + type;
    if (type <= 12)
        return GameTools::SoundBonusDiamond;
    if (type <= 15)
        return GameTools::SoundBonusPearl;
    return GameTools::SoundBonusEmerald;
}

} // namespace

GameLogic::GameLogic(Engine* engine, GameTools::GameSounds* sounds, FishManager* fishManager, int32_t difficulty,
                     const LevelInfo& info, int32_t startLives, int32_t score)
    : engine(engine), log(engine->log), timeManager(engine->timeManager), modelManager(engine->modelManager),
      controls(engine->controls), sounds(sounds), fishManager(fishManager)
{
    // The level clock counts the player's time to the millisecond.
    levelTimer = timeManager->CreateTimer(false, 0.0f);
    levelInfo = info;
    this->difficulty = difficulty;
    lives = startLives;
    try {
        Build(score);
    } catch (const FatalError&) {
        DestroyParts();
        throw;
    } catch (const Error&) {
        // The part that failed has logged why.
        DestroyParts();
        throw Error("");
    } catch (...) {
        DestroyParts();
        throw;
    }
}

void GameLogic::Build(int32_t score)
{
    log->Message("");
    log->Message("Loading level " + std::to_string(levelInfo.stage + 1) + "-" + std::to_string(levelInfo.level + 1) +
                 "...");
    camera = new GameCamera(engine);
    lighting = new Lighting(engine, levelInfo.lightingFile);
    effects = new Effects(engine, lighting);

    scoreKeeper = new GameTools::ScoreKeeper(score);
    scoreAtStart = score;
    for (int32_t id = 0; id < 3; ++id)
        scoreKeeper->RegisterMultiplier(id, GameTools::DifficultyMultipliers[id]);
    for (int32_t event = 0; event < GameTools::ScoreEventCount; ++event)
        scoreKeeper->RegisterPoints(static_cast<ScoreEvent>(event), GameTools::ScoreEventPoints[event]);
    scoreKeeper->SelectMultiplier(difficulty);

    field = new GameField(engine, levelInfo.fieldFile);
    environment = new Environment(levelInfo.environmentName, levelInfo.plantsFile, engine, effects);
    barrier = new Barrier(engine, sounds, effects);
    bonusManager = new BonusManager(engine, effects, sounds, difficulty, levelInfo.rocketThreshold > 0);
    mineManager = new MineManager(engine, effects, sounds, scoreKeeper, barrier);
    geometry = new GameGeometry(sounds, engine, effects, scoreKeeper);
    bat = new Bat(engine, effects, barrier, sounds);
    bulletManager = new BulletManager(engine, this, effects, sounds, field, geometry, mineManager, bat);
    for (int32_t type = 0; type < 3; ++type)
        guns[type] = new Gun(engine, bat, effects, sounds, bulletManager, type);
    ballManager = new BallManager(geometry, engine, effects, field, mineManager, bat, barrier, sounds, levelTimer,
                                  difficulty, lives);
    if (effects->PlanktonOn())
        plankton = new Plankton(engine, field->bounds);

    // The very first level has no jewels: the player learns the game first.
    const bool jewels = levelInfo.stage != 0 || levelInfo.level != 0;
    geometry->Load(bonusManager, mineManager, ballManager, bulletManager, levelInfo.stage, levelInfo.level,
                   levelInfo.mapPath, levelInfo.texturePack, jewels);

    ballManager->AddBall(0);
    if (fishManager)
        fishManager->ActivateInGame(true);

    noBlocksTime = 0.0f;
    transitionStart = 0.0f;
    state = LevelPlaying;
    transitionActive = false;
    treasureInChests = jewelChests = countedBlocks = jewelsCaught = countedBlocksDestroyed = 0;
    for (Block* block : geometry->kindLists[KindChest]) {
        const Chest* chest = static_cast<const Chest*>(block);
        treasureInChests += chest->treasureCounts[0] + chest->treasureCounts[1] + chest->treasureCounts[2];
        if (chest->jewelCode != 0)
            ++jewelChests;
    }
    countedBlocks = CountCountedBlocks();
    bonusFalling = jewelFalling = minesPresent = false;
    blocksAtLastLifeLoss = static_cast<int32_t>(geometry->blocks.size());
    bonusLifeTimerActive = false;
    bonusLifeTime = 0.0f;
    railCharges = 0;
    lifeGained = false;

    log->Message("...Load time: " + FloatToString(levelTimer->GetTime(), 2) + " sec.");
    log->Message("");

    if (sounds) {
        sounds->PlayMusic(GameTrack, 0, 1.0f);
        sounds->StopMusic(1, 1.0f);
    }
    levelTimer->Reset(0.0f);
    levelTimer->Pause(true);
    // Models the level deletes while it runs are hidden and freed with it.
    modelManager->SetDeferredDeletion(true);
}

GameLogic::~GameLogic()
{
    DestroyParts();
}

void GameLogic::DestroyParts()
{
    for (BonusEvent* event : bonusEvents)
        delete event;
    bonusEvents.clear();
    if (fishManager)
        fishManager->ActivateInGame(false);
    modelManager->SetDeferredDeletion(false);

    auto destroy = [](auto*& part) {
        delete part;
        part = nullptr;
    };
    destroy(plankton);
    destroy(ballManager);
    destroy(guns[RailGun]);
    destroy(guns[RocketGun]);
    destroy(guns[TorpedoGun]);
    destroy(bulletManager);
    destroy(bat);
    destroy(geometry);
    destroy(mineManager);
    destroy(bonusManager);
    destroy(barrier);
    destroy(lighting);
    destroy(environment);
    destroy(field);
    destroy(scoreKeeper);
    destroy(effects);
    destroy(camera);
    if (levelTimer) {
        timeManager->DeleteTimer(levelTimer);
        levelTimer = nullptr;
    }
}

int32_t GameLogic::CountCountedBlocks() const
{
    int32_t count = 0;
    for (const Block* block : geometry->blocks) {
        const int32_t kind = geometry->GetBlockKind(block);
        if (kind == KindTeleport)
            continue;
        if (kind == KindBrick && (block->properties & PropertyUnbreakable) != 0)
            continue;
        ++count;
    }
    return count;
}

void GameLogic::ApplyPause(bool pause)
{
    ballManager->SetPaused(pause);
    geometry->paused = pause;
    bonusManager->paused = pause;
    bat->paused = pause;
    for (Gun* gun : guns)
        gun->paused = pause;
    bulletManager->SetPaused(pause);
    mineManager->SetPaused(pause);
    partsPaused = pause;
}

void GameLogic::StartTransition(int32_t target)
{
    transitionActive = true;
    transitionTarget = target;
    transitionStart = timeManager->defaultTimer->GetTime();
}

void GameLogic::SetPaused(bool pause)
{
    if (state == LevelPaused) {
        if (!pause)
            StartTransition(LevelPlaying);
    } else if (pause) {
        StartTransition(LevelPaused);
    }
}

void GameLogic::SetState(int32_t target)
{
    StartTransition(target);
    if (!sounds)
        return;
    if (target == LevelComplete) {
        sounds->PauseMusic(0, true, true, 1.0f);
        sounds->PlayMusic(LevelCompleteTrack, 1, 1.0f);
    } else if (target == LevelGameOver) {
        sounds->PlayMusic(GameOverTrack, 0, 1.0f);
    }
}

void GameLogic::PauseTimer(bool pause)
{
    if (pause)
        levelTimer->Pause(true);
    else if (levelTimer->GetTime() > 0.01f)
        levelTimer->Pause(false);
}

void GameLogic::Award(int32_t event)
{
    scoreKeeper->Add(scoreKeeper->GetPoints(static_cast<ScoreEvent>(event)));
}

void GameLogic::QueueEvent(int32_t type, const Vector3& position)
{
    bonusEvents.push_back(new BonusEvent{type, position.x, position.y, position.z});
}

void GameLogic::ApplyBonus(int32_t type)
{
    if (state != LevelPlaying)
        return;
    switch (type) {
    case 0:
        ++lives;
        break;
    case 1:
        bat->Grow();
        break;
    case 2:
        bat->Shrink();
        break;
    case 3:
        ballManager->StartSpeedUp();
        break;
    case 4:
        ballManager->StartSlowDown();
        break;
    case 5:
        ballManager->SplitBalls();
        break;
    case 6:
        ballManager->MakeSuperBalls();
        break;
    case 7:
        barrier->Raise();
        break;
    case 8:
        guns[TorpedoGun]->AddCharges(4);
        break;
    case 9:
        guns[RocketGun]->AddCharges(12);
        break;
    default:
        // Jewels pay their own score events 1 .. 9.
        if (IsJewel(type))
            Award(type - 9);
        break;
    }
}

void GameLogic::AddRockets(const Vector3& position)
{
    QueueEvent(RocketAmmo, position);
    Award(static_cast<int32_t>(ScoreEvent::RocketsReachedBat));
    guns[RocketGun]->AddCharges(2);
}

void GameLogic::AddRails(const Vector3& position)
{
    QueueEvent(RailAmmo, position);
    Award(static_cast<int32_t>(ScoreEvent::RailShotReachedBat));
    guns[RailGun]->AddCharges(1);
    ++railCharges;
}

bool GameLogic::AllBlocksDestroyed() const
{
    return geometry->blocks.size() == geometry->kindLists[KindTeleport].size();
}

int32_t GameLogic::GetChestCount() const
{
    return static_cast<int32_t>(geometry->kindLists[KindChest].size());
}

void GameLogic::Update()
{
    // 1. Transitions: the time factor ramps the playfield's speed.
    float timeFactor = 1.0f;
    if (transitionActive) {
        const float elapsed = timeManager->defaultTimer->GetTime() - transitionStart;
        if (transitionTarget == LevelPaused) {
            transitionActive = false;
            state = LevelPaused;
            levelTimer->Pause(true);
            ApplyPause(true);
        } else if (transitionTarget == LevelPlaying) {
            if (elapsed <= TransitionSeconds) {
                timeFactor = std::max(elapsed, 0.0f);
                if (levelTimer->paused || partsPaused) {
                    state = LevelPlaying;
                    PauseTimer(false);
                    ApplyPause(false);
                }
            } else {
                transitionActive = false;
                state = LevelPlaying;
                // A resume first seen after its second (the window was away)
                // still lets the playfield go.
                if (partsPaused) {
                    PauseTimer(false);
                    ApplyPause(false);
                }
            }
        } else if (elapsed <= TransitionSeconds) {
            timeFactor = std::max(1.0f - elapsed, 0.0f);
        } else {
            transitionActive = false;
            state = transitionTarget;
            levelTimer->Pause(true);
            ApplyPause(true);
        }
    }

    // 2. The fire button launches the ball on the bat, else fires the guns.
    if (controls->WasKeyPressed("MOUSE1")) {
        // The first bat of a level is alive while it still rises from below
        // the line: a ball launched from there would be lost at once, so the
        // launch waits until the bat stands in place.
        if (bat->alive && bat->risen && ballManager->HasBallOnBat() && !ballManager->IsPaused()) {
            ballManager->RequestLaunch();
            // The level clock starts with the first launch.
            if (levelTimer->paused)
                levelTimer->Pause(false);
        } else if (!guns[TorpedoGun]->paused && !guns[RocketGun]->paused && !guns[RailGun]->paused) {
            for (Gun* gun : guns)
                if (gun->charges > 0)
                    gun->fireRequest = true;
        }
    }

    // 3. The moving parts.
    mineManager->Update(timeFactor);
    geometry->Update(timeFactor);
    bat->Update();
    ballManager->Update(lives, timeFactor);

    // 4. The bonus life: after a lost life that cleared exactly three blocks,
    // five seconds without any input give the life back.
    lifeGained = false;
    if (bonusLifeTimerActive && bat->alive && geometry->mustDestroyCount > 0) {
        const Vector2& delta = controls->cursorDelta;
        if (std::fabs(delta.x) > 1.0f || std::fabs(delta.y) > 1.0f || controls->IsAnyKeyPressed()) {
            bonusLifeTimerActive = false;
        } else {
            bonusLifeTime += timeManager->frameTime;
            if (bonusLifeTime > BonusLifeSeconds) {
                bonusLifeTimerActive = false;
                if (state == LevelPlaying) {
                    ++lives;
                    lifeGained = true;
                }
            }
        }
    }

    // 5. The end-level rocket starts once few enough blocks are left.
    if (static_cast<uint32_t>(geometry->mustDestroyCount) <= static_cast<uint32_t>(levelInfo.rocketThreshold) &&
        bonusManager->endLevelRocketArmed) {
        bonusManager->endLevelRocketArmed = false;
        bonusManager->rocketCountdown = 7.0f;
    }

    // 6.
    bonusManager->Update(lives, timeFactor);
    if (plankton)
        plankton->Update();

    // 7. Lost balls or a lost bat.
    if ((geometry->mustDestroyCount > 0 && ballManager->GetBallCount() == 0) || !Shown(bat->headModel))
        LoseBallOrBat();

    // 8. The level is complete a moment after the last block that must go.
    if (geometry->mustDestroyCount == 0) {
        noBlocksTime += timeManager->frameTime;
        if (noBlocksTime > NoBlocksSeconds && !transitionActive && state != LevelComplete) {
            SetState(LevelComplete);
            countedBlocksDestroyed = countedBlocks - CountCountedBlocks();
        }
    }

    // 9. What touches the bat.
    if (bat->alive && Shown(bat->headModel)) {
        CatchBonuses();
        minesPresent = !mineManager->activeMines.empty();
        for (Mine* mine : mineManager->activeMines) {
            if (Shown(mine->model) && BoundingBox::Intersects(mine->box, bat->batBox)) {
                mine->Explode();
                // The next update loses the life.
                ballManager->RemoveAllBalls();
            }
        }
    }

    // 10.
    barrier->Update();
    // The rail charges a window shows count only shots the rail gun really
    // fired: a request its clearance check swallows costs nothing.
    for (Gun* gun : guns) {
        bool fired = gun->Update(bat->rainbow);
        if (fired && gun == guns[RailGun] && railCharges > 0)
            --railCharges;
    }
    bulletManager->Update(timeFactor);
    effects->Update();

    // 11. What the tips watch for.
    bonusFalling = jewelFalling = false;
    for (const Bonus* bonus : bonusManager->activeBonuses) {
        if (!bonus->active || bonus->caught)
            continue;
        if (IsJewel(bonus->type))
            jewelFalling = true;
        else
            bonusFalling = true;
    }
}

void GameLogic::LoseBallOrBat()
{
    const int32_t present = static_cast<int32_t>(geometry->blocks.size());
    if (lives > 0) {
        if (!bat->alive) {
            // A new bat with a ball on it.
            bat->Reset();
            ballManager->AddBall(0);
        } else if (Shown(bat->headModel)) {
            if (blocksAtLastLifeLoss - present == 3) {
                bonusLifeTimerActive = true;
                bonusLifeTime = 0.0f;
            }
            blocksAtLastLifeLoss = present;
            --lives;
            bat->Destroy();
            for (Gun* gun : guns)
                gun->Reset();
            ballManager->ResetSpeed(true);
            for (Mine* mine : mineManager->activeMines)
                if (Shown(mine->model))
                    mine->Explode();
        }
    } else if (!transitionActive && state != LevelGameOver) {
        StartTransition(LevelGameOver);
        if (sounds)
            sounds->PlayMusic(GameOverTrack, 0, 1.0f);
        bat->Destroy();
    }
}

void GameLogic::CatchBonuses()
{
    for (Bonus* bonus : bonusManager->activeBonuses) {
        if (!bonus->active || bonus->caught || !bonus->model)
            continue;
        const BoundingBox& box = WorldBoxOf(bonus->model);
        if (!BoundingBox::Intersects(box, bat->batBox))
            continue;
        ApplyBonus(bonus->type);
        QueueEvent(bonus->type, box.centre);
        if (IsJewel(bonus->type))
            ++jewelsCaught;
        bonus->Catch();
        Award(static_cast<int32_t>(ScoreEvent::BonusCaught));
        if (sounds && bonus->type >= 0 && bonus->type <= LastJewel)
            sounds->PlaySound(CaughtSound(bonus->type));
    }
}

} // namespace Corvalid
