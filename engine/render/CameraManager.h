#pragma once
// Owns every camera: the default perspective camera made at start-up and any
// the program creates. Updates all cameras once per frame with the window's
// size, remembers the camera the device currently uses (model drawing reads
// and writes it) and projects world points to screen pixels.
#include "engine/core/SlotTable.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

#include <cstdint>

namespace VantorEngine {

class Camera;
class Log;
class MemoryManager;
class RenderSystem;
class Window;

class CameraManager {
public:
    CameraManager(Log* log, MemoryManager* memoryManager, Window* window, RenderSystem* renderSystem);
    ~CameraManager();
    CameraManager(const CameraManager&) = delete;
    CameraManager& operator=(const CameraManager&) = delete;

    Camera* CreateCamera(bool orthographic);
    void DestroyCamera(Camera* camera);
    // Every frame: the viewport follows the window, every camera is updated,
    // and no camera is current any more.
    void Update();
    // The pixel of a world point, x from the left edge and y up from the
    // bottom edge of the viewport.
    Vector2 ProjectToScreen(const Camera* camera, const Vector3& point) const;

    Log* log;
    MemoryManager* memoryManager;
    Window* window;
    RenderSystem* renderSystem;
    uint32_t viewportX = 0;
    uint32_t viewportY = 0;
    uint32_t viewportWidth = 0;
    uint32_t viewportHeight = 0;
    SlotTable<Camera> cameras;
    Camera* defaultCamera = nullptr;
    Camera* currentCamera = nullptr;
    bool currentZBias = false;
};

} // namespace VantorEngine
