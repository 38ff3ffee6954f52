// Octree files written by the kit are read back; damaged files are refused
// with one logged line and an empty Error.
#include "engine/render/Octree.h"

#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "tests/support/TempFolder.h"
#include "tools/contentkit/writers/ByteWriter.h"
#include "tools/contentkit/writers/OctreeWriter.h"

#include <gtest/gtest.h>

namespace {

using ContentKit::OctreeNodeData;
using ContentKit::OctreeWriter;
using VantorEngine::Error;
using VantorEngine::FileManager;
using VantorEngine::Log;
using VantorEngine::Matrix4;
using VantorEngine::MemoryManager;
using VantorEngine::Octree;
using VantorEngine::Vector3;

// The half sizes 1, 2 and 3 differ, so swapped axes would show, and the box is centred on the
// origin, so a translation is read directly from its centre.
OctreeNodeData Node(bool leaf, uint32_t first, uint32_t count)
{
    OctreeNodeData node;
    node.min = Vector3(-1.0f, -2.0f, -3.0f);
    node.max = Vector3(1.0f, 2.0f, 3.0f);
    node.leaf = leaf;
    node.value = 7;
    node.firstSurface = first;
    node.surfaceCount = count;
    return node;
}

// Holds one octree that the tests load into. The members are declared in the order they need each
// other: the log first, then the memory manager and the file manager that point to it. They are
// destroyed in reverse, so the octree goes before the managers it was loaded with.
class OctreeTest : public ::testing::Test {
protected:
    // Each call overwrites the same file, so a path returned earlier refers to the newest bytes.
    std::string Put(const std::string& bytes)
    {
        temp.Write("octree.otf", bytes);
        return temp.File("octree.otf");
    }
    // Loads and returns the logged error lines; loaded tells whether it worked.
    std::string LoadErrors(const std::string& path, uint32_t surfaces, bool& loaded)
    {
        log.ClearFrameMessages();
        loaded = true;
        try {
            // When Load throws, the assignment does not happen and octree keeps what it held
            // before. A test must therefore check loaded before it looks at the nodes.
            octree = Octree::Load(path, &memory, &log, &files, surfaces);
        } catch (const Error& error) {
            // The reason has already been logged, so the exception carries no text. A message here
            // could end up reported twice.
            EXPECT_EQ(error.message, "");
            loaded = false;
        }
        // The texts are joined without a separator, which is enough for searching. How many lines
        // there were has to be asked of the log.
        std::string text;
        for (const auto& message : log.FrameMessagesCopy())
            text += message.text;
        return text;
    }

