// The level checker's rules of a sound level, each shown by a small level
// that breaks it, with the blocks measured as the data set's boxes.
#include "tools/contentkit/levels/LevelChecker.h"
#include "tools/contentkit/dataset/BatData.h"
#include "tools/contentkit/dataset/LevelsData.h"
#include "tools/contentkit/levels/LevelCompiler.h"
#include "tools/contentkit/levels/LevelSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace ContentKitTests {

using namespace ContentKit;
using VantorEngine::Vector3;

namespace {

// Bricks 10 wide, 5 deep and 4 high; teleports and keepers 8 across and
// low; a ball of radius 1.9.
LevelCheckWorld TestWorld()
{
    // Each shape is measured from the block's position, which is the middle of its footprint at
    // its underside. A block resting on a brick at z 0 therefore stands at z 4, and one on a
    // teleport at z 1.5.
    LevelCheckWorld world;
    world.ballRadius = 1.9f;
    for (const BlockTypeData& type : LevelBlockTypes()) {
        BlockShape shape;
        // Kinds 1 and 2 get the low 8 by 8 box. Every other kind falls to the brick's box, so a
        // type added to the data set is measured as a brick unless it is one of these two kinds.
        if (type.kind == 1 || type.kind == 2) {
            shape.min = Vector3(-4.0f, -4.0f, 0.0f);
            shape.max = Vector3(4.0f, 4.0f, 1.5f);
        } else {
            shape.min = Vector3(-5.0f, -2.5f, 0.0f);
            shape.max = Vector3(5.0f, 2.5f, 4.0f);
        }
        world.shapes[type.name] = shape;
    }
    return world;
}

LevelCheckResult CheckText(const std::string& text, const std::function<void(LevelMapData&, LevelTables&)>& spoil = {})
{
    LevelCompiler compiler;
    LevelMapData map = compiler.Add(LevelSourceReader::Parse("field basic.fld\n" + text, "x.txt"));
    // This is a copy, so a spoil function can change the tables without touching the compiler's
    // own.
    LevelTables tables = compiler.Tables();
    if (spoil)
        spoil(map, tables);
    return LevelChecker::Check(map, tables, LevelBlockTypes(), LevelFields().front().second, TestWorld());
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

} // namespace

TEST(LevelCheckerRulesTest, ASoundLevelPassesEveryRule)
{
    // The layout comes close to several rules without breaking them. The nine grid bricks run from
    // x -40 to 40 in steps of 10, their own width, so neighbours just touch. The blue brick stands
    // at z 4, exactly the height of the stone it rests on, and the green one's path has three
    // points for the three frames.
    const LevelCheckResult result = CheckText(R"(frames 3
legend R brick_red
grid -40 80 10 5 0
RRRRRRRRR
end
block stone 0 40 0 name=base
block brick_blue 0 40 4 on=base
block teleport_in -50 20 0
block teleport_out 50 20 0
block keeper_simple 0 20 0
block brick_green -30 0 0 path=0,0,0;20,0,0;0,0,0
block bonusbox 30 0 0 bonus=life
)");
    EXPECT_TRUE(result.Sound()) << Joined(result.Faults());
}

// One small level per rule; each is refused with its reason, an error or a
// fault of the layout as the rule is.
TEST(LevelCheckerRulesTest, EveryRuleRefusesALevelThatBreaksIt)
{
    // Gives a level a block that must be destroyed, as a level without one is refused for that
    // alone. Standing first it takes index 0, so the blocks added after it count from 1 in the
    // expected reasons.
    const std::string brick = "block brick_red 0 60 0\n";
    // The reader refuses nan and inf in the text, so these values can only be put in by a spoil
    // function after compiling.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Path points are offsets from the block's position: the brick at x 30 with the offset -28
    // stands at x 2 at keyframe 1, inside the brick at x 0. The outlet at (6, 66) is about 3.64
    // from the first brick's corner at (5, 62.5), less than the ball's diameter of 3.8. The path
    // that dips by 13 from y -70 brings the brick's edge to -83 - 2.5 = -85.5, just past the line
    // at -85.
    const struct {
        const char* rule;
        std::string text;
        std::function<void(LevelMapData&, LevelTables&)> spoil;
        // Says which list of the result must hold the reason: the layout faults when true, the
        // errors when false.
        bool layout;
        const char* reason;
    } cases[] = {
        {"stacking cycle",
         "block brick_red 0 0 0 name=a on=b\nblock brick_red 0 0 4 name=b on=a\n",
         {},
         false,
         "rests on a stack that rests on it"},
        {"stacking cycle of above lists", brick + "block brick_red 20 0 0\nblock brick_red 40 0 0\n",
         [](LevelMapData& m, LevelTables&) {
             // Only the above lists are set, and the text links neither block to the other. The
             // cycle must therefore be found from above as well as from the on= links of the case
             // before.
             m.blocks[1].above = {2};
             m.blocks[2].above = {1};
         },
         false, "rests on a stack that rests on it"},
        {"overlapping blocks",
         brick + "block stone 3 61 0\n",
         {},
         true,
         "block 0 \"brick_red\" at (0, 60) overlaps block 1 \"stone\" at (3, 61)"},
        {"overlapping blocks on their paths",
         "frames 3\n" + brick + "block brick_red 30 60 0 path=0,0,0;-28,0,0;0,0,0\n",
         {},
         true,
         "overlaps block 1 \"brick_red\" at (2, 60) at keyframe 1"},
        {"teleport outlet inside a row",
         brick + "block teleport_in 0 0 0\nblock teleport_out 6 66 0\n",
         {},
         true,
         "the teleport outlet at (6, 66) has less than a ball's diameter of room before block 0"},
        {"teleport outlet at the wall",
         brick + "block teleport_in 0 0 0\nblock teleport_out 77 0 0\n",
         {},
         true,
         "has less than a ball's diameter of room before the walls"},
        {"block outside the walls",
         brick + "block brick_red 79 20 0\n",
         {},
         true,
         "its centre at (79, 20) lies where no ball reaches past the walls"},
        {"block wholly beyond a side wall",
         brick + "block stone -95 20 0\n",
         {},
         true,
         "block 1 \"stone\": the block stands beyond the walls"},
        {"block beyond the far wall",
         brick + "block stone 0 104 0\n",
         {},
         true,
         "block 1 \"stone\": the block stands beyond the walls"},
        {"block shut in by inlets",
         R"(block brick_red 0 50 0
block teleport_out -50 0 0
legend T teleport_in
grid -16 66 8 8 0
TTTTT
T...T
T...T
T...T
TTTTT
end
)",
         {},
         true,
         "block 0 \"brick_red\": it must be destroyed, and teleport inlets shut it in"},
        {"brick on a teleport",
         "block teleport_in 0 0 0 name=t\nblock teleport_out 40 0 0\n"
         "block brick_red 0 0 1.5 on=t\n",
         {},
         true,
         "the brick rests on block 0 \"teleport_in\", a teleport"},
        {"brick on a keeper",
         "block keeper_super 0 0 0 name=k\nblock brick_red 0 0 1.5 on=k\n",
         {},
         true,
         "the brick rests on block 0 \"keeper_super\", a ball keeper"},
        {"speed not a number", brick, [nan](LevelMapData& m, LevelTables&) { m.keyframesPerSecond = nan; }, false,
         "the path speed nan is not a finite number"},
        {"position not finite", brick, [inf](LevelMapData& m, LevelTables&) { m.blocks[0].position[1] = inf; }, false,
         "its position holds inf"},
        {"value table not finite", brick, [inf](LevelMapData&, LevelTables& t) { t.positions.push_back(-inf); }, false,
         "the value tables hold -inf"},
        {"path leaving the field",
         "frames 3\n" + brick + "block brick_red 0 20 0 path=0,0,0;0,90,0;0,0,0\n",
         {},
         true,
         "block 1 \"brick_red\": its path leaves the field at keyframe 1"},
        {"too dense for the collisions",
         [] {
             // All 300 mines share one spot to crowd the collisions there, while the brick that
             // must be destroyed stands clear of them at y 60. The lambda is called on the spot to
             // build the text.
             std::string mines = "block brick_red 0 60 0\n";
             for (int i = 0; i < 300; ++i)
                 mines += "block mineblock 0 0 0\n";
             return mines;
         }(),
         {},
         false,
         "too dense for the ball collisions: "},
        {"bonus on a brick type without the flag",
         "block brick_red 0 60 0 bonus=life\n",
         {},
         true,
         "block 0 \"brick_red\": a bonus on a brick type without the bonus flag"},
        // A ball is lost once its top is below y = -85.
        {"teleport outlet below the ball-loss line",
         brick + "block teleport_in 0 0 0\nblock teleport_out 0 -87 0\n",
         {},
         true,
         "block 2 \"teleport_out\": the teleport outlet at (0, -87) lies below the ball-loss line"},
        {"teleport outlet whose path goes below the ball-loss line",
         "frames 3\n" + brick + "block teleport_in 0 0 0\nblock teleport_out 0 -60 0 path=0,0,0;0,-30,0;0,0,0\n",
         {},
         true,
         "the teleport outlet at (0, -90) at keyframe 1 lies below the ball-loss line"},
        {"block below the ball-loss line",
         brick + "block brick_red 30 -90 0\n",
         {},
         true,
         "block 1 \"brick_red\": the block stands below the ball-loss line"},
        {"path reaching below the ball-loss line",
         "frames 3\n" + brick + "block brick_red 30 -70 0 path=0,0,0;0,-13,0;0,0,0\n",
         {},
         true,
         "block 1 \"brick_red\": its path reaches below the ball-loss line at keyframe 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const LevelCheckResult result = CheckText(c.text, c.spoil);
        EXPECT_FALSE(result.Sound());
        // Only the list the rule belongs to is searched, so a reason filed as the other kind fails
        // the case.
        const std::vector<std::string>& found = c.layout ? result.layoutFaults : result.errors;
        // A level may break further rules as a side effect, so it is enough that one line contains
        // the reason.
        bool named = false;
        for (const std::string& line : found)
            named = named || line.find(c.reason) != std::string::npos;
        EXPECT_TRUE(named) << "expected \"" << c.reason << "\" among:\n" << Joined(result.Faults());
        // Nothing is asked of Passed for a layout fault, because that kind does not stop the build
        // by itself.
        if (!c.layout) {
            EXPECT_FALSE(result.Passed()) << "an error stops the build";
        }
    }
}

// The side walls, found as the balls find them, stand beside the bat's
// whole reach (its centre from 3h to 160 - 3h, its head's ends 8 beyond:
// -79 to 79 for the data set's bat) down past its line at y -80; the field
// files of the data set do.
TEST(LevelCheckerRulesTest, TheFieldsSideWallsEncloseTheBatsReachAtItsLine)
{
    const auto wall = [](float x0, float y0, float x1, float y1) {
        return FieldWallData{Vector3(x0, y0, 0.0f), Vector3(x1, y1, 10.0f)};
    };
    // Left and right are the inner faces that the balls meet; the walls are 8 thick outward from
    // there. Bottom is where both side walls end towards the bat. The order is left, right, far
    // wall, which matters to the cases below that add a fourth wall.
    const auto walls = [&](float left, float right, float bottom) {
        return std::vector<FieldWallData>{wall(left - 8.0f, bottom, left, 100.0f),
                                          wall(right, bottom, right + 8.0f, 100.0f),
                                          wall(left - 8.0f, 100.0f, right + 8.0f, 108.0f)};
    };
    const float h = BatBodyHalfWidth();
    const float head = BatHeadHalfLength();
    // The expected reasons below spell out numbers that follow from these two sizes: the centre
    // starts at 3 * 3 = 9 of 160, which is x -71 with the field's middle at 0, and the head
    // reaches 8 further to -79. With another bat those texts would no longer fit, so the test ends
    // here.
    ASSERT_FLOAT_EQ(h, 3.0f);
    ASSERT_FLOAT_EQ(head, 8.0f);
    // The same inner wall, with its face at x 60, is tried in both places. Of two walls that
    // qualify as the right one the later counts: added last it narrows the field, put first it
    // gives way to the wall at x 80.
    std::vector<FieldWallData> innerLast = walls(-80.0f, 80.0f, -95.0f);
    innerLast.push_back(wall(60.0f, -95.0f, 68.0f, 100.0f));
    std::vector<FieldWallData> innerFirst = walls(-80.0f, 80.0f, -95.0f);
    innerFirst.insert(innerFirst.begin(), wall(60.0f, -95.0f, 68.0f, 100.0f));
    // The limits themselves are allowed: faces at exactly -79 and 79 pass, and so do side walls
    // that end exactly at y -80. Walls at -72 and 72 would clear the bat's centre, which stops at
    // 71, but not its head.
    const struct {
        const char* field;
        std::vector<FieldWallData> walls;
        const char* fault; // empty: the field encloses the reach
    } cases[] = {
        {"the full width", walls(-80.0f, 80.0f, -95.0f), ""},
        {"faces on the reach's ends", walls(-79.0f, 79.0f, -95.0f), ""},
        {"walls down to the bat's line", walls(-80.0f, 80.0f, -80.0f), ""},
        {"a channel inside the reach", walls(-65.0f, 65.0f, -95.0f),
         "the left wall's face at x -65 stands inside the bat's reach, which goes to x -79"},
        {"the right wall inside the reach", walls(-80.0f, 78.5f, -95.0f),
         "the right wall's face at x 78.5 stands inside the bat's reach, which goes to x 79"},
        {"a wall clear of the centre but not of the head", walls(-72.0f, 72.0f, -95.0f),
         "the left wall's face at x -72 stands inside the bat's reach, which goes to x -79"},
        {"walls ending above the bat's line", walls(-80.0f, 80.0f, -62.0f),
         "the left wall spans y -62 to 100, not the bat's line at y -80"},
        {"an inner wall the balls take last", innerLast, "the right wall's face at x 60"},
        {"an inner wall a later wall overrides", innerFirst, ""},
        {"no right wall",
         {wall(-88.0f, -95.0f, -80.0f, 100.0f), wall(-88.0f, 100.0f, 88.0f, 108.0f)},
         "the field has no right wall beside the bat"},
    };
    LevelCompiler compiler;
    // One brick far from the walls, so that the level adds no layout fault of its own to those of
    // the field.
    const LevelMapData map = compiler.Add(LevelSourceReader::Parse("block brick_red 0 60 0\n", "x.txt"));
    LevelCheckWorld world = TestWorld();
    // TestWorld leaves the bat's sizes unset. They are given here so that the full check measures
    // the same reach as the direct call to BatReachFault.
    world.batHalfWidth = h;
    world.batHeadHalfLength = head;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const std::string fault = LevelChecker::BatReachFault(c.walls, h, head);
        if (*c.fault == 0) {
            EXPECT_EQ(fault, "");
        } else {
            EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        }
        // A level on the field carries the fault as one of its layout.
        if (LevelChecker::FieldEncloses(c.walls)) {
            const LevelCheckResult result =
                LevelChecker::Check(map, compiler.Tables(), LevelBlockTypes(), c.walls, world);
            // Holds in both directions: a field that encloses the reach must leave the list empty,
            // and one that does not must put something in it. The wording was already compared
            // above.
            EXPECT_EQ(result.layoutFaults.empty(), *c.fault == 0) << Joined(result.layoutFaults);
        }
    }
    // The fields that ship with the data set must pass with the data set's own bat, so a change to
    // either is caught here.
    for (const auto& [name, field] : LevelFields())
        EXPECT_EQ(LevelChecker::BatReachFault(field, h, head), "") << name;
}

