/*
 * Checks that a shader descriptor, filled from code or read from a library file, ends up with the
 * right stages, animation state and texture identity. Descriptors built from code go through
 * SetDefault and AddStage, then Animate moves their frames by the shared frame time. Library files
 * are built in memory, in some tests damaged at fixed byte offsets, installed into the fixture's
 * files and read with Load. A refused load has to leave the descriptor empty and log the reason.
 */
#include "engine/render/ShaderDescriptor.h"

#include "engine/core/FatalError.h"
#include "engine/core/Random.h"
#include "engine/core/TimeManager.h"
#include "tests/engine/render/ImageFixture.h"
#include "tools/contentkit/writers/ShaderLibraryWriter.h"

#include <gtest/gtest.h>

namespace {

using ContentKit::ShaderEntryRecord;
using ContentKit::ShaderLibraryWriter;
using ContentKit::ShaderStageRecord;
using VantorEngine::ShaderDescriptor;
using VantorEngine::ShaderStage;

class ShaderDescriptorTest : public RenderTestSupport::ImageFixture {
protected:
    void Fill(ShaderDescriptor& descriptor, uint32_t alphaBlend = 0)
    {
        descriptor.SetDefault(&log, &memory, &files, &time, alphaBlend);
    }
    bool LoadEntry(ShaderDescriptor& descriptor, const std::string& name, uint32_t entry)
    {
        return descriptor.Load(name, entry, &log, &memory, &files, &time);
    }
    static ShaderEntryRecord OneStage(ShaderStageRecord stage)
    {
        ShaderEntryRecord entry;
        entry.stages.push_back(stage);
        return entry;
    }
    // Sets a little-endian 32-bit value inside a built file.
    static void Poke(std::string& bytes, size_t at, uint32_t value)
    {
        // Puts the lowest byte first, whatever the machine's own byte order: 209 (0xD1) becomes D1
        // 00 00 00.
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }

