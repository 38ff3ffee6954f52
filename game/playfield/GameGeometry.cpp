#include "game/playfield/GameGeometry.h"

#include "game/playfield/BallKeeper.h"
#include "game/playfield/BallManager.h"
#include "game/playfield/Block.h"
#include "game/playfield/BlockPaths.h"
#include "game/playfield/Brick.h"
#include "game/playfield/Chest.h"
#include "game/playfield/LevelFiles.h"
#include "game/playfield/MineBlock.h"
#include "game/playfield/Physics.h"
#include "game/playfield/RailBlock.h"
#include "game/playfield/RocketBlock.h"
#include "game/playfield/Teleport.h"
#include "game/scenery/Effects.h"

#include "engine/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TimeManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "gametools/RandomSelecter.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Corvalid {

using namespace VantorEngine;

GameGeometry::GameGeometry(Engine* engine, Effects* effects) : engine(engine), effects(effects) {}

GameGeometry::~GameGeometry()
{
    Clear();
}

void GameGeometry::Clear()
{
    for (Block* block : blocks)
        delete block;
    blocks.clear();
    for (auto& list : kindLists)
        list.clear();
    mustDestroyCount = 0;
}

void GameGeometry::Load(int32_t stageIndex, int32_t levelIndex, const std::string& path, int32_t texturePack,
                        bool jewels)
{
    Clear();
    stage = stageIndex;
    level = levelIndex;
    mapPath = path;
    texturePackFolder = "pack" + std::to_string(texturePack);
    mustDestroyCount = 0;
    std::fill(std::begin(treasureTotals), std::end(treasureTotals), 0);
    try {
        Build(texturePack, jewels);
    } catch (const Error&) {
        Clear();
        throw Error("");
    }
}

void GameGeometry::Build(int32_t texturePack, bool jewels)
{
    LevelFiles files(engine->log, engine->fileManager);
    files.Load(mapPath, effects->BlockFragments());
    frames = files.map.frames;
    keyframesPerSecond = files.map.keyframesPerSecond;

    // The models of every type used, loaded once and freed when the blocks
    // have their clones.
    const BlockPaths paths(engine->fileManager, effects->GetGeometryDetail() != 0, texturePack);
    std::map<std::string, std::pair<Model*, Model*>> models;
    auto freeModels = [&]() {
        for (auto& [name, pair] : models) {
            engine->modelManager->DeleteModel(pair.first);
            if (pair.second)
                engine->modelManager->DeleteModel(pair.second);
        }
        models.clear();
    };
    try {
        for (const auto& [name, description] : files.descriptions) {
            Model* model = engine->modelManager->LoadModel(paths.ModelPath(description.modelFolder, description.model),
                                                           nullptr, 0);
            Model* inner = nullptr;
            if (!description.innerModel.empty() && description.innerModel != "none")
                inner = engine->modelManager->LoadModel(
                    paths.ModelPath(description.modelFolder, description.innerModel), nullptr, 0);
            models[name] = {model, inner};
        }
        blocks.reserve(files.map.instances.size());
        for (size_t i = 0; i < files.map.instances.size(); ++i) {
            const MapInstance& instance = files.map.instances[i];
            const BlockDescription& description = files.descriptions.at(files.entries[i].name);
            BlockSetup setup;
            setup.engine = engine;
            setup.effects = effects;
            setup.geometry = this;
            setup.model = models[description.name].first;
            setup.innerModel = models[description.name].second;
            setup.textureFrames = description.textureFrames;
            setup.textureSpeed = description.textureSpeed;
            const std::string& texture = files.map.strings[instance.textureIndex];
            const std::string& opacity = files.map.strings[instance.opacityIndex];
            setup.texturePath = texture.empty() ? "" : paths.PackTexturePath(description, texture);
            setup.opacityPath = opacity.empty() ? "" : paths.PackTexturePath(description, opacity);
            setup.shadowTexture = paths.TexturePath(description, description.shadowTexture);
            setup.shadowOpacity = paths.TexturePath(description, description.shadowOpacity);
            setup.stacking = (instance.flags & MapFixed) == 0;
            setup.mapPosition = instance.position;
            setup.keyframes = files.keyframes[i];
            setup.fragments = description.fragments;
            CreateBlock(instance.flags, description, setup);
        }
    } catch (...) {
        freeModels();
        throw;
    }
    freeModels();

    for (size_t i = 0; i < blocks.size(); ++i) {
        for (uint16_t other : files.map.instances[i].below)
            Block::LinkBelow(blocks[i], blocks[other]);
        for (uint16_t other : files.map.instances[i].above)
            Block::LinkAbove(blocks[i], blocks[other]);
    }
    // A ball's sweep must never meet more triangles than the collision world
    // holds: a level that could make it do so is refused here, not in play.
    const int32_t load = BallManager::WorstCollisionLoad(*this);
    if (load > Physics::MaxTriangles) {
        engine->log->Error("Game Geometry: Level \"" + mapPath + "\" is too dense for the ball collisions (" +
                           std::to_string(load) + " triangles within reach of one ball, at most " +
                           std::to_string(Physics::MaxTriangles) + ")");
        throw Error("");
    }
    pathPhase = 0.0f;
    if (jewels)
        AssignJewels();
    for (Block* block : blocks)
        block->Appear();
    engine->log->Message("...Blocks count: " + std::to_string(blocks.size()));
}

