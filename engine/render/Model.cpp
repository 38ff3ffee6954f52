/*
 * Builds models from files, simple shapes or other models, brings them up to date and draws them.
 * Each creator begins with Start, which drops the old content, and then fills the vertex buffer,
 * surfaces, octree and animation. Update must run before Render: it advances the animation,
 * collects and orders the visible surfaces and writes morphed or skinned vertices, and Render
 * draws just the surfaces Update left in visibleSurfaces. The flags choose the path through both,
 * and a model marked empty is neither updated nor drawn.
 */
#include "engine/render/Model.h"

#include "engine/core/BoundingBox.h"
#include "engine/core/Color.h"
#include "engine/core/Error.h"
#include "engine/core/MemoryManager.h"
#include "engine/core/StringUtils.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraManager.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/LightManager.h"
#include "engine/render/ModelDeformation.h"
#include "engine/render/ModelFile.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/VertexBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VantorEngine {

namespace {

// Byte offsets inside a vertex of either format: position and normal first,
// the texture coordinate in the last eight bytes.
constexpr uint32_t NormalOffset = 12;
// Counted from the end because a colour may lie between the normal and the coordinate: a 32-byte
// vertex has it at 24, a 36-byte one at 28.
uint32_t TextureOffset(const VertexBuffer& buffer)
{
    return buffer.VertexSize() - 8;
}

// Copies with memcpy since the target is raw bytes. Whatever lies between the normal and the
// texture coordinate is not touched, so a colour stored there stays.
void StoreVertex(uint8_t* vertex, uint32_t textureOffset, const ModelVertex& source)
{
    const float position[3] = {source.position.x, source.position.y, source.position.z};
    const float normal[3] = {source.normal.x, source.normal.y, source.normal.z};
    const float uv[2] = {source.u, source.v};
    std::memcpy(vertex, position, sizeof position);
    std::memcpy(vertex + NormalOffset, normal, sizeof normal);
    std::memcpy(vertex + textureOffset, uv, sizeof uv);
}

Vector3 LoadPosition(const uint8_t* vertex)
{
    float xyz[3];
    std::memcpy(xyz, vertex, sizeof xyz);
    return Vector3(xyz[0], xyz[1], xyz[2]);
}

float Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The box's faces: normal, four corners as (x, y, z) picks of min (0) or max
// (1), and the four texture coordinates.
struct BoxFace {
    float normal[3];
    int corners[4][3];
    float uv[4][2];
};
// The corners run around each face so that the cross product of its first two edges points along
// the normal. In the first face the edges are (0, 1, 0) and (1, 0, 0), whose product is (0, 0,
// -1). Listing corners in another order could turn a face round for culling.
const BoxFace BoxFaces[6] = {
    {{0, 0, -1}, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{1, 0}, {1, 1}, {0, 1}, {0, 0}}},
    {{0, 0, 1}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
    {{0, -1, 0}, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
    {{1, 0, 0}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
    {{0, 1, 0}, {{1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
    {{-1, 0, 0}, {{0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
};

} // namespace

Model::Model()
{
    Reset();
}

Model::~Model()
{
    Clear();
}

// Puts every field listed here back to its starting value. The release calls let go of the
// pointers without deleting anything, so the objects must be gone already: Clear resets them
// first, and in the constructor there are none yet.
void Model::Reset()
{
    name = "Unknown";
    flags = 0;
    frameCount = 0;
    animation.release();
    vertexBuffer.release();
    skeleton.release();
    octree.release();
    surfaceCount = 0;
    visibleSurfaceCount = 0;
    camera = nullptr;
    world.SetIdentity();
    base.SetIdentity();
    triangleCount = visibleTriangleCount = 0;
    sortKey = 0.0f;
}

void Model::Clear()
{
    // Makes a repeated Clear harmless, so Start, a failed Load and the destructor can call it
    // without asking what state the model is in.
    if (empty)
        return;
    // Surfaces first: each releases its descriptor registrations.
    surfaces.clear();
    visibleSurfaces.clear();
    skin.clear();
    morph.clear();
    // The surfaces were built with this buffer's plain pointer, which is one more reason why they
    // go before it.
    vertexBuffer.reset();
    skeleton.reset();
    keyframes.clear();
    animation.reset();
    octree.reset();
    empty = 1;
    Reset();
}

// Clear has to come before the new managers are stored, because the old surfaces give up their
// registrations with the managers they were made with. From here on the model counts as filled, so
// a creator that fails must call Clear again, as Load does.
void Model::Start(Log* newLog, MemoryManager* newMemoryManager, FileManager* newFileManager,
                  TimeManager* newTimeManager, RenderSystem* newRenderSystem, CameraManager* newCameraManager,
                  LightManager* newLightManager, ShaderManager* newShaderManager)
{
    Clear();
    empty = 0;
    log = newLog;
    memoryManager = newMemoryManager;
    fileManager = newFileManager;
    timeManager = newTimeManager;
    renderSystem = newRenderSystem;
    cameraManager = newCameraManager;
    lightManager = newLightManager;
    shaderManager = newShaderManager;
}

// Takes the format from flags, which must therefore be set before the call. A buffer with colours
// starts opaque white.
void Model::CreateVertexBuffer(uint32_t vertexCount)
{
    const int32_t format = (flags & ModelFlags::VertexColours) ? 1 : 0;
    vertexBuffer.reset(renderSystem->CreateVertexBuffer(format, static_cast<int32_t>(vertexCount), false));
    if (format == 1)
        vertexBuffer->SetColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
}

// Needs frameCount to be set, since the animation controller is built with it. The surface slots
// stay null until SetSurface fills them, which is why the loops over surfaces test each pointer.
// Without a given camera the manager's default is used, or none when there is no manager.
void Model::FinishCreation(uint32_t slots, Camera* givenCamera)
{
    surfaceCount = slots;
    surfaces.resize(slots);
    visibleSurfaces.assign(slots, 0);
    animation = std::make_unique<AnimationController>(frameCount, log, memoryManager, timeManager);
    camera = givenCamera ? givenCamera : (cameraManager ? cameraManager->defaultCamera : nullptr);
    world.SetIdentity();
    base.SetIdentity();
    sortKey = 0.0f;
    triangleCount = visibleTriangleCount = 0;
}

// Makes the root a leaf that spans all surfaces from 0 to surfaceCount - 1, so surfaceCount must
// be final by now. The root's box is left to the caller.
void Model::UseDefaultOctree()
{
    octree = std::make_unique<Octree>(Octree::CreateDefault(memoryManager, fileManager, log));
    OctreeNode& node = octree->nodes[0];
    node.leaf = 1;
    node.value = 0;
    node.firstSurface = 0;
    node.surfaceCount = surfaceCount;
}

// Shared end of CreateBox and CreateTorus, which set flags and frameCount first. The order
// matters: the surface takes the vertex buffer's pointer, and FitOctree reads both the vertices
// and the indices, so it comes last.
void Model::FinishSolid(const std::vector<ModelVertex>& vertices, const std::vector<uint32_t>& indices,
                        const ShaderDescriptor& descriptor, Camera* givenCamera)
{
    CreateVertexBuffer(static_cast<uint32_t>(vertices.size()));
    WriteVertices(vertices.data(), static_cast<uint32_t>(vertices.size()));
    FinishCreation(1, givenCamera);
    const uint32_t indexCount = static_cast<uint32_t>(indices.size());
    SetSurface(0, indexCount, shaderManager->Register(descriptor));
    surfaces[0]->indexBuffer->SetIndices(indexCount, indices.data());
    surfaces[0]->UpdateTriangleCount();
    UseDefaultOctree();
    FitOctree();
}

// The caller must pass no more vertices than the buffer was created for, and count records must be
// readable at source. An empty request returns before the buffer is locked.
void Model::WriteVertices(const ModelVertex* source, uint32_t count)
{
    const uint32_t stride = vertexBuffer->VertexSize();
    if (count == 0 || stride == 0)
        return;
    auto* bytes = static_cast<uint8_t*>(vertexBuffer->Lock(0, static_cast<int32_t>(count)));
    for (uint32_t v = 0; v < count; ++v)
        StoreVertex(bytes + static_cast<size_t>(v) * stride, TextureOffset(*vertexBuffer), source[v]);
    vertexBuffer->Unlock();
}

// Replaces the model with one read from a file, plus two companions of the same name: the srf
// library for the shaders and the otf file for the octree. The former content is gone even when
// the load fails, and the model is then empty.
bool Model::Load(Log* newLog, MemoryManager* newMemoryManager, FileManager* newFileManager, TimeManager* newTimeManager,
                 RenderSystem* newRenderSystem, CameraManager* newCameraManager, LightManager* newLightManager,
                 ShaderManager* newShaderManager, const std::string& fileName, Camera* givenCamera, uint32_t extraFlags)
{
    Start(newLog, newMemoryManager, newFileManager, newTimeManager, newRenderSystem, newCameraManager, newLightManager,
          newShaderManager);
    // A name without a colon is taken from the models folder, so "ship" becomes
    // "data\models\ship"; one with a colon, such as a path with a drive letter, is used as it
    // stands.
    const std::string path = fileName.find(':') == std::string::npos ? "data\\models\\" + fileName : fileName;

    // The whole file is read and checked before anything is built from it.
    ModelFile file;
    if (!file.Load(fileManager, path, extraFlags, log)) {
        Clear();
        return false;
    }
    name = path;
    flags = file.flags;
    frameCount = file.frameCount;
    const bool morphModel = flags & ModelFlags::Morph;
    const bool skinnedModel = flags & ModelFlags::Skinned;

    if (skinnedModel) {
        // The bone count is read here, before the next line moves the bones out of the file
        // record.
        skeleton = std::make_unique<Skeleton>(memoryManager, static_cast<uint32_t>(file.bones.size()), log);
        skeleton->bones = std::move(file.bones);
        keyframes = std::move(file.keyframes);
    }
    CreateVertexBuffer(file.vertexBufferSize);
    // A morph model's records cover all its frames, more than the buffer is meant to hold, so they
    // are kept aside and Update blends them into the buffer. The others are written once now, and
    // a skinned model also keeps its skin for later updates.
    if (morphModel) {
        morph = std::move(file.vertices);
    } else {
        WriteVertices(file.vertices.data(), file.vertexBufferSize);
        skin = std::move(file.skin);
    }

    surfaceCount = static_cast<uint32_t>(file.surfaces.size());
    surfaces.resize(surfaceCount);
    visibleSurfaces.assign(surfaceCount, 0);
    std::string library = path;
    ChangeExtension(library, "srf");
    for (uint32_t i = 0; i < surfaceCount; ++i) {
        const ModelFileSurface& stored = file.surfaces[i];
        const uint32_t indexCount = static_cast<uint32_t>(stored.indices.size());
        SetSurface(i, indexCount, shaderManager->RegisterFromFile(library, stored.shaderEntry));
        surfaces[i]->indexBuffer->SetIndices(indexCount, stored.indices.data());
        surfaces[i]->UpdateTriangleCount();
    }

    std::string octreePath = path;
    ChangeExtension(octreePath, "otf");
    // The octree file is optional: an engine Error while loading it is caught, and one leaf over
    // all surfaces takes its place.
    try {
        octree = std::make_unique<Octree>(Octree::Load(octreePath, memoryManager, log, fileManager, surfaceCount));
    } catch (const Error&) {
        UseDefaultOctree();
        // FitOctree measures what is in the vertex buffer, and a morph model's buffer has not been
        // written yet, so stored records go in first. The smaller of the two sizes keeps the copy
        // inside both arrays.
        if (morphModel)
            WriteVertices(morph.data(), std::min<uint32_t>(file.vertexBufferSize, static_cast<uint32_t>(morph.size())));
        // A skinned model's box comes from its bones at the first update.
        if (!skinnedModel)
            FitOctree();
    }

    animation = std::make_unique<AnimationController>(frameCount, log, memoryManager, timeManager);
    animation->speed = file.speed;
    camera = givenCamera ? givenCamera : cameraManager->defaultCamera;
    world.SetIdentity();
    base.SetIdentity();
    sortKey = 0.0f;
    triangleCount = visibleTriangleCount = 0;
    return true;
}

// Makes a model with a vertex buffer and one vacant surface slot for the owner to fill through
// SetSurface. Until a surface with triangles is there, nothing is drawn.
void Model::CreateEmpty(Log* newLog, MemoryManager* newMemoryManager, FileManager* newFileManager,
                        TimeManager* newTimeManager, RenderSystem* newRenderSystem, CameraManager* newCameraManager,
                        LightManager* newLightManager, ShaderManager* newShaderManager, uint32_t modelFlags,
                        uint32_t vertexCount, Camera* givenCamera)
{
    Start(newLog, newMemoryManager, newFileManager, newTimeManager, newRenderSystem, newCameraManager, newLightManager,
          newShaderManager);
    flags = modelFlags;
    frameCount = 1;
    CreateVertexBuffer(vertexCount);
    FinishCreation(1, givenCamera);
    UseDefaultOctree();
    // With no vertices to measure, a box 20000 units wide on each axis stands in. Update replaces
    // it only for a model with RefitBox or a skeleton.
    octree->nodes[0].box.Set(Vector3(-10000.0f, -10000.0f, -10000.0f), Vector3(10000.0f, 10000.0f, 10000.0f));
}

// Each face gets four vertices of its own, because neighbouring faces share positions but not
// normals: 24 vertices and 36 indices in all.
void Model::CreateBox(Log* newLog, MemoryManager* newMemoryManager, FileManager* newFileManager,
                      TimeManager* newTimeManager, RenderSystem* newRenderSystem, CameraManager* newCameraManager,
                      LightManager* newLightManager, ShaderManager* newShaderManager,
                      const ShaderDescriptor& descriptor, const Vector3& min, const Vector3& max, Camera* givenCamera)
{
    Start(newLog, newMemoryManager, newFileManager, newTimeManager, newRenderSystem, newCameraManager, newLightManager,
          newShaderManager);
    flags = ModelFlags::SolidStatic;
    frameCount = 1;
    std::vector<ModelVertex> vertices;
    std::vector<uint32_t> indices;
    for (const BoxFace& face : BoxFaces) {
        const uint32_t a = static_cast<uint32_t>(vertices.size());
        for (int k = 0; k < 4; ++k) {
            ModelVertex vertex;
            vertex.position = Vector3(face.corners[k][0] ? max.x : min.x, face.corners[k][1] ? max.y : min.y,
                                      face.corners[k][2] ? max.z : min.z);
            vertex.normal = Vector3(face.normal[0], face.normal[1], face.normal[2]);
            vertex.u = face.uv[k][0];
            vertex.v = face.uv[k][1];
            vertices.push_back(vertex);
        }
        // Two triangles that share the diagonal from corner 0 to corner 2. The second face starts
        // at a = 4 and adds 4, 5, 6 and 6, 7, 4.
        indices.insert(indices.end(), {a, a + 1, a + 2, a + 2, a + 3, a});
    }
    FinishSolid(vertices, indices, descriptor, givenCamera);
}

void Model::CreateTorus(Log* newLog, MemoryManager* newMemoryManager, FileManager* newFileManager,
                        TimeManager* newTimeManager, RenderSystem* newRenderSystem, CameraManager* newCameraManager,
                        LightManager* newLightManager, ShaderManager* newShaderManager,
                        const ShaderDescriptor& descriptor, float majorRadius, float minorRadius)
{
    Start(newLog, newMemoryManager, newFileManager, newTimeManager, newRenderSystem, newCameraManager, newLightManager,
          newShaderManager);
    flags = ModelFlags::SolidStatic;
    frameCount = 1;
    // Nine by nine vertices for eight by eight cells. The last row and column repeat the positions
    // of the first but carry the far end of the texture coordinates; sharing them would squeeze
    // the whole texture backwards into the closing cells.
    std::vector<ModelVertex> vertices(81);
    for (int i = 0; i <= 8; ++i) {
        for (int j = 0; j <= 8; ++j) {
            const float g = static_cast<float>(i) * 0.125f;
            const float h = static_cast<float>(j) * 0.125f;
            // The 0.1 radian offset only turns the starting point around the circle; row 8 still
            // meets row 0, a full turn later.
            const float a = g * 6.2831855f + 0.1f;
            const float b = h * 6.2831855f + 0.1f;
            ModelVertex& vertex = vertices[static_cast<size_t>(9 * i + j)];
            const float ring = majorRadius + minorRadius * std::cos(b);
            vertex.position = Vector3(std::cos(a) * ring, std::sin(a) * ring, minorRadius * std::sin(b));
            vertex.normal = Vector3(std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b));
            vertex.u = 10.0f * g;
            vertex.v = 4.0f * h;
        }
    }
    std::vector<uint32_t> indices;
    for (uint32_t i = 0; i < 8; ++i) {
        for (uint32_t c = 0; c < 8; ++c) {
            // k is the cell's second vertex. For i = 1 and c = 2 it is 12, which gives the
            // triangles 11, 20, 12 and 12, 20, 21, where 20 and 21 lie one row further on.
            const uint32_t k = 9 * i + c + 1;
            indices.insert(indices.end(), {k - 1, k + 8, k, k, k + 8, k + 9});
        }
    }
    FinishSolid(vertices, indices, descriptor, nullptr);
}

// Makes this model a copy of the source with its own buffer, surfaces, skeleton and octree. The
// extra flags can add to the source's flags but not remove any. The source must be another model,
// since Start clears this one before anything is read.
void Model::Copy(const Model& source, uint32_t extraFlags)
{
    Start(source.log, source.memoryManager, source.fileManager, source.timeManager, source.renderSystem,
          source.cameraManager, source.lightManager, source.shaderManager);
    flags = source.flags | extraFlags;
    frameCount = source.frameCount;
    if ((flags & ModelFlags::Skinned) && source.skeleton) {
        skeleton = std::make_unique<Skeleton>(*source.skeleton);
        if (skeleton->boneCount > 0)
            keyframes = source.keyframes;
    }
    // Converted, not just copied: extraFlags may ask for vertex colours that the source's buffer
    // lacks.
    if (source.vertexBuffer)
        vertexBuffer.reset(
            renderSystem->ConvertVertexBuffer((flags & ModelFlags::VertexColours) ? 1 : 0, source.vertexBuffer.get()));
    if (flags & ModelFlags::Morph)
        morph = source.morph;
    else if (flags & ModelFlags::Skinned)
        skin = source.skin;

    surfaceCount = source.surfaceCount;
    surfaces.resize(surfaceCount);
    // The surfaces are rebuilt against this model's vertex buffer, so that buffer has to exist
    // first. Null slots stay null to keep the indices the same.
    for (uint32_t i = 0; i < surfaceCount; ++i)
        if (source.surfaces[i])
            surfaces[i] = std::make_unique<ModelSurface>(*source.surfaces[i], vertexBuffer.get());
    visibleSurfaces.assign(surfaceCount, 0);
    visibleSurfaceCount = 0;
    if (source.octree)
        octree = std::make_unique<Octree>(*source.octree);
    if (source.animation)
        animation = std::make_unique<AnimationController>(*source.animation);

    camera = source.camera ? source.camera : (cameraManager ? cameraManager->defaultCamera : nullptr);
    world = source.world;
    if (octree)
        octree->SetTransform(world);
    base = source.base;
    sortKey = source.sortKey;
    name = source.name;
    // With no visible surfaces or triangles counted, the copy is not drawn until its own Update
    // has run.
    triangleCount = visibleTriangleCount = 0;
}

// Replaces whatever the slot held. The surface receives the plain pointer of the vertex buffer,
// which must exist by now, and is a strip unless the TriangleList flag is set. Only the index
// count is given here; the callers fill in the indices afterwards.
void Model::SetSurface(uint32_t surfaceIndex, uint32_t indexCount, uint32_t descriptorIndex)
{
    surfaces[surfaceIndex] = std::make_unique<ModelSurface>(log, renderSystem, memoryManager, shaderManager,
                                                            !(flags & ModelFlags::TriangleList), indexCount,
                                                            vertexBuffer.get(), descriptorIndex);
}

void Model::SetShader(const ShaderDescriptor& descriptor)
{
    for (auto& surface : surfaces)
        if (surface)
            surface->SetShader(descriptor);
}

// Registers each surface's present descriptor once more and remembers the index, so that SetShader
// can replace the descriptor and RestoreShaders can bring it back. Saving twice gives up the older
// hold, and only the latest state can be restored.
void Model::SaveShaders()
{
    for (auto& surface : surfaces) {
        if (!surface)
            continue;
        if (surface->heldDescriptorIndex >= 0)
            shaderManager->Release(static_cast<uint32_t>(surface->heldDescriptorIndex));
        surface->heldDescriptorIndex = static_cast<int32_t>(shaderManager->Register(*surface->descriptor));
    }
}

void Model::RestoreShaders()
{
    for (auto& surface : surfaces) {
        if (!surface || surface->heldDescriptorIndex < 0)
            continue;
        const uint32_t held = static_cast<uint32_t>(surface->heldDescriptorIndex);
        surface->SetShader(*shaderManager->GetDescriptor(held));
        // Released only after SetShader has read the descriptor that this registration holds. The
        // -1 below then makes a second restore do nothing.
        shaderManager->Release(held);
        surface->heldDescriptorIndex = -1;
    }
}

// Fits the box to the vertices the surfaces' indices use, so unused vertices do not widen it. A
// vertex is gathered once per index: a box model gives 36 points from its 24 vertices. With
// transformed set the points are taken through the world matrix first.
void Model::ComputeBoundingBox(BoundingBox& box, bool transformed)
{
    uint32_t count = 0;
    for (const auto& surface : surfaces)
        if (surface)
            count += surface->indexBuffer->indexCount;
    const uint32_t stride = vertexBuffer ? vertexBuffer->VertexSize() : 0;
    // Twelve bytes for each Vector3 of three floats. At least one is asked for, so a model without
    // indices does not request a block of zero bytes.
    auto* points = static_cast<Vector3*>(memoryManager->Allocate(std::max<uint32_t>(count, 1) * 12, true));
    uint32_t gathered = 0;
    for (const auto& surface : surfaces) {
        if (!surface || stride == 0)
            continue;
        for (uint32_t i = 0; i < surface->indexBuffer->indexCount; ++i) {
            const uint32_t index = surface->indexBuffer->GetIndex(i);
            // Indices beyond the buffer are left out, so gathered can end below count, and
            // FitPoints is given gathered.
            if (index >= static_cast<uint32_t>(vertexBuffer->vertexCount))
                continue;
            const Vector3 p = LoadPosition(vertexBuffer->vertices.data() + static_cast<size_t>(index) * stride);
            points[gathered++] = transformed ? world.TransformPoint(p) : p;
        }
    }
    box.FitPoints(static_cast<int>(gathered), points);
    memoryManager->Free(points);
}

void Model::FitOctree()
{
    ComputeBoundingBox(octree->nodes[0].box, false);
}

void Model::Transform(const Matrix4& matrix)
{
    world = matrix * world;
    if (octree)
        octree->SetTransform(world);
}

// Goes back to base, which the creators set to identity and Copy takes from its source. The octree
// is moved along, as in Transform, so culling and drawing use the same place.
void Model::ResetTransform()
{
    world = base;
    if (octree)
        octree->SetTransform(world);
}

void Model::MorphVertices(uint32_t currentFrame, uint32_t nextFrame, float blend)
{
    const uint32_t stride = vertexBuffer->VertexSize();
    const uint32_t vertexCount = static_cast<uint32_t>(vertexBuffer->vertexCount);
    if (stride == 0 || vertexCount == 0 || frameCount == 0)
        return;
    // Frames past the end fall back to the last one: with 10 frames, 12 becomes 9. The test for no
    // frames above keeps frameCount - 1 from wrapping round.
    currentFrame = std::min(currentFrame, frameCount - 1);
    nextFrame = std::min(nextFrame, frameCount - 1);
    auto* bytes = static_cast<uint8_t*>(vertexBuffer->Lock(0, static_cast<int32_t>(vertexCount)));
    size_t offset = 0;
    // The stored records lie surface by surface, each block holding the surface's vertex span once
    // per frame. With a span of 100 and 10 frames the first surface takes records 0 to 999 and the
    // next starts at 1000.
    for (const auto& surface : surfaces) {
        if (!surface)
            continue;
        IndexBuffer& indices = *surface->indexBuffer;
        if (indices.rangeChanged)
            indices.UpdateRange();
        // The span is read after the range has been refreshed, since it sets both the block size
        // and the offset of every later surface. For the same reason a block that does not fit
        // ends the loop instead of being passed over; the unlock below is still reached.
        const uint32_t span = indices.span;
        const size_t records = static_cast<size_t>(span) * frameCount;
        // Indices an owner changed past the stored frames are not morphed.
        if (offset + records > morph.size() || static_cast<uint64_t>(indices.minimumIndex) + span > vertexCount)
            break;
        MorphSurface(morph.data() + offset, span, currentFrame, nextFrame, blend, bytes, indices.minimumIndex, stride,
                     TextureOffset(*vertexBuffer));
        offset += records;
    }
    vertexBuffer->Unlock();
}

void Model::OrderBlendedSurfacesLast()
{
    // Blended surfaces must be drawn over the finished opaque ones. The stable form keeps the
    // order within both groups: 0, 1, 2, 3 with 0 and 2 blended becomes 1, 3, 0, 2.
    std::stable_partition(visibleSurfaces.begin(), visibleSurfaces.begin() + visibleSurfaceCount,
                          [this](uint32_t index) {
                              const ModelSurface* surface = surfaces[index].get();
                              return !(surface && (surface->descriptor->flags & ShaderDescriptor::AlphaBlending));
                          });
}

// Prepares one frame for Render. A hidden or empty model returns at once, so its animation is not
// advanced here either.
void Model::Update(bool useOctree)
{
    if (!(flags & ModelFlags::Visible) || empty)
        return;
    uint32_t currentFrame = 0, nextFrame = 0;
    float blend = 0.0f;
    const bool skinnedModel = flags & ModelFlags::Skinned;
    if ((flags & (ModelFlags::Morph | ModelFlags::Skinned)) && animation) {
        animation->Update();
        currentFrame = animation->currentFrame;
        nextFrame = animation->nextFrame;
        blend = animation->blend;
    }
    BoundingBox& box = octree->nodes[0].box;
    // For models whose vertices may have changed since the box was fitted. This comes before
    // surfaces are collected, so the octree test sees the new box. A skinned model takes its box
    // from the skeleton instead.
    if ((flags & ModelFlags::RefitBox) && !skinnedModel) {
        ComputeBoundingBox(box, false);
        box.transform = world;
        box.Update(true);
    }
    if (skinnedModel && skeleton) {
        // The order is fixed: the bones are blended between the two frames, then updated, and only
        // then can the box be fitted to the pose. SetTransform follows because the box has just
        // been rewritten.
        skeleton->Interpolate(keyframes.data(), frameCount, currentFrame, nextFrame, blend);
        skeleton->Update();
        skeleton->FitBox(box);
        octree->SetTransform(world);
    }

    triangleCount = 0;
    for (auto& surface : surfaces) {
        if (!surface)
            continue;
        surface->UpdateTriangleCount();
        triangleCount += surface->triangleCount;
    }
    // CollectSurfaces writes surface indices into visibleSurfaces, which has one entry per
    // surface, and sets the count. Without the octree every slot is listed, null ones included, so
    // later loops test for them.
    if (useOctree) {
        octree->CollectSurfaces(visibleSurfaces.data(), visibleSurfaceCount);
    } else {
        visibleSurfaceCount = surfaceCount;
        for (uint32_t i = 0; i < surfaceCount; ++i)
            visibleSurfaces[i] = i;
    }
    visibleTriangleCount = 0;
    for (uint32_t i = 0; i < visibleSurfaceCount; ++i)
        if (const ModelSurface* surface = surfaces[visibleSurfaces[i]].get())
            visibleTriangleCount += surface->triangleCount;
    // Nothing in view: the sort key and the vertices keep their last values, which saves the
    // morphing or skinning.
    if (visibleSurfaceCount == 0)
        return;
    if (visibleSurfaceCount > 1)
        OrderBlendedSurfacesLast();
    // The offset between the camera and the box centre, measured along the look axis, so moving
    // sideways does not change it. With an axis of (0, 0, 1), a camera at z = 10 and a centre at z
    // = 4 the key is 6. KeepSortKey preserves a key the owner has set.
    if (!(flags & ModelFlags::KeepSortKey) && camera)
        sortKey = Dot(camera->position - octree->nodes[0].box.centre, camera->lookAxis);

    if (flags & ModelFlags::Morph) {
        MorphVertices(currentFrame, nextFrame, blend);
    } else if (skinnedModel && skeleton && vertexBuffer && vertexBuffer->VertexSize() > 0) {
        // The smaller count keeps the loop within both the skin records and the vertex buffer.
        const uint32_t count =
            std::min<uint32_t>(static_cast<uint32_t>(vertexBuffer->vertexCount), static_cast<uint32_t>(skin.size()));
        auto* bytes = static_cast<uint8_t*>(vertexBuffer->Lock(0, vertexBuffer->vertexCount));
        SkinVertices(skin.data(), count, *skeleton, bytes, vertexBuffer->VertexSize());
        vertexBuffer->Unlock();
    }
}

// Sets the device state shared by all surfaces of the model; Render calls it once, before the
// passes.
void Model::ApplyDrawState(const Matrix4& worldMatrix)
{
    const bool zBias = flags & ModelFlags::ZBias;
    // The camera manager remembers the camera and depth bias applied last, so models in a row that
    // share both do not apply the camera again. A model without a camera draws with whatever was
    // applied before it.
    if (camera && (camera != cameraManager->currentCamera || zBias != cameraManager->currentZBias)) {
        cameraManager->currentCamera = camera;
        cameraManager->currentZBias = zBias;
        if (zBias)
            camera->ApplyZBiased();
        else
            camera->Apply();
    }
    const bool lit = flags & ModelFlags::Lighting;
    lightManager->SetLighting(lit);
    // A world matrix that scales also changes the length of the normals and with it the
    // brightness, so they are normalised while lighting is on.
    renderSystem->SetNormalizeNormals(lit);
    renderSystem->SetWorldMatrix(worldMatrix);
    const bool backdrop = flags & ModelFlags::Backdrop;
    renderSystem->SetFarDepth(backdrop);
    // A backdrop is depth-tested even without the ZTest flag, while depth writing depends on
    // NoZWrite alone.
    renderSystem->SetDepthTest((flags & ModelFlags::ZTest) || backdrop);
    renderSystem->SetDepthWrite(!(flags & ModelFlags::NoZWrite));
}

// Relies on the counts from the last Update, so a model not updated since its creation is not
// drawn.
bool Model::Drawable() const
{
    return (flags & ModelFlags::Visible) && !empty && visibleSurfaceCount != 0 && visibleTriangleCount != 0;
}

// Leaves out vacant slots, surfaces without triangles and shaders with more stages than the device
// has texture units: four stages on a device with two units are not drawn at all.
bool Model::SurfaceDrawable(const ModelSurface* surface) const
{
    return surface && surface->triangleCount != 0 && surface->descriptor->stageCount <= renderSystem->textureUnits;
}

void Model::Render()
{
    if (!Drawable())
        return;
    ApplyDrawState(world);

    // With two passes every surface is submitted twice under opposite culling, so each triangle
    // shows in just one of them, chosen by the way it faces. The triangles of one facing are all
    // drawn before those of the other.
    const bool twoPasses = flags & ModelFlags::TwoPasses;
    const int passes = twoPasses ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        // Two passes: the counter-clockwise triangles left out, then the clockwise ones.
        if (twoPasses)
            renderSystem->SetCullMode(pass == 0 ? RenderSystem::CullCounterClockwise : RenderSystem::CullClockwise);
        else
            renderSystem->SetCullMode((flags & ModelFlags::CullClockwise) ? RenderSystem::CullClockwise
                                                                          : RenderSystem::CullNone);
        // Follows the order Update left, so within a pass the opaque surfaces come before the
        // blended ones.
        for (uint32_t i = 0; i < visibleSurfaceCount; ++i) {
            ModelSurface* surface = surfaces[visibleSurfaces[i]].get();
            if (!SurfaceDrawable(surface))
                continue;
            shaderManager->Apply(surface->descriptorIndex);
            renderSystem->DrawIndexedPrimitive(surface->strip != 0, surface->indexBuffer, vertexBuffer.get(),
                                               surface->triangleCount);
        }
    }
}

} // namespace VantorEngine
