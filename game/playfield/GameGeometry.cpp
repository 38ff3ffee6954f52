/*
 * Builds a level's blocks from its map, moves them along their keyframes and removes the destroyed
 * ones. Load stores the managers, clears the old level and calls Build, which loads template
 * models, creates and links the blocks and then refuses levels that cannot be played. Update works
 * out one shared path position for the blocks and passes dead ones to RemoveBlock, which keeps the
 * lists, counts and links in step and sets off the explosion. The blocks vector owns the blocks,
 * while kindLists holds the same pointers sorted by kind.
 */
#include "game/playfield/GameGeometry.h"

#include "game/playfield/BallKeeper.h"
#include "game/playfield/BallManager.h"
#include "game/playfield/Block.h"
#include "game/playfield/BlockPaths.h"
#include "game/playfield/BonusManager.h"
#include "game/playfield/Brick.h"
#include "game/playfield/BulletManager.h"
#include "game/playfield/Chest.h"
#include "game/playfield/CollisionLoad.h"
#include "game/playfield/ExplosionManager.h"
#include "game/playfield/LevelFiles.h"
#include "game/playfield/MineBlock.h"
#include "game/playfield/MineManager.h"
#include "game/playfield/Physics.h"
#include "game/playfield/RailBlock.h"
#include "game/playfield/RocketBlock.h"
#include "game/playfield/Teleport.h"
#include "game/scenery/Effects.h"

#include "engine/Engine.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimeManager.h"
#include "engine/render/AnimationController.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/SpriteBatch.h"
#include "gametools/GameSoundTable.h"
#include "gametools/GameSounds.h"
#include "gametools/RandomSelecter.h"
#include "platform/folders/HostPath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Corvalid {

using namespace VantorEngine;

namespace {

// Whether the block stays wholly beyond one of the walls the balls turn at
// over the whole of its path: no ball ever touches it there. A block that
// rests on others may fall below the far wall once they go.
bool LiesBeyondWalls(const Block& block, const BallManager& balls)
{
    // The footprint is taken from the local box, the map position and the keyframes together, so a
    // block that moves into the field at some point of its path does not count as beyond the
    // walls.
    CollisionLoad::Shape shape;
    shape.localMin = block.box.localMin;
    shape.localMax = block.box.localMax;
    shape.mapPosition = block.mapPosition;
    shape.keyframes = block.keyframes;
    const CollisionLoad::Footprint print = CollisionLoad::Cover(shape);
    // A block that just touches a wall's line from outside counts as beyond it: with left at -50,
    // a footprint ending at x1 = -50 is out of reach. There is no test for the near side.
    return print.x1 <= balls.left || print.x0 >= balls.right || (print.y0 >= balls.top && block.below.empty());
}

} // namespace

GameGeometry::GameGeometry(GameTools::GameSounds* sounds, Engine* engine, Effects* effects,
                           GameTools::ScoreKeeper* scoreKeeper)
    : scoreKeeper(scoreKeeper), sounds(sounds), engine(engine), effects(effects)
{
    explosionManager = new ExplosionManager(engine, engine->modelManager, effects);
}

GameGeometry::~GameGeometry()
{
    // Clear always leaves a new explosion manager behind, so the delete must come after it.
    Clear();
    delete explosionManager;
}

void GameGeometry::Clear()
{
    for (Block* block : blocks)
        delete block;
    blocks.clear();
    // These lists hold pointers to the blocks just deleted and own nothing, so they only need
    // emptying.
    for (auto& list : kindLists)
        list.clear();
    mustDestroyCount = 0;
    if (anchor) {
        engine->modelManager->DeleteModel(anchor);
        anchor = nullptr;
    }
    // The fragment sets belong to the blocks that were: a fresh manager for
    // the next level.
    delete explosionManager;
    explosionManager = new ExplosionManager(engine, engine->modelManager, effects);
}

