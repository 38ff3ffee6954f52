/*
 * Keeps a mine in store for each mine block and runs those that have been launched. CreateMines
 * fills the store from the geometry's block list, LaunchMine moves a block's mine to the active
 * list, and Update advances the active mines, explodes them at the barrier and deletes them when
 * they are done. A mine is in one of the two lists at a time, and the manager owns it in both.
 */
#include "game/playfield/MineManager.h"

#include "game/playfield/Barrier.h"
#include "game/playfield/BlockDescription.h"
#include "game/playfield/GameGeometry.h"
#include "game/playfield/Mine.h"
#include "game/playfield/MineBlock.h"
#include "game/scenery/Effects.h"

#include "engine/Engine.h"
#include "engine/core/BoundingBox.h"
#include "engine/core/Log.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"

#include <string>

namespace Corvalid {

using namespace VantorEngine;

MineManager::MineManager(Engine* engine, Effects* effects, GameTools::GameSounds* sounds,
                         GameTools::ScoreKeeper* scoreKeeper, Barrier* barrier)
    : engine(engine), effects(effects), sounds(sounds), scoreKeeper(scoreKeeper), barrier(barrier)
{}

MineManager::~MineManager()
{
    for (Mine* mine : freeMines)
        delete mine;
    for (Mine* mine : activeMines)
        delete mine;
}

void MineManager::CreateMines(GameGeometry* geometry)
{
    const std::vector<Block*>& blocks = geometry->kindLists[KindMineBlock];
    if (blocks.empty())
        return;
    std::vector<Model*> fragments;
    for (int i = 0; i < FragmentCount; ++i) {
        Model* fragment = engine->modelManager->LoadModel(
            "blocks\\common\\advanced\\fragments\\mine_fragment_" + std::to_string(i) + ".mlf", nullptr, 0);
        // The fragments are only templates for the mines' explosions, so they stay hidden. They
        // are deleted at the end of this method, so a mine must not hold on to them after its
        // construction.
        fragment->flags &= ~ModelFlags::Visible;
        if (effects)
            effects->ApplyCaustic(fragment, 1.0f);
        fragments.push_back(fragment);
    }
    // Each mine looks like the mine its own block shows.
    for (Block* block : blocks) {
        // The cast is unchecked and relies on this kind list holding nothing but MineBlock
        // objects.
        const auto* mineBlock = static_cast<const MineBlock*>(block);
        freeMines.push_back(new Mine(engine, effects, sounds, scoreKeeper, mineBlock->mineModel, fragments));
        // freeOwners runs parallel to freeMines: the same index gives a mine and its block, so
        // entries must be added and erased in both together.
        freeOwners.push_back(mineBlock);
    }
    activeMines.reserve(freeMines.size());
    for (Model* fragment : fragments)
        engine->modelManager->DeleteModel(fragment);
}

void MineManager::LaunchMine(const MineBlock* block, const Matrix4& blockMatrix, const Matrix4& mineOrientation,
                             const Vector3& mineCentre)
{
    size_t i = 0;
    while (i < freeOwners.size() && freeOwners[i] != block)
        ++i;
    // The search ends here for a block that never had a mine or whose mine has already been
    // launched.
    if (i == freeMines.size())
        engine->log->Fatal("Mine Manager: Failed to create mine");
    Mine* mine = freeMines[i];
    freeMines.erase(freeMines.begin() + static_cast<std::ptrdiff_t>(i));
    freeOwners.erase(freeOwners.begin() + static_cast<std::ptrdiff_t>(i));
    activeMines.push_back(mine);
    mine->Launch(blockMatrix, mineCentre, mineOrientation);
}

void MineManager::Update(float timeFactor)
{
    if (paused)
        return;
    for (size_t i = 0; i < activeMines.size();) {
        Mine* mine = activeMines[i];
        mine->Update(timeFactor);
        // A mine that drops past y = -90 goes without exploding and so adds no points; an exploded
        // one stays until its effects have run out.
        if (mine->box.worldMax.y < -90.0f || mine->IsFinished()) {
            delete mine;
            activeMines.erase(activeMines.begin() + static_cast<std::ptrdiff_t>(i));
            // Erasing moves the next mine to index i, so i must not advance or that mine would
            // miss this frame.
            continue;
        }
        // The Visible test keeps a mine that is already exploding from being set off again.
        if ((mine->model->flags & ModelFlags::Visible) && barrier && barrier->stageCount > 0 &&
            barrier->stageModels[0]) {
            const BoundingBox& barrierBox = barrier->stageModels[0]->octree->nodes[0].box;
            // The box kept by the mine is tested first, so the bounds of the turned model are
            // computed only when that one touches the barrier.
            if (BoundingBox::Intersects(mine->box, barrierBox) &&
                BoundingBox::Intersects(mine->GetBoundingBox(), barrierBox))
                mine->Explode();
        }
        ++i;
    }
}

void MineManager::SetPaused(bool on)
{
    paused = on;
    // Halting Update does not stop the trails from emitting, so each mine has to switch its own.
    for (Mine* mine : activeMines)
        mine->SetPaused(on);
}

} // namespace Corvalid
