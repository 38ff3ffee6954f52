/*
 * Takes small level texts through the three stages that turn them into game data and checks what
 * each stage yields or refuses. The reader parses text into a LevelSource, the compiler turns that
 * into a LevelMapData and appends its records to tables shared by the levels added to it, and the
 * checker judges the two together. A map only holds bases and indices into those tables, so it has
 * to be checked with the compiler that made it. The reader and the compiler report mistakes by
 * throwing LevelSourceError, while the checker returns lists of errors and warnings.
 */
#include "tools/contentkit/levels/LevelCompiler.h"
#include "tools/contentkit/dataset/LevelsData.h"
#include "tools/contentkit/levels/LevelChecker.h"
#include "tools/contentkit/levels/LevelSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace ContentKitTests {

using namespace ContentKit;

// The tests address its blocks by index, in the order of the text: 0 and 1 are the bricks of the
// grid's first row, 2 the box below them, 3 the stone, 4 the moving box, 5 and 6 the teleports and
// 7 the chest. A block added anywhere but at the end shifts these numbers. In the grid both a dot
// and a space leave a column empty.
const char* const GoodLevel = R"(// a small level
field basic.fld
environment lagoon
plants lagoon.ptf
lighting lagoon.txt
texture_pack 1
rocket_threshold 2
reference_time 42.5
frames 3
speed 0.5
legend R brick_red
legend H bonusbox bonus=life fixed
grid -10 50 10 6 0
R.R
 H
end
block stone 0 20 0 name=base
block bonusbox 0 20 4 on=base bonus=split fixed texture=blue.jpg path=0,0,0;5,0,0;0,0,0 turn=0;90;0
block teleport_in -30 0 0 channel=2
block teleport_out 30 0 0 channel=2
block chest_small 0 0 0 open
)";

// The walls are chosen by the field argument, not by the field named in the level's text. No world
// with block shapes is passed, so levels here may pile their blocks on one spot.
LevelCheckResult Check(const LevelMapData& map, const LevelCompiler& compiler, const std::string& field = "basic.fld")
{
    for (const auto& [name, walls] : LevelFields())
        if (name == field)
            return LevelChecker::Check(map, compiler.Tables(), LevelBlockTypes(), walls);
    // A name that is not in the list gives a default result that no rule has filled.
    return {};
}

TEST(LevelSourceTest, ReadsSettingsGridsAndBlocks)
{
    const LevelSource level = LevelSourceReader::Parse(GoodLevel, "good.txt");
    EXPECT_EQ(level.field, "basic.fld");
    EXPECT_EQ(level.texturePack, 1);
    EXPECT_EQ(level.rocketThreshold, 2);
    EXPECT_FLOAT_EQ(level.referenceTime, 42.5f);
    EXPECT_EQ(level.frames, 3u);
    // Three blocks from the grid and five from block lines. The test ends here on another count,
    // since the lines below index up to 7.
    ASSERT_EQ(level.blocks.size(), 8u);
    // Rows run down the field from the top line.
    EXPECT_EQ(level.blocks[1].type, "brick_red");
    // The empty column still counts: the second R is in column 2, so x is -10 + 2 * 10 = 10.
    EXPECT_FLOAT_EQ(level.blocks[1].position[0], 10.0f);
    EXPECT_EQ(level.blocks[2].type, "bonusbox");
    EXPECT_FLOAT_EQ(level.blocks[2].position[0], 0.0f);
    // The second row lies one step of 6 below the top line: 50 - 6 = 44.
    EXPECT_FLOAT_EQ(level.blocks[2].position[1], 44.0f);
    // A letter's options go to each of its blocks; the plain letter has none.
    EXPECT_EQ(level.blocks[2].bonus, 0);
    EXPECT_TRUE(level.blocks[2].fixed);
    // A block without a bonus holds -1, because 0 is already the number of the bonus life.
    EXPECT_EQ(level.blocks[1].bonus, -1);
    EXPECT_FALSE(level.blocks[1].fixed);
    const SourceBlock& moving = level.blocks[4];
    EXPECT_TRUE(moving.fixed);
    EXPECT_EQ(moving.bonus, 5);
    EXPECT_EQ(moving.on, std::vector<std::string>{"base"});
    EXPECT_EQ(moving.path.size(), 3u);
    EXPECT_EQ(level.blocks[5].channel, 2);
    EXPECT_TRUE(level.blocks[7].open);
}