void GameGeometry::Load(BonusManager* bonuses, MineManager* mines, BallManager* balls, BulletManager* bullets,
                        int32_t stageIndex, int32_t levelIndex, const std::string& path, int32_t texturePack,
                        bool jewels)
{
    // The managers must be stored before Build runs: CreateBlock hands them to the blocks, and the
    // wall check reads ballManager.
    bonusManager = bonuses;
    mineManager = mines;
    ballManager = balls;
    bulletManager = bullets;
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
        // Build may fail with some blocks already made, so the half-built level is cleared before
        // the error goes on. The new error has no text because the reason was logged where it
        // arose.
        Clear();
        throw Error("");
    }
    // The pools are sized for the blocks just made.
    if (bonusManager)
        bonusManager->Load(this);
    if (mineManager)
        mineManager->CreateMines(this);
    if (bulletManager) {
        bulletManager->LoadRocketBlockBullets(this);
        bulletManager->LoadRailBlockBullets(this);
    }
    if (sounds)
        sounds->PlaySound(GameTools::SoundLevelCreation);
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
    // Keyed by the description's name, each entry holds the main model and the inner one, which is
    // null when the type has none.
    std::map<std::string, std::pair<Model*, Model*>> models;
    std::map<std::string, Model*> extraModels;
    std::map<std::string, std::vector<const ParticleSystem*>> particleSystems;
    std::vector<std::string> modelPaths;
    // These pointers lead into files.descriptions, so files must live until LoadFragmentSets has
    // used them.
    std::vector<const BlockDescription*> blockDescriptions;
    // Frees the templates on both ways out of the block creation, after success and after an
    // exception. Clearing the maps makes a second call harmless.
    auto freeModels = [&]() {
        for (auto& [name, systems] : particleSystems)
            for (const ParticleSystem* system : systems)
                engine->particleSystemManager->DeleteParticleSystem(const_cast<ParticleSystem*>(system));
        particleSystems.clear();
        for (auto& [name, pair] : models) {
            engine->modelManager->DeleteModel(pair.first);
            if (pair.second)
                engine->modelManager->DeleteModel(pair.second);
        }
        models.clear();
        for (auto& [name, extra] : extraModels)
            engine->modelManager->DeleteModel(extra);
        extraModels.clear();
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
            if (!description.extraModel.model.empty() && description.extraModel.model != "none")
                extraModels[name] = LoadExtraModel(paths, description);
            // Templates of the type's attached systems: each block clones
            // them and lets them play where it breaks. A file that cannot be
            // read gives the default system.
            if (effects && effects->Particles())
                for (const std::string& file : description.particleSystems) {
                    ParticleSystem* system = engine->particleSystemManager->LoadParticleSystem(file);
                    system->looping = 0;
                    system->emitting = 0;
                    if (system->batch && system->batch->model)
                        system->batch->model->flags &= ~ModelFlags::Visible;
                    particleSystems[name].push_back(system);
                }
        }
        blocks.reserve(files.map.instances.size());
        // Blocks are created in map order, one per instance, so blocks[i] belongs to instance i.
        // The linking, the fragment sets and the error message further down rely on that, so no
        // instance may be skipped here.
        for (size_t i = 0; i < files.map.instances.size(); ++i) {
            const MapInstance& instance = files.map.instances[i];
            const BlockDescription& description = files.descriptions.at(files.entries[i].name);
            BlockSetup setup;
            setup.engine = engine;
            setup.effects = effects;
            setup.geometry = this;
            setup.model = models[description.name].first;
            setup.innerModel = models[description.name].second;
            const auto extra = extraModels.find(description.name);
            setup.extraModel = extra != extraModels.end() ? extra->second : nullptr;
            setup.textureFrames = description.textureFrames;
            setup.textureSpeed = description.textureSpeed;
            const std::string& texture = files.map.strings[instance.textureIndex];
            const std::string& opacity = files.map.strings[instance.opacityIndex];
            // An instance without its own texture or opacity passes an empty path instead of one
            // that names only a folder.
            setup.texturePath = texture.empty() ? "" : paths.PackTexturePath(description, texture);
            setup.opacityPath = opacity.empty() ? "" : paths.PackTexturePath(description, opacity);
            setup.shadowTexture = paths.TexturePath(description, description.shadowTexture);
            setup.shadowOpacity = paths.TexturePath(description, description.shadowOpacity);
            // Blocks marked as fixed in the map do not take part in stacking.
            setup.stacking = (instance.flags & MapFixed) == 0;
            setup.mapPosition = instance.position;
            setup.keyframes = files.keyframes[i];
            setup.fragments = description.fragments;
            const auto systems = particleSystems.find(description.name);
            if (systems != particleSystems.end())
                setup.particleSystems = systems->second;
            setup.extraModel = extraModels.count(description.name) ? extraModels[description.name] : nullptr;
            CreateBlock(instance.flags, description, setup);
            modelPaths.push_back(paths.ModelPath(description.modelFolder, description.model));
            blockDescriptions.push_back(&description);
        }
        // This needs the finished block list, because a set is loaded with the number of blocks
        // that use it.
        LoadFragmentSets(blockDescriptions, modelPaths);
    } catch (...) {
        freeModels();
        throw;
    }
    freeModels();

    // Links are made in a second pass because an instance may name a block with a higher index,
    // which did not exist yet while the first pass ran.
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
        engine->log->Error("Game Geometry: Level \"" + platform::ToShownPath(mapPath) +
                           "\" is too dense for the ball collisions (" + std::to_string(load) +
                           " triangles within reach of one ball, at most " + std::to_string(Physics::MaxTriangles) +
                           ")");
        throw Error("");
    }
    // A level with nothing to destroy would end at once with a time no level
    // can take, a record nobody could beat: it is refused like a damaged one.
    if (mustDestroyCount == 0) {
        engine->log->Error("Game Geometry: Level \"" + platform::ToShownPath(mapPath) +
                           "\" has no block that must be destroyed");
        throw Error("");
    }
    // Nor could one end whose block that must be destroyed stays beyond the
    // walls, where no ball reaches it.
    if (ballManager && ballManager->walled)
        for (size_t i = 0; i < blocks.size(); ++i)
            if (MustBeDestroyed(blocks[i], GetBlockKind(blocks[i])) && LiesBeyondWalls(*blocks[i], *ballManager)) {
                engine->log->Error("Game Geometry: Level \"" + platform::ToShownPath(mapPath) + "\" has block " +
                                   std::to_string(i) + " \"" + files.map.instances[i].typeName +
                                   "\", which must be destroyed, beyond the field's walls");
                throw Error("");
            }
    pathPhase = 0.0f;
    if (jewels)
        AssignJewels();
    if (stage == AnchorStage && level == AnchorLevel)
        LoadAnchor();
    // The blocks appear only after the level has passed the checks above, so a refused level never
    // starts showing them.
    for (Block* block : blocks)
        block->Appear();
    engine->log->Message("...Blocks count: " + std::to_string(blocks.size()));
}

