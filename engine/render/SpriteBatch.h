#pragma once
// Many camera-facing squares, its sprites, drawn as one model. The batch owns
// a fixed number of sprites; owners take free ones with AddSprite, place,
// size and colour them, and give them back by setting the sprite's free flag
// and appending its index to freeSprites. Once per frame the batch turns its
// live sprites into quads facing its camera (farthest first while depth
// sorting is on), writes them into its model's vertices and limits the
// model's index count to the live quads; the model manager draws them with
// the batch's shader like any other model. Hiding the model stops the batch.
//
// Nothing is allocated per frame: sprites, vertices, indices, the free list
// and the draw list are sized once at Create.
#include "engine/core/Vector3.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <vector>

namespace VantorEngine {

class Camera;
class CameraManager;
class Log;
class MemoryManager;
class Model;
class ModelManager;
class ShaderDescriptor;
class ShaderManager;

class SpriteBatch {
public:
    // What AddSprite returns when every sprite is in use; never a sprite index.
    static constexpr uint32_t NoSprite = 0xFFFFFFFFu;
    // The model's flags: visible, refit bounds every frame, draw class B,
    // Z test, vertex colours, triangle lists, static vertices, no Z write.
    static constexpr uint32_t BatchModelFlags = 0xC84A9;

    SpriteBatch() = default;
    // Release.
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // Release, then a model of 4 vertices and 6 indices per sprite drawn with
    // the descriptor and the camera (the default camera when none), and
    // spriteCount free sprites.
    void Create(uint32_t spriteCount, Log* log, MemoryManager* memoryManager, CameraManager* cameraManager,
                ShaderManager* shaderManager, ModelManager* modelManager, const ShaderDescriptor& descriptor,
                Camera* camera);
    // Deletes the model and the sprites; nothing happens when released.
    void Release();
    // The free sprite at the back of freeSprites, in use now at the position
    // with the size and colour and no rotation; its index. NoSprite, taking
    // nothing, when every sprite is in use.
    uint32_t AddSprite(const Vector3& position, float size, const Color& colour);
    // One frame: the live sprites become the model's quads.
    void Update();

    // The sprite records of Create alone, all free, indices 0 .. count - 1
    // appended to freeSprites so that the first AddSprite takes count - 1.
    // Create calls it after making the model.
    void CreateSprites(uint32_t count);

    bool released = true;
    Log* log = nullptr;
    MemoryManager* memoryManager = nullptr;
    CameraManager* cameraManager = nullptr;
    ModelManager* modelManager = nullptr;
    ShaderManager* shaderManager = nullptr;
    // Taken from the back: the sprite given back last is reused first.
    std::vector<uint32_t> freeSprites;
    uint32_t spriteCount = 0;
    std::vector<Sprite> sprites;
    // The first entries are the live sprites of the last update, in draw order.
    std::vector<Sprite*> drawList;
    Camera* camera = nullptr;
    Model* model = nullptr;
    // On: sprites are drawn farthest first.
    uint8_t depthSort = 1;
    // Mean position of the live sprites at the last update.
    Vector3 centre;
};

} // namespace VantorEngine