// Just above the ball-loss line a ball still comes out of an outlet, and a
// block may reach down to the line itself.
TEST(LevelCheckerRulesTest, OutletsAndBlocksJustAboveTheBallLossLinePass)
{
    // The last brick's near edge lies at -82.5 - 2.5 = -85, exactly on the line, so a comparison
    // that counted the line itself as below would refuse it. A ball leaving the outlet at y -81
    // has its top at -79.1.
    const LevelCheckResult result = CheckText(R"(block brick_red 0 60 0
block teleport_in 0 0 0
block teleport_out 0 -81 0
block brick_red 30 -82.5 0
)");
    // Only the ball-loss rules are looked at; a layout fault of another kind would not fail this
    // test.
    for (const std::string& line : result.layoutFaults)
        EXPECT_EQ(line.find("ball-loss line"), std::string::npos) << line;
}

// Blocks that only touch, a block resting on its support and blocks at
// different heights do not overlap.
TEST(LevelCheckerRulesTest, TouchingAndRestingBlocksDoNotOverlap)
{
    // The first three bricks share the faces x 5 and y 62.5. The brick on the stone stands at z 3
    // and so sinks 1 into the stone's height of 4, which is allowed because on=s names the stone
    // as its support. The last two have no such link and pass because one ends at z 4 where the
    // other begins.
    const LevelCheckResult result = CheckText(R"(block brick_red 0 60 0
block brick_red 10 60 0
block brick_red 0 65 0
block stone 30 60 0 name=s
block brick_red 31 60 3 on=s
block brick_red 60 60 0
block brick_red 60 60 4
)");
    EXPECT_TRUE(result.layoutFaults.empty()) << Joined(result.layoutFaults);
}

