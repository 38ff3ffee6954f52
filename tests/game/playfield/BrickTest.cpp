// Bricks through the level geometry: hit points counted down by simple balls,
// forced hits, the damage frames of a hard brick's texture, the points each
// break pays, stacks hopping, and chains of explosive bricks.
#include "tests/game/playfield/GeometryFixture.h"

#include "game/playfield/Brick.h"

#include "engine/render/Model.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/ShaderDescriptor.h"

using namespace Corvalid;
using namespace VantorEngine;
using GameTools::ScoreEvent;
using PlayfieldTests::GeometryFixture;

namespace {

// The two strengths of hit used here: a simple ball takes one hit point, while a forced hit breaks
// the brick whatever it has left.
constexpr int32_t SimpleBall = 0;
constexpr int32_t Forced = 1;

// Builds bricks that have already been told to appear, and turns changes in the score back into
// the events that caused them.
class BrickTest : public GeometryFixture {
protected:
    Brick* MakeBrick(int32_t hitPoints, Vector3 at = Vector3(0, 40, 0), bool explosive = false,
                     int32_t textureFrames = 1, bool stacking = true)
    {
        BlockDescription description = Type(KindBrick, hitPoints);
        description.explosive = explosive;
        description.textureFrames = textureFrames;
        Brick* brick = static_cast<Brick*>(Make(description, at, stacking));
        brick->Appear();
        return brick;
    }

    // The score paid since the last call, as the list of events paid.
    std::vector<int32_t> Paid()
    {
        std::vector<int32_t> events;
        int32_t score = scoreKeeper.runningScore - lastScore;
        // Remembering the score makes each call report only what was paid since the one before, so
        // a test can call it once just to clear earlier points.
        lastScore = scoreKeeper.runningScore;
        // Each event pays 1000 + its number; at most a few per hit.
        while (score >= 1000) {
            // A single event of number 11 raises the score by 1011; the remainder by 1000 gives
            // 11, and taking off 1000 + 11 leaves nothing more to read.
            const int32_t event = score % 1000;
            events.push_back(event);
            score -= 1000 + event;
        }
        return events;
    }

    // Reads the frame from the first stage of the first surface, which is where a brick's damage
    // shows.
    static float Frame(const Brick* brick) { return brick->model->surfaces[0]->descriptor->stages[0].currentFrame; }

