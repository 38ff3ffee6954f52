// The level-map file of the menus: read back as its writer wrote it, the
// kinds and level numbers of its elements, and every damaged file refused
// whole, with the file closed again.
#include "game/playfield/LevelMapFile.h"

#include "engine/core/FileError.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "gametools/CheckedFile.h"
#include "tests/support/TempFolder.h"
#include "tools/contentkit/dataset/LevelMapData.h"
#include "tools/contentkit/writers/MapFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace PlayfieldTests {

using Corvalid::LevelMapFile;
using Corvalid::MapElementKind;

namespace {

class LevelMapFileTest : public ::testing::Test {
protected:
    // Writes the map (no file for no bytes) and reads it; the error's
    // message, "" when it was read.
    std::string Read(const std::string& bytes, uint32_t mostElements = 128)
    {
        std::filesystem::remove(install.File("data/maps/base.mpf"));
        if (!bytes.empty())
            install.Write("data/maps/base.mpf", bytes);
        GameTools::CheckedFile file(&files, LevelMapFile::Magic, LevelMapFile::Version);
        try {
            map.Read(file, LevelMapFile::Path, mostElements);
        } catch (const VantorEngine::FileError& error) {
            EXPECT_EQ(file.File(), nullptr) << "the file was left open";
            return error.message;
        }
        EXPECT_EQ(file.File(), nullptr) << "the file was left open";
        return "";
    }

    TestSupport::TempFolder install;
    VantorEngine::Log log{install.Path(), "levels", "Test", false, false};
    VantorEngine::MemoryManager memory{&log};
    VantorEngine::FileManager files{&log, &memory, install.Path(), "Data"};
    LevelMapFile map;
};

} // namespace

TEST(LevelMapFileKindTest, TheNameDecidesTheKindInOrderOfPrecedence)
{
    const std::pair<const char*, MapElementKind> cases[] = {
        {"start", Corvalid::MapElementStart},
        {"path_0_1", Corvalid::MapElementPath},
        {"checkpoint_3", Corvalid::MapElementCheckpoint},
        {"finish", Corvalid::MapElementFinish},
        // Both "checkpoint" and "path": a path element.
        {"path_checkpoint", Corvalid::MapElementPath},
        // "checkpoint" and "start" without "path": a checkpoint.
        {"start_checkpoint", Corvalid::MapElementCheckpoint},
        {"lighthouse", Corvalid::MapElementUnknown},
        {"", Corvalid::MapElementUnknown},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(LevelMapFile::KindOf(name), kind) << name;
}

TEST_F(LevelMapFileTest, ElementsReadBackAsWrittenNumberedAsTheLevelsTheyStandFor)
{
    std::vector<ContentKit::MapElementRecord> records = ContentKit::LevelMapElements({3, 2});
    records[3].matrix[1] = 0.25f;
    records[1].name = "path_checkpoint";
    ASSERT_EQ(Read(ContentKit::WriteMapFile(records)), "");
    ASSERT_EQ(map.elements.size(), records.size());
    std::string numbers;
    for (size_t i = 0; i < records.size(); ++i) {
        const LevelMapFile::Element& element = map.elements[i];
        EXPECT_EQ(element.name, records[i].name);
        for (int j = 0; j < 16; ++j)
            EXPECT_EQ(element.matrix.m[j], records[i].matrix[size_t(j)]) << i << " " << j;
        numbers += std::to_string(element.kind) + ":" + std::to_string(element.stage) + "-" +
                   std::to_string(element.index) + " ";
    }
    // Start, two paths, the checkpoint of stage 1 and its path, the finish.
    EXPECT_EQ(numbers, "0:0-0 1:0-1 1:0-2 2:1-0 3:2-0 ");
    EXPECT_EQ(map.stageCount, 2u);

    // A map without elements is no error.
    EXPECT_EQ(Read(ContentKit::WriteMapFile({})), "");
    EXPECT_TRUE(map.elements.empty());
    EXPECT_EQ(map.stageCount, 0u);
}

TEST_F(LevelMapFileTest, ADamagedFileIsRefusedWholeWithItsReason)
{
    const std::string good = ContentKit::WriteMapFile(ContentKit::LevelMapElements({5, 5}));
    std::vector<ContentKit::MapElementRecord> unknown = ContentKit::LevelMapElements({5, 5});
    unknown[4].name = "lighthouse";
    std::string manyCount = good;
    const uint32_t huge = 100000;
    std::memcpy(&manyCount[13], &huge, 4);
    struct Case {
        const char* name;
        std::string bytes; // empty: no file
        uint32_t mostElements;
        const char* message;
    };
    const Case cases[] = {
        {"missing", "", 128, "base.mpf"},
        {"cut short", good.substr(0, good.size() - 30), 128, "base.mpf\" file format"},
        {"another version", ContentKit::WriteMapFile(ContentKit::LevelMapElements({5, 5}), 101), 128, "format version"},
        {"a count beyond the file", manyCount, 128, "base.mpf\" file: 100000 map elements"},
        {"an unknown element", ContentKit::WriteMapFile(unknown), 128, "unknown \"lighthouse\" map element"},
        {"more elements than shown", good, 9,
         "\"data/maps/base.mpf\" holds 10 elements, the thumbnails picture at most 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case follows a good read: nothing of it may stay.
        ASSERT_EQ(Read(good), "");
        const std::string message = Read(c.bytes, c.mostElements);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // The file is named as the user finds it, with slashes.
        EXPECT_EQ(message.find('\\'), std::string::npos) << message;
        EXPECT_TRUE(map.elements.empty());
        EXPECT_EQ(map.stageCount, 0u);
    }
}

} // namespace PlayfieldTests