Block* GameGeometry::CreateBlock(int32_t mapFlags, const BlockDescription& description, BlockSetup& setup)
{
    Block* block = nullptr;
    switch (description.kind) {
    case KindBrick:
        if (description.bonusRequired && LevelMap::BonusType(mapFlags) == 19) {
            engine->log->Error("Game Geometry: Not specify bonus type for \"" + description.name + "\" brick");
            throw Error("");
        }
        block = new Brick(setup, description.hitPoints, description.invisible, description.explosive,
                          description.bonusRequired, LevelMap::BonusType(mapFlags));
        break;
    case KindBallKeeper:
        block = new BallKeeper(setup, scoreKeeper, sounds, ballManager, description.value);
        break;
    case KindTeleport:
        block = new Teleport(setup, sounds, description.value, LevelMap::Channel(mapFlags));
        break;
    case KindRocketBlock:
        block = new RocketBlock(setup);
        break;
    case KindRailBlock:
        block = new RailBlock(setup);
        break;
    case KindMineBlock:
        block = new MineBlock(setup);
        break;
    case KindChest:
        block = new Chest(setup, description.chestValues, (mapFlags & MapChestOpen) != 0);
        break;
    default:
        engine->log->Error("Game Geometry: Unknown kind of block \"" + description.name + "\"");
        throw Error("");
    }
    block->index = static_cast<int32_t>(blocks.size());
    blocks.push_back(block);
    kindLists[description.kind].push_back(block);
    if (MustBeDestroyed(block, description.kind))
        ++mustDestroyCount;
    return block;
}

bool GameGeometry::MustBeDestroyed(const Block* block, int32_t kind)
{
    if (kind == KindRocketBlock)
        return true;
    return kind == KindBrick && (block->properties & (PropertySimple | PropertyHard | PropertyExplosive)) != 0;
}

int32_t GameGeometry::GetBlockKind(const Block* block) const
{
    for (int32_t kind = 0; kind < KindCount; ++kind)
        if (std::find(kindLists[kind].begin(), kindLists[kind].end(), block) != kindLists[kind].end())
            return kind;
    return KindCount;
}

void GameGeometry::AssignJewels()
{
    // The shared generator is seeded from the clock at start-up, so each
    // game lays the jewels out differently.
    std::vector<Chest*> chests;
    for (Block* block : kindLists[KindChest])
        chests.push_back(static_cast<Chest*>(block));
    for (size_t i = 1; i < chests.size(); ++i) {
        const size_t j = static_cast<size_t>(RandomInt(0, static_cast<int>(i)));
        std::swap(chests[i], chests[j]);
    }
    GameTools::RandomSelecter selecters[3];
    const int32_t weights[3][3] = {{0, 3, 7}, {3, 4, 3}, {7, 3, 0}};
    for (int s = 0; s < 3; ++s)
        for (int32_t code = 1; code <= 9; ++code)
            selecters[s].Add(code, weights[s][(code - 1) / 3]);
    int32_t counters[3] = {};
    for (Chest* chest : chests) {
        const int32_t largest =
            std::max({chest->treasureCounts[0], chest->treasureCounts[1], chest->treasureCounts[2]});
        int32_t code = 0;
        if (largest == 1) {
            if (counters[0]++ % 6 == 0)
                code = selecters[0].Select();
        } else if (largest == 3) {
            if (counters[1]++ % 3 == 0)
                code = selecters[1].Select();
        } else if (largest == 6) {
            code = selecters[2].Select();
        }
        chest->jewelCode = code;
    }
}

void GameGeometry::Update(float timeFactor)
{
    if (paused || frames < 2)
        return;
    pathPhase += engine->timeManager->frameTime * timeFactor * keyframesPerSecond;
    const float span = static_cast<float>(frames - 1);
    if (pathPhase >= span)
        pathPhase = std::fmod(pathPhase, span);
    if (pathPhase < 0.0f)
        pathPhase = 0.0f;
    uint32_t k = static_cast<uint32_t>(pathPhase);
    if (k > frames - 2)
        k = frames - 2;
    keyframeA = k;
    keyframeB = k + 1;
    keyframeT = pathPhase - static_cast<float>(k);

    for (size_t i = 0; i < blocks.size();) {
        if (!blocks[i]->alive)
            RemoveBlock(blocks[i]);
        else
            ++i;
    }
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i]->Update(keyframeA, keyframeB, keyframeT);
}

void GameGeometry::RemoveBlock(Block* block)
{
    const int32_t kind = GetBlockKind(block);
    if (MustBeDestroyed(block, kind))
        --mustDestroyCount;
    if (kind == KindChest) {
        const Chest* chest = static_cast<const Chest*>(block);
        for (int i = 0; i < 3; ++i)
            treasureTotals[i] += chest->treasureCounts[i];
    }
    blocks.erase(std::remove(blocks.begin(), blocks.end(), block), blocks.end());
    if (kind < KindCount) {
        auto& list = kindLists[kind];
        list.erase(std::find(list.begin(), list.end(), block));
    }
    for (Block* other : blocks) {
        Block::UnlinkBelow(block, other);
        Block::UnlinkAbove(block, other);
    }
    delete block;
}

} // namespace Corvalid
