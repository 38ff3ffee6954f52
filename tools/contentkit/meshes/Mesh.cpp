/*
 * Joins meshes and moves them by editing their vertex and index lists in place.
 */
#include "tools/contentkit/meshes/Mesh.h"

namespace ContentKit {

void Mesh::Append(const Mesh& other)
{
    // Read before the insert, which would raise the count.
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (uint32_t index : other.indices)
        indices.push_back(base + index);
}

void Mesh::Translate(const VantorEngine::Vector3& offset)
{
    for (MeshVertex& vertex : vertices)
        vertex.position = vertex.position + offset;
}

} // namespace ContentKit
