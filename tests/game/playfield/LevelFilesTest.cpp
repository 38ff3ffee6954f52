/*
 * Writes a small level to a temporary folder, loads it with LevelFiles and checks either what was
 * read or the error line that was logged. A test changes the tables, block types or map in memory,
 * WriteAll turns them into files, and LoadError loads them and hands back the outcome as text.
 * Damage to the bytes themselves is done after that, by overwriting one file while the others stay
 * good. The loads of a test share one log, so it must be cleared between two loads that are
 * refused.
 */
#include "game/playfield/LevelFiles.h"
#include "engine/core/Error.h"
#include "tests/game/playfield/LevelFilesFixture.h"

#include <cmath>
#include <functional>

namespace PlayfieldTests {

using Corvalid::LevelFiles;

// The spoil functions below reach the level's data through a LevelFilesTest reference, which
// compiles because the fixture keeps those members public.
class LevelFilesTest : public LevelFilesFixture {
protected:
    // Loads the level and returns the error lines; "" when it loaded.
    std::string LoadError(LevelFiles& level)
    {
        try {
            level.Load(mapPath, true);
        } catch (const VantorEngine::Error& error) {
            // The exception carries no text of its own; the cause stands in the log, as exactly
            // one error line. Errors left over from an earlier load would break that count.
            EXPECT_EQ(error.message, "");
            const auto errors = Errors();
            EXPECT_EQ(errors.size(), 1u);
            // An empty text means success to the callers, so a refusal that logged nothing gets a
            // text of its own.
            return errors.empty() ? "(nothing logged)" : errors.back();
        }
        return "";
    }
};

TEST_F(LevelFilesTest, ReadsBlocksKeyframesAndSharedDescriptions)
{
    WriteAll();
    LevelFiles level(&log, &files);
    ASSERT_EQ(LoadError(level), "");
    ASSERT_EQ(level.map.instances.size(), 2u);
    // "brick" comes before "brick_hard" and is a substring of the name.
    EXPECT_EQ(level.entries[0].name, "brick");
    EXPECT_EQ(level.entries[1].name, "brick");
    // Both names resolve to "brick", so the two blocks share one description.
    EXPECT_EQ(level.descriptions.size(), 1u);
    EXPECT_EQ(level.map.strings[level.map.instances[0].textureIndex], "red.jpg");
    EXPECT_EQ(level.map.instances[1].below, std::vector<uint16_t>{0});
    EXPECT_EQ(level.map.instances[0].above, std::vector<uint16_t>{1});
    ASSERT_EQ(level.keyframes[0].size(), 2u);
    // The records are indices into the position values 0, 10, 20: block 0 has (0, 1) and then (2,
    // 0), which gives x = 0, y = 10 in the first keyframe and x = 20 in the second.
    EXPECT_FLOAT_EQ(level.keyframes[0][0].position.x, 0.0f);
    EXPECT_FLOAT_EQ(level.keyframes[0][0].position.y, 10.0f);
    EXPECT_FLOAT_EQ(level.keyframes[0][1].position.x, 20.0f);
    // Quaternion 0 holds the indices 0, 0, 0, 1 into the rotation values 0 and 1, so w comes out
    // as 1.
    EXPECT_FLOAT_EQ(level.keyframes[0][1].rotation.w, 1.0f);
    // The second block's two keyframes are equal: it stands still.
    EXPECT_FLOAT_EQ(level.keyframes[1][0].position.x, level.keyframes[1][1].position.x);
}

// Every bad level is refused as a whole with one error line naming the cause.
TEST_F(LevelFilesTest, RefusesBadLevelsWithTheLevelError)
{
    struct Case {
        const char* name;
        // Changes the good level before it is written; logged need only be a part of the resulting
        // error line.
        std::function<void(LevelFilesTest&)> spoil;
        const char* logged;
    };
    const Case cases[] = {
        {"one frame", [](LevelFilesTest& t) { t.map.frames = 1; }, "frames count 1, at least 2"},
        {"no frame", [](LevelFilesTest& t) { t.map.frames = 0; }, "frames count 0, at least 2"},
        {"texture index", [](LevelFilesTest& t) { t.map.blocks[0].textureIndex = 2; }, "string index 2 outside"},
        {"negative opacity index", [](LevelFilesTest& t) { t.map.blocks[1].opacityIndex = -1; }, "string index -1"},
        {"link below", [](LevelFilesTest& t) { t.map.blocks[1].below = {7}; }, "block index 7 outside"},
        {"links above",
         [](LevelFilesTest& t) {
             // Block 1 exists, so each index is valid and the count alone is refused.
             t.map.blocks[0].above = {1, 1, 1};
         },
         "links count 3 exceeds"},
        {"too many blocks",
         [](LevelFilesTest& t) {
             // Stops at 490 blocks, one more than the 489 allowed.
             while (t.map.blocks.size() < 490)
                 t.AddBlock("brick", {0, 0}, {{0, 0}, {0, 0}});
         },
         "blocks count 490 exceeds 489"},
        {"position records past the file", [](LevelFilesTest& t) { t.posBaseOverride = 0xFFFFFFF0u; },
         "bytes from \"data/levels/animations.lan\" file"},
        {"position index",
         [](LevelFilesTest& t) {
             // The table has three position values, so 3 is the first index outside.
             t.positionRecords[1][1] = {3, 0};
         },
         "position index 3 outside"},
        {"quaternion index", [](LevelFilesTest& t) { t.rotationRecords[0][1] = 1; }, "quaternion index 1 outside"},
        {"quaternion value index", [](LevelFilesTest&) {}, "quaternion index 1 outside the rotation values"},
        {"unknown type", [](LevelFilesTest& t) { t.map.blocks[1].typeName = "pebble"; },
         "Can't find block \"pebble\" in database"},
        {"texture name leaves the data folder", [](LevelFilesTest& t) { t.map.strings[1] = "..\\..\\secret.jpg"; },
         "Incorrect name \"..\\..\\secret.jpg\""},
        {"bonus box without bonus", [](LevelFilesTest& t) { t.map.blocks[1].typeName = "bonusbox"; },
         "Game Geometry: Not specify bonus type for \"bonusbox\" brick"},
        // Stacking cycles would recurse without end when the stack heights
        // are taken or a fall starts; the good level's block 1 rests on 0.
        {"two blocks resting on each other", [](LevelFilesTest& t) { t.map.blocks[0].below = {1}; },
         "rests on a stack that rests on it"},
        {"a block resting on itself", [](LevelFilesTest& t) { t.map.blocks[0].below = {0}; },
         "block 0 rests on a stack that rests on it"},
        {"above lists that go round",
         [](LevelFilesTest& t) {
             // With block 1's link below gone, the cycle lies in the above lists alone.
             t.map.blocks[1].below.clear();
             t.map.blocks[0].above = {1};
             t.map.blocks[1].above = {0};
         },
         "rests on a stack that rests on it"},
        {"a cycle of three under a block of its own",
         [](LevelFilesTest& t) {
             for (int i = 0; i < 2; ++i)
                 t.AddBlock("brick", {0, 0}, {{0, 0}, {0, 0}});
             t.map.blocks[2].below = {1};
             t.map.blocks[3].below = {2};
             t.map.blocks[1].above = {2};
             t.map.blocks[0].below = {3}; // 0 carries 1 carries 2 carries 3 carries 0
         },
         "rests on a stack that rests on it"},
        // Not a number: every block nowhere, or one no ball reaches.
        {"path speed nan", [](LevelFilesTest& t) { t.map.keyframesPerSecond = std::nanf(""); },
         "the path speed is not a finite number"},
        {"path speed infinite", [](LevelFilesTest& t) { t.map.keyframesPerSecond = -HUGE_VALF; },
         "the path speed is not a finite number"},
        {"block position nan", [](LevelFilesTest& t) { t.map.blocks[1].position[0] = std::nanf(""); },
         "Incorrect \"data/levels/stage0/level0.map\" file: block \"brick\" stands at a position that is not a finite "
         "number"},
        {"block position infinite", [](LevelFilesTest& t) { t.map.blocks[0].position[2] = HUGE_VALF; },
         "block \"brick_hard_01\" stands at a position"},
        // The shared tables: one value that is not a number refuses them whole.
        {"every rotation value nan",
         [](LevelFilesTest& t) {
             t.tables.rotations = {std::nanf(""), std::nanf("")};
         },
         "Incorrect \"data/levels/floats.flt\" file: rotation value 0 is nan, not a finite number"},
        {"position value infinite", [](LevelFilesTest& t) { t.tables.positions[2] = -HUGE_VALF; },
         "floats.flt\" file: position value 2 is -inf, not a finite number"},
        {"position value no block uses", [](LevelFilesTest& t) { t.tables.positions.push_back(HUGE_VALF); },
         "floats.flt\" file: position value 3 is inf"},
        // Each frame would be a texture of its own, past the memory manager's slots.
        {"texture frames", [](LevelFilesTest& t) { t.types[0].textureFrames = 700; },
         "texture frames count 700 outside 0 .. 64"},
        {"teleport inlet without outlet",
         [](LevelFilesTest& t) {
             t.AddBlock("teleport_in", {0, 0}, {{0, 0}, {0, 0}});
             t.AddBlock("teleport_out", {0, 0}, {{0, 0}, {0, 0}});
             // Only the inlet is put on channel 1; the outlet keeps the flags it was made with, so
             // it does not serve that channel.
             t.map.blocks[2].flags = 0x1000; // channel 1
         },
         "Incorrect \"data/levels/stage0/level0.map\" file: teleport channel 1 has no outlet"},
    };
    const auto goodTables = tables;
    const auto goodMap = map;
    const auto goodPositions = positionRecords;
    const auto goodRotations = rotationRecords;
    const auto goodTypes = types;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start from the good level each time.
        tables = goodTables;
        map = goodMap;
        positionRecords = goodPositions;
        rotationRecords = goodRotations;
        types = goodTypes;
        // Not part of the copies above; 0 makes WriteAll use the real offset again.
        posBaseOverride = 0;
        c.spoil(*this);
        // Compared through std::string, because two plain char pointers would compare addresses,
        // not texts.
        const bool tableSpoiled = c.name == std::string("quaternion value index");
        if (tableSpoiled) {
            // The writer refuses such tables; write the bytes by hand.
            WriteAll();
            std::string bytes = ContentKit::LevelTablesWriter::BuildFloats(goodTables);
            bytes[15] = 1; // rotation count 1: the last quaternion index 1 is outside
            // Drops the second rotation value: 19 bytes come before the positions, the three
            // positions take 12 and the first rotation value 4, so it starts at offset 35.
            bytes.erase(19 + 4 * 3 + 4, 4);
            // The stored size has to follow the shortened file, or the table could be refused for
            // its size instead of its index. Setting one byte is enough while the file is shorter
            // than 256 bytes.
            bytes[0] = static_cast<char>(bytes.size());
            WriteRaw("data/levels/floats.flt", bytes);
        } else {
            WriteAll();
        }
        log.ClearFrameMessages();
        LevelFiles level(&log, &files);
        const std::string logged = LoadError(level);
        // A level that loads gives an empty text, in which the expected words are not found, so
        // wrongly accepting one fails here.
        EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
        // A refusal must leave nothing half read in the object.
        EXPECT_TRUE(level.map.instances.empty());
        EXPECT_TRUE(level.descriptions.empty());
    }
}