TEST(LevelSourceTest, NamesTheLineOfEveryMistake)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"frames x", "src.txt:1: \"x\" is not a number"},
        {"\nfield", "src.txt:2: \"field\" takes 1 value(s)"},
        {"grid 0 0 1 1 0\nQ\nend", "src.txt:2: letter 'Q' has no legend"},
        {"legend A brick\ngrid 0 0 1 1 0\nA", "grid without \"end\""},
        {"block brick 0 0", "\"block\" takes a type and x y z"},
        {"block brick 0 0 0 bonus=gold", "unknown bonus \"gold\""},
        {"block brick 0 0 0 channel=4", "channel 4 outside 0 .. 3"},
        {"block brick 0 0 0 path=1,2", "a path point needs x,y,z"},
        {"block brick 0 0 0 shiny", "unknown block option \"shiny\""},
        {"colour red", "unknown line \"colour\""},
        {"legend A", "\"legend\" takes a letter, a type and block options"},
        {"legend A brick name=a", "a legend letter cannot give its blocks a name"},
        {"legend A brick bonus=gold", "src.txt:1: unknown bonus \"gold\""},
        {"speed nan", "src.txt:1: \"nan\" is not a finite number"},
        {"reference_time inf", "\"inf\" is not a finite number"},
        {"\nblock brick 0 -inf 0", "src.txt:2: \"-inf\" is not a finite number"},
        {"block brick 0 0 0 path=0,0,0;nan,0,0", "\"nan\" is not a finite number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            LevelSourceReader::Parse(c.text, "src.txt");
            ADD_FAILURE() << "accepted";
        } catch (const LevelSourceError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(LevelCompilerTest, CompilesFlagsLinksTexturesAndPaths)
{
    LevelCompiler compiler;
    // A default texture goes to blocks of that type that name none: the brick gets red.jpg, while
    // the moving box keeps the blue.jpg of its own option.
    compiler.defaultTextures["brick_red"] = "red.jpg";
    // The same level is added twice so that the map under test does not start at the beginning of
    // the shared tables; an index that ignored the bases would read the first level's records.
    const LevelMapData first = compiler.Add(LevelSourceReader::Parse(GoodLevel, "good.txt"));
    const LevelMapData map = compiler.Add(LevelSourceReader::Parse(GoodLevel, "good.txt"));
    EXPECT_TRUE(Check(map, compiler).Passed());
    EXPECT_EQ(map.frames, 3u);
    ASSERT_EQ(map.blocks.size(), 8u);
    EXPECT_EQ(map.strings[map.blocks[0].textureIndex], "red.jpg");
    EXPECT_EQ(map.strings[map.blocks[2].textureIndex], "");
    EXPECT_EQ(map.strings[map.blocks[4].textureIndex], "blue.jpg");
    // The box is fixed and has bonus 5, split: 0x0001 together with 0x0002 shifted up by the bonus
    // number, which makes 0x0041.
    EXPECT_EQ(map.blocks[4].flags, 0x0001 | (0x0002 << 5));
    EXPECT_EQ(map.blocks[5].flags, 0x2000);
    EXPECT_EQ(map.blocks[7].flags, 0x8000);
    // The single on=base is stored at both ends: the box lists the stone below it, and the stone
    // lists the box above it.
    EXPECT_EQ(map.blocks[4].below, std::vector<uint16_t>{3});
    EXPECT_EQ(map.blocks[3].above, std::vector<uint16_t>{4});
    // The second level's records follow the first level's in the shared tables.
    EXPECT_GT(map.posBase, first.rotBase);
    const LevelTables& tables = compiler.Tables();
    // Subtracting 13 and halving turns the base into an index into animationIndices. Records run
    // block by block with one per keyframe, so block 4 at keyframe 1 is record 3 * 4 + 1 = 13, and
    // with three indices each its x is 39 entries on. The entry is itself an index into positions,
    // where x 0 plus the path's offset 5 gives 5.
    const size_t at = (map.posBase - 13) / 2 + 3 * (3 * 4 + 1); // block 4, keyframe 1, x
    EXPECT_FLOAT_EQ(tables.positions[tables.animationIndices[at]], 5.0f);
    // A rotation record is a single index, so there is no factor of 3 here.
    const size_t turn = (map.rotBase - 13) / 2 + 3 * 4 + 1;
    const auto& q = tables.quaternions[tables.animationIndices[turn]];
    // The quaternion holds indices into rotations, not values. A turn of 90 degrees is stored by
    // its half angle: sin(45 degrees), about 0.7071.
    EXPECT_NEAR(tables.rotations[q[2]], std::sin(3.14159265f / 4), 1e-6);
}

TEST(LevelCompilerTest, RefusesUnknownSupportsAndPathsOfTheWrongLength)
{
    // In turn: a support no block is named after, two path points for three frames, and three
    // turns for two frames.
    for (const char* text : {"block brick_red 0 0 0 on=nobody", "frames 3\nblock brick_red 0 0 0 path=0,0,0;1,1,1",
                             "frames 2\nblock brick_red 0 0 0 turn=0;1;2"}) {
        LevelCompiler compiler;
        EXPECT_THROW(compiler.Add(LevelSourceReader::Parse(text, "x.txt")), LevelSourceError) << text;
    }
}

// What the game would refuse or could not play is refused by the checker.
TEST(LevelCheckerTest, RefusesWhatTheGameCannotPlay)
{
    const std::string settings = "field basic.fld\n";
    const struct {
        std::string text;
        std::string field;
        const char* error;
    } cases[] = {
        {"frames 1\nblock brick_red 0 0 0", "basic.fld", "frames count 1"},
        {"block pebble 0 0 0\nblock brick_red 0 0 0", "basic.fld", "unknown block type"},
        {"block stone 0 0 0", "basic.fld", "no block must be destroyed"},
        {"block bonusbox 0 0 0", "basic.fld", "the brick needs a bonus"},
        {"block brick_red 0 0 0\nblock teleport_in 0 0 0 channel=1\nblock teleport_out 0 0 0 channel=0", "basic.fld",
         "teleport inlet on channel 1 without an outlet"},
        {"block brick_red 0 0 0 texture=../../x.jpg", "basic.fld", "leaves the data folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LevelCompiler compiler;
        const LevelMapData map = compiler.Add(LevelSourceReader::Parse(settings + c.text, "x.txt"));
        const LevelCheckResult result = Check(map, compiler, c.field);
        // The test must end here on an empty list, because front() on it is undefined. Looking
        // only at the first error also means that no other error may come before the expected one.
        ASSERT_FALSE(result.Passed());
        EXPECT_NE(result.errors.front().find(c.error), std::string::npos) << result.errors.front();
    }

    LevelCompiler compiler;
    std::string many;
    // One block more than the limit of 489.
    for (int i = 0; i < 490; ++i)
        many += "block brick_red 0 0 0\n";
    LevelMapData map = compiler.Add(LevelSourceReader::Parse(many, "many.txt"));
    EXPECT_NE(Check(map, compiler).errors.front().find("490 blocks, at most 489"), std::string::npos);

    // Broken tables and indices, as a faulty compiler could make them.
    map = compiler.Add(LevelSourceReader::Parse("block brick_red 0 0 0", "one.txt"));
    // The level has a single block, so link 3 points past its end. A rotation base of 1 lies
    // before 13, the base that leads to index 0, and the position base is so near the top of 32
    // bits that adding a record's length could wrap round to a small number.
    const std::vector<std::pair<std::function<void(LevelMapData&)>, const char*>> spoils = {
        {[](LevelMapData& m) { m.blocks[0].textureIndex = 9; }, "string index 9"},
        {[](LevelMapData& m) { m.blocks[0].below = {3}; }, "linked block 3"},
        {[](LevelMapData& m) { m.posBase = 0xFFFFFFF0u; }, "position records outside"},
        {[](LevelMapData& m) { m.rotBase = 1; }, "rotation records outside"},
    };
    for (const auto& [spoil, error] : spoils) {
        // Each change is made to a fresh copy, so the errors of one case do not carry over into
        // the next.
        LevelMapData bad = map;
        spoil(bad);
        const LevelCheckResult result = Check(bad, compiler);
        ASSERT_FALSE(result.Passed()) << error;
        EXPECT_NE(result.errors.front().find(error), std::string::npos) << result.errors.front();
    }

    // A field without its far wall.
    std::vector<FieldWallData> open = LevelFields().front().second;
    open.pop_back();
    EXPECT_FALSE(LevelChecker::Check(map, compiler.Tables(), LevelBlockTypes(), open).Passed());
}

TEST(LevelCheckerTest, WarnsWhenANameMatchesSeveralTypes)
{
    LevelCompiler compiler;
    // The type is not a single known name but contains two of them. That is only a warning and the
    // level still passes, whereas a name that matches nothing, like pebble above, is an error.
    const LevelMapData map = compiler.Add(LevelSourceReader::Parse("block brick_red_stone 0 0 0", "x.txt"));
    const LevelCheckResult result = Check(map, compiler);
    EXPECT_TRUE(result.Passed());
    ASSERT_EQ(result.warnings.size(), 1u);
    // Bricks come in name order: brick_red before stone.
    EXPECT_NE(result.warnings[0].find("brick_red stone; the first is used"), std::string::npos) << result.warnings[0];
}

} // namespace ContentKitTests