// Prepares the hidden extra of one particular level. Unbreakable bricks get hit points here, with
// a separate value for the one at AnchorBrickIndex, whose removal later shows the anchor. The
// unbreakable flag is not among those MustBeDestroyed tests, so the level's count stays as it was.
void GameGeometry::LoadAnchor()
{
    for (Block* block : kindLists[KindBrick])
        if (block->properties & PropertyUnbreakable)
            static_cast<Brick*>(block)->hitPoints =
                block->index == AnchorBrickIndex ? AnchorBrickHits : AnchorOtherHits;
    anchor = engine->modelManager->LoadModel("eastereggs\\anchor.mlf", nullptr, 0);
    if (AnimationController* animation = anchor->animation.get()) {
        // Rising ends at 7, where swaying begins, so the second animation picks up from the pose
        // in which the first one stops.
        animation->AddRange(AnchorRisingRange, 0, 7);
        animation->AddRange(AnchorSwayingRange, 7, 13);
    }
    anchor->flags &= ~ModelFlags::Visible;
}

// Starts a range from its beginning. The anchor must exist, which both callers check first; a
// model without an animation is left as it is.
void GameGeometry::PlayAnchor(uint32_t range, bool loop)
{
    if (AnimationController* animation = anchor->animation.get()) {
        animation->range = range;
        animation->time = 0.0f;
        animation->loop = loop ? 1 : 0;
        animation->playing = 1;
    }
}