    TestSupport::TempFolder temp;
    Log log{"", "octree", "Test", false, false};
    MemoryManager memory{&log};
    FileManager files{&log, &memory, temp.Path(), ""};
    Octree octree;
};

TEST_F(OctreeTest, NodesComeBackAsWritten)
{
    OctreeWriter writer(6);
    writer.Add(Node(true, 0, 2));
    writer.Add(Node(false, 0, 0));
    writer.Add(Node(true, 5, 1));
    const std::string bytes = writer.Build();
    // The header takes 17 bytes and each node 37: 24 for the two corners, 1 for the leaf flag and
    // 4 each for the value, the first surface and the count. Three nodes make 128 bytes.
    ASSERT_EQ(bytes.size(), 17u + 37u * 3u);

    bool loaded = false;
    EXPECT_EQ(LoadErrors(Put(bytes), 6, loaded), "");
    ASSERT_TRUE(loaded);
    ASSERT_EQ(octree.nodeCount, 3u);
    EXPECT_FALSE(octree.nodes[0].box.localMin != Vector3(-1.0f, -2.0f, -3.0f));
    EXPECT_FALSE(octree.nodes[2].box.worldMax != Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(octree.nodes[1].leaf, 0);
    EXPECT_EQ(octree.nodes[2].value, 7u);
    EXPECT_EQ(octree.nodes[2].firstSurface, 5u);

    uint32_t order[6] = {};
    // Starts at 99 to show that CollectSurfaces sets the count itself and does not add to what it
    // finds. Node 0 gives surfaces 0 and 1, node 1 is no leaf and gives none, node 2 gives 5.
    uint32_t count = 99;
    octree.CollectSurfaces(order, count);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(order[0], 0u);
    EXPECT_EQ(order[1], 1u);
    EXPECT_EQ(order[2], 5u);
}

TEST_F(OctreeTest, DamagedFilesAreRefusedWithTheirReason)
{
    // One node, so the file is 17 + 37 = 54 bytes long and its size fits in the first byte.
    const std::string good = OctreeWriter::SingleLeaf(2, Vector3(), Vector3(1, 1, 1)).Build();
    // Overwrites four bytes, lowest first, in a copy of the good file. The offsets used are 9 for
    // the version, 13 for the node count and 46 for the node's first surface, which is 17 + 24 + 1
    // + 4.
    auto patched = [&](size_t offset, uint32_t value) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    std::string longer = good + "x";
    longer[0] = static_cast<char>(longer.size());
    std::string badMagic = good;
    badMagic[4] = 'X';
    // Two nodes announced where the file holds one, with the stored size
    // agreeing with the file: only the node count is wrong.
    const std::string moreNodes = patched(13, 2);
    // At 37 bytes a node this count needs far more than 32 bits can express, so a size worked out
    // in 32 bits would wrap.
    const std::string hugeCount = patched(13, 0x7FFFFFFF);
    // Surfaces 1 and 2 are asked for where only 0 and 1 exist, since 1 + 2 is greater than 2.
    const std::string leafBeyond = patched(46, 1); // first surface 1, count 2 of 2 surfaces

    const struct {
        const char* name;
        std::string bytes;
        uint32_t surfaces;
        const char* error;
    } cases[] = {
        {"one extra byte", good + "x", 2, "file format"},
        {"extra byte with its size", longer, 2, "file format"},
        {"bad magic", badMagic, 2, "file format"},
        {"version 101", patched(9, 101), 2, "format version, current is 100"},
        {"more nodes than bytes", moreNodes, 2, "file format"},
        {"huge node count", hugeCount, 2, "file format"},
        {"leaf beyond the surfaces", leafBeyond, 2, "file format"},
        {"more surfaces than the model has", good, 1, "file format"},
        {"short header", good.substr(0, 10), 2, "Failed to read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool loaded = true;
        const std::string errors = LoadErrors(Put(c.bytes), c.surfaces, loaded);
        EXPECT_FALSE(loaded);
        EXPECT_NE(errors.find("Error: "), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
        // One line per refusal: whoever catches the empty Error must find the reason in the log
        // once.
        EXPECT_EQ(log.FrameMessagesCopy().size(), 1u);
    }
}

// A file that cannot be opened ends as a damaged one does, with a logged line and an empty Error,
// so callers need a single way to handle both.
TEST_F(OctreeTest, AMissingFileLogsTheOpenFailure)
{
    bool loaded = true;
    const std::string errors = LoadErrors("data\\models\\none.otf", 1, loaded);
    EXPECT_FALSE(loaded);
    EXPECT_NE(errors.find("Failed to open \""), std::string::npos) << errors;
}

TEST_F(OctreeTest, NodeBoxesFollowTheTransform)
{
    OctreeWriter writer(1);
    writer.Add(Node(true, 0, 1));
    bool loaded = false;
    LoadErrors(Put(writer.Build()), 1, loaded);
    ASSERT_TRUE(loaded);
    // Only the world side of the box may move. The local corners stay as loaded, so that a later
    // transform starts from them again. The x translation sits at index 3 of the matrix.
    octree.SetTransform(Matrix4::Translation(Vector3(10.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(octree.nodes[0].box.centre != Vector3(10.0f, 0.0f, 0.0f));
    EXPECT_FALSE(octree.nodes[0].box.localMin != Vector3(-1.0f, -2.0f, -3.0f));
    EXPECT_FALSE(octree.world.m[3] != 10.0f);
}

// The default octree draws nothing until its owner fills it in, because its node is not a leaf.
// Once it is made a leaf with 4 surfaces, its first surface is still the cleared 0, so the
// surfaces come out as 0 to 3.
TEST_F(OctreeTest, TheDefaultOctreeHasOneClearedNode)
{
    Octree fallback = Octree::CreateDefault(&memory, &files, &log);
    ASSERT_EQ(fallback.nodeCount, 1u);
    EXPECT_EQ(fallback.nodes[0].leaf, 0);
    EXPECT_FALSE(fallback.nodes[0].box.worldMax != Vector3());
    fallback.nodes[0].leaf = 1;
    fallback.nodes[0].surfaceCount = 4;
    uint32_t order[4] = {};
    uint32_t count = 0;
    fallback.CollectSurfaces(order, count);
    ASSERT_EQ(count, 4u);
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(order[i], i);
}

} // namespace
