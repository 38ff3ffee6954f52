/*
 * Creates, lends out and destroys the effects that playfield objects share, as the switches read
 * at the start of the constructor direct. Shadows live in a slot table whose freed numbers are
 * used again: CreateShadow fills a slot, Update runs the used ones and DestroyShadow empties it.
 * Particle systems handed to ReleaseParticleSystem wait in a list that Update checks on each call
 * and clears of those that have played out. The caustic and rainbow methods keep no list of
 * models; they change the shader descriptors of the model they are given.
 */
#include "game/scenery/Effects.h"

#include "game/scenery/Shadow.h"

#include "engine/Engine.h"
#include "engine/core/BoundingBox.h"
#include "engine/core/Config.h"
#include "engine/core/Random.h"
#include "engine/core/TimeManager.h"
#include "engine/render/AnimationController.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/SpriteBatch.h"

#include <algorithm>

namespace Corvalid {

using namespace VantorEngine;

// LoadTemplates puts file i into templates[i] and GetTemplate indexes by the enum value, so this
// list, the Template enum and TemplateCount must change together.
const std::array<const char*, Effects::TemplateCount> Effects::TemplateFiles = {
    "rocket_train.psf",     "rocket_destruction.psf", "torpedo_train.psf",     "torpedo_destruction.psf",
    "rail_train.psf",       "rail_destruction.psf",   "simple_ball_train.psf", "simple_ball_hit.psf",
    "super_ball_train.psf", "super_ball_hit.psf",     "mine_train.psf",        "mine_destruction.psf",
    "teleport_in.psf",      "teleport_out.psf",
};

namespace {
constexpr uint32_t BlendOne = 1;
constexpr uint32_t CausticFrames = 32;
constexpr float CausticSpeed = 15.0f;
} // namespace

Effects::Effects(Engine* engine, Lighting* lighting)
    : engine(engine), config(engine->config), timeManager(engine->timeManager), renderSystem(engine->renderSystem),
      shaderManager(engine->shaderManager), modelManager(engine->modelManager),
      particleSystemManager(engine->particleSystemManager), lighting(lighting)
{
    // Must come first: the switches decide which of the steps below run. With shadows off
    // shadowModel stays null, and with particles off bubbleIndex stays -1 and the templates stay
    // null. The rainbow descriptor is made in either case.
    ReadSwitches();
    if (shadows) {
        // Never drawn itself: every shadow clones it.
        shadowModel = new Model();
        // Loaded into a Model made here instead of one from LoadModel, so the destructor deletes
        // it directly and not through the model manager.
        modelManager->ReloadModel(ModelFlags::VertexColours, shadowModel, "effects\\shadow.mlf");
    }
    if (particles)
        MakeBubbleDescriptor();
    MakeRainbowDescriptor();
    if (particles)
        LoadTemplates();
}

Effects::~Effects()
{
    freeSlots.clear();
    // Only used slots hold a shadow, as DestroyShadow sets a freed one to null. The shadows go
    // before shadowModel, from which they were made.
    for (uint32_t slot : usedSlots) {
        delete shadowSlots[slot];
        shadowSlots[slot] = nullptr;
    }
    usedSlots.clear();
    shadowSlots.clear();
    delete shadowModel;
    // Systems still playing are cut off here; those already played out were deleted by Update.
    for (ParticleSystem* system : released)
        particleSystemManager->DeleteParticleSystem(system);
    released.clear();
    // An index of -1 means the descriptor was never registered, so there is no registration to
    // give back.
    if (bubbleIndex != -1)
        shaderManager->Release(static_cast<uint32_t>(bubbleIndex));
    bubbleDescriptor.reset();
    if (rainbowIndex != -1)
        shaderManager->Release(static_cast<uint32_t>(rainbowIndex));
    rainbowDescriptor.reset();
    for (auto& system : templates)
        system.reset();
}

void Effects::ReadSwitches()
{
    geometryDetail = config->GetInt("r_geometry_detail");
    environmentDetail = config->GetInt("r_environment_detail");
    blockFragments = config->GetBool("r_block_fragments");
    chestGlow = config->GetBool("r_chest_glow");
    caustic = config->GetBool("r_caustic");
    shadows = config->GetBool("r_shadows");
    plankton = config->GetBool("r_plankton");
    particles = config->GetBool("r_particles");
    fish = config->GetBool("r_fish");
}

void Effects::MakeBubbleDescriptor()
{
    // Bubbles add their light to the water behind them.
    bubbleDescriptor = std::make_unique<ShaderDescriptor>();
    bubbleDescriptor->SetDefault(engine->log, engine->memoryManager, engine->fileManager, timeManager, 0);
    bubbleDescriptor->AddStage(ShaderStage::TypeStatic, ShaderStage::MipMaps, 1, 1, 1, 0.0f, "bubbles\\simple.jpg", "",
                               0);
    // The blending is set before Register, so the descriptor is complete when it is handed over.
    // With both factors at one, the bubble's colour and the water's are summed, and black parts of
    // the picture leave the water unchanged.
    bubbleDescriptor->flags |= ShaderDescriptor::AlphaBlending;
    bubbleDescriptor->sourceBlend = BlendOne;
    bubbleDescriptor->destinationBlend = BlendOne;
    bubbleIndex = static_cast<int32_t>(shaderManager->Register(*bubbleDescriptor));
}

void Effects::MakeRainbowDescriptor()
{
    rainbowDescriptor = std::make_unique<ShaderDescriptor>();
    shaderManager->MakeDescriptor(*rainbowDescriptor, ShaderStage::TypeStatic, 1, 1, 1, 0.0f, "eastereggs\\rainbow.jpg",
                                  "", false);
    rainbowIndex = static_cast<int32_t>(shaderManager->Register(*rainbowDescriptor));
}

void Effects::LoadTemplates()
{
    for (int i = 0; i < TemplateCount; ++i) {
        templates[i] = std::make_unique<ParticleSystem>();
        particleSystemManager->ReloadParticleSystem(templates[i].get(), TemplateFiles[i]);
        // Templates are only cloned, never drawn or moved themselves.
        if (templates[i]->batch && templates[i]->batch->model)
            templates[i]->batch->model->flags &= ~ModelFlags::Visible;
    }
}

void Effects::Update()
{
    for (uint32_t slot : usedSlots)
        shadowSlots[slot]->Update();

    // The index moves on only past a system that is kept. After an erase the next one has slid
    // into place i: with three systems and the second finished, i stays 1 and the third is looked
    // at next.
    for (size_t i = 0; i < released.size();) {
        ParticleSystem* system = released[i];
        // Both tests are needed: a system that has stopped emitting may still have particles in
        // flight, and one that has just started may have none yet.
        if (system->emitting || system->liveCount > 0) {
            ++i;
            continue;
        }
        particleSystemManager->DeleteParticleSystem(system);
        released.erase(released.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

Shadow* Effects::CreateShadow(const std::string& textureName, const std::string& opacityName, const BoundingBox& box,
                              int32_t layer)
{
    uint32_t slot;
    // The slot freed last is used first. With slots 0 to 2 taken and 1 freed, the next shadow gets
    // 1 and the one after it gets 3, the size of the table.
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(shadowSlots.size());
    }
    usedSlots.push_back(slot);
    Shadow* shadow = new Shadow(textureName, opacityName, engine, lighting, shadowModel, box, layer, slot);
    // The slot equals the table's size only when no freed one was waiting, so the table grows by
    // one entry at most and slot numbers stay valid as indices.
    if (slot == shadowSlots.size())
        shadowSlots.push_back(shadow);
    else
        shadowSlots[slot] = shadow;
    return shadow;
}

void Effects::DestroyShadow(Shadow* shadow)
{
    if (!shadow)
        return;
    // The pointer is only compared, not followed, until it is found among the used slots. A shadow
    // that this pool does not hold is left alone.
    const auto used =
        std::find_if(usedSlots.begin(), usedSlots.end(), [&](uint32_t slot) { return shadowSlots[slot] == shadow; });
    if (used == usedSlots.end())
        return;
    // Copied out because the erase below makes the iterator invalid.
    const uint32_t slot = *used;
    delete shadow;
    shadowSlots[slot] = nullptr;
    freeSlots.push_back(slot);
    usedSlots.erase(used);
}

void Effects::ReleaseParticleSystem(ParticleSystem* system)
{
    if (!system)
        return;
    // Callers hand over a hidden one-shot clone: it starts its emission
    // period afresh and becomes visible.
    system->emissionClock = 0.0f;
    // Also keeps the system in the list: Update deletes one that is not emitting and has no live
    // particles, which a fresh clone would be.
    system->emitting = 1;
    if (system->batch && system->batch->model)
        system->batch->model->flags |= ModelFlags::Visible;
    released.push_back(system);
}

void Effects::ApplyCaustic(Model* model, float scale)
{
    // The caustic is an extra texture stage on top of the surface's own, so it takes at least two
    // texture units.
    if (!caustic || !model || renderSystem->textureUnits < 2)
        return;
    for (auto& surface : model->surfaces) {
        if (!surface || !surface->descriptor)
            continue;
        // The stage is added to a copy, so a surface with no room for it keeps its descriptor as
        // it was.
        ShaderDescriptor changed;
        changed.Assign(*surface->descriptor);
        // The device and the descriptor's stage array each set a limit, and the smaller one
        // counts. On a two-unit device a surface with one stage gets the caustic and one with two
        // stages is skipped.
        if (changed.stageCount >= renderSystem->textureUnits || changed.stageCount >= ShaderDescriptor::MaxStages)
            continue;
        // Sampled from the full picture only: the light's frames are small
        // (128 x 128) and tile at about their own size on screen, and a
        // mip-mapped second stage more than doubled the software
        // rasteriser's frame while looking the same.
        const uint32_t stage = changed.AddStage(ShaderStage::TypeNumberedTextures, 0, 1, 1,
                                                CausticFrames, CausticSpeed, "Caustic\\noise_000.jpg", "", 1);
        changed.stages[stage].scaleU = scale;
        changed.stages[stage].scaleV = scale;
        surface->SetShader(changed);
    }
}

void Effects::AnimateRainbow(Model* model)
{
    if (!model || model->surfaces.empty() || !model->surfaces[0] || !model->surfaces[0]->descriptor)
        return;
    // Changed in place, because the offset has to carry over from one call to the next. Only the
    // first stage of the first surface moves.
    ShaderStage& stage = model->surfaces[0]->descriptor->stages[0];
    stage.scaleU = 6.0f;
    stage.scaleV = 6.0f;
    stage.offsetU = 0.0f;
    // Scaled by the frame time, so the speed does not depend on the frame rate: a frame of 0.02
    // moves the picture by 0.04.
    stage.offsetV -= 2.0f * timeManager->frameTime;
}

void Effects::SetRandomAnimationTime(AnimationController* animation)
{
    if (!animation)
        return;
    // The time is counted in frames. Models that share an animation of 60 frames each start
    // somewhere between 0 and 60 and so do not move in step.
    animation->time = RandomRange(0.0f, static_cast<float>(animation->frameCount));
}

} // namespace Corvalid
