#pragma once
// Owns every model the system draws and draws the whole scene once per frame:
// its Update brings every visible model up to date, sorts them into draw
// order and draws them between one BeginScene and one EndScene.
//
// Draw order: class A models (flag 0x200) first, nearest first (ascending
// sort key); then class B models (flag 0x400), farthest first (descending
// key); then models of neither class. A model with both flags is class A.
#include "engine/core/SlotTable.h"
#include "engine/core/Vector3.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace VantorEngine {

class Camera;
class CameraManager;
class FileManager;
class LightManager;
class Log;
class MemoryManager;
class Model;
class ModelBatch;
class RenderSystem;
class ShaderDescriptor;
class ShaderManager;
class TimeManager;

class ModelManager {
public:
    ModelManager(Log* log, MemoryManager* memoryManager, FileManager* fileManager, TimeManager* timeManager,
                 RenderSystem* renderSystem, CameraManager* cameraManager, LightManager* lightManager,
                 ShaderManager* shaderManager);
    ~ModelManager();
    ModelManager(const ModelManager&) = delete;
    ModelManager& operator=(const ModelManager&) = delete;

    // The frame: nothing while the render system is not ready.
    void Update();
    Model* CloneModel(const Model* source, uint32_t extraFlags);
    // Never none: a model that cannot be loaded becomes a 1 x 1 x 1 box about
    // the origin with the default descriptor and the given camera.
    Model* LoadModel(const std::string& fileName, Camera* camera, uint32_t extraFlags);
    // Loads into a model the caller holds (one of the manager's or a template
    // of its own); the camera becomes the default one. On failure the same
    // unit box.
    void ReloadModel(uint32_t extraFlags, Model* model, const std::string& fileName);
    Model* CreateModel(uint32_t flags, uint32_t vertexCount, Camera* camera);
    Model* CreateBox(const ShaderDescriptor& descriptor, const Vector3& min, const Vector3& max);
    // None does nothing. While deletion is deferred the model is only hidden
    // and queued.
    void DeleteModel(Model* model);
    Model* AddModel(Model* model);
    // Turning deferral off deletes every queued model.
    void SetDeferredDeletion(bool on);

    // Puts the listed models into draw order.
    static void SortDrawList(std::vector<Model*>& list);

    Log* log;
    MemoryManager* memoryManager;
    FileManager* fileManager;
    TimeManager* timeManager;
    RenderSystem* renderSystem;
    CameraManager* cameraManager;
    LightManager* lightManager;
    ShaderManager* shaderManager;
    SlotTable<Model> models;
    // Rebuilt every frame; its capacity is kept at least the slot count, so
    // queuing never allocates.
    std::vector<Model*> drawList;
    std::list<Model*> deferredModels;
    // Draws runs of like small models in one call each.
    std::unique_ptr<ModelBatch> batch;
    bool deferredDeletion = false;
    // The last frame's statistics.
    uint32_t triangleCount = 0;
    uint32_t visibleTriangleCount = 0;
    uint32_t visibleModelCount = 0;
    uint32_t drawnModelCount = 0;
    // Visible models left out because their box lies outside their camera's
    // view.
    uint32_t culledModelCount = 0;

    // Whether any part of the model's box may lie in its perspective
    // camera's view (the camera's frustum of the current frame).
    static bool InView(const Model& model);

private:
    void MakeUnitBox(Model* model, Camera* camera);
};

} // namespace VantorEngine
