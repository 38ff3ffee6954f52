/*
 * Keeps a fixed pool of sprite records and turns the live ones into camera-facing quads of one
 * model. Create builds the model, writes the indices and texture coordinates that Update leaves
 * alone, and then fills the pool; AddSprite takes records through the free list. Update gathers
 * the live records in the draw list, writes their corners and colours to the front of the vertex
 * buffer and cuts the index count to match. Until Create has run, AddSprite finds no record and
 * Update returns at once.
 */
#include "engine/render/SpriteBatch.h"

#include "engine/core/Matrix4.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraManager.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/VertexBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VantorEngine {

namespace {

// Offsets inside a vertex of format 1: position, normal, packed colour,
// texture coordinate.
constexpr uint32_t PositionOffset = 0;
// Three position floats, three normal floats and the four-byte colour come first: 12 + 12 + 4 =
// 28.
constexpr uint32_t TextureOffset = 28;

// Copies bytes instead of casting the pointer, so the destination needs no float alignment.
void WriteFloats(uint8_t* vertex, uint32_t offset, const float* values, size_t count)
{
    std::memcpy(vertex + offset, values, count * sizeof(float));
}

} // namespace

// A batch that was never created still has released set, so the null model manager is not reached.
// After Create, the model manager must outlive the batch.
SpriteBatch::~SpriteBatch()
{
    Release();
}

void SpriteBatch::Create(uint32_t count, Log* newLog, MemoryManager* newMemoryManager, CameraManager* newCameraManager,
                         ShaderManager* newShaderManager, ModelManager* newModelManager,
                         const ShaderDescriptor& descriptor, Camera* newCamera)
{
    // The old model has to go back to the manager that made it, so this comes before the pointers
    // are replaced.
    Release();
    log = newLog;
    memoryManager = newMemoryManager;
    cameraManager = newCameraManager;
    shaderManager = newShaderManager;
    modelManager = newModelManager;
    released = false;
    camera = newCamera ? newCamera : cameraManager->defaultCamera;

    model = modelManager->CreateModel(BatchModelFlags, 4 * count, camera);
    model->SetSurface(0, 6 * count, shaderManager->Register(descriptor));

    // Quad k: vertices 4k .. 4k+3, triangles (4k, 4k+1, 4k+2) and (4k+2, 4k+1, 4k+3).
    std::vector<uint32_t> indices(size_t(6) * count);
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t v = 4 * k;
        // Both triangles share the edge v + 1, v + 2 and wind the same way. Quad 2 gives 8, 9, 10
        // and 10, 9, 11.
        const uint32_t quad[6] = {v, v + 1, v + 2, v + 2, v + 1, v + 3};
        std::copy(quad, quad + 6, indices.begin() + 6 * k);
    }
    model->surfaces[0]->indexBuffer->SetIndices(6 * count, indices.data());

    VertexBuffer* vertices = model->vertexBuffer.get();
    const uint32_t stride = vertices->VertexSize();
    // Same corner order as in Update: the first coordinate grows along the camera's right axis,
    // the second along its up axis.
    const float corners[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    auto* bytes = static_cast<uint8_t*>(vertices->Lock(0, int32_t(4 * count)));
    for (uint32_t v = 0; v < 4 * count; ++v)
        WriteFloats(bytes + size_t(v) * stride, TextureOffset, corners[v % 4], 2);
    vertices->Unlock();

    CreateSprites(count);
}

void SpriteBatch::CreateSprites(uint32_t count)
{
    spriteCount = count;
    sprites.assign(count, Sprite());
    freeSprites.clear();
    freeSprites.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        freeSprites.push_back(i);
    // Sized for the case that every sprite is live, so Update can store by index without growing
    // it.
    drawList.assign(count, nullptr);
    centre = Vector3();
    depthSort = 1;
}

