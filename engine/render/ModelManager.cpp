/*
 * Keeps the models in a slot table and turns the visible ones into one sorted frame. Update
 * refreshes each visible model, drops those outside their camera's view, sorts the rest and hands
 * the list to the batch between BeginScene and EndScene. The creating methods build a model first
 * and then pass it to AddModel, which gives it to the table. Deletion goes through DeleteModel,
 * which destroys at once or, while deferral is on, hides and queues the model until
 * SetDeferredDeletion(false) empties the queue.
 */
#include "engine/render/ModelManager.h"

#include "engine/core/Frustum.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraManager.h"
#include "engine/render/Octree.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelBatch.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderDescriptor.h"

#include <algorithm>
#include <cmath>

namespace VantorEngine {

namespace {

// Class A is tested first, so a model with both flags lands there.
int DrawClass(const Model* model)
{
    if (model->flags & ModelFlags::DrawClassA)
        return 0;
    if (model->flags & ModelFlags::DrawClassB)
        return 1;
    return 2;
}

} // namespace

// Tests the box of the first octree node against each frustum plane in turn. The test errs towards
// drawing: a box outside the view but not entirely behind any single plane still counts as in
// view.
bool ModelManager::InView(const Model& model)
{
    // Models of the interface's flat cameras, and models whose box was never
    // fitted (all zero), are always drawn.
    const Camera* camera = model.camera;
    if (!camera || camera->orthographic || !model.octree || model.octree->nodes.empty())
        return true;
    const BoundingBox& box = model.octree->nodes[0].box;
    const Vector3& h = box.halfSize;
    if (h.x == 0.0f && h.y == 0.0f && h.z == 0.0f)
        return true;
    for (int i = 0; i < Frustum::PlaneCount; ++i) {
        const Plane& plane = camera->frustum[i];
        const Vector3& n = plane.normal;
        // The box's reach towards the plane: entirely behind it only when
        // its centre lies further behind than that.
        const float reach = std::fabs(n.x) * h.x + std::fabs(n.y) * h.y + std::fabs(n.z) * h.z;
        // With half size (1, 2, 3) and normal (0.6, 0, 0.8) the reach is 0.6 + 2.4 = 3. A centre
        // at distance -3.5 is culled, one at -2.5 is kept.
        if (plane.Distance(box.centre) < -reach)
            return false;
    }
    return true;
}

ModelManager::ModelManager(Log* log, MemoryManager* memoryManager, FileManager* fileManager, TimeManager* timeManager,
                           RenderSystem* renderSystem, CameraManager* cameraManager, LightManager* lightManager,
                           ShaderManager* shaderManager)
    : log(log), memoryManager(memoryManager), fileManager(fileManager), timeManager(timeManager),
      renderSystem(renderSystem), cameraManager(cameraManager), lightManager(lightManager), shaderManager(shaderManager),
      batch(std::make_unique<ModelBatch>(renderSystem, shaderManager))
{}

ModelManager::~ModelManager()
{
    // The slot table deletes every live model (each clears itself) in live order.
    deferredModels.clear();
}

// std::sort is not stable, so models that compare equal, such as two of neither class, may come
// out in either order.
void ModelManager::SortDrawList(std::vector<Model*>& list)
{
    std::sort(list.begin(), list.end(), [](const Model* a, const Model* b) {
        const int classA = DrawClass(a), classB = DrawClass(b);
        if (classA != classB)
            return classA < classB;
        if (classA == 0) {
            const bool backdropA = a->flags & ModelFlags::Backdrop, backdropB = b->flags & ModelFlags::Backdrop;
            // When just one of the two is a backdrop, a goes first exactly when b is the backdrop;
            // sort keys decide only between models alike in this.
            if (backdropA != backdropB)
                return backdropB;
            return a->sortKey < b->sortKey;
        }
        if (classA == 1)
            return a->sortKey > b->sortKey;
        return false;
    });
}

void ModelManager::Update()
{
    // Leaving here keeps the previous frame's statistics and draw list as they were.
    if (!renderSystem->ready)
        return;
    triangleCount = visibleTriangleCount = visibleModelCount = drawnModelCount = culledModelCount = 0;
    drawList.clear();
    for (uint32_t index : models.liveIndices) {
        Model* model = models.slots[index];
        if (!(model->flags & ModelFlags::Visible))
            continue;
        // Must come before the tests below, which read the triangle counts and the box as they
        // stand for this frame.
        model->Update(true);
        // A model outside the camera's view keeps its animation going but
        // is neither counted as drawn nor drawn.
        if (model->triangleCount > 0 && !InView(*model)) {
            ++culledModelCount;
            continue;
        }
        triangleCount += model->triangleCount;
        visibleTriangleCount += model->visibleTriangleCount;
        ++visibleModelCount;
        if (model->visibleTriangleCount != 0)
            ++drawnModelCount;
        if (model->triangleCount > 0)
            drawList.push_back(model);
    }
    SortDrawList(drawList);
    renderSystem->BeginScene();
    // Draw returns the position to go on from, so one call may consume a run of several models.
    for (size_t i = 0; i < drawList.size();)
        i = batch->Draw(drawList, i);
    renderSystem->EndScene();
}

Model* ModelManager::AddModel(Model* model)
{
    models.Add(model);
    // Reserving here, while models are being added, spares Update from growing the list during a
    // frame.
    if (drawList.capacity() < models.slots.size())
        drawList.reserve(models.slots.size());
    return model;
}

Model* ModelManager::CloneModel(const Model* source, uint32_t extraFlags)
{
    Model* model = new Model();
    model->Copy(*source, extraFlags);
    return AddModel(model);
}

void ModelManager::MakeUnitBox(Model* model, Camera* camera)
{
    ShaderDescriptor descriptor;
    descriptor.SetDefault(log, memoryManager, fileManager, timeManager, 0);
    model->CreateBox(log, memoryManager, fileManager, timeManager, renderSystem, cameraManager, lightManager,
                     shaderManager, descriptor, Vector3(-0.5f, -0.5f, -0.5f), Vector3(0.5f, 0.5f, 0.5f), camera);
}

Model* ModelManager::LoadModel(const std::string& fileName, Camera* camera, uint32_t extraFlags)
{
    Model* model = new Model();
    // A failed load still yields a model, so callers get a usable pointer and the table gets its
    // entry either way.
    if (!model->Load(log, memoryManager, fileManager, timeManager, renderSystem, cameraManager, lightManager,
                     shaderManager, fileName, camera, extraFlags))
        MakeUnitBox(model, camera);
    return AddModel(model);
}

// Works on the object in place and leaves the table alone, so pointers to the model stay valid and
// a model from outside the table is not added to it.
void ModelManager::ReloadModel(uint32_t extraFlags, Model* model, const std::string& fileName)
{
    if (!model->Load(log, memoryManager, fileManager, timeManager, renderSystem, cameraManager, lightManager,
                     shaderManager, fileName, nullptr, extraFlags))
        MakeUnitBox(model, nullptr);
}

Model* ModelManager::CreateModel(uint32_t flags, uint32_t vertexCount, Camera* camera)
{
    Model* model = new Model();
    model->CreateEmpty(log, memoryManager, fileManager, timeManager, renderSystem, cameraManager, lightManager,
                       shaderManager, flags, vertexCount, camera);
    return AddModel(model);
}

Model* ModelManager::CreateBox(const ShaderDescriptor& descriptor, const Vector3& min, const Vector3& max)
{
    Model* model = new Model();
    model->CreateBox(log, memoryManager, fileManager, timeManager, renderSystem, cameraManager, lightManager,
                     shaderManager, descriptor, min, max, nullptr);
    return AddModel(model);
}

// Hiding a queued model makes Update skip it, although it stays in the table until it is
// destroyed.
void ModelManager::DeleteModel(Model* model)
{
    if (!model)
        return;
    if (deferredDeletion) {
        // Only models of the table are hidden and queued, each once, however
        // often it is deleted while deferred.
        if (!models.Holds(model))
            return;
        if (std::find(deferredModels.begin(), deferredModels.end(), model) == deferredModels.end())
            deferredModels.push_back(model);
        model->flags &= ~ModelFlags::Visible;
        return;
    }
    // A model the table does not hold (or no longer holds) is left alone.
    models.Destroy(model);
}

void ModelManager::SetDeferredDeletion(bool on)
{
    // Cleared before the queue is worked off; otherwise DeleteModel would queue each model again
    // instead of destroying it.
    deferredDeletion = on;
    if (on)
        return;
    std::list<Model*> queued;
    // The queue is moved to a local list, so DeleteModel never touches the list being walked.
    queued.swap(deferredModels);
    for (Model* model : queued)
        DeleteModel(model);
}

} // namespace VantorEngine
