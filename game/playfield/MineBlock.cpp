/*
 * Adds a turning mine to a block and sets it free when the block is hit. Update advances the
 * mine's orientation, and UpdateTransform combines it with the block's matrix to place the model.
 * Hit passes the same matrices to the mine manager, so the launched mine takes up the pose last
 * shown, then plays the sound and adds the points.
 */
#include "game/playfield/MineBlock.h"

#include "game/playfield/MineManager.h"
#include "gametools/GameSoundTable.h"
#include "gametools/GameSounds.h"
#include "gametools/ScoreEvent.h"
#include "gametools/ScoreKeeper.h"

#include "engine/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/TimeManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/Octree.h"

namespace Corvalid {

using namespace VantorEngine;

namespace {

float RandomTurn()
{
    // Values of 0 to 32767 give an angle from 0 up to just below a full turn; 16384 gives half a
    // turn, about 3.14.
    return 6.2831855f * (static_cast<float>(RandomNext()) / 32768.0f);
}

} // namespace

MineBlock::MineBlock(const BlockSetup& setup, GameTools::ScoreKeeper* scoreKeeper, GameTools::GameSounds* sounds,
                     MineManager* mineManager, const Model* mineTemplate)
    : Block(setup), scoreKeeper(scoreKeeper), sounds(sounds), mineManager(mineManager)
{
    // Without a mine template the block's own model is cloned. The clone belongs to this block,
    // and the destructor deletes it.
    mineModel = engine->modelManager->CloneModel(mineTemplate ? mineTemplate : setup.model, 0);
    const BoundingBox& local = mineModel->octree->nodes[0].box;
    mineCentre = (local.localMin + local.localMax) * 0.5f;
    // The mine turns about its own centre.
    mineModel->world = Matrix4::Translation(-mineCentre);
    // The base keeps the centring shift, because UpdateTransform overwrites the world matrix.
    mineModel->base = mineModel->world;
    // Drawn one by one, since C++ leaves the order of calls within one expression open and the
    // angles could otherwise change places.
    const float a = RandomTurn();
    const float b = RandomTurn();
    const float c = RandomTurn();
    mineOrientation = Matrix4::RotationX(a) * MakeRotationY(b) * Matrix4::RotationZ(c);
}

MineBlock::~MineBlock()
{
    engine->modelManager->DeleteModel(mineModel);
}

void MineBlock::Update(uint32_t a, uint32_t b, float t)
{
    Block::Update(a, b, t);
    const float dt = engine->timeManager->frameTime;
    mineOrientation = mineOrientation * Matrix4::RotationX(dt);
    mineOrientation = mineOrientation * MakeRotationY(2.0f * dt);
    mineOrientation = mineOrientation * Matrix4::RotationZ(3.0f * dt);
}

void MineBlock::UpdateTransform()
{
    Block::UpdateTransform();
    mineModel->world = worldMatrix * Matrix4::Translation(mineCentre) * mineOrientation * mineModel->base;
    mineModel->octree->SetTransform(mineModel->world);
}

void MineBlock::SetVisible(bool visible)
{
    Block::SetVisible(visible);
    if (visible)
        mineModel->flags |= ModelFlags::Visible;
    else
        mineModel->flags &= ~ModelFlags::Visible;
}

void MineBlock::Hit(int32_t force, bool)
{
    // A second launch for the same block would find no free mine, which LaunchMine treats as
    // fatal.
    if (!alive)
        return;
    Block::Hit(force, false);
    if (mineManager)
        mineManager->LaunchMine(this, worldMatrix, mineOrientation, mineCentre);
    if (sounds)
        sounds->PlaySound(GameTools::SoundCrashMineBlock);
    if (scoreKeeper)
        scoreKeeper->Add(scoreKeeper->GetPoints(GameTools::ScoreEvent::MineBlockDestroyed));
}

} // namespace Corvalid