TEST_F(LevelFilesTest, CountsBeyondTheBytesLeftAreRefusedBeforeReserving)
{
    WriteAll();
    std::string bytes = ContentKit::LevelMapWriter::Build(map);
    // The string count at offset 21 becomes 4 billion.
    bytes[21] = bytes[22] = bytes[23] = bytes[24] = static_cast<char>(0xEF);
    WriteRaw("data/levels/stage0/level0.map", bytes);
    LevelFiles level(&log, &files);
    EXPECT_NE(LoadError(level).find("strings count 4025479151 exceeds the file"), std::string::npos);

    // A block count that fits the collision ids but not the file.
    ContentKit::LevelMapData few = map;
    // Without blocks the stored count is 0 and no block records follow it, so changing its low
    // byte makes the file claim blocks it does not hold.
    few.blocks.clear();
    bytes = ContentKit::LevelMapWriter::Build(few);
    const size_t countAt = 25 + 1 + 2 + 8; // header, frames, speed, string count, two strings
    // 100 is below the limit of 489, so only the check against the bytes left can refuse it.
    bytes[countAt] = 100;
    WriteRaw("data/levels/stage0/level0.map", bytes);
    log.ClearFrameMessages();
    EXPECT_NE(LoadError(level).find("blocks count 100 exceeds the file"), std::string::npos);
}

TEST_F(LevelFilesTest, FloatsWhoseStoredSizeIsWrongAreRefused)
{
    WriteAll();
    std::string bytes = ContentKit::LevelTablesWriter::BuildFloats(tables);
    // Two bytes too many while the stored size stays as it was, so the two no longer agree.
    bytes += "xx";
    WriteRaw("data/levels/floats.flt", bytes);
    LevelFiles level(&log, &files);
    EXPECT_NE(LoadError(level).find("Incorrect"), std::string::npos);
}

} // namespace PlayfieldTests
