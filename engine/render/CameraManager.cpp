/*
 * Creates cameras through the render system, keeps them in a slot table and ties them to the
 * window's size. The constructor can make the default camera only because the member initialisers
 * have already stored the render system that CreateCamera calls. Update refreshes the viewport and
 * the cameras' matrices, and ProjectToScreen reads both, so its pixels match the last Update.
 */
#include "engine/render/CameraManager.h"

#include "engine/core/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace VantorEngine {

CameraManager::CameraManager(Log* log, MemoryManager* memoryManager, Window* window, RenderSystem* renderSystem)
    : log(log), memoryManager(memoryManager), window(window), renderSystem(renderSystem)
{
    if (window) {
        viewportWidth = static_cast<uint32_t>(window->width);
        viewportHeight = static_cast<uint32_t>(window->height);
    }
    defaultCamera = CreateCamera(false);
}

CameraManager::~CameraManager()
{
    // The default camera goes first; the table deletes the others.
    cameras.Destroy(defaultCamera);
}

Camera* CameraManager::CreateCamera(bool orthographic)
{
    return cameras.Create([&] { return renderSystem->CreateCamera(orthographic); });
}

void CameraManager::DestroyCamera(Camera* camera)
{
    // Both pointers are cleared before the table destroys the camera, so neither is left pointing
    // at a freed object. After the default camera is destroyed, defaultCamera stays null; nothing
    // here makes a new one.
    if (camera == currentCamera)
        currentCamera = nullptr;
    if (camera == defaultCamera)
        defaultCamera = nullptr;
    cameras.Destroy(camera);
}

void CameraManager::Update()
{
    viewportX = 0;
    viewportY = 0;
    viewportWidth = static_cast<uint32_t>(window->width);
    viewportHeight = static_cast<uint32_t>(window->height);
    const float aspect = float(viewportWidth) / float(viewportHeight);
    cameras.ForEach([aspect](Camera* camera) { camera->Update(aspect); });
    currentCamera = nullptr;
}

Vector2 CameraManager::ProjectToScreen(const Camera* camera, const Vector3& point) const
{
    // The stored matrices are laid out for row vectors, so the view comes first in the product.
    // The transpose then turns the result round for the matrix-times-column-vector product below.
    Matrix4 toClip = camera->view * camera->projection;
    toClip.Transpose();
    const Vector4 clip = toClip * Vector4(point.x, point.y, point.z, 1.0f);
    const float x = clip.x / clip.w;
    const float y = clip.y / clip.w;
    // Maps -1..1 onto the viewport: with a width of 800 and viewportX 0, x = -1 gives 0, x = 0
    // gives 400 and x = 1 gives 800.
    return Vector2((x * 0.5f + 0.5f) * float(viewportWidth) + float(viewportX),
                   (y * 0.5f + 0.5f) * float(viewportHeight) + float(viewportY));
}

} // namespace VantorEngine
