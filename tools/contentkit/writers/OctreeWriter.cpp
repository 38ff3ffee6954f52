/*
 * Gathers nodes, checking each leaf against the model's surface count, and serialises them in the
 * order they were added; nothing sorts or links them, so the caller's order is the file's order.
 */
#include "tools/contentkit/writers/OctreeWriter.h"

#include "tools/contentkit/writers/AtomicFile.h"
#include "tools/contentkit/writers/ByteWriter.h"

#include <stdexcept>

namespace ContentKit {

void OctreeWriter::Add(const OctreeNodeData& node)
{
    // The sums are taken in 64 bits because firstSurface 0xFFFFFFFF plus a count of 1 would wrap
    // to 0 and pass. In a model of 4 surfaces, leaves 0+3 and 3+1 fit; a further leaf with one
    // surface makes 5 and throws. Inner nodes skip the test.
    if (node.leaf) {
        if (static_cast<uint64_t>(node.firstSurface) + node.surfaceCount > modelSurfaceCount ||
            listedSurfaces + static_cast<uint64_t>(node.surfaceCount) > modelSurfaceCount)
            throw std::invalid_argument("leaf beyond the model's surfaces");
        listedSurfaces += node.surfaceCount;
    }
    nodes.push_back(node);
}

OctreeWriter OctreeWriter::SingleLeaf(uint32_t modelSurfaceCount, const VantorEngine::Vector3& min,
                                      const VantorEngine::Vector3& max)
{
    // firstSurface stays 0, so the leaf meets both limits exactly and Add accepts it.
    OctreeWriter writer(modelSurfaceCount);
    OctreeNodeData node;
    node.min = min;
    node.max = max;
    node.leaf = true;
    node.surfaceCount = modelSurfaceCount;
    writer.Add(node);
    return writer;
}

std::string OctreeWriter::Build() const
{
    ByteWriter out;
    out.Header(0, "VTOTF", Version);
    out.U32(static_cast<uint32_t>(nodes.size()));
    for (const OctreeNodeData& node : nodes) {
        for (const VantorEngine::Vector3& v : {node.min, node.max}) {
            out.F32(v.x);
            out.F32(v.y);
            out.F32(v.z);
        }
        out.U8(node.leaf ? 1 : 0);
        out.U32(node.value);
        out.U32(node.firstSurface);
        out.U32(node.surfaceCount);
    }
    out.PatchTotalSize();
    return out.Take();
}

bool OctreeWriter::Write(const std::string& hostPath) const
{
    return WriteFileAtomically(hostPath, Build());
}

} // namespace ContentKit
