#pragma once
// The engine's one drawable object. A model owns one vertex buffer shared by
// its surfaces (each an index buffer drawn with one shader descriptor), a
// flag word (ModelFlags) choosing the vertex layout, the animation kind and
// every per-model render state, an octree whose node 0 carries the model's
// bounding box, and an animation controller with, for animated models, morph
// frames or a skeleton with keyframes.
//
// Models normally live in the model manager, which updates and draws them
// each frame. Owners change the public state directly: the flags (above all
// the visible flag), the world and base matrices (through Transform and
// ResetTransform), the sort key, the camera and the animation controller.
#include "engine/core/Matrix4.h"
#include "engine/render/AnimationController.h"
#include "engine/render/BoneKeyframe.h"
#include "engine/render/ModelSkinEntry.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/ModelVertex.h"
#include "engine/render/Octree.h"
#include "engine/render/Skeleton.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VantorEngine {

class BoundingBox;
class Camera;
class CameraManager;
class FileManager;
class LightManager;
class Log;
class MemoryManager;
class RenderSystem;
class ShaderDescriptor;
class ShaderManager;
class TimeManager;
class VertexBuffer;

class Model {
public:
    Model();
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Reads a model file: "data\models\" + fileName unless the name holds a
    // ':', with its shaders from the library beside it ("srf") and its octree
    // from the octree file beside it ("otf"). False after a logged failure,
    // with the model cleared.
    bool Load(Log* log, MemoryManager* memoryManager, FileManager* fileManager, TimeManager* timeManager,
              RenderSystem* renderSystem, CameraManager* cameraManager, LightManager* lightManager,
              ShaderManager* shaderManager, const std::string& fileName, Camera* camera, uint32_t extraFlags);
    // One empty surface slot and a vertex buffer of vertexCount vertices for
    // the owner to fill; the octree's one leaf covers surface 0 with a box of
    // +-10000.
    void CreateEmpty(Log* log, MemoryManager* memoryManager, FileManager* fileManager, TimeManager* timeManager,
                     RenderSystem* renderSystem, CameraManager* cameraManager, LightManager* lightManager,
                     ShaderManager* shaderManager, uint32_t modelFlags, uint32_t vertexCount, Camera* camera);
    // A box between two corners: 24 vertices, four per face, 12 triangles.
    void CreateBox(Log* log, MemoryManager* memoryManager, FileManager* fileManager, TimeManager* timeManager,
                   RenderSystem* renderSystem, CameraManager* cameraManager, LightManager* lightManager,
                   ShaderManager* shaderManager, const ShaderDescriptor& descriptor, const Vector3& min,
                   const Vector3& max, Camera* camera);
    // A torus of 81 vertices and 128 triangles, drawn with the default camera.
    void CreateTorus(Log* log, MemoryManager* memoryManager, FileManager* fileManager, TimeManager* timeManager,
                     RenderSystem* renderSystem, CameraManager* cameraManager, LightManager* lightManager,
                     ShaderManager* shaderManager, const ShaderDescriptor& descriptor, float majorRadius,
                     float minorRadius);
    // This model becomes an independent copy of the source, with the extra
    // flags added (0x20 converts the vertices to the colour format).
    void Copy(const Model& source, uint32_t extraFlags);
    // Frees every part; the model is empty again. Nothing happens to an empty
    // model.
    void Clear();
    // Name "Unknown", flags 0, no parts; nothing is freed.
    void Reset();

    // Creates surface i in its empty slot over the model's vertex buffer
    // (a strip unless the model draws lists); the surface takes over the
    // registration. The caller then fills its indices.
    void SetSurface(uint32_t surfaceIndex, uint32_t indexCount, uint32_t descriptorIndex);
    void SetShader(const ShaderDescriptor& descriptor);
    // Keep, and later put back, every surface's current descriptor.
    void SaveShaders();
    void RestoreShaders();

    // Fits the box to the positions of every indexed vertex, moved by the
    // world matrix when transformed is set.
    void ComputeBoundingBox(BoundingBox& box, bool transformed);
    // Node 0's box fitted in model space.
    void FitOctree();
    // world = matrix x world; the octree follows.
    void Transform(const Matrix4& matrix);
    // world = base; the octree follows.
    void ResetTransform();

    // One frame of the model: animation, skinning or morphing, bounding box,
    // visible surfaces (from the octree's leaves with useOctree, else all),
    // triangle counts and the sort key.
    void Update(bool useOctree);
    // Draws the visible surfaces with the model's render states, all through
    // the render system's state cache.
    void Render();
    // Whether Render would draw anything.
    bool Drawable() const;
    // Whether Render draws the surface: it has triangles and the device has
    // the texture units its shader needs.
    bool SurfaceDrawable(const ModelSurface* surface) const;
    // The model's camera, lighting, depth states and the given world matrix,
    // as drawing it sets them (the cull mode apart).
    void ApplyDrawState(const Matrix4& worldMatrix);

    uint8_t empty = 1;
    Log* log = nullptr;
    MemoryManager* memoryManager = nullptr;
    FileManager* fileManager = nullptr;
    TimeManager* timeManager = nullptr;
    RenderSystem* renderSystem = nullptr;
    CameraManager* cameraManager = nullptr;
    LightManager* lightManager = nullptr;
    ShaderManager* shaderManager = nullptr;
    std::string name;
    uint32_t flags = 0;
    uint32_t frameCount = 0;
    std::unique_ptr<AnimationController> animation;
    std::unique_ptr<VertexBuffer> vertexBuffer;
    uint32_t surfaceCount = 0;
    std::vector<std::unique_ptr<ModelSurface>> surfaces;
    uint32_t visibleSurfaceCount = 0;
    std::vector<uint32_t> visibleSurfaces;
    // Skinned models: the weights of every vertex of the vertex buffer.
    std::vector<ModelSkinEntry> skin;
    // Morph models: every frame of every surface, surface after surface.
    std::vector<ModelVertex> morph;
    std::unique_ptr<Skeleton> skeleton;
    // Skinned models: bone count x frame count records, frame after frame.
    std::vector<BoneKeyframe> keyframes;
    std::unique_ptr<Octree> octree;
    Camera* camera = nullptr;
    Matrix4 world;
    Matrix4 base;
    uint32_t triangleCount = 0;
    uint32_t visibleTriangleCount = 0;
    float sortKey = 0.0f;

private:
    // Clears the model, takes the services and marks it holding data: how
    // every creator begins.
    void Start(Log* log, MemoryManager* memoryManager, FileManager* fileManager, TimeManager* timeManager,
               RenderSystem* renderSystem, CameraManager* cameraManager, LightManager* lightManager,
               ShaderManager* shaderManager);
    // The vertex buffer of the flags' format; format-1 buffers start white.
    void CreateVertexBuffer(uint32_t vertexCount);
    // Frame count 1, the surface slots and draw order, the animation clock,
    // the camera and identity matrices: what every creator finishes with.
    void FinishCreation(uint32_t slots, Camera* givenCamera);
    // A one-surface static model of these vertices and list indices, drawn
    // with the descriptor, its octree fitted: the box and the torus.
    void FinishSolid(const std::vector<ModelVertex>& vertices, const std::vector<uint32_t>& indices,
                     const ShaderDescriptor& descriptor, Camera* givenCamera);
    // The default octree with one leaf over every surface.
    void UseDefaultOctree();
    void WriteVertices(const ModelVertex* source, uint32_t count);
    void MorphVertices(uint32_t currentFrame, uint32_t nextFrame, float blend);
    void OrderBlendedSurfacesLast();
};

} // namespace VantorEngine
