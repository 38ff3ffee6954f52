#pragma once
// A small installation with one playable level: the shared tables, a block
// database of a few types and a map, all made by the content kit's writers.
// Tests change one piece and check that the level is read or refused.
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "tests/support/TempFolder.h"
#include "tools/contentkit/writers/BlockDescriptionWriter.h"
#include "tools/contentkit/writers/LevelMapWriter.h"
#include "tools/contentkit/writers/LevelTablesWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace PlayfieldTests {

class LevelFilesFixture : public ::testing::Test {
public:
    LevelFilesFixture()
    {
        // Values: 0, 10, 20; rotation values 0 and 1; one identity quaternion.
        tables.positions = {0.0f, 10.0f, 20.0f};
        tables.rotations = {0.0f, 1.0f};
        tables.quaternions = {{0, 0, 0, 1}};
        for (const auto& [kind, name] : std::vector<std::pair<int, std::string>>{
                 {0, "brick"}, {0, "brick_hard"}, {0, "bonusbox"}, {2, "teleport_in"}, {2, "teleport_out"}}) {
            ContentKit::BlockTypeData type;
            type.kind = kind;
            type.name = name;
            type.modelFolder = "bricks";
            type.textureFolder = "bricks";
            type.model = "brick.mlf";
            type.hitPoints = name == "brick_hard" ? 2 : 1;
            type.bonusRequired = name == "bonusbox";
            type.value = name == "teleport_out" ? 1 : 0;
            types.push_back(type);
        }
        map.frames = 2;
        map.keyframesPerSecond = 1.0f;
        map.strings = {"", "red.jpg"};
        AddBlock("brick_hard_01", {0, 0}, {{0, 1}, {2, 0}});
        AddBlock("brick", {0, 0}, {{0, 0}, {0, 0}});
        map.blocks[1].below = {0};
        map.blocks[0].above = {1};
        map.blocks[0].textureIndex = 1;
    }

    // A block with one position record (x, y, z indices) per frame.
    void AddBlock(const std::string& type, std::vector<uint16_t> rotations,
                  std::vector<std::pair<uint16_t, uint16_t>> xy)
    {
        ContentKit::MapBlock block;
        block.typeName = type;
        map.blocks.push_back(block);
        positionRecords.push_back(xy);
        rotationRecords.push_back(rotations);
    }

    // Writes every file; the animations hold the blocks' records in order.
    void WriteAll()
    {
        tables.animationIndices.clear();
        for (const auto& block : positionRecords)
            for (const auto& [x, y] : block) {
                tables.animationIndices.push_back(x);
                tables.animationIndices.push_back(y);
                tables.animationIndices.push_back(0);
            }
        map.posBase = posBaseOverride ? posBaseOverride : 13;
        map.rotBase = static_cast<uint32_t>(13 + 2 * tables.animationIndices.size());
        for (const auto& block : rotationRecords)
            tables.animationIndices.insert(tables.animationIndices.end(), block.begin(), block.end());
        ASSERT_TRUE(ContentKit::LevelTablesWriter::Write(Host("data/levels/floats.flt"),
                                                         Host("data/levels/animations.lan"), tables));
        for (const auto& type : types)
            ASSERT_TRUE(ContentKit::BlockDescriptionWriter::Write(Host("data"), type));
        WriteMap();
    }

    void WriteMap() { ASSERT_TRUE(ContentKit::LevelMapWriter::Write(Host("data/levels/stage0/level0.map"), map)); }
    void WriteRaw(const std::string& relative, const std::string& bytes) { install.Write(relative, bytes); }

    std::string Host(const std::string& relative) const { return install.Path() + "/" + relative; }

    // The error lines logged so far.
    std::vector<std::string> Errors() const
    {
        std::vector<std::string> lines;
        for (const auto& message : log.FrameMessagesCopy())
            if (message.type == VantorEngine::LogMessageType::Error)
                lines.push_back(message.text);
        return lines;
    }

    static constexpr const char* mapPath = "data\\levels\\stage0\\level0.map";

    TestSupport::TempFolder install;
    VantorEngine::Log log{install.Path(), "levels", "Test", true, false};
    VantorEngine::MemoryManager memory{&log};
    VantorEngine::FileManager files{&log, &memory, install.Path(), "Data"};
    ContentKit::LevelTables tables;
    ContentKit::LevelMapData map;
    std::vector<ContentKit::BlockTypeData> types;
    std::vector<std::vector<std::pair<uint16_t, uint16_t>>> positionRecords;
    std::vector<std::vector<uint16_t>> rotationRecords;
    // When set, the map's posBase instead of the real offset.
    uint32_t posBaseOverride = 0;
};

} // namespace PlayfieldTests
