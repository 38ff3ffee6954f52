/*
 * Holds the sprite batches in a slot table and hands each new one the engine objects given to the
 * constructor. Those objects are only pointed to, and the model manager must outlive the batches,
 * which delete their models through it.
 */
#include "engine/render/SpriteManager.h"

#include "engine/render/SpriteBatch.h"

namespace VantorEngine {

SpriteManager::SpriteManager(Log* newLog, MemoryManager* newMemoryManager, CameraManager* newCameraManager,
                             ShaderManager* newShaderManager, ModelManager* newModelManager)
    : log(newLog), memoryManager(newMemoryManager), cameraManager(newCameraManager), shaderManager(newShaderManager),
      modelManager(newModelManager)
{}

// The slot table deletes the live batches; each releases its model as it goes.
SpriteManager::~SpriteManager() = default;

void SpriteManager::Update()
{
    // Hidden batches are visited too; each returns early by itself.
    batches.ForEach([](SpriteBatch* batch) { batch->Update(); });
}

SpriteBatch* SpriteManager::CreateBatch(uint32_t spriteCount, const ShaderDescriptor& descriptor, Camera* camera)
{
    auto* batch = new SpriteBatch();
    // The batch is complete before it enters the table, so Update does not meet a half-made one.
    batch->Create(spriteCount, log, memoryManager, cameraManager, shaderManager, modelManager, descriptor, camera);
    return AddBatch(batch);
}

void SpriteManager::DeleteBatch(SpriteBatch* batch)
{
    batches.Destroy(batch);
}

SpriteBatch* SpriteManager::AddBatch(SpriteBatch* batch)
{
    return batches.Add(batch);
}

} // namespace VantorEngine
