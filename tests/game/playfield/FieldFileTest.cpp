/*
 * Checks how a field's walls are read back from disk. Each test writes a list of walls to one file
 * in the temporary data folder and reads it through the game's file system, then compares the wall
 * boxes and the bounds around them, or expects a FileError. Since the same file is written over
 * each time, it has to be written before each read.
 */
#include "game/playfield/FieldFile.h"
#include "engine/core/FileError.h"
#include "tests/game/playfield/LevelFilesFixture.h"
#include "tools/contentkit/writers/FieldWriter.h"

#include <cmath>

namespace PlayfieldTests {

using ContentKit::FieldWallData;
using VantorEngine::Matrix4;
using VantorEngine::Vector3;

class FieldFileTest : public LevelFilesFixture {
public:
    // A translation by zero is the identity, so the box given here is also the wall's box in the
    // world.
    static FieldWallData Wall(Vector3 min, Vector3 max) { return {min, max, Matrix4::Translation(Vector3())}; }
    static FieldWallData Left() { return Wall({-88, -95, 0}, {-80, 100, 10}); }
    static FieldWallData Right() { return Wall({80, -95, 0}, {88, 100, 10}); }
    static FieldWallData Top() { return Wall({-88, 100, 0}, {88, 108, 10}); }

    void Write(const std::vector<FieldWallData>& walls)
    {
        // A failed assertion leaves only this helper, not the test that called it; the read that
        // follows would then show the problem.
        ASSERT_TRUE(ContentKit::FieldWriter::Write(Host("data/fields/test.fld"), walls));
    }
    static constexpr const char* path = "data\\fields\\test.fld";
};

TEST_F(FieldFileTest, ReadsWallsWorldBoxesAndBounds)
{
    FieldWallData turned = Wall({-5, -1, 0}, {5, 1, 2});
    // A quarter turn about z, moved up the field.
    turned.transform = Matrix4::Translation(Vector3(0, 50, 0)) * Matrix4::RotationZ(3.14159265f / 2);
    Write({Left(), Right(), Top(), turned});
    Corvalid::FieldFile field;
    field.Read(&files, path);
    ASSERT_EQ(field.walls.size(), 4u);
    // The wall is 10 long in x and 2 in y; the quarter turn swaps the two. It then spans -1 to 1
    // in x and, around y = 50, from 45 to 55.
    EXPECT_NEAR(field.walls[3].world.worldMin.x, -1.0f, 1e-4);
    EXPECT_NEAR(field.walls[3].world.worldMax.y, 55.0f, 1e-4);
    EXPECT_FLOAT_EQ(field.bounds.worldMin.x, -88.0f);
    EXPECT_FLOAT_EQ(field.bounds.worldMax.x, 88.0f);
    // The side walls begin at y = -95 and the bounds reach 20 further, to -115. In z the bounds do
    // not follow the walls, which only span 0 to 10.
    EXPECT_FLOAT_EQ(field.bounds.worldMin.y, -115.0f);
    EXPECT_FLOAT_EQ(field.bounds.worldMax.y, 108.0f);
    EXPECT_FLOAT_EQ(field.bounds.worldMin.z, -1000.0f);
}

// Balls are only held in by a left, a right and a far wall.
TEST_F(FieldFileTest, RefusesFieldsWithoutTheirThreeWalls)
{
    // One wall or two are not enough in any of these pairings, so no single wall may be treated as
    // optional.
    const std::vector<std::vector<FieldWallData>> fields = {
        {}, {Top()}, {Left(), Right()}, {Left(), Top()}, {Right(), Top()}};
    for (size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(i);
        Write(fields[i]);
        Corvalid::FieldFile field;
        EXPECT_THROW(field.Read(&files, path), VantorEngine::FileError);
        // A refused field must not keep the walls it had read before the check failed.
        EXPECT_TRUE(field.walls.empty());
    }
}

TEST_F(FieldFileTest, RefusesShortAndMissingFiles)
{
    Write({Left(), Right(), Top()});
    std::string bytes = ContentKit::FieldWriter::Build({Left(), Right(), Top()});
    // Only the count is changed, so the reader accepts the three stored walls and runs out of data
    // at the fourth.
    bytes[13] = 4; // four walls promised, three stored
    WriteRaw("data/fields/test.fld", bytes);
    Corvalid::FieldFile field;
    EXPECT_THROW(field.Read(&files, path), VantorEngine::FileError);
    EXPECT_THROW(field.Read(&files, "data\\fields\\missing.fld"), VantorEngine::FileError);
}

} // namespace PlayfieldTests
