// Shader libraries written by the kit read back through the engine's
// descriptor loader, stage for stage.
#include "tools/contentkit/writers/ShaderLibraryWriter.h"

#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using ContentKit::ShaderEntryRecord;
using ContentKit::ShaderLibraryWriter;
using ContentKit::ShaderStageRecord;
using VantorEngine::ShaderDescriptor;

// Records go through the writer into a file in the temporary folder, and the engine's descriptor
// loader reads each entry back by index for comparison. The member order matters: the memory
// manager and file manager take the address of the log, and the file manager takes the folder's
// path, so each must be declared after what it uses.
class ShaderLibraryWriterTest : public ::testing::Test {
protected:
    TestSupport::TempFolder temp;
    VantorEngine::Log log{"", "kit", "Test", false, false};
    VantorEngine::MemoryManager memory{&log};
    VantorEngine::FileManager files{&log, &memory, temp.Path(), ""};
};

// Most values are derived from the type, so neighbouring stages differ and a swapped field or
// stage shows. Type 3, for example, gets 7 frames, speed 7.5, scaleU 4.5, offsetU 0.75 and
// addressing 1 and 0. The fractions are exact in binary, which lets the tests compare floats with
// plain equality.
ShaderStageRecord Stage(uint32_t type, uint32_t flags, const std::string& texture, const std::string& opacity)
{
    ShaderStageRecord stage;
    stage.type = type;
    stage.flags = flags;
    stage.texture = texture;
    stage.opacity = opacity;
    stage.frameCount = 4 + type;
    stage.speed = 2.5f * type;
    stage.columns = 3;
    stage.rows = 2;
    stage.addressU = type % 2;
    stage.addressV = 1 - type % 2;
    stage.scaleU = 1.5f + type;
    stage.scaleV = 0.5f;
    stage.offsetU = 0.25f * type;
    stage.offsetV = -0.125f;
    return stage;
}

TEST_F(ShaderLibraryWriterTest, EveryStageTypeReadsBackThroughTheEngine)
{
    ShaderEntryRecord first;
    first.flags = 3;
    first.colors[2][1] = 0.25f;
    first.valueA = 7.0f;
    first.valueB = -1.0f;
    first.sourceBlend = 4;
    first.destinationBlend = 5;
    // "Base.tga" is the one name with a capital letter, so it alone proves the lower-casing
    // checked below. Types 0 to 3 fill one entry with four stages.
    first.stages = {Stage(0, 1, "Base.tga", ""), Stage(1, 0, "sheet.tga", "sheet_a.tga"), Stage(2, 4, "weed00.tga", ""),
                    Stage(3, 0, "glow.jpg", "mask0.tga")};
    ShaderEntryRecord second;
    // The same file name serves as texture and opacity here, and both must still come back.
    second.stages = {Stage(4, 0, "both00.tga", "both00.tga")};
    // An entry without stages must load too, with a stage count of 0 and its default fields
    // intact.
    ShaderEntryRecord none;

    ShaderLibraryWriter writer;
    writer.Add(first);
    writer.Add(second);
    writer.Add(none);
    // The index must find the same entry whichever way the entries are laid out, so every check
    // runs for both layouts.
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "entries laid out backwards" : "entries in order");
        temp.Write("lib.srf", writer.Build(reversed));
        const ShaderEntryRecord* records[] = {&first, &second, &none};
        for (uint32_t index = 0; index < 3; ++index) {
            SCOPED_TRACE(index);
            const ShaderEntryRecord& record = *records[index];
            ShaderDescriptor descriptor;
            ASSERT_TRUE(descriptor.Load("lib.srf", index, &log, &memory, &files, nullptr));
            EXPECT_EQ(record.flags, descriptor.flags);
            EXPECT_EQ(record.colors[2][1], descriptor.colors[2].y);
            EXPECT_EQ(record.valueA, descriptor.valueA);
            EXPECT_EQ(record.valueB, descriptor.valueB);
            EXPECT_EQ(record.sourceBlend, descriptor.sourceBlend);
            EXPECT_EQ(record.destinationBlend, descriptor.destinationBlend);
            // This has to stop the test on a mismatch, because the loop below uses the record's
            // count to index the descriptor's stages.
            ASSERT_EQ(record.stages.size(), descriptor.stageCount);
            for (size_t s = 0; s < record.stages.size(); ++s) {
                SCOPED_TRACE(s);
                const ShaderStageRecord& want = record.stages[s];
                const VantorEngine::ShaderStage& got = descriptor.stages[s];
                EXPECT_EQ(want.type, got.type);
                EXPECT_EQ(want.flags, got.flags);
                // A type 0 stage does not keep its animation: Stage() gives it 4 frames, yet 0 is
                // expected back.
                EXPECT_EQ(want.type == 0 ? 0u : want.frameCount, got.frameCount);
                EXPECT_EQ(want.type == 0 ? 0.0f : want.speed, got.speed);
                // Only type 1 keeps its grid of 3 by 2; the other types carry the same numbers in
                // the record but must read back as 1 by 1.
                EXPECT_EQ(want.type == 1 ? want.columns : 1u, got.columns);
                EXPECT_EQ(want.type == 1 ? want.rows : 1u, got.rows);
                std::string lower = want.texture;
                for (char& c : lower)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                EXPECT_EQ(lower, got.textureName);
                EXPECT_EQ(want.opacity, got.opacityName);
                EXPECT_EQ(want.addressU, got.addressU);
                EXPECT_EQ(want.addressV, got.addressV);
                EXPECT_EQ(want.scaleU, got.scaleU);
                EXPECT_EQ(want.scaleV, got.scaleV);
                EXPECT_EQ(want.offsetU, got.offsetU);
                EXPECT_EQ(want.offsetV, got.offsetV);
            }
        }
    }
    // A load can return true and still have logged an error, so the messages are checked as well.
    for (const auto& message : log.FrameMessagesCopy())
        EXPECT_NE(VantorEngine::LogMessageType::Error, message.type) << message.text;
}

TEST_F(ShaderLibraryWriterTest, RefusesWhatTheReaderRefuses)
{
    ShaderLibraryWriter writer;
    ShaderEntryRecord tooMany;
    // One stage more than the first record above, which is accepted with four.
    tooMany.stages.resize(5);
    EXPECT_THROW(writer.Add(tooMany), std::invalid_argument);
    ShaderEntryRecord noFrames;
    noFrames.stages.push_back(Stage(2, 0, "a.tga", ""));
    // Stage() would have given 6 frames, so the zero has to be set afterwards.
    noFrames.stages[0].frameCount = 0;
    EXPECT_THROW(writer.Add(noFrames), std::invalid_argument);
    ShaderEntryRecord noCells;
    noCells.stages.push_back(Stage(1, 0, "a.tga", ""));
    noCells.stages[0].rows = 0;
    EXPECT_THROW(writer.Add(noCells), std::invalid_argument);
    ShaderEntryRecord unknownType;
    // Type 4 is accepted in the round trip above, so 5 is the first number past it.
    unknownType.stages.push_back(Stage(5, 0, "a.tga", ""));
    EXPECT_THROW(writer.Add(unknownType), std::invalid_argument);
}

} // namespace