uint32_t SpriteBatch::AddSprite(const Vector3& position, float size, const Color& colour)
{
    if (freeSprites.empty())
        return NoSprite;
    const uint32_t index = freeSprites.back();
    freeSprites.pop_back();
    Sprite& sprite = sprites[index];
    // From here on Update draws the record; a stale depth does no harm, as Update rewrites it
    // before sorting.
    sprite.free = 0;
    sprite.position = position;
    sprite.size = size;
    sprite.colour = colour;
    sprite.rotation = 0.0f;
    return index;
}

void SpriteBatch::Release()
{
    if (released)
        return;
    modelManager->DeleteModel(model);
    model = nullptr;
    sprites.clear();
    freeSprites.clear();
    // These pointers refer to the records just destroyed.
    drawList.clear();
    spriteCount = 0;
    released = true;
}

void SpriteBatch::Update()
{
    if (released || !model || !(model->flags & ModelFlags::Visible))
        return;
    const Vector3 eye = camera->position;
    const Vector3 right = camera->rightAxis;
    const Vector3 up = camera->upAxis;
    const Vector3 look = camera->lookAxis;
    // Keeps this value when no sprite is live, since the division at the end is then skipped.
    centre = Vector3();

    size_t live = 0;
    for (Sprite& sprite : sprites) {
        if (sprite.free)
            continue;
        if (depthSort) {
            const Vector3 toEye = eye - sprite.position;
            sprite.depth = toEye.x * look.x + toEye.y * look.y + toEye.z * look.z;
        }
        // Live records are packed without gaps: if only records 1 and 4 are live, entries 0 and 1
        // point to them. Entries from live onwards may be left from earlier frames and are not
        // read.
        drawList[live++] = &sprite;
    }
    // Only pointers move, so the indices held by owners stay valid. Without the sort, quads follow
    // record order.
    if (depthSort)
        std::sort(drawList.begin(), drawList.begin() + live,
                  [](const Sprite* a, const Sprite* b) { return a->depth > b->depth; });

    VertexBuffer* vertices = model->vertexBuffer.get();
    const uint32_t stride = vertices->VertexSize();
    // With no live sprite the buffer is not locked, and the null pointer makes the Unlock below be
    // skipped too.
    auto* bytes = live ? static_cast<uint8_t*>(vertices->Lock(0, int32_t(4 * live))) : nullptr;
    for (size_t i = 0; i < live; ++i) {
        const Sprite& sprite = *drawList[i];
        const Vector3 p = sprite.position;
        const float s = sprite.size;
        centre = centre + p;
        // With p (10, 0, 0), s 2, right along x and up along y, the corners are (8, -2), (8, 2),
        // (12, -2) and (12, 2), all at z 0.
        Vector3 corners[4] = {p + (-right - up) * s, p + (up - right) * s, p + (right - up) * s, p + (right + up) * s};
        if (std::fabs(sprite.rotation) > 0.0001f) {
            // The matrix turns about an axis through the origin, so each corner is taken relative
            // to p and moved back afterwards.
            const Matrix4 turn = Matrix4::RotationAxis(look, sprite.rotation);
            for (Vector3& corner : corners)
                corner = p + turn.TransformPoint(corner - p);
        }
        const uint32_t packed = vertices->PackColor(sprite.colour);
        for (int c = 0; c < 4; ++c) {
            uint8_t* vertex = bytes + (i * 4 + size_t(c)) * stride;
            const float xyz[3] = {corners[c].x, corners[c].y, corners[c].z};
            WriteFloats(vertex, PositionOffset, xyz, 3);
            std::memcpy(vertex + VertexBuffer::ColorOffset, &packed, sizeof(packed));
        }
    }
    if (bytes)
        vertices->Unlock();
    if (live > 0)
        centre = centre / float(live);

    IndexBuffer* indices = model->surfaces[0]->indexBuffer;
    // Quads past the live ones keep old vertices but fall outside the count: 3 live sprites give
    // 18 indices, none gives 0.
    indices->indexCount = uint32_t(6 * live);
    indices->rangeChanged = true;
}

} // namespace VantorEngine
