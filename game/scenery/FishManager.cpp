/*
 * Moves fish between an idle pool and the active list; each fish sits in one of the two and is
 * deleted from there at the end. Switching fish on returns the previous selection to the pool,
 * rebuilds the rows of the shared fish space, then takes fish from the pool and activates them.
 * Both kinds of draw rely on the submarines being the last entries of the pool.
 */
#include "game/scenery/FishManager.h"

#include "game/scenery/DeleteAll.h"
#include "game/scenery/Fish.h"
#include "game/scenery/FishSpace.h"
#include "game/scenery/GUIAquariumWindow.h"

#include "engine/Engine.h"
#include "engine/core/BoundingBox.h"
#include "engine/core/Config.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/Random.h"
#include "engine/render/Light.h"
#include "engine/render/LightManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/SpriteBatch.h"

#include <algorithm>

namespace Corvalid {

using namespace VantorEngine;

FishManager::FishManager(Engine* engine, const FishContext& context)
    : engine(engine), context(context), fishSpace(std::make_unique<FishSpace>(engine))
{
    std::vector<std::string> names;
    engine->fileManager->ListFiles("data\\fish", "*.ini", names);
    pool.reserve(names.size() + SubmarineCount);

    ParticleSystem trailTemplate;
    engine->particleSystemManager->ReloadParticleSystem(&trailTemplate, "submarine.psf");
    if (trailTemplate.batch && trailTemplate.batch->model)
        trailTemplate.batch->model->flags &= ~ModelFlags::Visible;

    for (const std::string& name : names) {
        try {
            // Fish keep this pointer, so it must be the member's address: plain context would name
            // the caller's parameter here, which may not outlive the constructor.
            pool.push_back(new Fish(engine, &this->context, fishSpace.get(), name, &trailTemplate));
        } catch (const Error&) {
            // Logged by the fish; the others swim without it.
        }
    }
    for (int32_t i = 0; i < SubmarineCount; ++i)
        pool.push_back(new Fish(engine, &this->context, fishSpace.get(), "submarine", &trailTemplate));

    light = engine->lightManager->CreateLight();
    light->type = Light::Point;
    light->position = Vector3(500.0f, 700.0f, 100.0f);
    light->attenuation0 = 0.75f;
    light->attenuation1 = 0.0f;
    light->attenuation2 = 0.0f;
    light->enabled = false;
}

FishManager::~FishManager()
{
    // Fish hold a raw pointer to the fish space, so they are deleted before it.
    DeleteAll(pool);
    DeleteAll(active);
    fishSpace.reset();
    engine->lightManager->DestroyLight(light);
}

void FishManager::DeactivateAll()
{
    for (Fish* fish : active) {
        fish->Deactivate();
        if (fish->IsSubmarine())
            pool.push_back(fish);
        else
            pool.insert(pool.begin(), fish);
    }
    active.clear();
}

void FishManager::Activate(bool on, const GUIAquariumWindow* aquarium)
{
    DeactivateAll();
    if (!on) {
        light->enabled = false;
        return;
    }
    // Dropping the rows also drops the intervals reserved in them. The new rows share one
    // full-screen box and differ only in their window.
    fishSpace->Clear();
    if (aquarium)
        for (const GUIWindow* layer : aquarium->GetObstacleWindows())
            fishSpace->AddBox(BoundingBox(Vector3(0.0f, 0.0f, -1000.0f), Vector3(800.0f, 600.0f, 1000.0f)), layer);

    const int32_t count = std::min<int32_t>(AquariumFish, static_cast<int32_t>(pool.size()));
    for (int32_t i = 0; i < count; ++i) {
        // Recounted each round because the pool shrinks: with 20 regular fish the index runs from
        // 0 to 19, then 0 to 18. With 5, the loop stops after five and takes no submarine.
        const int32_t regular = static_cast<int32_t>(pool.size()) - SubmarineCount;
        if (regular <= 0)
            break;
        const int32_t index = RandomNext() % regular;
        Fish* fish = pool[static_cast<size_t>(index)];
        pool.erase(pool.begin() + index);
        active.push_back(fish);
        fish->Activate(Fish::Aquarium);
    }
    light->enabled = true;
    engine->lightManager->ambientColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
}

void FishManager::ActivateInGame(bool on)
{
    DeactivateAll();
    if (!on)
        return;
    bool submarines = false;
    // Reading the flag uses it up, even when r_fish then allows no fish.
    if (uint8_t* flag = context.submarineFlag ? context.submarineFlag() : nullptr) {
        submarines = *flag != 0;
        *flag = 0;
    }
    fishSpace->Clear();
    // Rows are 10 deep in y but only 8 apart, so neighbours overlap by 2: 90 to 100, 98 to 108, up
    // to 122 to 132.
    for (int i = 0; i < 5; ++i)
        fishSpace->AddBox(
            BoundingBox(Vector3(-200.0f, 90.0f + 8.0f * i, 20.0f), Vector3(200.0f, 100.0f + 8.0f * i, 70.0f)), nullptr);

    const bool fishOn = engine->config->GetBool("r_fish");
    const int32_t count = fishOn ? std::min<int32_t>(GameFish, static_cast<int32_t>(pool.size())) : 0;
    for (int32_t i = 0; i < count && !pool.empty(); ++i) {
        Fish* fish;
        // SubmarineCount equals GameFish, so the eight taken from the back are all submarines.
        if (submarines) {
            fish = pool.back();
            pool.pop_back();
        } else {
            RandomNext();
            fish = pool.front();
            pool.erase(pool.begin());
        }
        active.push_back(fish);
        fish->Activate(Fish::Game);
    }
}

void FishManager::Update()
{
    for (Fish* fish : active)
        fish->Update();
}

void FishManager::Scatter()
{
    // A negative timer means no escape is pending; a running delay is not drawn again. A random
    // value of 0.5 gives a delay of 4.
    for (Fish* fish : active)
        if (fish->escapeTimer < 0.0f)
            fish->escapeTimer = RandomFloat() * 7.0f + 0.5f;
}

} // namespace Corvalid