// Faults of the layout stop the build only with the switch on; the
// compiler refuses a bonus on a brick type without the flag with it too.
TEST(LevelCheckerRulesTest, TheCompilerRefusesABonusOnABrickTypeWithoutTheFlag)
{
    // The bonus stands on the second line, which the expected message names as bonus.txt:2.
    const LevelSource source =
        LevelSourceReader::Parse("block brick_red 0 60 0\nblock hard2 0 40 0 bonus=life\n", "bonus.txt");
    LevelCompiler compiler;
    // The compiler learns from this list which types carry the bonus flag. It is held by pointer,
    // so the list must still exist when Add is called.
    compiler.types = &LevelBlockTypes();
    compiler.refuseBonusWithoutFlag = true;
    try {
        compiler.Add(source);
        // Reached only when Add did not throw, so silent acceptance fails the test too.
        ADD_FAILURE() << "accepted";
    } catch (const LevelSourceError& error) {
        EXPECT_NE(std::string(error.what())
                      .find("bonus.txt:2: a bonus on \"hard2\", a brick type without the bonus "
                            "flag, is never dropped"),
                  std::string::npos)
            << error.what();
    }
    // The same source goes through the same compiler once the switch is off, which shows that the
    // switch alone caused the refusal and that the compiler can still be used after it.
    compiler.refuseBonusWithoutFlag = false;
    EXPECT_NO_THROW(compiler.Add(source));
    // With the switch on, a bonus box may still carry a bonus: the refusal is meant for brick
    // types without the flag, not for each block with a bonus.
    LevelCompiler bonusBox;
    bonusBox.types = &LevelBlockTypes();
    bonusBox.refuseBonusWithoutFlag = true;
    EXPECT_NO_THROW(bonusBox.Add(LevelSourceReader::Parse("block bonusbox 0 0 0 bonus=life", "box.txt")));
}

} // namespace ContentKitTests