// Creates the block class that fits the description's kind and enters the block in the lists. Ball
// keepers, teleports and chests also draw on the description or the map flags for their own
// settings. An unknown kind ends the load.
Block* GameGeometry::CreateBlock(int32_t mapFlags, const BlockDescription& description, BlockSetup& setup)
{
    Block* block = nullptr;
    switch (description.kind) {
    case KindBrick:
        // A type that demands a bonus is refused when its map flags give 19, the value reported
        // below as no bonus specified. Other bricks may carry that value.
        if (description.bonusRequired && LevelMap::BonusType(mapFlags) == 19) {
            engine->log->Error("Game Geometry: Not specify bonus type for \"" + description.name + "\" brick");
            throw Error("");
        }
        block = new Brick(setup, scoreKeeper, bonusManager, sounds, description.hitPoints, description.invisible,
                          description.explosive, description.bonusRequired, LevelMap::BonusType(mapFlags));
        break;
    case KindBallKeeper:
        block = new BallKeeper(setup, scoreKeeper, sounds, ballManager, description.value);
        break;
    case KindTeleport:
        block = new Teleport(setup, sounds, description.value, LevelMap::Channel(mapFlags));
        break;
    case KindRocketBlock:
        block = new RocketBlock(setup, scoreKeeper, sounds, bulletManager);
        break;
    case KindRailBlock:
        block = new RailBlock(setup, scoreKeeper, sounds, bulletManager);
        break;
    case KindMineBlock:
        block = new MineBlock(setup, scoreKeeper, sounds, mineManager, setup.extraModel);
        break;
    case KindChest:
        block = new Chest(setup, scoreKeeper, bonusManager, sounds, setup.extraModel, description.chestValues,
                          (mapFlags & MapChestOpen) != 0);
        break;
    default:
        engine->log->Error("Game Geometry: Unknown kind of block \"" + description.name + "\"");
        throw Error("");
    }
    // The index is the block's place in the map. Removing blocks later shifts their positions in
    // the vector but not this number, so comparisons with AnchorBrickIndex stay valid.
    block->index = static_cast<int32_t>(blocks.size());
    blocks.push_back(block);
    kindLists[description.kind].push_back(block);
    // RemoveBlock uses the same test to count down; if the two differed, the count would not
    // return to zero.
    if (MustBeDestroyed(block, description.kind))
        ++mustDestroyCount;
    return block;
}

Model* GameGeometry::LoadExtraModel(const BlockPaths& paths, const BlockDescription& description)
{
    // A template: hidden, only cloned by the blocks of the type.
    Model* model = engine->modelManager->LoadModel(
        paths.ModelPath(description.modelFolder, description.extraModel.model), nullptr, 0);
    model->flags &= ~ModelFlags::Visible;
    const std::string& texture = description.extraModel.texture;
    const std::string& opacity = description.extraModel.opacity;
    // Both an empty name and "none" mean that there is no map.
    const bool textured = !texture.empty() && texture != "none";
    const bool blended = !opacity.empty() && opacity != "none";
    ShaderDescriptor descriptor;
    descriptor.SetDefault(engine->log, engine->memoryManager, engine->fileManager, engine->timeManager,
                          blended ? ShaderDescriptor::AlphaBlending : 0);
    if (blended) {
        descriptor.sourceBlend = 4;
        descriptor.destinationBlend = 5;
    }
    // The opacity map is passed along with the texture's stage, so without a texture no stage is
    // added at all.
    if (textured)
        descriptor.AddStage(0, 1, 1, 1, 1, 0.0f, paths.PackTexturePath(description, texture),
                            blended ? paths.PackTexturePath(description, opacity) : "", 1);
    for (auto& surface : model->surfaces)
        if (surface)
            surface->SetShader(descriptor);
    if (effects)
        effects->ApplyCaustic(model, 1.0f);
    return model;
}

