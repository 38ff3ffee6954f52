/*
 * Runs one block from its appearance to its end: it follows a keyframed path, stands on other
 * blocks and falls when they go. The below and above lists tie blocks into stacks; heights are
 * found by walking down, appearance and falling are passed upwards. Appear needs these links in
 * place and starts the countdown that Update ends by showing the block. Hit clears alive, sets off
 * the particles and the blocks above, and may arm neighbours, which then hit themselves from their
 * own Update.
 */
#include "game/playfield/Block.h"

#include "game/playfield/GameGeometry.h"
#include "game/scenery/Effects.h"
#include "game/scenery/Shadow.h"

#include "engine/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/TimeManager.h"
#include "engine/render/AnimationController.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Octree.h"
#include "engine/render/ParticleParameters.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/ShaderStage.h"
#include "engine/render/SpriteBatch.h"

#include <algorithm>
#include <cmath>

namespace Corvalid {

using namespace VantorEngine;

// Everything taken from the setup's models and particle systems is a clone or a copy owned by this
// block, so many blocks can be made from one setup.
Block::Block(const BlockSetup& setup) : engine(setup.engine), effects(setup.effects), geometry(setup.geometry)
{
    model = engine->modelManager->CloneModel(setup.model, 0);
    // Blocks of one kind side by side in the draw order are drawn together.
    model->flags |= ModelFlags::Batched;
    // A copy made before the block is placed. Stack heights, the shadow and the bubbles' spawn box
    // use it as the block's own size, while WorldBox gives the placed one.
    box = model->octree->nodes[0].box;
    stacking = setup.stacking;
    mapPosition = setup.mapPosition;
    mapMatrix = Matrix4::Translation(mapPosition);
    keyframes = setup.keyframes;
    if (effects && effects->Shadows())
        shadow = effects->CreateShadow(setup.shadowTexture, setup.shadowOpacity, box, 0);
    if (setup.innerModel) {
        innerModel = new Model();
        innerModel->Copy(*setup.innerModel, 0);
    }
    if (!keyframes.empty()) {
        pathPosition = keyframes[0].position;
        pathRotation = keyframes[0].rotation;
    } else {
        // The identity rotation: a block without a path keeps the orientation of its map matrix.
        pathRotation = Quaternion(0, 0, 0, 1);
    }
    worldMatrix.SetIdentity();
    model->base = model->world;
    if (model->animation) {
        model->animation->loop = 1;
        model->animation->playing = 1;
    }
    fragmentsFlag = setup.fragments;
    below.reserve(8);
    above.reserve(8);

    // Animated textures run one file per frame; the opacity texture makes
    // the block a transparent model, drawn after the solid ones.
    ShaderDescriptor descriptor;
    // The lower limit comes before the cast, since a negative count would turn into a huge
    // unsigned one.
    const uint32_t frames = static_cast<uint32_t>(std::max(1, setup.textureFrames));
    engine->shaderManager->MakeDescriptor(
        descriptor, setup.textureFrames < 2 ? ShaderStage::TypeStatic : ShaderStage::TypeNumberedTextures, 1, 1,
        frames, setup.textureSpeed, setup.texturePath, setup.opacityPath, false);
    // A texture that runs by itself starts on a random frame, so that the
    // blocks of one type do not all show the same one.
    if (setup.textureSpeed > 0.0001f && descriptor.stageCount > 0) {
        ShaderStage& stage = descriptor.stages[0];
        stage.flags |= ShaderStage::RandomStart;
        // The cap keeps the start inside the last frame even if the random number is 1: with 8
        // frames the largest value is 7.999.
        if (stage.frameCount > 0)
            stage.currentFrame = std::min(RandomFloat() * static_cast<float>(stage.frameCount),
                                          static_cast<float>(stage.frameCount) - 0.001f);
    }
    model->SetShader(descriptor);
    if (effects)
        effects->ApplyCaustic(model, 1.0f);
    if (!setup.opacityPath.empty()) {
        model->flags &= ~ModelFlags::DrawClassA;
        model->flags |= ModelFlags::DrawClassB | ModelFlags::TwoPasses;
    }
    if (model->animation)
        model->animation->time = RandomFloat() * static_cast<float>(model->frameCount);

    // The type's systems play once, where the block breaks.
    for (const ParticleSystem* source : setup.particleSystems) {
        // The clones wait hidden and silent until Hit hands them on.
        ParticleSystem* clone = engine->particleSystemManager->CloneParticleSystem(source);
        clone->looping = 0;
        clone->emitting = 0;
        if (clone->batch && clone->batch->model) {
            clone->batch->model->flags &= ~ModelFlags::Visible;
            clone->batch->model->flags |= ModelFlags::KeepSortKey;
        }
        attachedParticles.push_back(clone);
    }
}

// Attached systems are left here only if the block was never hit, because Hit empties the list.
Block::~Block()
{
    engine->modelManager->DeleteModel(model);
    DeleteAppearBurst();
    for (ParticleSystem* system : attachedParticles)
        engine->particleSystemManager->DeleteParticleSystem(system);
    if (effects)
        effects->DestroyShadow(shadow);
    delete innerModel;
}

void Block::Appear()
{
    // The height at the start is remembered so that Update can move the block by the difference
    // alone, which is 0 until something under it goes.
    baseHeight = GetStackHeight();
    fallOffset = baseHeight;
    alive = true;
    ScheduleAppearance(0.0f);
    UpdateTransform();
}

// a and b pick the two keyframes and t is the share of the way between them. The order matters:
// path and fall are settled before the matrix is built, and the shadow takes the finished matrix.
void Block::Update(uint32_t a, uint32_t b, float t)
{
    const float dt = engine->timeManager->frameTime;
    if (appearPending) {
        appearDelay -= dt;
        if (appearDelay <= 0.0f) {
            appearPending = false;
            SetVisible(true);
            if (appearBurst) {
                if (appearBurst->batch && appearBurst->batch->model)
                    appearBurst->batch->model->flags |= ModelFlags::Visible;
                appearBurst->emissionClock = 0.0f;
                appearBurst->emitting = 1;
                // Added to the emitter's remainder so that a first batch of bubbles comes out
                // together with the block.
                appearBurst->emissionRemainder += AppearBurstFirstParticles;
            }
        }
    } else if (appearBurst && !appearBurst->emitting && appearBurst->liveCount == 0) {
        // Reached only after the countdown. Before that the burst is also idle and empty and would
        // be deleted without having played.
        DeleteAppearBurst();
    }
    if (selfDestructArmed) {
        selfDestructDelay -= dt;
        // With blast false a block set off by a neighbour does not arm others in turn. Further
        // calls do nothing, since alive is false by then.
        if (selfDestructDelay < 0.0f)
            Hit(1, false);
    }
    float lift = 0.0f;
    if (stacking) {
        // fallSpeed is positive upwards. A resting block gains a little downward speed each frame,
        // drops below its support's height and is put back with speed 0.
        fallSpeed -= 100.0f * dt;
        fallOffset += dt * fallSpeed;
        const float height = GetStackHeight();
        if (height > fallOffset) {
            fallOffset = height;
            fallSpeed = 0.0f;
        }
        // A block that started at 10 on a support now gone ends with fallOffset 0, so its lift is
        // -10.
        lift = fallOffset - baseHeight;
    }
    if (!keyframes.empty()) {
        // Indices past the end use the last keyframe, so a block with a shorter path waits there.
        const PathKeyframe& from = keyframes[std::min<size_t>(a, keyframes.size() - 1)];
        const PathKeyframe& to = keyframes[std::min<size_t>(b, keyframes.size() - 1)];
        pathPosition = from.position * (1.0f - t) + to.position * t;
        pathRotation = Quaternion::Slerp(from.rotation, to.rotation, t);
    }
    pathPosition.z += lift;
    UpdateTransform();
    if (shadow) {
        Model* shadowModel = shadow->GetModel();
        // Only a block with nothing under it shows a shadow. This overrides what SetVisible chose.
        if (IsVisible() && below.empty())
            shadowModel->flags |= ModelFlags::Visible;
        else
            shadowModel->flags &= ~ModelFlags::Visible;
        // The shadow holds the block's own box and follows its matrix.
        shadow->transform = worldMatrix;
    }
}

void Block::Hit(int32_t force, bool blast)
{
    if (!alive)
        return;
    for (ParticleSystem* system : attachedParticles) {
        system->emitterPosition = Centre();
        PlaceParticles(system, 0.0004f);
        // The effects take over the system, so it can outlast the block. Either way the pointer is
        // no longer this block's, and the list is cleared below to keep the destructor from
        // deleting it again.
        if (effects)
            effects->ReleaseParticleSystem(system);
        else
            engine->particleSystemManager->DeleteParticleSystem(system);
    }
    attachedParticles.clear();
    if (stacking)
        for (Block* block : above)
            block->StartFall();
    // Cleared before ScheduleBlast, which skips dead blocks and would otherwise arm this one too.
    alive = false;
    if (force == 1 && blast)
        ScheduleBlast();
}

// Throws the block upwards first, harder the higher it stands: at height 10 the speed is 28, a hop
// of nearly 4 units under the pull of 100 in Update. A block resting on two others may be called
// twice, which sets the same speed again.
void Block::StartFall()
{
    fallSpeed = 0.8f * GetStackHeight() + 20.0f;
    for (Block* block : above)
        block->StartFall();
}

void Block::SetVisible(bool visible)
{
    if (visible)
        model->flags |= ModelFlags::Visible;
    else
        model->flags &= ~ModelFlags::Visible;
    if (shadow) {
        if (visible)
            shadow->GetModel()->flags |= ModelFlags::Visible;
        else
            shadow->GetModel()->flags &= ~ModelFlags::Visible;
    }
}

bool Block::IsVisible() const
{
    return (model->flags & ModelFlags::Visible) != 0;
}

void Block::UpdateTransform()
{
    // Read from right to left: the block goes to its map position, is turned about the path's
    // origin and then carried along the path.
    worldMatrix = Matrix4::Translation(pathPosition) * pathRotation.ToRotationMatrix() * mapMatrix;
    model->world = worldMatrix;
    model->octree->SetTransform(worldMatrix);
    if (appearBurst) {
        appearBurst->emitterPosition = Centre();
        PlaceParticles(appearBurst, 0.0005f);
    }
}

void Block::PlaceParticles(ParticleSystem* system, float depthFactor) const
{
    Model* particles = system->batch ? system->batch->model : nullptr;
    if (!particles)
        return;
    float distance = 0.0f;
    if (particles->camera) {
        const Vector3 d = particles->camera->position - Centre();
        distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
    // Farther blocks get a lower key: at distance 200 and factor 0.0005 it is -0.3 - 0.1 = -0.4.
    // Without a camera the distance counts as 0.
    particles->sortKey = -0.3f - depthFactor * distance;
}

// Needs effects to be set, which the caller checks. Without a bubble descriptor no burst is made,
// and Update copes with the null pointer.
void Block::MakeAppearBurst()
{
    DeleteAppearBurst();
    const ShaderDescriptor* bubbles = effects->GetBubbleDescriptor();
    if (!bubbles)
        return;
    appearBurst = engine->particleSystemManager->CreateParticleSystem(AppearBurstParticles, *bubbles);
    // Small bubbles rise from the block over a second, most of them at once.
    ParticleParameters& p = appearBurst->parameters;
    p.duration = 1.0f;
    p.smoothEmission = 1;
    const float emission[ParticleParameters::KeyCount] = {6.0f, 4.0f, 2.0f, 1.0f, 0.0f, 0.0f};
    for (int k = 0; k < ParticleParameters::KeyCount; ++k) {
        // Runs from 0 to 1 over the six keys, so the bubbles fade from 0.8 to 0 while growing from
        // 0.5 to 0.9.
        const float f = static_cast<float>(k) / 5.0f;
        p.emissionKeys[k] = emission[k];
        p.lifetimeKeys[k] = 0.9f;
        p.lifetimeSpreadKeys[k] = 0.3f;
        p.directionKeys[k] = Vector3(0.0f, 0.0f, 1.0f);
        p.jitterKeys[k] = Vector3(0.6f, 0.6f, 0.2f);
        p.colourKeys[k] = Color(0.8f, 0.95f, 1.0f, 0.8f * (1.0f - f));
        p.sizeKeys[k] = 0.5f + 0.4f * f;
        p.speedKeys[k] = 6.0f;
        p.speedSpreadKeys[k] = 2.0f;
    }
    appearBurst->emitterShape = 1;
    appearBurst->spawnBox.Set(box.localMin, box.localMax);
    appearBurst->looping = 0;
    appearBurst->emitting = 0;
    if (Model* particles = appearBurst->batch ? appearBurst->batch->model : nullptr) {
        particles->flags |= ModelFlags::KeepSortKey;
        particles->flags &= ~ModelFlags::Visible;
    }
}

void Block::DeleteAppearBurst()
{
    if (appearBurst)
        engine->particleSystemManager->DeleteParticleSystem(appearBurst);
    appearBurst = nullptr;
}

Vector3 Block::Centre() const
{
    return model->octree->nodes[0].box.centre;
}

const BoundingBox& Block::WorldBox() const
{
    return model->octree->nodes[0].box;
}

// Walks down to the ground through the first support of each block. On two blocks of half height 5
// the result is 20. The links must not form a ring, or the recursion would not end.
float Block::GetStackHeight() const
{
    if (below.empty())
        return 0.0f;
    const Block* support = below.front();
    return support->GetStackHeight() + 2.0f * support->box.halfSize.z;
}

void Block::ScheduleAppearance(float delay)
{
    // A block with a support ignores the zero delay from Appear and waits for the call from below.
    // If several supports call, the first one decides.
    if (appearPending || (delay < 0.0001f && !below.empty()))
        return;
    SetVisible(false);
    appearPending = true;
    appearDelay = delay + RandomRange(0.15f, 0.35f);
    if (below.empty()) {
        appearDelay += 0.15f;
        UpdateTransform();
        // The appearance sweeps from left to right: a ground block at x = 0 waits 0.5 + 0.15 plus
        // a random 0.15 to 0.35, so 0.8 to 1 second. Centre needs the transform updated just
        // before.
        appearDelay += (Centre().x + 80.0f) / 160.0f;
        if (effects && effects->Particles()) {
            MakeAppearBurst();
            // Run again to put the new burst on the block.
            UpdateTransform();
        }
    }
    // Passing on this block's own delay makes a stack build up from the bottom.
    for (Block* block : above)
        block->ScheduleAppearance(appearDelay);
}

void Block::ScheduleBlast()
{
    BoundingBox reach;
    // Both boxes are enlarged, so neighbours with a gap between them are reached too.
    reach.SetScaled(WorldBox(), 1.2f);
    for (Block* block : geometry->blocks) {
        // A block already armed keeps its first delay and origin when a second blast reaches it.
        if (!block->alive || block->selfDestructArmed)
            continue;
        BoundingBox other;
        other.SetScaled(block->WorldBox(), 1.35f);
        if (BoundingBox::Intersects(other, reach)) {
            block->selfDestructArmed = true;
            block->selfDestructDelay = 0.1f + 0.2f * RandomFloat();
            block->blastOrigin = Centre();
        }
    }
}

// Sets one direction only; the caller records the opposite link with LinkAbove. The search keeps a
// block from being listed twice.
void Block::LinkBelow(Block* block, Block* other)
{
    if (std::find(block->below.begin(), block->below.end(), other) == block->below.end())
        block->below.push_back(other);
}

void Block::LinkAbove(Block* block, Block* other)
{
    if (std::find(block->above.begin(), block->above.end(), other) == block->above.end())
        block->above.push_back(other);
}

// Takes a removed block out of another's supports and hands down what the removed one stood on, so
// the block falls onto those instead of through them. The removed block's own lists must still be
// intact.
void Block::UnlinkBelow(Block* removed, Block* block)
{
    auto at = std::find(block->below.begin(), block->below.end(), removed);
    if (at == block->below.end())
        return;
    block->below.erase(at);
    for (Block* other : removed->below)
        if (other != block)
            LinkBelow(block, other);
}

// The mirror of UnlinkBelow: the lower block inherits what stood on the removed one, so later
// calls still travel up the whole stack.
void Block::UnlinkAbove(Block* removed, Block* block)
{
    auto at = std::find(block->above.begin(), block->above.end(), removed);
    if (at == block->above.end())
        return;
    block->above.erase(at);
    for (Block* other : removed->above)
        if (other != block)
            LinkAbove(block, other);
}

} // namespace Corvalid
