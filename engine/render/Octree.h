#pragma once
// The flat node list every model owns. Node 0 carries the model's bounding
// box (in world space after SetTransform, read by sorting, collision, shadows
// and placement), and the leaves name the surfaces the model draws. There is
// no view test: every leaf is collected every frame.
//
// Octree files ("VTOTF", version 100) hold a 13-byte header, a node count n
// and n records of 37 bytes: box minimum and maximum (6 floats), leaf byte,
// value, first surface, surface count.
#include "engine/core/Matrix4.h"
#include "engine/render/OctreeNode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VantorEngine {

class FileManager;
class Log;
class MemoryManager;

class Octree {
public:
    static constexpr int32_t Version = 100;
    static constexpr uint32_t HeaderSize = 17;
    static constexpr uint32_t NodeSize = 37;

    // No nodes, identity world matrix.
    Octree() { world.SetIdentity(); }

    // Reads an octree file for a model of modelSurfaceCount surfaces. Any
    // failure is logged once and raised as Error with an empty message; the
    // model loader then falls back to the default octree. A node count that
    // does not match the file's length, or leaves naming surfaces the model
    // does not have (or more surfaces in all than it has), are refused as a
    // bad format: the draw order has one slot per surface.
    static Octree Load(const std::string& path, MemoryManager* memoryManager, Log* log, FileManager* fileManager,
                       uint32_t modelSurfaceCount);
    // One node with a cleared box, not yet a leaf; the model creators make it
    // a leaf over their surfaces and set its box.
    static Octree CreateDefault(MemoryManager* memoryManager, FileManager* fileManager, Log* log);

    // The world matrix becomes the given one, and every node box follows it
    // (world corners, centre and half size); the local corners stay.
    void SetTransform(const Matrix4& matrix);
    // Writes the surfaces of every leaf, in node order, into order (one slot
    // per surface of the model) and their number into count.
    void CollectSurfaces(uint32_t* order, uint32_t& count) const;

    Log* log = nullptr;
    MemoryManager* memoryManager = nullptr;
    FileManager* fileManager = nullptr;
    uint32_t nodeCount = 0;
    std::vector<OctreeNode> nodes;
    Matrix4 world;
};

} // namespace VantorEngine
