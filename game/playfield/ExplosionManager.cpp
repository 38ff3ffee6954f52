/*
 * Keeps the explosions of all block models in one list, each entry tagged with the id of its set.
 * Load fills the list and returns the id; Explode looks for an entry whose id matches the block's
 * fragmentSet and starts it, and Update advances every entry. The choice in Explode rests on the
 * running and elapsed values that Explosion keeps.
 */
#include "game/playfield/ExplosionManager.h"

#include "game/playfield/Block.h"
#include "game/playfield/Explosion.h"

#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ModelSurface.h"

#include <algorithm>

namespace Corvalid {

using namespace VantorEngine;

namespace {

// A block model shares one explosion among this many blocks.
constexpr int32_t BlocksPerExplosion = 5;
// An explosion started in this frame is not taken over.
constexpr float JustStarted = 0.0001f;

} // namespace

ExplosionManager::ExplosionManager(Engine* engine, ModelManager* modelManager, Effects* effects)
    : engine(engine), modelManager(modelManager), effects(effects)
{}

ExplosionManager::~ExplosionManager() = default;

int32_t ExplosionManager::Load(const std::string& modelFileName, const std::string& folder, int32_t blockCount,
                               int32_t fragmentCount)
{
    const int32_t id = setCounter++;
    // Drops a four-character extension: "crate.mlf" becomes "crate". A name shorter than four
    // characters gives an empty stem, as substr would otherwise get a wrapped length.
    const std::string stem = modelFileName.size() >= 4 ? modelFileName.substr(0, modelFileName.size() - 4) : "";
    std::vector<Model*> models;
    for (int32_t i = 0; i < fragmentCount; ++i) {
        Model* model = new Model();
        modelManager->ReloadModel(
            0, model, "blocks\\" + folder + "\\fragments\\" + stem + "_fragment_" + std::to_string(i) + ".mlf");
        models.push_back(model);
    }
    // Whole division: 12 blocks get 2 explosions, and 4 blocks would get 0 but for the minimum of
    // 1.
    const int32_t explosions = std::max(blockCount / BlocksPerExplosion, 1);
    for (int32_t i = 0; i < explosions; ++i)
        entries.push_back(
            {id, std::make_unique<Explosion>(engine, effects, models, BubbleCount, TimeScale, Spread, ShrinkRate)});
    // The fragments hold clones.
    for (Model* model : models)
        delete model;
    return id;
}

void ExplosionManager::Update()
{
    for (Entry& entry : entries)
        entry.explosion->Update();
}

void ExplosionManager::Explode(const Block* block)
{
    if (!block->fragmentsFlag)
        return;
    Explosion* chosen = nullptr;
    for (Entry& entry : entries)
        if (entry.setId == block->fragmentSet && !entry.explosion->running) {
            chosen = entry.explosion.get();
            break;
        }
    // With bursts at 0.4 and 1.2 seconds the second is taken; one just started still has elapsed 0
    // until its next Update.
    if (!chosen) {
        // Every one runs: take over the one that has run longest, but none
        // that started in this very frame.
        for (Entry& entry : entries)
            if (entry.setId == block->fragmentSet && entry.explosion->elapsed > JustStarted &&
                (!chosen || entry.explosion->elapsed > chosen->elapsed))
                chosen = entry.explosion.get();
    }
    // Nothing is chosen when the set has no entries or all its bursts have just started; that
    // block then goes without a burst. The first surface must exist because its descriptor gives
    // the fragments their look.
    if (!chosen || block->model->surfaceCount == 0 || !block->model->surfaces[0])
        return;
    chosen->Start(block->Centre(), *block->model->surfaces[0]->descriptor, block->worldMatrix);
}

} // namespace Corvalid
