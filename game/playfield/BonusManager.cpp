/*
 * Builds the level's bonuses while loading, so that a drop during play only moves one from
 * freeBonuses to activeBonuses. Load counts, type by type, what the bricks, the chests, the life
 * swap and the end-of-level rocket can drop, and constructs that many from one template model per
 * type. CreateBonus takes from this stock and logs a fatal error when the type has run out, so
 * Load must run first and count every possible drop. Update moves the falling bonuses, deletes the
 * finished ones and runs the countdown to the rocket.
 */
#include "game/playfield/BonusManager.h"

#include "game/playfield/Bonus.h"
#include "game/playfield/Brick.h"
#include "game/playfield/Chest.h"
#include "game/playfield/GameGeometry.h"
#include "game/playfield/ParticleControl.h"
#include "game/scenery/Effects.h"
#include "gametools/GameSoundTable.h"
#include "gametools/GameSounds.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TimeManager.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteManager.h"

#include <algorithm>
#include <memory>

namespace Corvalid {

using namespace VantorEngine;

namespace {

// How one bonus type looks and sounds: its model file in the bonuses folder, its colour in parts
// of 255 and the sound CatchSound returns.
struct BonusLook {
    const char* model;
    int r, g, b;
    int32_t sound;
};

// Indexed by bonus type, so the order of the rows is the numbering of the types. Jewels share one
// model in groups of three and differ by colour here and by texture in JewelTextures.
const BonusLook looks[Bonus::TypeCount] = {
    {"life.mlf", 128, 255, 128, GameTools::SoundBonusLife},
    {"bat_increase.mlf", 128, 255, 128, GameTools::SoundBonusBatIncrease},
    {"bat_decrease.mlf", 123, 198, 255, GameTools::SoundBonusBatDecrease},
    {"balls_speed_up.mlf", 123, 198, 255, GameTools::SoundBonusBallsSpeedUp},
    {"balls_slow_down.mlf", 128, 255, 128, GameTools::SoundBonusBallsSlowDown},
    {"balls_split.mlf", 255, 128, 255, GameTools::SoundBonusBallsSplit},
    {"balls_super.mlf", 255, 128, 255, GameTools::SoundBonusBallsSuper},
    {"barrier.mlf", 128, 255, 128, GameTools::SoundBonusBarrier},
    {"torpedo.mlf", 255, 255, 128, GameTools::SoundBonusTorpedo},
    {"rocket.mlf", 255, 255, 128, GameTools::SoundBonusRocket},
    {"diamond.mlf", 216, 235, 191, GameTools::SoundBonusDiamond},
    {"diamond.mlf", 255, 181, 181, GameTools::SoundBonusDiamond},
    {"diamond.mlf", 208, 208, 208, GameTools::SoundBonusDiamond},
    {"pearl.mlf", 221, 205, 192, GameTools::SoundBonusPearl},
    {"pearl.mlf", 200, 200, 200, GameTools::SoundBonusPearl},
    {"pearl.mlf", 251, 201, 157, GameTools::SoundBonusPearl},
    {"emerald.mlf", 241, 174, 255, GameTools::SoundBonusEmerald},
    {"emerald.mlf", 184, 189, 244, GameTools::SoundBonusEmerald},
    {"emerald.mlf", 177, 234, 170, GameTools::SoundBonusEmerald},
};

// The jewels' texture and opacity texture, by type - 10.
const char* const JewelTextures[9][2] = {
    {"bonuses\\diamond_0.jpg", "bonuses\\diamond_alpha.jpg"},
    {"bonuses\\diamond_1.jpg", "bonuses\\diamond_alpha.jpg"},
    {"bonuses\\diamond_2.jpg", "bonuses\\diamond_alpha.jpg"},
    {"bonuses\\pearl_0.jpg", ""},
    {"bonuses\\pearl_1.jpg", ""},
    {"bonuses\\pearl_2.jpg", ""},
    {"bonuses\\emerald_0.jpg", "bonuses\\emerald_alpha.jpg"},
    {"bonuses\\emerald_1.jpg", "bonuses\\emerald_alpha.jpg"},
    {"bonuses\\emerald_2.jpg", "bonuses\\emerald_alpha.jpg"},
};

// These four are row numbers of looks, for example 8 for torpedo.mlf; if the table is reordered
// they must follow.
constexpr int32_t TypeLife = 0;
constexpr int32_t TypeBallsSuper = 6;
constexpr int32_t TypeTorpedo = 8;
constexpr int32_t TypeRocket = 9;

// A descriptor of one static stage: blended (factors 4 and 5) only with an
// opacity texture.
void MakeStageDescriptor(Engine* engine, ShaderDescriptor& descriptor, const std::string& texture,
                         const std::string& opacity)
{
    const bool blended = !opacity.empty();
    descriptor.SetDefault(engine->log, engine->memoryManager, engine->fileManager, engine->timeManager,
                          blended ? ShaderDescriptor::AlphaBlending : 0);
    if (blended) {
        descriptor.sourceBlend = 4;
        descriptor.destinationBlend = 5;
    }
    descriptor.AddStage(0, 1, 1, 1, 1, 0.0f, texture, opacity, 0);
}

} // namespace

BonusManager::BonusManager(Engine* engine, Effects* effects, GameTools::GameSounds* sounds, int32_t difficulty,
                           bool armed)
    : difficulty(difficulty), endLevelRocketArmed(armed), engine(engine), effects(effects), sounds(sounds)
{
    // Load hands this camera to the flare batch, so it is made here, before any Load, and must
    // outlive the batch.
    flareCamera = engine->cameraManager->CreateCamera(false);
    flareCamera->angles = Vector3(0, 0, 0);
    flareCamera->position = Vector3(0, 0, 100);
    // Loaded ahead of time and held until the rocket's countdown ends in Update, which gives them
    // away.
    if (armed) {
        for (int i = 0; i < 2; ++i) {
            ParticleSystem* system = engine->particleSystemManager->LoadParticleSystem("end_level_rocket_creation_" +
                                                                                       std::to_string(i) + ".psf");
            ParticleControl::Prepare(system, false);
            endLevelRocketEffects.push_back(system);
        }
    }
}

BonusManager::~BonusManager()
{
    // If the countdown has already ended, Update has emptied this list and nothing is deleted
    // twice.
    for (ParticleSystem* system : endLevelRocketEffects)
        engine->particleSystemManager->DeleteParticleSystem(system);
    endLevelRocketEffects.clear();
    // A bonus is in exactly one of the two lists, and Update erases those it deletes, so each is
    // freed once.
    for (Bonus* bonus : freeBonuses)
        delete bonus;
    for (Bonus* bonus : activeBonuses)
        delete bonus;
    freeBonuses.clear();
    activeBonuses.clear();
    // The batch goes after the bonuses that were given its pointer and before the camera it was
    // created with.
    if (flares)
        engine->spriteManager->DeleteBatch(flares);
    engine->cameraManager->DestroyCamera(flareCamera);
    FreeLoadingLists();
}

const char* BonusManager::ModelFile(int32_t type)
{
    // Any number may be asked for; one outside the table gives an empty name instead of reading
    // past its end.
    return type >= 0 && type < Bonus::TypeCount ? looks[type].model : "";
}

int32_t BonusManager::CatchSound(int32_t type)
{
    // Returns -1 for a type outside the table, which a caller has to tell from a real sound.
    return type >= 0 && type < Bonus::TypeCount ? looks[type].sound : -1;
}

// Runs at the start and the end of Load and again in the destructor. Clearing the lists leaves
// nothing to delete for a second call in a row.
void BonusManager::FreeLoadingLists()
{
    for (Model* model : loadModels)
        if (model)
            engine->modelManager->DeleteModel(model);
    loadModels.clear();
    loadColours.clear();
    loadCounts.clear();
}

void BonusManager::LoadModels(int32_t type)
{
    // A type outside the table is passed over here and gets no bonus, though Load's total still
    // grows by one.
    if (type < 0 || type >= Bonus::TypeCount)
        return;
    // The count grows with every call but the model is loaded only by the first: five bricks of
    // type 3 give a count of 5 and one template.
    ++loadCounts[type];
    if (loadModels[type])
        return;
    // A template: hidden, only cloned.
    Model* model = engine->modelManager->LoadModel(std::string("bonuses\\") + looks[type].model, nullptr, 0);
    model->flags &= ~ModelFlags::Visible;
    loadModels[type] = model;
    if (Bonus::IsJewel(type)) {
        ShaderDescriptor descriptor;
        // Type 13, the first pearl, takes row 3 and so pearl_0.jpg.
        MakeStageDescriptor(engine, descriptor, JewelTextures[type - Bonus::FirstJewel][0],
                            JewelTextures[type - Bonus::FirstJewel][1]);
        for (auto& surface : model->surfaces)
            if (surface)
                surface->SetShader(descriptor);
    }
    if (effects)
        effects->ApplyCaustic(model, 1.0f);
    // Brings the table's 0 .. 255 down to 0 .. 1, so 128 becomes about 0.5.
    loadColours[type] = Vector3(looks[type].r / 255.0f, looks[type].g / 255.0f, looks[type].b / 255.0f);
    // Diamonds and emeralds are see-through: back faces first, then front.
    if ((type >= 10 && type <= 12) || (type >= 16 && type <= 18))
        model->flags |= ModelFlags::TwoPasses;
}

void BonusManager::Load(GameGeometry* level)
{
    geometry = level;
    FreeLoadingLists();
    // The three lists need a slot for each type before the first LoadModels, which indexes them by
    // type.
    loadModels.assign(Bonus::TypeCount, nullptr);
    loadColours.assign(Bonus::TypeCount, Vector3(0, 0, 0));
    loadCounts.assign(Bonus::TypeCount, 0);

    int32_t total = 0;
    auto count = [&](int32_t type) {
        LoadModels(type);
        ++total;
    };
    // One life for the last-life substitution, one rocket for the end of
    // the level, then one per bonus brick and per chest with a jewel.
    count(TypeLife);
    if (endLevelRocketArmed)
        count(TypeRocket);
    for (Block* block : geometry->kindLists[KindBrick]) {
        const Brick* brick = static_cast<const Brick*>(block);
        if (brick->hasBonus)
            count(brick->bonusType);
    }
    for (Block* block : geometry->kindLists[KindChest]) {
        const Chest* chest = static_cast<const Chest*>(block);
        if (chest->jewelCode != 0)
            count(Bonus::JewelCodeToType(chest->jewelCode));
    }

    ShaderDescriptor flareDescriptor;
    flareDescriptor.SetDefault(engine->log, engine->memoryManager, engine->fileManager, engine->timeManager,
                               ShaderDescriptor::AlphaBlending);
    flareDescriptor.sourceBlend = 4;
    flareDescriptor.destinationBlend = 5;
    flareDescriptor.AddStage(0, 1, 1, 1, 1, 0.0f, "bonuses\\flare.jpg", "bonuses\\flare_alpha.jpg", 0);
    // The batch is sized for the whole stock. An armed level with 12 bonus bricks and 3 jewel
    // chests gives 1 + 1 + 12 + 3 = 17.
    flares =
        engine->spriteManager->CreateBatch(static_cast<uint32_t>(std::max(1, total)), flareDescriptor, flareCamera);
    flares->depthSort = 0;
    // The flares face the camera above the field, so they lie flat on it,
    // and are drawn with the scene's camera under everything above them.
    if (flares->model) {
        flares->model->camera = nullptr;
        flares->model->flags |= ModelFlags::KeepSortKey;
        flares->model->sortKey = -0.3f;
    }

    // Read from disk once and lent to every constructor below. If the file can't be loaded, a
    // default system takes its place; without particles the pointer stays null and the bonuses get
    // none.
    std::unique_ptr<ParticleSystem> catchTemplate;
    if (effects && effects->Particles()) {
        catchTemplate = std::make_unique<ParticleSystem>();
        if (!catchTemplate->Load("bonus_catch.psf", engine->log, engine->memoryManager, engine->fileManager,
                                 engine->timeManager, engine->shaderManager, engine->spriteManager))
            catchTemplate->CreateDefault(engine->log, engine->memoryManager, engine->fileManager, engine->timeManager,
                                         engine->shaderManager, engine->spriteManager);
    }

    freeBonuses.reserve(static_cast<size_t>(total));
    // Each type gets exactly as many bonuses as were counted. Those of one type share the template
    // model and the colour, and all share the flare batch.
    for (int32_t type = 0; type < Bonus::TypeCount; ++type) {
        const Vector3& c = loadColours[type];
        for (int32_t i = 0; i < loadCounts[type]; ++i)
            freeBonuses.push_back(new Bonus(engine, catchTemplate.get(), effects, type, loadModels[type], flares,
                                            Bonus::IsJewel(type) ? 6.0f : 10.0f, Vector4(c.x, c.y, c.z, 1.0f)));
    }
    // Active bonuses come only from the free list, so this room is enough for the whole stock to
    // fall at once without the list growing.
    activeBonuses.reserve(freeBonuses.size());
    // The particle template and the models may go only now, after the last constructor has used
    // them, so their pointers are good for the time of construction alone.
    catchTemplate.reset();
    FreeLoadingLists();
}

// Puts one bonus of the type from the stock into play. A type that Load didn't count, or more
// drops of it than were counted, ends in the fatal message.
void BonusManager::CreateBonus(int32_t type, float x, float y)
{
    // With one life left a dropped power-up may turn into a life, once per
    // level; the harder the game, the less likely. Guns and super balls are
    // never turned, but the draw is taken all the same.
    if (!lifeGiven && !Bonus::IsJewel(type) && lives == 1) {
        // The chance below is the bar this draw must exceed. With draws spread evenly over 0 .. 1,
        // a bar of 0.25 gives a life about 75 times in 100, 0.6 about 40 and 0.9 about 10.
        const float r = RandomFloat();
        float chance = 1.0f;
        if (difficulty == 0)
            chance = 0.25f;
        else if (difficulty == 1)
            chance = 0.6f;
        else if (difficulty == 2)
            chance = 0.9f;
        if (chance < r && type != TypeBallsSuper && type != TypeTorpedo && type != TypeRocket) {
            // The swap uses the extra life Load counted, and lifeGiven keeps it to one. The bonus
            // of the original type stays in the free list until the destructor.
            type = TypeLife;
            lifeGiven = true;
        }
    }
    auto found = std::find_if(freeBonuses.begin(), freeBonuses.end(),
                              [type](const Bonus* bonus) { return bonus->type == type; });
    if (found == freeBonuses.end())
        engine->log->Fatal("Bonus Manager: Failed to create bonus");
    Bonus* bonus = *found;
    // It must leave the free list as it enters the active one, or the destructor would delete it
    // twice.
    freeBonuses.erase(found);
    bonus->Spawn(x, y);
    activeBonuses.push_back(bonus);
    if (sounds)
        sounds->PlaySound(GameTools::SoundBonusCreation);
}

// Run once per frame. While paused, the bonuses, the countdown and the stored number of lives all
// stand still.
void BonusManager::Update(int32_t levelLives, float timeFactor)
{
    if (paused)
        return;
    // Kept for CreateBonus, which needs it for the last-life swap but isn't given it.
    lives = levelLives;
    // The countdown runs only at full speed: with a time factor of 0.5 it waits, however long that
    // lasts. At full speed a frame of 0.02 takes 0.02 off.
    if (rocketCountdown > 0.0f && timeFactor > 0.9999f) {
        rocketCountdown -= timeFactor * engine->timeManager->frameTime;
        if (rocketCountdown <= 0.0f) {
            // Rockets are exempt from the life swap, so this one stays a rocket and uses the one
            // Load counted for an armed level.
            CreateBonus(TypeRocket, 0.0f, 0.0f);
            const Vector3 origin(0, 0, 5);
            for (size_t i = 0; i < endLevelRocketEffects.size(); ++i) {
                ParticleSystem* system = endLevelRocketEffects[i];
                // Each system gets its own value, -0.3 and then -0.3001, so that the two never
                // tie.
                ParticleControl::PlaceAt(system, origin, -0.3f - 0.0001f * static_cast<float>(i), 0.0004f);
                // Ownership ends here either way, by handing over or by deleting, which is why the
                // list is cleared right after.
                if (effects)
                    effects->ReleaseParticleSystem(system);
                else
                    engine->particleSystemManager->DeleteParticleSystem(system);
            }
            endLevelRocketEffects.clear();
        }
    }
    // Erasing moves the next bonus into slot i, so i advances only past a bonus that stays;
    // otherwise one would miss its update.
    for (size_t i = 0; i < activeBonuses.size();) {
        Bonus* bonus = activeBonuses[i];
        bonus->Update(timeFactor);
        if (!bonus->active) {
            // A finished bonus is deleted and not put back, so each one built by Load falls at
            // most once.
            delete bonus;
            activeBonuses.erase(activeBonuses.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

} // namespace Corvalid
