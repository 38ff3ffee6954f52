// A level whose blocks could put more triangles within one ball's sweep
// than the collision world holds is refused when it is built, with the level
// error, instead of ending the program in the middle of play.
#include "game/playfield/BallManager.h"
#include "game/playfield/GameGeometry.h"
#include "game/playfield/Physics.h"
#include "game/scenery/Effects.h"
#include "game/scenery/Lighting.h"

#include "engine/core/Error.h"
#include "tests/game/scenery/SceneryFixture.h"
#include "tools/contentkit/dataset/SceneryData.h"
#include "tools/contentkit/writers/BlockDescriptionWriter.h"
#include "tools/contentkit/writers/LevelMapWriter.h"
#include "tools/contentkit/writers/LevelTablesWriter.h"

using namespace Corvalid;
using namespace VantorEngine;

namespace {

class CollisionLoadTest : public SceneryTest::SceneryFixture {
protected:
    CollisionLoadTest() { ContentKit::WriteSceneryData(temp.Path()); }

    // A level of count bricks on one spot, each colliding by a 12-triangle
    // mesh (the model manager's stand-in box for a missing file).
    void WriteLevel(size_t count)
    {
        ContentKit::LevelTables tables;
        tables.positions = {0.0f};
        tables.rotations = {0.0f, 1.0f};
        tables.quaternions = {{0, 0, 0, 1}};
        ContentKit::LevelMapData map;
        map.frames = 2;
        map.strings = {""};
        for (size_t i = 0; i < count; ++i) {
            ContentKit::MapBlock block;
            block.typeName = "dense";
            map.blocks.push_back(block);
            for (int frame = 0; frame < 2; ++frame)
                tables.animationIndices.insert(tables.animationIndices.end(), {0, 0, 0});
        }
        map.posBase = 13;
        map.rotBase = static_cast<uint32_t>(13 + 2 * tables.animationIndices.size());
        for (size_t i = 0; i < 2 * count; ++i)
            tables.animationIndices.push_back(0);
        const std::string root = temp.Path() + "/data";
        ASSERT_TRUE(
            ContentKit::LevelTablesWriter::Write(root + "/levels/floats.flt", root + "/levels/animations.lan", tables));
        ContentKit::BlockTypeData type;
        type.name = "dense";
        type.modelFolder = "bricks";
        type.textureFolder = "bricks";
        type.model = "dense.mlf";
        type.innerModel = "dense_inner.mlf";
        ASSERT_TRUE(ContentKit::BlockDescriptionWriter::Write(root, type));
        ASSERT_TRUE(ContentKit::LevelMapWriter::Write(root + "/levels/stage0/level0.map", map));
    }
};

TEST_F(CollisionLoadTest, LevelsTooDenseForTheBallCollisionsAreRefused)
{
    Lighting lighting(engine.get(), "lagoon.txt");
    Effects effects(engine.get(), &lighting);
    // 340 meshes of 12 triangles and the bat head and barrier boxes fill the
    // world exactly; two more blocks would overflow it.
    for (const auto& [count, refused] : std::vector<std::pair<size_t, bool>>{{340, false}, {342, true}}) {
        SCOPED_TRACE(count);
        WriteLevel(count);
        GameGeometry geometry(nullptr, engine.get(), &effects, nullptr);
        if (refused) {
            EXPECT_THROW(
                geometry.Load(nullptr, nullptr, nullptr, nullptr, 0, 1, "data\\levels\\stage0\\level0.map", 0, true),
                Error);
            EXPECT_TRUE(geometry.blocks.empty()) << "nothing of the level is left";
            EXPECT_TRUE(Logged("too dense for the ball collisions (4120 triangles"));
        } else {
            ASSERT_NO_THROW(
                geometry.Load(nullptr, nullptr, nullptr, nullptr, 0, 1, "data\\levels\\stage0\\level0.map", 0, true));
            EXPECT_EQ(count, geometry.blocks.size());
            EXPECT_EQ(Physics::MaxTriangles, BallManager::WorstCollisionLoad(geometry));
        }
    }
}

} // namespace
