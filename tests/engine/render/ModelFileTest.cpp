// The model file reader holds files to the format's contracts: a file that
// breaks one is refused like a bad format before anything is written from it.
#include "engine/render/ModelFile.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "tests/support/TempFolder.h"
#include "tools/contentkit/writers/ByteWriter.h"

#include <gtest/gtest.h>

namespace {

using ContentKit::ByteWriter;
using VantorEngine::FileBinary;
using VantorEngine::FileManager;
using VantorEngine::Log;
using VantorEngine::MemoryManager;
using VantorEngine::ModelFile;

// The knobs of a small hand-made file: one surface of one triangle.
struct Layout {
    // The low three bits choose the vertex kind: 0x1 static, 0x2 morph, 0x4 skinned. Exactly one
    // of them may be set; this default is static.
    uint32_t flags = 0x422C9;
    uint32_t frames = 1;
    uint32_t bones = 1;
    // The total is for the whole file and the count below it for the single surface. In a morph
    // file both cover all frames, so they grow with the frame count.
    uint32_t vertexTotal = 3;
    uint32_t vertexCount = 3;
    uint32_t indices[3] = {0, 1, 2};
    uint32_t weightCount = 1;
    uint32_t weightBone = 0;
    int32_t version = 200;
};

void Vertex(ByteWriter& out)
{
    for (int i = 0; i < 8; ++i)
        out.F32(0.5f);
}

// Writes the layout as given, without checking it, so that a test can produce a file that
// contradicts itself. Frame and bone blocks appear only for the kinds that have them, which keeps
// the default static file free of both.
std::string Build(const Layout& l)
{
    ByteWriter out;
    out.Header(0, "VTMLF", l.version);
    out.U32(l.flags);
    // Morph and skinned files carry a frame count and a speed. A static file has neither, and the
    // reader then reports 1 frame and speed 0.
    if (l.flags & 0x6) {
        out.U32(l.frames);
        out.F32(10.0f);
    }
    if (l.flags & 0x4) {
        out.U32(l.bones);
        // A huge announced count is followed by a few records only.
        const uint32_t written = l.bones < 16 ? l.bones : 2;
        for (uint32_t b = 0; b < written; ++b) {
            out.U8(0);
            out.NarrowString("bone");
            for (int i = 0; i < 6; ++i)
                out.F32(static_cast<float>(i));
            out.U32(0);
            out.U32(0);
        }
        // One record of ten floats for each written bone in each frame, for example 2 bones x 1
        // frame = 2 records.
        for (uint32_t k = 0; k < written * l.frames; ++k)
            for (int i = 0; i < 10; ++i)
                out.F32(i == 6 ? 1.0f : 0.0f);
    }
    out.U32(l.vertexTotal);
    out.U32(1);
    out.U32(3);
    out.U32(l.vertexCount);
    for (uint32_t index : l.indices)
        out.U32(index);
    for (uint32_t v = 0; v < l.vertexCount; ++v) {
        Vertex(out);
        if (l.flags & 0x4) {
            out.U32(l.weightCount);
            // The count above is written as given, but at most four records follow, so a case can
            // announce 65536 weights and stay small.
            for (uint32_t w = 0; w < l.weightCount && w < 4; ++w) {
                out.U32(l.weightBone);
                out.F32(1.0f);
                for (int i = 0; i < 6; ++i)
                    out.F32(0.0f);
            }
        } else {
            out.U32(0xFFFFFFFF);
        }
    }
    out.NarrowString("stored.srf");
    out.U32(3);
    out.NarrowString("stored.otf");
    // Has to come last, since the stored size covers everything written before it.
    out.PatchTotalSize();
    return out.Take();
}

// Feeds bytes from memory to one ModelFile that lives as long as the test. A test that reads
// several files therefore also shows what a new read does to the contents of the one before.
class ModelFileTest : public ::testing::Test {
protected:
    // Reads the bytes as a model file; returns the logged lines.
    std::string Read(const std::string& bytes, bool& ok, uint32_t extraFlags = 0)
    {
        // Drops the messages of earlier reads, so the returned text and the message count belong
        // to this read alone.
        log.ClearFrameMessages();
        FileBinary file(bytes.data(), &log, &memory, "ship.mlf", false, false, true,
                        static_cast<int32_t>(bytes.size()));
        ok = model.Read(file, "ship.mlf", extraFlags, &log);
        std::string text;
        for (const auto& message : log.FrameMessagesCopy())
            text += message.text;
        return text;
    }

