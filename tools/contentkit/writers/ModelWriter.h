#pragma once
// Writes model files ("VTMLF", version 200) of the three kinds: static,
// morph (every vertex of every frame) and skinned (bones, keyframes and
// per-vertex weights). Surfaces are added from the kit's meshes as triangle
// lists; their indices are moved to the surface's place in the model's vertex
// buffer.
//
// The flag word holds the kind and the draw flags. The default draw flags are
// what a model needs to be seen at all, since nothing in the engine turns
// them on later: visible, triangle lists, lighting, Z test, draw class A and
// clockwise culling. The writer refuses (std::invalid_argument) anything the
// engine's reader would refuse.
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "tools/contentkit/meshes/Mesh.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ContentKit {

enum class ModelKind { Static, Morph, Skinned };

struct ModelBone {
    std::string name;
    // Extent in the bone's own space.
    VantorEngine::Vector3 min;
    VantorEngine::Vector3 max;
    // Left out of the model's bounding box.
    bool unbounded = false;
};

struct ModelBonePose {
    VantorEngine::Vector3 translation;
    VantorEngine::Quaternion rotation{0.0f, 0.0f, 0.0f, 1.0f};
    VantorEngine::Vector3 scale{1.0f, 1.0f, 1.0f};
};

// One bone's share of a skinned vertex, its position and normal given in the
// bone's space.
struct ModelWeight {
    uint32_t bone = 0;
    float weight = 1.0f;
    VantorEngine::Vector3 position;
    VantorEngine::Vector3 normal;
};

class ModelWriter {
public:
    static constexpr int32_t Version = 200;
    // Visible, triangle lists, lighting, Z test, draw class A, cull clockwise.
    static constexpr uint32_t DefaultDrawFlags = 0x40000 | 0x8 | 0x40 | 0x80 | 0x200 | 0x2000;

    // frameCount and speed matter only to animated kinds (at least one frame).
    explicit ModelWriter(ModelKind kind, uint32_t frameCount = 1, float speed = 0.0f,
                         uint32_t drawFlags = DefaultDrawFlags);

    // Static: one surface drawing the mesh with the library's shader entry.
    void AddSurface(const Mesh& mesh, uint32_t shaderEntry);
    // Morph: one surface, one mesh per frame, all with the first frame's
    // indices and vertex count.
    void AddMorphSurface(const std::vector<Mesh>& frames, uint32_t shaderEntry);
    // Skinned: bones first, then a pose per bone per frame, then surfaces
    // with one list of weights per mesh vertex. The mesh's own positions and
    // normals are stored too (the engine overwrites them at the first skinning).
    uint32_t AddBone(const ModelBone& bone);
    void SetPose(uint32_t frame, uint32_t bone, const ModelBonePose& pose);
    void AddSkinnedSurface(const Mesh& mesh, const std::vector<std::vector<ModelWeight>>& weights,
                           uint32_t shaderEntry);

    uint32_t Flags() const;
    // The whole file.
    std::string Build() const;
    // Build written to a host path through a file renamed into place.
    bool Write(const std::string& hostPath) const;

private:
    struct Surface {
        std::vector<uint32_t> indices;
        std::vector<MeshVertex> records;
        std::vector<std::vector<ModelWeight>> weights;
        uint32_t shaderEntry = 0;
    };
    void RequireKind(ModelKind expected) const;

    ModelKind kind;
    uint32_t frameCount;
    float speed;
    uint32_t drawFlags;
    std::vector<ModelBone> bones;
    // Frame after frame, bone after bone.
    std::vector<ModelBonePose> poses;
    std::vector<Surface> surfaces;
    // Vertices of the vertex buffer so far.
    uint32_t vertexBufferSize = 0;
};

} // namespace ContentKit
