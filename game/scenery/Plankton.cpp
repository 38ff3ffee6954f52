/*
 * Fills a box around the game field with specks and moves them to and fro, one sprite per speck in
 * a shared batch. The constructor scatters the specks, then pairs them so that each has a start
 * and a target. Update moves the sprites themselves: the batch holds a speck's current position,
 * while the Speck record holds only the ends of its path, its direction and its speed.
 */
#include "game/scenery/Plankton.h"

#include "engine/Engine.h"
#include "engine/core/BoundingBox.h"
#include "engine/core/Random.h"
#include "engine/core/TimeManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteManager.h"

namespace Corvalid {

using namespace VantorEngine;

namespace {
constexpr float SpeckSize = 0.25f;
} // namespace

Plankton::Plankton(Engine* engine, const BoundingBox& fieldWorldBox)
    : timeManager(engine->timeManager), spriteManager(engine->spriteManager)
{
    ShaderDescriptor descriptor;
    engine->shaderManager->MakeStaticDescriptor("plankton\\plankton.jpg", "plankton\\plankton_alpha.jpg", descriptor,
                                                true);
    batch = spriteManager->CreateBatch(SpeckCount, descriptor, nullptr);
    batch->depthSort = 0;
    batch->model->flags |= ModelFlags::KeepSortKey;
    batch->model->sortKey = SortKey;

    // A field from -50 to 50 in x gives a box from -120 to 120.
    boxMin = Vector3(fieldWorldBox.worldMin.x - 70.0f, fieldWorldBox.worldMin.y, 0.0f);
    boxMax = Vector3(fieldWorldBox.worldMax.x + 70.0f, fieldWorldBox.worldMax.y + 40.0f, 20.0f);

    const Color greys[4] = {
        Color(90.0f / 255.0f, 90.0f / 255.0f, 90.0f / 255.0f, 1.0f),
        Color(100.0f / 255.0f, 100.0f / 255.0f, 100.0f / 255.0f, 1.0f),
        Color(110.0f / 255.0f, 110.0f / 255.0f, 110.0f / 255.0f, 1.0f),
        Color(120.0f / 255.0f, 120.0f / 255.0f, 120.0f / 255.0f, 1.0f),
    };

    specks.resize(SpeckCount);
    for (Speck& speck : specks) {
        Vector3 position;
        position.x = boxMin.x + (boxMax.x - boxMin.x) * RandomFloat();
        position.y = boxMin.y + (boxMax.y - boxMin.y) * RandomFloat();
        position.z = boxMin.z + (boxMax.z - boxMin.z) * RandomFloat();
        const Color& colour = greys[RandomNext() % 4];
        // The returned value is kept as an index into the batch's sprite list, which is how Update
        // and PositionOf find the speck again.
        speck.sprite = batch->AddSprite(position, SpeckSize, colour);
        speck.start = position;
        speck.speed = 0.4f + 0.4f * RandomFloat();
    }
    // Needs a loop of its own, because a partner's start is known only once every speck is placed.
    // Speck 0 heads for the start of speck 511 and speck 511 for that of speck 0, so partners
    // share one segment from opposite ends.
    for (uint32_t i = 0; i < SpeckCount; ++i) {
        Speck& speck = specks[i];
        speck.target = specks[SpeckCount - 1 - i].start;
        speck.direction = speck.target - speck.start;
        speck.direction.SetLength(1.0f);
    }
}

Plankton::~Plankton()
{
    spriteManager->DeleteBatch(batch);
}

Vector3 Plankton::PositionOf(const Speck& speck) const
{
    return batch->sprites[speck.sprite].position;
}

void Plankton::Update()
{
    const float dt = timeManager->frameTime;
    for (Speck& speck : specks) {
        Vector3& position = batch->sprites[speck.sprite].position;
        // Scaling by the frame time ties the distance to elapsed time instead of to the number of
        // frames.
        position = position + speck.direction * (speck.speed * dt);
        const Vector3 a = speck.start - position;
        const Vector3 b = speck.target - position;
        // The vectors to the two ends oppose each other while the speck is between them, so their
        // dot product turns positive only beyond an end. On a path from 0 to 10, position 4 gives
        // -4 * 6 = -24, and 10.1 gives -10.1 * -0.1 = 1.01.
        if (a.x * b.x + a.y * b.y + a.z * b.z > 0.0f) {
            // Putting the speck exactly on the end drops the overshoot, so it can't build up over
            // many turns; the ends are then swapped for the way back.
            position = speck.target;
            std::swap(speck.start, speck.target);
            speck.direction = speck.target - speck.start;
            speck.direction.SetLength(1.0f);
        }
    }
}

} // namespace Corvalid
