#pragma once
// Owns every light. A new light takes the lowest device light index no live
// light uses. Holds the scene's ambient colour and, once per frame, sends it
// and every light to the device; switches lighting on and off for the models.
#include "engine/core/Color.h"
#include "engine/core/SlotTable.h"

namespace VantorEngine {

class Light;
class Log;
class MemoryManager;
class RenderSystem;

class LightManager {
public:
    LightManager(Log* log, MemoryManager* memoryManager, RenderSystem* renderSystem);
    ~LightManager();
    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;

    Light* CreateLight();
    void DestroyLight(Light* light);
    // Every frame: the ambient colour through the state cache, then every
    // live light in creation order.
    void Update();
    void SetLighting(bool on);

    Log* log;
    MemoryManager* memoryManager;
    RenderSystem* renderSystem;
    SlotTable<Light> lights;
    Color ambientColor{0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace VantorEngine