    // The log is declared first because the memory manager takes its address, and members are
    // destroyed in reverse order.
    Log log{"", "model", "Test", false, false};
    MemoryManager memory{&log};
    ModelFile model;
};

TEST_F(ModelFileTest, AHandMadeFileOfEachKindReads)
{
    Layout morph;
    morph.flags = 0x422CA;
    morph.frames = 2;
    // Two frames of three vertices each. The indices address a single frame, so the vertex buffer
    // size is still 6 / 2 = 3, as for the other two kinds.
    morph.vertexTotal = 6;
    morph.vertexCount = 6;
    Layout skinned;
    skinned.flags = 0x422CC;
    skinned.bones = 2;
    skinned.weightBone = 1;
    for (const Layout& layout : {Layout(), morph, skinned}) {
        SCOPED_TRACE(layout.flags);
        bool ok = false;
        EXPECT_EQ(Read(Build(layout), ok, 0x20), "");
        ASSERT_TRUE(ok);
        // The caller's extra flags are merged into those stored in the file.
        EXPECT_EQ(model.flags, layout.flags | 0x20);
        EXPECT_EQ(model.frameCount, layout.flags & 0x6 ? layout.frames : 1u);
        EXPECT_EQ(model.speed, layout.flags & 0x6 ? 10.0f : 0.0f);
        EXPECT_EQ(model.vertexBufferSize, 3u);
        // The same model is read three times, so a single surface also shows that a read replaces
        // the old contents and does not add to them.
        ASSERT_EQ(model.surfaces.size(), 1u);
        EXPECT_EQ(model.surfaces[0].shaderEntry, 3u);
    }
    // The skinned layout was read last, so its bones and weights are what the model holds after
    // the loop.
    EXPECT_EQ(model.bones.size(), 2u);
    EXPECT_EQ(model.bones[1].name, "bone");
    EXPECT_EQ(model.skin[2].weights[0].bone, 1u);
}

TEST_F(ModelFileTest, BrokenContractsAreRefusedAsABadFormat)
{
    // Each case starts from the valid default layout and changes only what it needs to break one
    // contract.
    auto with = [](auto change) {
        Layout layout;
        change(layout);
        return Build(layout);
    };
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"no vertex kind", with([](Layout& l) { l.flags = 0x422C8; })},
        {"static and morph", with([](Layout& l) { l.flags = 0x422CB; })},
        {"morph and skinned", with([](Layout& l) { l.flags = 0x422CE; })},
        {"morph without frames", with([](Layout& l) {
             l.flags = 0x422CA;
             l.frames = 0;
         })},
        {"skinned without frames", with([](Layout& l) {
             l.flags = 0x422CC;
             l.frames = 0;
         })},
        {"vertices beyond the total", with([](Layout& l) {
             l.vertexTotal = 2;
             // Keeps the indices inside the two announced vertices, so that the surface's three
             // vertices are the only thing beyond the total.
             l.indices[2] = 1;
         })},
        {"index beyond the vertex buffer", with([](Layout& l) { l.indices[1] = 3; })},
        {"huge index", with([](Layout& l) { l.indices[1] = 0xFFFFFFFF; })},
        {"morph total not whole frames", with([](Layout& l) {
             l.flags = 0x422CA;
             l.frames = 2;
             // Five vertices cannot be shared out evenly over two frames.
             l.vertexTotal = 5;
             l.vertexCount = 5;
         })},
        {"morph surface not frames x span", with([](Layout& l) {
             l.flags = 0x422CA;
             l.frames = 2;
             // Eight vertices divide into two frames of four, but the indices 0 to 2 span only
             // three, and 2 x 3 = 6 is not 8.
             l.vertexTotal = 8;
             l.vertexCount = 8;
         })},
        {"morph index beyond one frame", with([](Layout& l) {
             l.flags = 0x422CA;
             l.frames = 2;
             l.vertexTotal = 6;
             l.vertexCount = 6;
             // Index 4 lies within the six stored vertices but outside the three of one frame.
             l.indices[2] = 4;
         })},
        {"weight count 65536", with([](Layout& l) {
             l.flags = 0x422CC;
             // 65536 is 0x10000, which would turn into 0 if it were cut to 16 bits.
             l.weightCount = 65536;
         })},
        {"bone index beyond the bones", with([](Layout& l) {
             l.flags = 0x422CC;
             // The layout has one bone, so 0 is the only valid index.
             l.weightBone = 1;
         })},
        {"weights without bones", with([](Layout& l) {
             l.flags = 0x422CC;
             l.bones = 0;
         })},
        {"huge vertex total", with([](Layout& l) { l.vertexTotal = 0x40000000; })},
        {"huge bone count", with([](Layout& l) {
             l.flags = 0x422CC;
             // Counts this large wrap in 32-bit size arithmetic: 0x10000000 x 16 is 0 there, as is
             // 0x40000000 x 4 for the vertex total above.
             l.bones = 0x10000000;
             l.vertexCount = 0;
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = true;
        const std::string errors = Read(c.bytes, ok);
        EXPECT_FALSE(ok);
        EXPECT_NE(errors.find("Error: Incorrect \"ship.mlf\" file format!"), std::string::npos) << errors;
        // Exactly one message: the refusal is not followed by further errors from reading on.
        EXPECT_EQ(log.FrameMessagesCopy().size(), 1u);
        EXPECT_TRUE(model.surfaces.empty());
        EXPECT_TRUE(model.vertices.empty());
    }
}

TEST_F(ModelFileTest, ExtraFlagsThatBreakTheKindAreRefused)
{
    bool ok = true;
    // The bytes are valid by themselves. Adding 0x2 to a static file gives 0x422CB, static and
    // morph at once, so the check has to cover the merged flags.
    Read(Build(Layout()), ok, 0x2);
    EXPECT_FALSE(ok);
}

TEST_F(ModelFileTest, HeaderAndLengthFaults)
{
    const std::string good = Build(Layout());
    std::string wrongSize = good;
    // The file begins with its stored size, low byte first, so this makes the size disagree with
    // the real length.
    wrongSize[0] = static_cast<char>(wrongSize[0] + 1);
    Layout newer;
    newer.version = 201;
    std::string cut = good.substr(0, good.size() - 20);
    // Makes the stored size match the shortened length, so that the size check passes and the read
    // fails in the body. Setting one byte is enough because the file is shorter than 256 bytes.
    cut[0] = static_cast<char>(cut.size());
    const struct {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"stored size differs", wrongSize, "Error: Incorrect \"ship.mlf\" file format!"},
        {"version 201", Build(newer), "Error: Incorrect \"ship.mlf\" format version, current is 200!"},
        {"truncated body", cut, "Error: Failed to read "},
        {"shorter than a header", good.substr(0, 7), "Error: Failed to read "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = true;
        const std::string errors = Read(c.bytes, ok);
        EXPECT_FALSE(ok);
        EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
    }
}

TEST_F(ModelFileTest, AMissingFileLogsTheOpenFailure)
{
    TestSupport::TempFolder temp;
    FileManager files(&log, &memory, temp.Path(), "");
    // Cleared after the file manager is built, so that only messages from the load are counted.
    log.ClearFrameMessages();
    EXPECT_FALSE(model.Load(&files, "data\\models\\none.mlf", 0, &log));
    const auto messages = log.FrameMessagesCopy();
    ASSERT_EQ(messages.size(), 1u);
    // The name was given with backslashes, but the message shows the resolved path below the root
    // folder with forward slashes.
    EXPECT_NE(messages[0].text.find("Error: Failed to open \"" + temp.Path() + "/data/models/none.mlf\" file"),
              std::string::npos)
        << messages[0].text;
}

} // namespace