    // Animate takes no arguments and reads frameTime from here, so a test sets it beforehand; the
    // value stays until it is set again.
    VantorEngine::TimeManager time;
};

TEST_F(ShaderDescriptorTest, DefaultsAreOpaqueWhiteWithoutStages)
{
    ShaderDescriptor descriptor;
    EXPECT_TRUE(descriptor.empty);
    Fill(descriptor, 1);
    EXPECT_FALSE(descriptor.empty);
    EXPECT_EQ(1u, descriptor.flags);
    EXPECT_EQ(0u, descriptor.stageCount);
    EXPECT_EQ(0u, descriptor.sourceBlend);
    EXPECT_EQ(0.0f, descriptor.colors[3].x);
    EXPECT_EQ(1.0f, descriptor.colors[3].w);
    EXPECT_EQ(1.0f, descriptor.colors[0].y);
}

TEST_F(ShaderDescriptorTest, AddStageLowerCasesNamesAndCountsTheChecksum)
{
    ShaderDescriptor descriptor;
    Fill(descriptor);
    EXPECT_EQ(0u, descriptor.AddStage(0, 1, 1, 1, 5, 0.0f, "AB.tga", "C", 0));
    const ShaderStage& stage = descriptor.stages[0];
    EXPECT_EQ("ab.tga", stage.textureName);
    EXPECT_EQ("c", stage.opacityName);
    EXPECT_EQ(0u, stage.frameCount) << "a static stage has no frames";
    EXPECT_EQ(0u, stage.addressU);
    EXPECT_EQ(0u, stage.addressV);
    // The checksum adds the character codes of the lower-cased texture and opacity names: 557 for
    // "ab.tga" plus 99 for "c" gives 656.
    int expected = 0;
    for (char c : std::string("ab.tgac"))
        expected += c;
    EXPECT_EQ(expected, descriptor.checksum);
}

TEST_F(ShaderDescriptorTest, AFifthStageIsFatal)
{
    ShaderDescriptor descriptor;
    Fill(descriptor);
    for (int i = 0; i < 4; ++i)
        descriptor.AddStage(0, 0, 1, 1, 1, 0.0f, "t.tga", "", 1);
    EXPECT_THROW(descriptor.AddStage(0, 0, 1, 1, 1, 0.0f, "t.tga", "", 1), VantorEngine::FatalError);
    EXPECT_TRUE(Logged("PROGRAM ABORTING: Shader Stages: buffer is overflowed"));
}

TEST_F(ShaderDescriptorTest, SpriteSheetCellsFollowTheFrames)
{
    ShaderDescriptor descriptor;
    Fill(descriptor);
    // 4 columns by 2 rows give cells of 0.25 by 0.5. Each is shrunk to 99 percent and moved in by
    // half a percent of its size, so a width of 0.25 becomes 0.2475 with an offset of 0.00125.
    descriptor.AddStage(ShaderStage::TypeSpriteSheet, 0, 4, 2, 8, 1.0f, "sheet.tga", "", 1);
    struct Case {
        float frame, offsetU, offsetV;
    };
    // Frame 0 lies in the row with the higher V, 0.5 + 0.0025. Frame 4 starts the second row, at V
    // 0.0025, and frame 7 is column 3 of that row, at U 0.75 + 0.00125.
    for (const Case& c :
         {Case{0.0f, 0.00125f, 0.5025f}, Case{4.0f, 0.00125f, 0.0025f}, Case{7.0f, 0.75125f, 0.0025f}}) {
        SCOPED_TRACE(c.frame);
        descriptor.stages[0].currentFrame = c.frame;
        // No time passes, so Animate works out the cell of the frame just set without moving on
        // from it.
        time.frameTime = 0.0f;
        descriptor.Animate();
        const ShaderStage& stage = descriptor.stages[0];
        EXPECT_FLOAT_EQ(0.2475f, stage.scaleU);
        EXPECT_FLOAT_EQ(0.495f, stage.scaleV);
        EXPECT_FLOAT_EQ(c.offsetU, stage.offsetU);
        EXPECT_FLOAT_EQ(c.offsetV, stage.offsetV);
    }
}

TEST_F(ShaderDescriptorTest, AnimationWrapsInsideItsFrames)
{
    ShaderDescriptor descriptor;
    Fill(descriptor);
    descriptor.AddStage(ShaderStage::TypeNumberedTextures, 0, 1, 1, 16, 10.0f, "w00.tga", "", 1);
    ShaderStage& stage = descriptor.stages[0];
    stage.currentFrame = 15.5f;
    time.frameTime = 0.1f;
    // Speed 10 for 0.1 s adds one frame: 15.5 becomes 16.5, and less the 16 frames of the
    // animation that is 0.5.
    descriptor.Animate();
    EXPECT_NEAR(0.5f, stage.currentFrame, 1e-4f);

    // Exactly the frame count shows frame 0, and never stays at 16.
    stage.currentFrame = 15.0f;
    descriptor.Animate();
    EXPECT_GE(stage.currentFrame, 0.0f);
    EXPECT_LT(stage.currentFrame, 16.0f);

    // Backwards and very fast animations stay inside too.
    stage.speed = -30.0f;
    stage.currentFrame = 1.0f;
    // -30 * 0.1 takes three frames off: 1 becomes -2, which wraps to 14. A plain fmod would keep
    // the sign and leave -2.
    descriptor.Animate();
    EXPECT_NEAR(14.0f, stage.currentFrame, 1e-4f);
    stage.speed = 1e30f;
    // The step is 1e29 frames. A float that large does not change when 16 is subtracted, so
    // wrapping by repeated subtraction would never end.
    descriptor.Animate();
    EXPECT_GE(stage.currentFrame, 0.0f);
    EXPECT_LT(stage.currentFrame, 16.0f);
}

TEST_F(ShaderDescriptorTest, ZeroFramesOrCellsFromCodeBecomeOne)
{
    ShaderDescriptor descriptor;
    Fill(descriptor);
    // Columns, rows and frames are all 0. A stage added from code gets them raised to 1, whereas a
    // library holding such zeros is refused at load.
    descriptor.AddStage(ShaderStage::TypeSpriteSheet, 0, 0, 0, 0, 5.0f, "s.tga", "", 1);
    time.frameTime = 0.1f;
    descriptor.Animate(); // would divide by zero or loop forever
    const ShaderStage& stage = descriptor.stages[0];
    EXPECT_EQ(1u, stage.frameCount);
    EXPECT_EQ(1u, stage.columns);
    EXPECT_EQ(1u, stage.rows);
    EXPECT_LT(stage.currentFrame, 1.0f);
    EXPECT_FLOAT_EQ(0.99f, stage.scaleU);
}

TEST_F(ShaderDescriptorTest, RandomStartLiesInsideTheAnimation)
{
    VantorEngine::RandomSeed = 1234;
    ShaderDescriptor descriptor;
    Fill(descriptor);
    for (int i = 0; i < 4; ++i)
        descriptor.AddStage(ShaderStage::TypeNumberedTextures, ShaderStage::RandomStart, 1, 1, 8, 1.0f, "w0.tga", "",
                            1);
    bool differ = false;
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(descriptor.stages[i].currentFrame, 0.0f);
        EXPECT_LT(descriptor.stages[i].currentFrame, 8.0f);
        // The range checks alone would pass if each start were 0; this needs at least one stage to
        // differ from stage 0.
        differ |= descriptor.stages[i].currentFrame != descriptor.stages[0].currentFrame;
    }
    EXPECT_TRUE(differ);
}

