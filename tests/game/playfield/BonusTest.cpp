// Bonuses: the pool the level's bricks and chests call for, every one of the
// 19 types produced and falling towards the bat, the last-life substitution,
// the end-level rocket, catching and missing.
#include "game/playfield/Bonus.h"
#include "game/playfield/Brick.h"
#include "game/playfield/Chest.h"
#include "game/playfield/LevelMap.h"
#include "tests/game/playfield/PickupsFixture.h"

#include "engine/core/FatalError.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"

#include <algorithm>

using namespace Corvalid;
using namespace VantorEngine;
using PlayfieldTests::PickupsFixture;

namespace {

// Lays out bricks and chests that call for bonuses. They must be made before the bonus manager's
// Load, which sizes its pool from the blocks it finds in the geometry.
class BonusTest : public PickupsFixture {
protected:
    void BonusBrick(int32_t type, float x)
    {
        BlockDescription description = Type(KindBrick);
        description.bonusRequired = true;
        // Each bonus type has its own bit in the map flags, counted up from the first. Type 3, for
        // instance, is MapBonusFirst shifted left by 3.
        Make(description, Vector3(x, 40, 0), true, MapBonusFirst << type);
    }
    void JewelChest(int32_t code, float x)
    {
        Block* chest = Make(Type(KindChest), Vector3(x, 60, 0));
        // The code is set on the finished chest, so it must be in place before the pool is loaded.
        static_cast<Chest*>(chest)->jewelCode = code;
    }
    size_t FreeOf(int32_t type) const
    {
        return static_cast<size_t>(std::count_if(bonuses->freeBonuses.begin(), bonuses->freeBonuses.end(),
                                                 [type](const Bonus* b) { return b->type == type; }));
    }
    // Whether the shared generator's next float is above the chance.
    static bool NextDrawAbove(float chance)
    {
        // Looks ahead without using up the draw: the seed is put back afterwards, so the next call
        // that takes a random number gets the very one tested here.
        const uint32_t seed = RandomSeed;
        const bool above = chance < RandomFloat();
        RandomSeed = seed;
        return above;
    }
};

// The two bricks of type 8, the chest with code 5, the life and the rocket make 5 objects. The
// chest with code 0 and the plain brick add nothing, and each object has a flare sprite set aside
// for it.
TEST_F(BonusTest, ThePoolHoldsOneObjectPerBonusBrickAndJewelChestPlusALifeAndTheRocket)
{
    BonusBrick(8, -40);
    BonusBrick(8, -20);
    JewelChest(5, 0);
    JewelChest(0, 20);
    Make(Type(KindBrick), Vector3(40, 40, 0));
    MakeBonuses(0, true);
    bonuses->Load(geometry.get());
    EXPECT_EQ(5u, bonuses->freeBonuses.size());
    EXPECT_EQ(1u, FreeOf(0));
    EXPECT_EQ(1u, FreeOf(9));
    EXPECT_EQ(2u, FreeOf(8));
    EXPECT_EQ(1u, FreeOf(14)) << "jewel code 5 is pearl 1";
    EXPECT_EQ(5u, bonuses->flares->spriteCount);

    MakeBonuses(0, false);
    bonuses->Load(geometry.get());
    EXPECT_EQ(0u, FreeOf(9)) << "no end-level rocket, no rocket object for it";
}

// Bricks cover types 0 to 9 and jewel codes 1 to 9 cover types 10 to 18. Together with the extra
// life the pool holds 20 objects, so one is left after each type has been created once.
TEST_F(BonusTest, EachOfTheNineteenTypesIsProducedAndFallsTowardsTheBat)
{
    for (int32_t type = 0; type <= 9; ++type)
        BonusBrick(type, -70.0f + 14.0f * type);
    for (int32_t code = 1; code <= 9; ++code)
        JewelChest(code, -70.0f + 14.0f * code);
    MakeBonuses();
    bonuses->Load(geometry.get());
    for (int32_t type = 0; type < Bonus::TypeCount; ++type) {
        bonuses->CreateBonus(type, 5.0f * type - 45.0f, 50.0f);
        ASSERT_EQ(static_cast<size_t>(type + 1), bonuses->activeBonuses.size());
        const Bonus* bonus = bonuses->activeBonuses.back();
        EXPECT_EQ(type, bonus->type);
        EXPECT_TRUE(bonus->model->flags & ModelFlags::Visible);
        ASSERT_NE(nullptr, bonus->flareSprite);
        EXPECT_FLOAT_EQ(type >= 10 ? 6.0f : 10.0f, bonus->flareSprite->size);
    }
    // Left: the life kept for the last-life substitution.
    ASSERT_EQ(1u, bonuses->freeBonuses.size());
    EXPECT_EQ(0, bonuses->freeBonuses[0]->type);
    // The pool is kept by type: one object is still free, but it is a life, and the only one of
    // type 3 is already falling. An object of another type is not handed out instead.
    EXPECT_THROW(bonuses->CreateBonus(3, 0, 0), FatalError) << "a dry pool ends the program";

    std::vector<float> heights;
    for (const Bonus* bonus : bonuses->activeBonuses)
        heights.push_back(bonus->flareSprite->position.z);
    // After sorting, equal heights would stand side by side, so finding no equal neighbours proves
    // that all of them differ.
    std::sort(heights.begin(), heights.end());
    EXPECT_EQ(heights.end(), std::adjacent_find(heights.begin(), heights.end())) << "each flare at its own height";

    Play(50);
    for (const Bonus* bonus : bonuses->activeBonuses)
        EXPECT_NEAR(50.0f - 18.0f, bonus->y, 0.01f) << "18 units a second";
}

// Both bonuses start at -70, which is 40 units above the limit of -110. At 18 units a second the
// missed one needs a little over 2 seconds to get there.
TEST_F(BonusTest, ACaughtBonusGivesItsFlareBackAndGoesAMissedOneDisappearsBelowTheField)
{
    BonusBrick(1, -20);
    BonusBrick(2, 20);
    MakeBonuses();
    bonuses->Load(geometry.get());
    bonuses->CreateBonus(1, -20, -70);
    bonuses->CreateBonus(2, 20, -70);
    Bonus* caught = bonuses->activeBonuses[0];
    const size_t freeFlares = bonuses->flares->freeSprites.size();
    // Catching hides the model and returns the flare at once, but the bonus stays in the active
    // list until the next update. Code between the two can still meet a caught bonus there.
    caught->Catch();
    EXPECT_TRUE(caught->caught);
    EXPECT_FALSE(caught->model->flags & ModelFlags::Visible);
    EXPECT_EQ(freeFlares + 1, bonuses->flares->freeSprites.size());
    Play(1);
    ASSERT_EQ(1u, bonuses->activeBonuses.size()) << "without a catch effect it goes at once";
    Play(150);
    EXPECT_TRUE(bonuses->activeBonuses.empty()) << "fell past y = -110";
    // The missed bonus must give its flare back as well, or the sprites would run out over a long
    // level.
    EXPECT_EQ(bonuses->flares->spriteCount, bonuses->flares->freeSprites.size());
}

// A bonus turns into a life when the draw is above the chance, so a higher number makes it rarer.
// A draw of 0.5 turns it at difficulty 0 (0.25) but not at difficulty 1 (0.6).
TEST_F(BonusTest, WithOneLifeLeftAPowerUpMayTurnIntoALifeOncePerLevel)
{
    struct Case {
        int32_t difficulty;
        float chance;
    };
    for (const Case& c : {Case{0, 0.25f}, Case{1, 0.6f}, Case{2, 0.9f}}) {
        SCOPED_TRACE(c.difficulty);
        geometry->Clear();
        BonusBrick(1, -20);
        BonusBrick(1, 0);
        BonusBrick(8, 20);
        JewelChest(1, 40);
        MakeBonuses(c.difficulty);
        bonuses->Load(geometry.get());
        bonuses->lives = 1;

        // A jewel is never turned and takes no draw.
        uint32_t seed = RandomSeed;
        // An unchanged seed proves that no random number was taken, which matters because the
        // generator is shared and an extra draw would shift each later one.
        bonuses->CreateBonus(10, 0, 0);
        EXPECT_EQ(seed, RandomSeed);
        EXPECT_EQ(10, bonuses->activeBonuses.back()->type);

        // A gun bonus is never turned, but the draw is taken.
        seed = RandomSeed;
        bonuses->CreateBonus(8, 0, 0);
        EXPECT_NE(seed, RandomSeed);
        EXPECT_EQ(8, bonuses->activeBonuses.back()->type);

        // Find a seed whose draw turns the bonus.
        while (!NextDrawAbove(c.chance))
            RandomFloat();
        bonuses->CreateBonus(1, 0, 0);
        EXPECT_EQ(0, bonuses->activeBonuses.back()->type);
        EXPECT_TRUE(bonuses->lifeGiven);
        // A winning draw is lined up a second time, so that the refusal can come only from
        // lifeGiven and not from an unlucky number.
        while (!NextDrawAbove(c.chance))
            RandomFloat();
        bonuses->CreateBonus(1, 0, 0);
        EXPECT_EQ(1, bonuses->activeBonuses.back()->type) << "only once per level";
    }

    geometry->Clear();
    BonusBrick(1, 0);
    MakeBonuses(0);
    bonuses->Load(geometry.get());
    bonuses->lives = 2;
    const uint32_t seed = RandomSeed;
    bonuses->CreateBonus(1, 0, 0);
    EXPECT_EQ(1, bonuses->activeBonuses.back()->type) << "two lives: never";
    EXPECT_EQ(seed, RandomSeed);
}

TEST_F(BonusTest, TheEndLevelRocketFallsFromTheOriginSevenSecondsAfterItsCountdownStarts)
{
    MakeBonuses(0, true);
    bonuses->Load(geometry.get());
    bonuses->rocketCountdown = BonusManager::EndLevelRocketDelay;
    // An eighth of a second is exact in binary, and 7 / 0.125 = 56 updates. The 55 updates at full
    // speed leave 0.125 on the countdown, and the one after them brings it to 0 and releases the
    // rocket.
    engine->timeManager->frameTime = 0.125f;
    for (int i = 0; i < 30; ++i)
        bonuses->Update(3, 0.5f);
    EXPECT_FLOAT_EQ(7.0f, bonuses->rocketCountdown) << "held while the level runs slowed";
    bonuses->paused = true;
    bonuses->Update(3, 1.0f);
    EXPECT_FLOAT_EQ(7.0f, bonuses->rocketCountdown) << "held while paused";
    bonuses->paused = false;
    for (int i = 0; i < 55; ++i)
        bonuses->Update(3, 1.0f);
    EXPECT_TRUE(bonuses->activeBonuses.empty());
    bonuses->Update(3, 1.0f);
    ASSERT_EQ(1u, bonuses->activeBonuses.size());
    EXPECT_EQ(9, bonuses->activeBonuses[0]->type);
    EXPECT_FLOAT_EQ(0.0f, bonuses->activeBonuses[0]->x);
    EXPECT_TRUE(bonuses->endLevelRocketEffects.empty()) << "the creation effects were let go";
}

TEST(BonusCodes, JewelCodesMapToTheNineJewelTypes)
{
    // Codes 1 to 9 become the code plus 9, so 5 gives 14. Codes outside that range, whether 0, 10
    // or negative, fall back to type 10.
    const std::pair<int32_t, int32_t> cases[] = {{1, 10}, {5, 14}, {9, 18}, {0, 10}, {10, 10}, {-3, 10}};
    for (const auto& [code, type] : cases)
        EXPECT_EQ(type, Bonus::JewelCodeToType(code)) << code;
}

} // namespace
