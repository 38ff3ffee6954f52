#pragma once
// A mouse pointer drawn as a quad in GUI space, in front of every window. Its
// position is the hot spot, the quad's top-left corner; the picture hangs
// below and to the right of it. Each update maps the system cursor's client
// pixel onto GUI space: x scaled by extent / client width, y turned upwards
// so that the bottom pixel row is 0. Positions are not clamped.
#include "engine/core/Vector2.h"

namespace VantorEngine {

class Camera;
class CameraManager;
class Controls;
class Log;
class MemoryManager;
class Model;
class ModelManager;
class ShaderDescriptor;
class ShaderManager;
class Window;

class GUICursor {
public:
    static constexpr float Depth = -10.0f;

    GUICursor(Log* log, MemoryManager* memoryManager, Window* window, CameraManager* cameraManager,
              ShaderManager* shaderManager, ModelManager* modelManager, Controls* controls, Camera* camera);
    ~GUICursor();
    GUICursor(const GUICursor&) = delete;
    GUICursor& operator=(const GUICursor&) = delete;

    // Makes the quad of the given size (a model already owned is deleted first).
    void Init(float size, const ShaderDescriptor& descriptor);
    // Deletes the quad.
    void Release();
    // Follows the mouse.
    void Update();
    // A client pixel of the engine window in GUI space, as Update maps the
    // cursor's; the cursor's own position while the window has no size.
    Vector2 FromClient(const Vector2& pixel) const;
    Vector2 GetPosition() const { return position; }

    bool released = true;
    Log* log;
    MemoryManager* memoryManager;
    Window* window;
    CameraManager* cameraManager;
    ShaderManager* shaderManager;
    ModelManager* modelManager;
    Controls* controls;
    Camera* camera;
    Model* model = nullptr;
    Vector2 position{0.0f, 0.0f};
};

} // namespace VantorEngine