TEST_F(ShaderDescriptorTest, EqualityComparesOnlyWhatDecidesTheTextures)
{
    auto make = [this](ShaderDescriptor& d, uint32_t flags, uint32_t type, uint32_t stageFlags, uint32_t frames,
                       const std::string& texture) {
        Fill(d, flags);
        d.AddStage(type, stageFlags, 2, 2, frames, 1.0f, texture, "", 1);
    };
    ShaderDescriptor base;
    make(base, 0, 0, 0, 1, "a.tga");

    ShaderDescriptor blended;
    make(blended, 1, 0, ShaderStage::MipMaps, 1, "a.tga");
    blended.sourceBlend = 4;
    blended.stages[0].addressU = 0;
    EXPECT_TRUE(base == blended) << "blending, mip request, factors and addressing are the copy's own";

    // The frame counts differ too, 1 against 4, yet the two are equal: the frames of a sheet are
    // cells of one texture.
    ShaderDescriptor sheet;
    make(sheet, 0, ShaderStage::TypeSpriteSheet, 0, 4, "a.tga");
    EXPECT_TRUE(base == sheet) << "static and sprite sheet use one texture alike";

    // Each frame of a numbered animation is a texture of its own, so 4 and 8 frames need different
    // sets even under the same name.
    ShaderDescriptor numbered, numberedOther;
    make(numbered, 0, ShaderStage::TypeNumberedTextures, 0, 4, "a.tga");
    make(numberedOther, 0, ShaderStage::TypeNumberedTextures, 0, 8, "a.tga");
    EXPECT_FALSE(base == numbered);
    EXPECT_FALSE(numbered == numberedOther);

    ShaderDescriptor otherName, noTextures, otherFlags;
    make(otherName, 0, 0, 0, 1, "b.tga");
    make(noTextures, 0, 0, ShaderStage::NoTextures, 1, "a.tga");
    make(otherFlags, 2, 0, 0, 1, "a.tga");
    EXPECT_FALSE(base == otherName);
    EXPECT_FALSE(base == noTextures);
    EXPECT_FALSE(base == otherFlags);

    ShaderDescriptor copy;
    copy.shaderIndex = 9;
    copy.Assign(blended);
    EXPECT_EQ(9u, copy.shaderIndex) << "Assign keeps the copy's shader index";
    EXPECT_EQ(4u, copy.sourceBlend);
    EXPECT_TRUE(copy == base);
}

TEST_F(ShaderDescriptorTest, LoadsTheRequestedEntryWhereverItLies)
{
    ShaderLibraryWriter writer;
    for (int i = 0; i < 3; ++i) {
        ShaderStageRecord stage;
        stage.texture = "Entry" + std::to_string(i) + ".tga";
        ShaderEntryRecord entry = OneStage(stage);
        // Entry 2 is known by factor 3 as well as by its texture; 0, the default factor, is not
        // used and so cannot pass for a loaded value.
        entry.sourceBlend = static_cast<uint32_t>(i + 1);
        writer.Add(entry);
    }
    // Both layouts must give the same entry, so the loader cannot rely on entries lying in the
    // order of their indices.
    for (bool reversed : {false, true}) {
        Install("lib.srf", writer.Build(reversed));
        ShaderDescriptor descriptor;
        ASSERT_TRUE(LoadEntry(descriptor, "lib.srf", 2));
        EXPECT_EQ(3u, descriptor.sourceBlend);
        ASSERT_EQ(1u, descriptor.stageCount);
        EXPECT_EQ("entry2.tga", descriptor.stages[0].textureName);
    }
}

