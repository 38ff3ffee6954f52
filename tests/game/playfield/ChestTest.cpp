// Chests through the level geometry: a closed chest opens at a simple ball's
// hit and breaks at the next, a forced hit breaks it at once, and its
// treasure goes to the level's totals when the geometry takes it out.
#include "tests/game/playfield/GeometryFixture.h"

#include "game/playfield/Bonus.h"
#include "game/playfield/Chest.h"
#include "game/playfield/LevelMap.h"

using namespace Corvalid;
using namespace VantorEngine;
using GameTools::ScoreEvent;
using PlayfieldTests::GeometryFixture;

namespace {

class ChestTest : public GeometryFixture {
protected:
    // Puts 6, 3 and 1 pieces of treasure in the chest, three different counts that cannot be
    // mistaken for each other in the totals. The chest has appeared before it is returned, so a
    // test can hit it at once.
    Chest* MakeChest(int32_t openingKind, bool startOpen, Vector3 at = Vector3(0, 40, 0))
    {
        BlockDescription description = Type(KindChest);
        description.chestValues[0] = openingKind;
        description.chestValues[1] = 6;
        description.chestValues[2] = 3;
        description.chestValues[3] = 1;
        Chest* chest = static_cast<Chest*>(Make(description, at, true, startOpen ? MapChestOpen : 0));
        chest->Appear();
        return chest;
    }
    // An event is expected to score 1000 plus its own number, so the running score shows both
    // which event was booked and that it was booked once: two events would give at least 2000.
    int32_t Points(ScoreEvent event) const { return 1000 + static_cast<int32_t>(event); }
};

TEST_F(ChestTest, OpensAtTheFirstSimpleBallAndBreaksAtTheNextUnlessForcedOrOpenAlready)
{
    struct Case {
        const char* what;
        int32_t openingKind;
        bool startOpen;
        int32_t force;
        bool closed;
        // Whether the first hit only opens it.
        int32_t hitsToOpen;
    };
    // Only opening kind 2 without the open flag starts closed. A forced hit on such a chest skips
    // the opening, so its hitsToOpen is 0 and the first hit must already score OpenChestBroken.
    const Case cases[] = {
        {"closed, simple balls", 2, false, 0, true, 1}, {"closed, super ball", 2, false, 1, true, 0},
        {"placed open", 2, true, 0, false, 0},          {"no opening animation", 1, false, 0, false, 0},
        {"opening kind 0", 0, false, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chest* chest = MakeChest(c.openingKind, c.startOpen);
        EXPECT_EQ(chest->properties, c.closed ? ChestClosed : ChestOpen);
        EXPECT_EQ(0, geometry->mustDestroyCount) << "a chest need not be destroyed";
        scoreKeeper.runningScore = 0;
        // The opening hit leaves the chest alive and scores by itself; the score is then zeroed so
        // that the breaking hit below is measured alone.
        if (c.hitsToOpen) {
            chest->Hit(c.force, true);
            EXPECT_TRUE(Alive(chest));
            EXPECT_EQ(chest->properties, ChestOpen);
            EXPECT_EQ(scoreKeeper.runningScore, Points(ScoreEvent::ChestOpened));
            scoreKeeper.runningScore = 0;
        }
        chest->Hit(c.force, true);
        EXPECT_FALSE(Alive(chest));
        EXPECT_EQ(scoreKeeper.runningScore, Points(ScoreEvent::OpenChestBroken));
        // The broken chest stays in the geometry until the next step, so another hit can still
        // reach it and must not score a second time.
        chest->Hit(1, true);
        EXPECT_EQ(scoreKeeper.runningScore, Points(ScoreEvent::OpenChestBroken)) << "nothing more once broken";
        // The step takes the broken chest out and books its treasure: chestValues[1] was 6, so the
        // first total goes from 0 to 6.
        Step();
        EXPECT_TRUE(geometry->blocks.empty());
        EXPECT_EQ(geometry->treasureTotals[0], 6);
        // All cases share one geometry, so the totals are zeroed by hand; otherwise the second
        // case would find 12 where it expects 6.
        geometry->Clear();
        std::fill(std::begin(geometry->treasureTotals), std::end(geometry->treasureTotals), 0);
    }
}

TEST_F(ChestTest, OnlyASuperBallBreakingAChestSetsItsNeighboursOff)
{
    for (const int32_t force : {0, 1}) {
        SCOPED_TRACE(force);
        // Opening kind 1 starts open, so either force breaks the chest with a single hit and the
        // force is the only difference between the two passes.
        Chest* chest = MakeChest(1, false);
        Block* neighbour = Make(Type(KindBrick), Vector3(10, 40, 0));
        neighbour->Appear();
        chest->Hit(force, true);
        EXPECT_FALSE(Alive(chest));
        EXPECT_EQ(neighbour->selfDestructArmed, force == 1);
        geometry->Clear();
    }
}

TEST_F(ChestTest, JewelCodesGiveTheJewelTypes)
{
    // Codes 1 to 9 give the type 9 + code, so 3 gives 12 and 9 gives 18. Codes outside that range,
    // here 0, 10 and -1, fall back to type 10, the same as code 1.
    const std::pair<int32_t, int32_t> cases[] = {{1, 10}, {3, 12}, {4, 13}, {9, 18}, {0, 10}, {10, 10}, {-1, 10}};
    for (const auto& [code, type] : cases)
        EXPECT_EQ(Bonus::JewelCodeToType(code), type) << code;
}

} // namespace
