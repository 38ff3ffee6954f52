#pragma once
// Writes octree files ("VTOTF", version 100) for a model of a known number
// of surfaces: a header, the node count and 37 bytes per node. The writer
// refuses (std::invalid_argument) leaves that name surfaces the model does
// not have, or more surfaces in all than it has, as the engine would.
#include "engine/core/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ContentKit {

struct OctreeNodeData {
    VantorEngine::Vector3 min;
    VantorEngine::Vector3 max;
    bool leaf = false;
    uint32_t value = 0;
    uint32_t firstSurface = 0;
    uint32_t surfaceCount = 0;
};

class OctreeWriter {
public:
    static constexpr int32_t Version = 100;

    explicit OctreeWriter(uint32_t modelSurfaceCount) : modelSurfaceCount(modelSurfaceCount) {}

    void Add(const OctreeNodeData& node);
    // A single leaf over every surface of the model within the box.
    static OctreeWriter SingleLeaf(uint32_t modelSurfaceCount, const VantorEngine::Vector3& min,
                                   const VantorEngine::Vector3& max);

    std::string Build() const;
    bool Write(const std::string& hostPath) const;

private:
    uint32_t modelSurfaceCount;
    uint32_t listedSurfaces = 0;
    std::vector<OctreeNodeData> nodes;
};

} // namespace ContentKit