TEST_F(ShaderDescriptorTest, RefusedLibrariesLogWhy)
{
    ShaderLibraryWriter writer;
    writer.Add(OneStage({}));
    const std::string good = writer.Build();

    std::string sizeOff = good;
    Poke(sizeOff, 0, static_cast<uint32_t>(good.size() + 1));
    std::string magic = good;
    magic[4] = 'X';
    std::string version = good;
    Poke(version, 9, 209);
    std::string fiveStages = good;
    // With a single entry in the library, that entry starts at byte 21 and its stage count lies 84
    // bytes in. Five is one more than a descriptor holds.
    Poke(fiveStages, 21 + 84, 5);
    std::string cut = good.substr(0, good.size() - 3);
    // The size field is set to the shortened length, so the size check passes and the three
    // missing bytes are noticed only when the entry is read.
    Poke(cut, 0, static_cast<uint32_t>(cut.size()));
    std::string hugeTable = good;
    // The count now claims 0xFFFFFFFF entries, so index 70000 lies below it and the refusal has to
    // come from the table reaching past the end of the file.
    Poke(hugeTable, 13, 0xFFFFFFFFu);

    struct Case {
        const char* what;
        std::string bytes;
        uint32_t entry;
        std::string message;
    };
    const std::string format = "Error: Incorrect \"lib.srf\" file format!";
    const std::vector<Case> cases = {
        {"size one byte off", sizeOff, 0, format},
        {"another magic", magic, 0, format},
        {"another version", version, 0, "Error: Incorrect \"lib.srf\" format version, current is 210!"},
        {"more stages than a descriptor holds", fiveStages, 0, format},
        {"entry cut short", cut, 0, "lib.srf"},
        {"entry index beyond the count", good, 1, format},
        {"table longer than the file", hugeTable, 70000, format},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.ClearFrameMessages();
        Install("lib.srf", c.bytes);
        ShaderDescriptor descriptor;
        EXPECT_FALSE(LoadEntry(descriptor, "lib.srf", c.entry));
        EXPECT_TRUE(descriptor.empty);
        ASSERT_EQ(1u, Errors().size());
        EXPECT_TRUE(Logged(c.message)) << Errors()[0];
    }

    log.ClearFrameMessages();
    ShaderDescriptor missing;
    EXPECT_FALSE(LoadEntry(missing, "missing.srf", 0));
    EXPECT_TRUE(missing.empty);
    EXPECT_TRUE(Logged("missing.srf"));
}

TEST_F(ShaderDescriptorTest, StagesWithoutFramesOrCellsAreRefusedAtLoad)
{
    // The writer refuses these, so the bytes are patched after building.
    ShaderStageRecord numbered;
    numbered.type = ShaderStage::TypeNumberedTextures;
    numbered.frameCount = 3;
    ShaderStageRecord sheet;
    sheet.type = ShaderStage::TypeSpriteSheet;
    sheet.columns = 2;
    sheet.rows = 2;
    // The stages follow the entry's 4-byte stage count, so the first starts at byte 109. Its frame
    // count is then at 117, its columns at 125 and its rows at 129.
    const size_t stageStart = 21 + 88;

    struct Case {
        const char* what;
        ShaderStageRecord stage;
        size_t at; // offset inside the stage
    };
    for (const Case& c :
         {Case{"zero frames", numbered, 8}, Case{"zero columns", sheet, 16}, Case{"zero rows", sheet, 20}}) {
        SCOPED_TRACE(c.what);
        ShaderLibraryWriter writer;
        writer.Add(OneStage(c.stage));
        std::string bytes = writer.Build();
        Poke(bytes, stageStart + c.at, 0);
        Install("lib.srf", bytes);
        log.ClearFrameMessages();
        ShaderDescriptor descriptor;
        EXPECT_FALSE(LoadEntry(descriptor, "lib.srf", 0));
        EXPECT_TRUE(Logged("Incorrect \"lib.srf\" file format"));
    }
}

} // namespace
