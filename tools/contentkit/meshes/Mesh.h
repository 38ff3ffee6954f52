#pragma once
// A triangle-list mesh of the kit's procedural library: vertices with
// position, normal and texture coordinate, three indices per triangle.
// Triangles wind counter-clockwise seen from the side their normals face
// (right-handed), as the engine's own box does, so models that cull clockwise
// triangles show their outside.
#include "engine/core/Vector3.h"

#include <cstdint>
#include <vector>

namespace ContentKit {

struct MeshVertex {
    VantorEngine::Vector3 position;
    VantorEngine::Vector3 normal;
    float u = 0.0f;
    float v = 0.0f;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    // Appends another mesh, its indices moved past this mesh's vertices.
    void Append(const Mesh& other);
    // Moves every position by the offset.
    void Translate(const VantorEngine::Vector3& offset);
};

} // namespace ContentKit