    int32_t lastScore = 0;
};

TEST_F(BrickTest, HitPointsDamageFramesAndPointsByKind)
{
    const auto E = [](ScoreEvent event) { return static_cast<int32_t>(event); };
    struct Case {
        const char* what;
        int32_t hitPoints;
        bool explosive;
        int32_t textureFrames;
        int32_t force;
        // Hits that leave the brick standing, and the damage frame after each.
        std::vector<float> framesShown;
        std::vector<int32_t> paidWhileStanding;
        int32_t paidOnBreak;
    };
    // The frame shown is the number of frames less the hits left, but not below 0. With 3 hits and
    // 4 frames, 2 left shows frame 2 and 1 left shows frame 3; with 5 hits and 2 frames, 4, 3 and
    // 2 left show frame 0. On the break an explosive brick pays as explosive even if it is hard
    // too.
    const Case cases[] = {
        {"simple", 1, false, 1, SimpleBall, {}, {}, E(ScoreEvent::SimpleBrickDestroyed)},
        {"hard of 3 with 4 frames", 3, false, 4, SimpleBall, {2, 3}, {11, 11}, E(ScoreEvent::HardBrickDestroyed)},
        {"hard of 2 with 2 frames", 2, false, 2, SimpleBall, {1}, {11}, E(ScoreEvent::HardBrickDestroyed)},
        // More hit points than frames: the first frame until the hits left
        // fit the texture, never a frame past its end.
        {"hard of 5 with 2 frames",
         5,
         false,
         2,
         SimpleBall,
         {0, 0, 0, 1},
         {11, 11, 11, 11},
         E(ScoreEvent::HardBrickDestroyed)},
        {"hard and explosive", 2, true, 2, SimpleBall, {1}, {11}, E(ScoreEvent::ExplosiveBrickDestroyed)},
        {"hard, forced", 3, false, 4, Forced, {}, {}, E(ScoreEvent::HardBrickDestroyed)},
        {"unbreakable, forced", 0, false, 1, Forced, {}, {}, E(ScoreEvent::UnbreakableBrickDestroyed)},
        {"explosive, forced", 1, true, 1, Forced, {}, {}, E(ScoreEvent::ExplosiveBrickDestroyed)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Brick* brick = MakeBrick(c.hitPoints, Vector3(0, 40, 0), c.explosive, c.textureFrames);
        Paid();
        for (size_t hit = 0; hit < c.framesShown.size(); ++hit) {
            brick->Hit(c.force, false);
            ASSERT_TRUE(Alive(brick)) << "hit " << hit;
            EXPECT_EQ(Frame(brick), c.framesShown[hit]) << "hit " << hit;
            EXPECT_LT(Frame(brick), float(c.textureFrames));
            EXPECT_EQ(Paid(), std::vector<int32_t>{c.paidWhileStanding[hit]});
        }
        brick->Hit(c.force, false);
        EXPECT_FALSE(Alive(brick));
        EXPECT_EQ(Paid(), std::vector<int32_t>{c.paidOnBreak});
        // The dead brick is still in the list until the next step, so it can be hit again in the
        // same frame. It must not pay a second time, not even for a forced hit.
        brick->Hit(Forced, true);
        EXPECT_TRUE(Paid().empty()) << "a dead brick pays nothing more";
        Step();
        EXPECT_TRUE(geometry->blocks.empty());
    }
}

TEST_F(BrickTest, AnUnbreakableBrickYieldsToTheTwentyFifthSimpleBallWithoutPointsBefore)
{
    Brick* brick = MakeBrick(0);
    // Masking the three kinds and comparing with one shows that the unbreakable flag is set and
    // that the other two are not.
    EXPECT_EQ(brick->properties & (PropertySimple | PropertyHard | PropertyUnbreakable), PropertyUnbreakable);
    EXPECT_EQ(0, geometry->mustDestroyCount) << "an unbreakable brick need not be destroyed";
    // Hits 1 to 24 leave the brick standing and pay nothing, unlike those on a hard brick, which
    // pay on each hit. The points come only with the break on the 25th.
    for (int hit = 1; hit < 25; ++hit) {
        brick->Hit(SimpleBall, true);
        ASSERT_TRUE(Alive(brick)) << hit;
    }
    EXPECT_TRUE(Paid().empty());
    brick->Hit(SimpleBall, true);
    EXPECT_FALSE(Alive(brick));
    EXPECT_EQ(Paid(), std::vector<int32_t>{int32_t(ScoreEvent::UnbreakableBrickDestroyed)});
}

TEST_F(BrickTest, OnlySimpleBricksTakeTheirCrashSoundsInTurn)
{
    // The counter is static and lives on between tests, so only the change is checked. The first
    // and last bricks are simple and add one each; the hard and the explosive one add nothing.
    const uint32_t before = Brick::crashSoundCounter;
    MakeBrick(1, Vector3(-40, 40, 0))->Hit(SimpleBall, false);
    MakeBrick(2, Vector3(-20, 40, 0))->Hit(Forced, false);
    MakeBrick(1, Vector3(0, 40, 0), true)->Hit(Forced, false);
    MakeBrick(1, Vector3(20, 40, 0))->Hit(Forced, false);
    EXPECT_EQ(before + 2, Brick::crashSoundCounter);
}

TEST_F(BrickTest, ABrickThatStandsTheHitHopsWithItsStackUnlessFixed)
{
    for (const bool stacking : {true, false}) {
        SCOPED_TRACE(stacking ? "stacking" : "fixed");
        // Hit points of 3 and 0 give a hard and an unbreakable brick, two ways to outlast a simple
        // ball. Each is tried with stacking on and off, and the field is cleared between them so
        // that the bricks do not overlap.
        for (const int32_t hitPoints : {3, 0}) {
            Brick* bottom = MakeBrick(hitPoints, Vector3(0, 40, 0), false, 1, stacking);
            Brick* top = MakeBrick(1, Vector3(0, 40, 4), false, 1, stacking);
            Stack(bottom, top);
            bottom->Hit(SimpleBall, false);
            EXPECT_TRUE(Alive(bottom));
            EXPECT_EQ(bottom->fallSpeed > 0.0f, stacking);
            EXPECT_EQ(top->fallSpeed > 0.0f, stacking);
            geometry->Clear();
        }
    }
}

// Three explosive bricks in a row, a plain one touching the last, and one far
// away. A simple ball sets off the first; each goes off 0.1 to 0.3 s after the
// one before it, taking its neighbours with it.
TEST_F(BrickTest, AnExplosiveChainGoesOffOneAfterAnother)
{
    // The bricks stand 10 units apart, so a blast reaches only the next in line. Hit points differ
    // on purpose: the blast must take the one with 3, the one with 0 and the plain one with 2 in a
    // single go.
    Brick* first = MakeBrick(1, Vector3(-20, 40, 0), true);
    Brick* second = MakeBrick(3, Vector3(-10, 40, 0), true);
    Brick* third = MakeBrick(0, Vector3(0, 40, 0), true);
    Brick* plain = MakeBrick(2, Vector3(10, 40, 0));
    Brick* far = MakeBrick(1, Vector3(60, 40, 0));
    EXPECT_EQ(5, geometry->mustDestroyCount) << "an unbreakable brick counts when it is explosive";
    Step();

    first->Hit(SimpleBall, false);
    EXPECT_TRUE(second->selfDestructArmed);
    EXPECT_FALSE(third->selfDestructArmed) << "only what touches it";
    std::vector<Block*> order;
    std::vector<float> times;
    float time = 0.0f;
    const std::vector<Block*> watched{first, second, third, plain};
    std::vector<bool> seen(watched.size(), false);
    for (int frame = 0; frame < 100; ++frame) {
        // A brick is looked up in the list before its alive flag is read, since a removed brick
        // must not be touched through the old pointer. Dead bricks stay listed until the next
        // step, so checking before each step catches every one of them.
        for (size_t i = 0; i < watched.size(); ++i)
            if (!seen[i] &&
                std::find(geometry->blocks.begin(), geometry->blocks.end(), watched[i]) != geometry->blocks.end() &&
                !watched[i]->alive) {
                seen[i] = true;
                order.push_back(watched[i]);
                times.push_back(time);
            }
        Step(0.01f);
        time += 0.01f;
    }
    ASSERT_EQ(order.size(), 4u) << "the whole chain went, the plain brick with it";
    EXPECT_EQ(order[0], first);
    EXPECT_EQ(order[1], second);
    EXPECT_EQ(order[2], third);
    EXPECT_EQ(order[3], plain);
    // Only the gaps between the explosive bricks are measured. The delay is 0.1 to 0.3 seconds,
    // and the bounds allow one frame of 0.01 either way because deaths are noticed only once a
    // frame.
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_GE(times[i] - times[i - 1], 0.09f);
        EXPECT_LE(times[i] - times[i - 1], 0.31f);
    }
    ASSERT_EQ(geometry->blocks.size(), 1u);
    EXPECT_EQ(geometry->blocks[0], far);
    EXPECT_TRUE(Alive(far));
    // The far brick is the only one still to be destroyed, so the count went down by one for each
    // of the four that went.
    EXPECT_EQ(1, geometry->mustDestroyCount);
}

TEST_F(BrickTest, OnlyAForcedBlastingHitOfAPlainBrickSetsItsNeighboursOff)
{
    struct Case {
        const char* what;
        int32_t force;
        bool blast;
        bool neighbourArmed;
    };
    // The hit brick breaks in all three cases, so breaking alone does not arm the neighbour: the
    // hit must be forced and carry the blast flag as well.
    for (const Case& c : {Case{"simple ball", SimpleBall, true, false}, Case{"super ball", Forced, true, true},
                          Case{"bullet", Forced, false, false}}) {
        SCOPED_TRACE(c.what);
        Brick* hit = MakeBrick(1, Vector3(0, 40, 0));
        Brick* neighbour = MakeBrick(1, Vector3(10, 40, 0));
        hit->Hit(c.force, c.blast);
        EXPECT_FALSE(Alive(hit));
        EXPECT_EQ(neighbour->selfDestructArmed, c.neighbourArmed);
        geometry->Clear();
    }
}

TEST_F(BrickTest, AnInvisibleBrickIsHiddenUntilItAppears)
{
    // Uses Make directly because MakeBrick has no setting for invisible bricks and calls Appear at
    // once, which would hide the state checked first here.
    BlockDescription description = Type(KindBrick, 1);
    description.invisible = true;
    Brick* brick = static_cast<Brick*>(Make(description, Vector3(0, 40, 0)));
    EXPECT_TRUE(brick->properties & PropertyInvisible);
    EXPECT_FALSE(brick->IsVisible());
    brick->Appear();
    // Sixty steps of 0.05 make 3 seconds, enough to outlast the delay before a block shows.
    Step(0.05f, 60);
    EXPECT_TRUE(brick->IsVisible());
}

} // namespace
