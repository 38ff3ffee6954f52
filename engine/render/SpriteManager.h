#pragma once
// Owns every sprite batch: creates and deletes them and rebuilds each live
// batch's quads once per frame, after the particle systems have moved their
// particles and before the models are drawn.
#include "engine/core/SlotTable.h"

#include <cstdint>

namespace VantorEngine {

class Camera;
class CameraManager;
class Log;
class MemoryManager;
class ModelManager;
class ShaderDescriptor;
class ShaderManager;
class SpriteBatch;

class SpriteManager {
public:
    SpriteManager(Log* log, MemoryManager* memoryManager, CameraManager* cameraManager, ShaderManager* shaderManager,
                  ModelManager* modelManager);
    // Every live batch is released and deleted.
    ~SpriteManager();
    SpriteManager(const SpriteManager&) = delete;
    SpriteManager& operator=(const SpriteManager&) = delete;

    // SpriteBatch::Update of every live batch, in creation order.
    void Update();
    // A new batch of spriteCount sprites drawn with the descriptor and the
    // camera (the default camera when none).
    SpriteBatch* CreateBatch(uint32_t spriteCount, const ShaderDescriptor& descriptor, Camera* camera);
    // Releases and deletes a batch of this manager; none does nothing.
    void DeleteBatch(SpriteBatch* batch);
    // Takes ownership of a batch; returns it.
    SpriteBatch* AddBatch(SpriteBatch* batch);

    Log* log;
    MemoryManager* memoryManager;
    CameraManager* cameraManager;
    ShaderManager* shaderManager;
    ModelManager* modelManager;
    SlotTable<SpriteBatch> batches;
};

} // namespace VantorEngine
