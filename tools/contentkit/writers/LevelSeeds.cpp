/*
 * Assembles a tiny level in memory and returns it as path and content pairs; nothing is written to
 * disk. The parts depend on one another: the map's offsets come from the size of the keyframe
 * table, its links from the order of its blocks, and the quaternion from the rotation values.
 * Change one part and the others must follow.
 */
#include "tools/contentkit/writers/LevelSeeds.h"

#include "tools/contentkit/writers/BlockDescriptionWriter.h"
#include "tools/contentkit/writers/FieldWriter.h"
#include "tools/contentkit/writers/LevelListWriter.h"
#include "tools/contentkit/writers/LevelMapWriter.h"
#include "tools/contentkit/writers/LevelTablesWriter.h"

namespace ContentKit {

std::vector<std::pair<std::string, std::string>> LevelSeeds()
{
    std::vector<std::pair<std::string, std::string>> files;

    LevelListStage stage;
    stage.fieldFile = "basic.fld";
    stage.environmentName = "lagoon";
    LevelListLevel level;
    level.plantsFile = "lagoon.ptf";
    level.lightingFile = "lagoon.txt";
    level.rocketThreshold = 1;
    level.referenceTime = 42.5f;
    stage.levels = {level, level};
    stage.referenceTime = 90;
    files.emplace_back("data/levels/stages.ini", WriteStageCount(1));
    files.emplace_back("data/levels/stage0/levels.ini", WriteStageLevels(stage));

    // Two blocks: a hard brick moving from x 0 to x 20, and a brick resting on it.
    LevelTables tables;
    tables.positions = {0.0f, 10.0f, 20.0f};
    tables.rotations = {0.0f, 1.0f};
    // These are indices, not values: they pick 0, 0, 0, 1 from the rotations above, which is the
    // identity rotation.
    tables.quaternions = {{0, 0, 0, 1}};
    // Each number picks a position value: 0 is 0.0, 1 is 10.0 and 2 is 20.0.
    tables.animationIndices = {0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    LevelMapData map;
    map.frames = 2;
    map.keyframesPerSecond = 1.0f;
    map.strings = {"", "red.jpg"};
    map.posBase = 13;
    // Must be worked out before the insert below: 12 position indices of two bytes after the
    // 13-byte header put the rotations at 13 + 24 = 37. Taken after the insert it would be 45, the
    // end of the table.
    map.rotBase = static_cast<uint32_t>(13 + 2 * tables.animationIndices.size());
    tables.animationIndices.insert(tables.animationIndices.end(), {0, 0, 0, 0});
    MapBlock moving;
    moving.typeName = "brick_hard_01";
    moving.textureIndex = 1;
    // Links are places in map.blocks and are given from both sides: block 0 names 1 above it,
    // block 1 names 0 below it. Swapping the blocks in the list means swapping these numbers too.
    moving.above = {1};
    MapBlock resting;
    resting.typeName = "brick";
    resting.below = {0};
    map.blocks = {moving, resting};
    files.emplace_back("data/levels/floats.flt", LevelTablesWriter::BuildFloats(tables));
    files.emplace_back("data/levels/animations.lan", LevelTablesWriter::BuildAnimations(tables));
    files.emplace_back("data/levels/stage0/level0.map", LevelMapWriter::Build(map));

    for (const char* name : {"brick", "brick_hard"}) {
        BlockTypeData type;
        type.name = name;
        type.modelFolder = "bricks";
        type.textureFolder = "bricks";
        type.model = "brick.mlf";
        // The std::string makes this compare text; two bare char pointers would be compared by
        // address. "brick" gets 1 hit point and "brick_hard" 2.
        type.hitPoints = std::string(name) == "brick" ? 1 : 2;
        files.emplace_back("data/blocks/bricks/" + type.name + ".ini", BlockDescriptionWriter::Build(type));
    }

    // Takes two opposite corners in x and y; every wall spans z 0 to 10 and keeps the default
    // transform.
    const auto wall = [](float x0, float y0, float x1, float y1) {
        FieldWallData data;
        data.min = VantorEngine::Vector3(x0, y0, 0.0f);
        data.max = VantorEngine::Vector3(x1, y1, 10.0f);
        return data;
    };
    // The walls, 5 units thick, enclose x 0 to 160 and y 0 to 120 on three sides, leaving the side
    // at y 0 open. The third one runs from -5 to 165 so that it closes both corners.
    files.emplace_back("data/fields/basic.fld",
                       FieldWriter::Build({wall(-5.0f, 0.0f, 0.0f, 120.0f), wall(160.0f, 0.0f, 165.0f, 120.0f),
                                           wall(-5.0f, 120.0f, 165.0f, 125.0f)}));
    return files;
}

} // namespace ContentKit
