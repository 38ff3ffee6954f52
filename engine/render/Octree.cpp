/*
 * Fills a flat node list from a file, or with one undrawn node, moves the node boxes along with
 * the model and turns the leaves into surface numbers for drawing. Load needs the model's surface
 * count because CollectSurfaces writes without a bound of its own, so the check at load is what
 * keeps a file's leaves inside the caller's array. Code that edits the nodes afterwards has to
 * keep that limit itself.
 */
#include "engine/render/Octree.h"

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/FileHeader.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "platform/folders/HostPath.h"

#include <cstring>
#include <memory>

namespace VantorEngine {

namespace {

Vector3 ReadVector(FileBinary& file)
{
    float xyz[3];
    file.Read(static_cast<int32_t>(sizeof xyz), xyz);
    return Vector3(xyz[0], xyz[1], xyz[2]);
}

// Leaves must stay within the model's surfaces, and all leaves together may
// not list more surfaces than the order array has slots.
bool LeavesFitSurfaces(const std::vector<OctreeNode>& nodes, uint32_t surfaceCount)
{
    uint64_t listed = 0;
    for (const OctreeNode& node : nodes) {
        if (!node.leaf)
            continue;
        // Added in 64 bits so the sum cannot wrap: a first surface of 4294967295 with a count of 2
        // would become 1 in 32 bits and pass.
        if (static_cast<uint64_t>(node.firstSurface) + node.surfaceCount > surfaceCount)
            return false;
        listed += node.surfaceCount;
    }
    // The total catches leaves that pass one by one: with 4 surfaces, two leaves that both cover 0
    // to 3 are in range, yet would write 8 entries.
    return listed <= surfaceCount;
}

} // namespace

Octree Octree::Load(const std::string& path, MemoryManager* memoryManager, Log* log, FileManager* fileManager,
                    uint32_t modelSurfaceCount)
{
    Octree octree;
    octree.log = log;
    octree.memoryManager = memoryManager;
    octree.fileManager = fileManager;
    octree.world.SetIdentity();

    // Format faults only set this flag, so the wrong magic, length, node count and leaf ranges all
    // end in the one message after the try block.
    bool badFormat = false;
    try {
        std::unique_ptr<FileBinary> file(fileManager->OpenBinary(path, false, false));
        FileHeader header;
        file->Read(static_cast<int32_t>(sizeof header), &header);
        if (std::memcmp(header.magic, "VTOTF", 5) != 0 || header.totalSize != static_cast<uint32_t>(file->size)) {
            badFormat = true;
        } else if (header.version != Version) {
            log->Error("Incorrect \"" + platform::ToShownPath(path) + "\" format version, current is " +
                       std::to_string(Version));
            throw Error("");
        } else {
            uint32_t count = 0;
            // HeaderSize covers the 13 header bytes and this 4-byte count, so a file of 3 nodes
            // must be 17 + 37 x 3 = 128 bytes long.
            file->Read(count);
            // The node count must account for the file's length exactly, which
            // also keeps a damaged count from asking for gigabytes of nodes.
            if (static_cast<uint64_t>(HeaderSize) + static_cast<uint64_t>(NodeSize) * count !=
                static_cast<uint64_t>(file->size)) {
                badFormat = true;
            } else {
                octree.nodes.resize(count);
                for (OctreeNode& node : octree.nodes) {
                    const Vector3 min = ReadVector(*file);
                    const Vector3 max = ReadVector(*file);
                    node.box.Set(min, max);
                    file->Read(node.leaf);
                    file->Read(node.value);
                    file->Read(node.firstSurface);
                    file->Read(node.surfaceCount);
                }
                octree.nodeCount = count;
                badFormat = !LeavesFitSurfaces(octree.nodes, modelSurfaceCount);
            }
        }
    } catch (const FileError& error) {
        log->Error(error.message);
        throw Error("");
    }
    if (badFormat) {
        log->Error("Incorrect \"" + platform::ToShownPath(path) + "\" file format");
        throw Error("");
    }
    return octree;
}

Octree Octree::CreateDefault(MemoryManager* memoryManager, FileManager* fileManager, Log* log)
{
    Octree octree;
    octree.log = log;
    octree.memoryManager = memoryManager;
    octree.fileManager = fileManager;
    octree.nodeCount = 1;
    octree.nodes.resize(1);
    octree.nodes[0].box.Clear();
    octree.world.SetIdentity();
    return octree;
}

// The matrix replaces the previous one and is not combined with it, so callers pass the whole
// world transform each time.
void Octree::SetTransform(const Matrix4& matrix)
{
    world = matrix;
    for (OctreeNode& node : nodes) {
        node.box.transform = matrix;
        node.box.Update(true);
    }
}

void Octree::CollectSurfaces(uint32_t* order, uint32_t& count) const
{
    count = 0;
    for (const OctreeNode& node : nodes) {
        if (!node.leaf)
            continue;
        // A leaf with first surface 4 and count 3 appends 4, 5 and 6; count serves as the write
        // position across all leaves.
        for (uint32_t i = 0; i < node.surfaceCount; ++i)
            order[count++] = node.firstSurface + i;
    }
}

} // namespace VantorEngine
