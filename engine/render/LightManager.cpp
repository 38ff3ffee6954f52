/*
 * Creates and destroys lights through a slot table and passes the scene's lighting to the render
 * system, the ambient colour ahead of the lights.
 */
#include "engine/render/LightManager.h"

#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"

namespace VantorEngine {

LightManager::LightManager(Log* log, MemoryManager* memoryManager, RenderSystem* renderSystem)
    : log(log), memoryManager(memoryManager), renderSystem(renderSystem)
{}

LightManager::~LightManager() = default;

Light* LightManager::CreateLight()
{
    auto inUse = [this](uint32_t index) {
        bool taken = false;
        lights.ForEach([&](Light* light) { taken = taken || light->hardwareIndex == index; });
        return taken;
    };
    uint32_t hardwareIndex = 0;
    // Tries indices upwards from 0 until none of the lights holds it: with 0, 1 and 3 taken the
    // new light gets 2, so destroyed lights' indices are used again.
    while (inUse(hardwareIndex))
        ++hardwareIndex;
    return lights.Create([&] { return renderSystem->CreateLight(hardwareIndex); });
}

void LightManager::DestroyLight(Light* light)
{
    lights.Destroy(light);
}

void LightManager::Update()
{
    renderSystem->SetAmbientColor(ambientColor);
    lights.ForEach([](Light* light) { light->Refresh(); });
}

void LightManager::SetLighting(bool on)
{
    renderSystem->SetLighting(on);
}

} // namespace VantorEngine
