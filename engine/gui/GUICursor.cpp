/*
 * Draws the pointer as a quad that Init builds once and Update then only moves. Update turns the
 * client pixel from Controls into a GUI position and writes it into the model's world matrix as a
 * translation. Before Init it still tracks the position but has nothing to move. Release can be
 * called repeatedly, which both Init and the destructor rely on.
 */
#include "engine/gui/GUICursor.h"

#include "engine/core/Controls.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/VertexBuffer.h"

#include <cstring>

namespace VantorEngine {

namespace {

// Static vertices, draw class B, the owner's sort key, the box refitted,
// visible; vertices without colour.
constexpr uint32_t CursorFlags = 0x48C11;

} // namespace

GUICursor::GUICursor(Log* log, MemoryManager* memoryManager, Window* window, CameraManager* cameraManager,
                     ShaderManager* shaderManager, ModelManager* modelManager, Controls* controls, Camera* camera)
    : log(log), memoryManager(memoryManager), window(window), cameraManager(cameraManager),
      shaderManager(shaderManager), modelManager(modelManager), controls(controls), camera(camera)
{}

GUICursor::~GUICursor()
{
    Release();
}

void GUICursor::Release()
{
    if (released)
        return;
    modelManager->DeleteModel(model);
    model = nullptr;
    released = true;
}

void GUICursor::Init(float size, const ShaderDescriptor& descriptor)
{
    // released starts as true, so the first Init deletes nothing here.
    Release();
    released = false;
    model = modelManager->CreateModel(CursorFlags, 4, camera);
    model->SetSurface(0, 4, shaderManager->Register(descriptor));
    const uint32_t indices[4] = {0, 1, 2, 3};
    model->surfaces[0]->indexBuffer->SetIndices(4, indices);
    const float s = size;
    // Each corner is x, y, u, v. The top edge lies at y = 0 and the bottom at -s, which puts the
    // hot spot at the model's origin.
    const float corners[4][4] = {
        {s, -s, 1.0f, 0.0f}, {s, 0.0f, 1.0f, 1.0f}, {0.0f, -s, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    VertexBuffer* vertices = model->vertexBuffer.get();
    const uint32_t stride = vertices->VertexSize();
    auto* bytes = static_cast<uint8_t*>(vertices->Lock(0, 4));
    for (int i = 0; i < 4; ++i) {
        const float vertex[8] = {corners[i][0], corners[i][1], 0.0f, 0.0f, 0.0f, 1.0f, corners[i][2], corners[i][3]};
        std::memcpy(bytes + static_cast<size_t>(i) * stride, vertex, sizeof vertex);
    }
    vertices->Unlock();
    model->surfaces[0]->UpdateTriangleCount();
    model->sortKey = Depth;
    // Update multiplies its translation by this saved matrix, not by the last world, so the moves
    // do not add up.
    model->base = model->world;
}

Vector2 GUICursor::FromClient(const Vector2& pixel) const
{
    const float w = static_cast<float>(window->width);
    const float h = static_cast<float>(window->height);
    if (w <= 0.0f || h <= 0.0f)
        return position;
    // With a client and camera height of 600, pixel row 599 gives y = 0 and row 0 gives y = 599.
    return Vector2(pixel.x / w * camera->width, (h - pixel.y - 1.0f) / h * camera->height);
}

void GUICursor::Update()
{
    if (window->width <= 0 || window->height <= 0)
        return;
    position = FromClient(controls->GetCursorPosition());
    if (!model)
        return;
    model->world = Matrix4::Translation(Vector3(position.x, position.y, 0.0f)) * model->base;
    if (model->octree)
        model->octree->SetTransform(model->world);
}

} // namespace VantorEngine