// Decides which blocks keep a level from ending: every rocket block, and bricks with at least one
// of the three flags. A brick may trade one of these flags for another without upsetting the
// count, but if it lost all three before its removal the count would stay too high.
bool GameGeometry::MustBeDestroyed(const Block* block, int32_t kind)
{
    if (kind == KindRocketBlock)
        return true;
    return kind == KindBrick && (block->properties & (PropertySimple | PropertyHard | PropertyExplosive)) != 0;
}

// Searches the lists one after another, so the cost grows with the number of blocks. A block that
// is in none of them gives KindCount, which is not a valid list index and must be tested before
// use.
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
    // The shuffle matters because jewels are then dealt by position: without it the same chests
    // would be chosen in every game. Each chest trades places with one at or before its own
    // position.
    for (size_t i = 1; i < chests.size(); ++i) {
        const size_t j = static_cast<size_t>(RandomInt(0, static_cast<int>(i)));
        std::swap(chests[i], chests[j]);
    }
    GameTools::RandomSelecter selecters[3];
    // Each row belongs to a chest size and each column to three codes in a row. Code 5 gives (5 -
    // 1) / 3 = 1 and so takes the middle column, with weight 3 in row 0 and 4 in row 1. A weight
    // of 0 stands against codes 1 to 3 for the smallest chests and 7 to 9 for the largest.
    const int32_t weights[3][3] = {{0, 3, 7}, {3, 4, 3}, {7, 3, 0}};
    for (int s = 0; s < 3; ++s)
        for (int32_t code = 1; code <= 9; ++code)
            selecters[s].Add(code, weights[s][(code - 1) / 3]);
    int32_t counters[3] = {};
    for (Chest* chest : chests) {
        // The largest of the three treasure counts sets the chest's size. Sizes 1 and 3 have
        // counters of their own, so how many chests of one size there are does not affect the
        // other.
        const int32_t largest =
            std::max({chest->treasureCounts[0], chest->treasureCounts[1], chest->treasureCounts[2]});
        int32_t code = 0;
        if (largest == 1) {
            // The first chest of each six gets a code: with 13 such chests these are numbers 0, 6
            // and 12. Chests of size 3 get one in every three, those of size 6 each get one, and
            // the rest keep code 0.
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

// Advances the shared path position, removes blocks that died, updates the others and then the
// explosions.
void GameGeometry::Update(float timeFactor)
{
    // Moving needs two keyframes to blend between. The return also skips removal and explosions,
    // so while the game is paused dead blocks stay in the lists.
    if (paused || frames < 2)
        return;
    pathPhase += engine->timeManager->frameTime * timeFactor * keyframesPerSecond;
    const float span = static_cast<float>(frames - 1);
    // The path runs from the first keyframe to the last and starts over. With 11 frames the span
    // is 10, and a phase of 10.25 becomes 0.25. Nothing blends the last keyframe into the first,
    // so a smooth loop needs the two to match.
    if (pathPhase >= span)
        pathPhase = std::fmod(pathPhase, span);
    // A negative timeFactor can drive the phase below zero; it then waits at the start, because
    // the cast to an unsigned index needs a value that is not negative.
    if (pathPhase < 0.0f)
        pathPhase = 0.0f;
    uint32_t k = static_cast<uint32_t>(pathPhase);
    // The clamp keeps k + 1 within the keyframes. A phase of 3.25 gives keyframes 3 and 4 with a
    // blend of 0.25.
    if (k > frames - 2)
        k = frames - 2;
    keyframeA = k;
    keyframeB = k + 1;
    keyframeT = pathPhase - static_cast<float>(k);

    // RemoveBlock closes the gap in the vector, so the index moves on only when nothing was
    // removed; otherwise the block that slid into the slot would be skipped. A block that dies
    // during the updates below stays until the next call.
    for (size_t i = 0; i < blocks.size();) {
        if (!blocks[i]->alive)
            RemoveBlock(blocks[i]);
        else
            ++i;
    }
    for (size_t i = 0; i < blocks.size(); ++i)
        blocks[i]->Update(keyframeA, keyframeB, keyframeT);
    explosionManager->Update();
    // Risen, the anchor sways for as long as the level lasts.
    if (anchor && (anchor->flags & ModelFlags::Visible) && anchor->animation && !anchor->animation->playing) {
        PlayAnchor(AnchorSwayingRange, true);
        if (sounds)
            sounds->PlaySound(GameTools::SoundCrashUnbreakableBrick);
    }
}

// Takes a block out of the level and frees it, so the caller's pointer is dead afterwards. Each
// step below still reads the block, which is why the delete comes last.
void GameGeometry::RemoveBlock(Block* block)
{
    if (anchor && block->index == AnchorBrickIndex) {
        anchor->flags |= ModelFlags::Visible;
        PlayAnchor(AnchorRisingRange, false);
        if (sounds)
            sounds->PlaySound(GameTools::SoundLevelCreation);
    }
    // The kind is found by searching the lists, so it must be fetched before the block is erased
    // from its own list.
    const int32_t kind = GetBlockKind(block);
    if (MustBeDestroyed(block, kind))
        --mustDestroyCount;
    // Treasure is credited when the chest is removed, whatever caused it to die.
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
    // The block has already left the vector, so it is never unlinked from itself. Without this the
    // neighbours would keep pointers to a deleted block.
    for (Block* other : blocks) {
        Block::UnlinkBelow(block, other);
        Block::UnlinkAbove(block, other);
    }
    // The explosion is given the block itself and so must be set off while it still exists.
    explosionManager->Explode(block);
    delete block;
}

// Groups the breaking blocks by model path, loads one fragment set for each path and writes its id
// into the blocks. Both parameters run parallel to the blocks vector, entry i describing block i.
void GameGeometry::LoadFragmentSets(const std::vector<const BlockDescription*>& descriptions,
                                    const std::vector<std::string>& modelPaths)
{
    struct FragmentSet {
        std::string folder;
        int32_t fragmentCount = 0;
        int32_t uses = 0;
    };
    std::map<std::string, FragmentSet> sets;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (!blocks[i]->fragmentsFlag)
            continue;
        const std::string& path = modelPaths[i];
        FragmentSet& set = sets[path];
        // Looking up a new path creates an entry with zero uses, so this is true only for the
        // first block of a model. Later blocks with the same path just add to the count.
        if (set.uses == 0) {
            // The fragments lie beside the model of the same detail.
            const std::string detail = path.find("common") != std::string::npos      ? "common\\"
                                       : path.find("high-poly") != std::string::npos ? "high-poly\\"
                                       : path.find("low-poly") != std::string::npos  ? "low-poly\\"
                                                                                     : "";
            // For a path containing "high-poly" and the model folder "stone" this gives
            // "high-poly\stone". The folder names are tried in order, and a path with none of them
            // leaves the model folder alone.
            set.folder = detail + descriptions[i]->modelFolder;
            set.fragmentCount = descriptions[i]->fragmentCount;
        }
        ++set.uses;
    }
    for (auto& [path, set] : sets) {
        // Keeps what follows the last backslash. In a path without one, find_last_of returns npos,
        // and adding 1 wraps to 0, so the whole path is kept.
        const std::string fileName = path.substr(path.find_last_of('\\') + 1);
        const int32_t id = explosionManager->Load(fileName, set.folder, set.uses, set.fragmentCount);
        // The id is known only after loading, so the blocks are walked again and those with this
        // path receive it. Blocks without the fragments flag are left untouched.
        for (size_t i = 0; i < blocks.size(); ++i)
            if (blocks[i]->fragmentsFlag && modelPaths[i] == path)
                blocks[i]->fragmentSet = id;
    }
}

} // namespace Corvalid
