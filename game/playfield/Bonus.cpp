#include "game/playfield/Bonus.h"

#include "game/playfield/ParticleControl.h"

#include "engine/Engine.h"
#include "engine/core/Matrix4.h"
#include "engine/core/TimeManager.h"
#include "engine/render/AnimationController.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"

namespace Corvalid {

using namespace VantorEngine;

namespace {

constexpr float FallSpeed = 18.0f;
constexpr float MissedBelowY = -110.0f;
constexpr float FlareTurnSpeed = 3.1415927f;

} // namespace

Bonus::Bonus(Engine* engine, const ParticleSystem* catchTemplate, Effects* effects, int32_t type, const Model* source,
             SpriteBatch* flares, float flareSize, const Vector4& flareColour)
    : type(type), flares(flares), flareSize(flareSize), flareColour(flareColour), engine(engine)
{
    model = engine->modelManager->CloneModel(source, 0);
    model->flags &= ~ModelFlags::Visible;
    model->base = model->world;
    if (catchTemplate) {
        catchEffect = engine->particleSystemManager->CloneParticleSystem(catchTemplate);
        ParticleControl::Prepare(catchEffect, false);
    }
}

Bonus::~Bonus()
{
    GiveFlareBack();
    engine->modelManager->DeleteModel(model);
    if (catchEffect)
        engine->particleSystemManager->DeleteParticleSystem(catchEffect);
}

int32_t Bonus::JewelCodeToType(int32_t code)
{
    return code >= 1 && code <= 9 ? FirstJewel - 1 + code : FirstJewel;
}

void Bonus::Spawn(float px, float py)
{
    if (active)
        return;
    x = px;
    y = py;
    active = true;
    caught = false;
    const uint32_t index = flares->AddSprite(Vector3(0, 0, 0), flareSize, flareColour);
    if (index != SpriteBatch::NoSprite) {
        flareIndex = index;
        flareSprite = &flares->sprites[index];
    }
    if (model->animation) {
        model->animation->time = 0.0f;
        model->animation->loop = 1;
        model->animation->playing = 1;
    }
    model->flags |= ModelFlags::Visible;
    UpdateTransform();
}

void Bonus::Update(float timeFactor)
{
    if (!active)
        return;
    if (caught) {
        if (catchEffect) {
            if (catchEffect->emitting || ParticleControl::HasLiveParticles(catchEffect))
                return;
            ParticleControl::SetShown(catchEffect, false);
        }
        active = false;
        return;
    }
    const float dt = engine->timeManager->frameTime * timeFactor;
    y -= FallSpeed * dt;
    if (flareSprite)
        flareSprite->rotation += FlareTurnSpeed * dt;
    UpdateTransform();
    if (y < MissedBelowY)
        active = false;
}

void Bonus::UpdateTransform()
{
    model->world = Matrix4::Translation(Vector3(x, y, 0.0f)) * model->base;
    model->octree->SetTransform(model->world);
    if (flareSprite) {
        Vector3 position = model->octree->nodes[0].box.centre;
        // The flares lie just above the field, each at its own height, so
        // that overlapping ones never fight over depth.
        position.z = 0.2f + 0.01f * static_cast<float>(flareIndex);
        flareSprite->position = position;
    }
}

void Bonus::Catch()
{
    caught = true;
    model->flags &= ~ModelFlags::Visible;
    GiveFlareBack();
    if (catchEffect) {
        ParticleControl::PlaceAt(catchEffect, model->octree->nodes[0].box.centre, -0.298f, 0.0f);
        ParticleControl::Start(catchEffect);
    }
}

void Bonus::GiveFlareBack()
{
    if (!flareSprite)
        return;
    flareSprite->free = 1;
    flares->freeSprites.push_back(flareIndex);
    flareSprite = nullptr;
}

} // namespace Corvalid
