// The bat's guns through their fire requests: the parts appear with the
// charges, fire in turn, hit the blocks and the field, run out and vanish;
// a shot waits while a bullet of the gun still overlaps the bat.
#include "game/playfield/Gun.h"
#include "game/playfield/GunBullet.h"
#include "game/playfield/GunPart.h"
#include "tests/game/playfield/PickupsFixture.h"

using namespace Corvalid;
using namespace VantorEngine;
using PlayfieldTests::PickupsFixture;

namespace {

// Each test drives the gun through Frame, which lets the gun answer a fire request before the
// level moves on, then reads charges, parts and bullet pools. A pool keeps its bullets after they
// end, so a pointer taken in flight can still be read later.
class GunTest : public PickupsFixture {
protected:
    // One frame of the level with the fire key pressed when fire is set.
    bool Frame(Gun& gun, bool fire, float frameTime = 0.02f)
    {
        // The request is set only while charges are left, so on an empty gun Frame(gun, true)
        // equals a frame without the key.
        if (fire && gun.charges > 0)
            gun.fireRequest = true;
        const bool fired = gun.Update(false);
        Play(1, frameTime);
        return fired;
    }

    // Frames until the gun's bullets have cleared the bat.
    void WaitClear(Gun& gun)
    {
        for (int i = 0; i < 50; ++i)
            Frame(gun, false);
    }

    static std::vector<const GunBullet*> Flying(const std::vector<GunBullet*>& pool)
    {
        // A snapshot: bullets that end later stay in the returned list, so callers must ask again
        // to learn what still flies.
        std::vector<const GunBullet*> flying;
        for (const GunBullet* bullet : pool)
            if (bullet->active && !bullet->exploding)
                flying.push_back(bullet);
        return flying;
    }
};

TEST_F(GunTest, ATorpedoGunFiresLeftRightLeftRightThenVanishes)
{
    RemoveBat();
    Gun gun(engine.get(), bat.get(), nullptr, nullptr, bullets.get(), 0);
    EXPECT_FALSE(gun.leftPart->IsVisible());
    gun.AddCharges(4);
    EXPECT_TRUE(gun.leftPart->IsVisible());
    EXPECT_TRUE(gun.rightPart->IsVisible());

    std::vector<int32_t> sides;
    for (int shot = 0; shot < 4; ++shot) {
        ASSERT_TRUE(Frame(gun, true)) << "shot " << shot;
        const GunBullet* newest = nullptr;
        // Earlier torpedoes have had WaitClear to move away or end, so an active one with offset.y
        // below 2 is the one just fired.
        for (const GunBullet* bullet : bullets->torpedoPool)
            if (bullet->active && bullet->offset.y < 2.0f)
                newest = bullet;
        ASSERT_NE(nullptr, newest);
        sides.push_back(newest->side);
        EXPECT_TRUE(newest->blast) << "a torpedo sets off what it hits";
        WaitClear(gun);
    }
    EXPECT_EQ((std::vector<int32_t>{0, 1, 0, 1}), sides);
    EXPECT_EQ(0, gun.charges);
    // With the charges at 0 no request is set; this frame gives the gun one more update before its
    // parts are checked.
    EXPECT_FALSE(Frame(gun, true)) << "no charges, no shot";
    EXPECT_FALSE(gun.leftPart->IsVisible());
    EXPECT_FALSE(gun.rightPart->IsVisible());
}

TEST_F(GunTest, EachGunsBulletBreaksTheBlockInItsWayAndEndsThere)
{
    struct Case {
        int32_t type;
        float startSpeed;
    } cases[] = {{0, 55 * 1.6f}, {1, 80 * 1.6f}, {2, 75 * 1.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Block* target = Make(Type(KindBrick), Vector3(0, 20, 0));
        target->Appear();
        Gun gun(engine.get(), bat.get(), nullptr, nullptr, bullets.get(), c.type);
        RemoveBat();
        gun.AddCharges(1);
        ASSERT_TRUE(Frame(gun, true));
        const auto flying = Flying(bullets->GunPool(c.type));
        ASSERT_EQ(1u, flying.size());
        // One level frame has passed since the shot, so a tenth is allowed for slowing down: type
        // 0 starts at 55 * 1.6 = 88 and must still exceed 79.2, well above its base speed of 55.
        EXPECT_GT(flying[0]->speed, 0.9f * c.startSpeed) << "leaves faster than it flies";
        // The limit of 100 frames makes a bullet that misses fail the check below instead of
        // looping without end.
        for (int i = 0; i < 100 && Alive(target); ++i)
            Frame(gun, false);
        EXPECT_FALSE(Alive(target));
        Play(200);
        EXPECT_TRUE(Flying(bullets->GunPool(c.type)).empty()) << "ended at the block or the far wall";
        EXPECT_NEAR(c.type == 1 ? 80.0f : (c.type == 0 ? 55.0f : 75.0f), flying[0]->speed, 0.01f)
            << "slowed to its base speed";
        PlaceBat(0.0f);
    }
}

TEST_F(GunTest, ARailShotBreaksEveryGroundBlockInLineAndEndsAtTheFarWall)
{
    Block* first = Make(Type(KindBrick), Vector3(0, 0, 0));
    Block* second = Make(Type(KindBrick), Vector3(0, 40, 0));
    // The box is 4 high and stands on its base, so z = 4 puts this block right on top of second.
    Block* carried = Make(Type(KindBrick), Vector3(0, 40, 4));
    Stack(second, carried);
    Block* aside = Make(Type(KindBrick), Vector3(40, 40, 0));
    AppearAll();
    Gun gun(engine.get(), bat.get(), nullptr, nullptr, bullets.get(), 2);
    gun.AddCharges(1);
    RemoveBat();
    ASSERT_TRUE(Frame(gun, true));
    const GunBullet* rail = Flying(bullets->railGunPool).at(0);
    bool carriedAliveWhenSecondBroke = false;
    for (int i = 0; i < 200 && !rail->exploding; ++i) {
        // Taken before the frame, so that the very frame in which second breaks is noticed;
        // carried must be read then, because it loses its support and falls afterwards.
        const bool secondAlive = Alive(second);
        Frame(gun, false);
        if (secondAlive && !Alive(second))
            carriedAliveWhenSecondBroke = Alive(carried);
    }
    EXPECT_FALSE(Alive(first));
    EXPECT_FALSE(Alive(second));
    EXPECT_TRUE(carriedAliveWhenSecondBroke) << "a block on another is never hit, it falls";
    EXPECT_TRUE(Alive(aside));
    ASSERT_TRUE(rail->exploding);
    // Second reaches to y = 42.5 (40 plus half of its depth of 5), so a box past 95 shows that
    // neither block stopped the rail.
    EXPECT_GT(rail->model->octree->nodes[0].box.worldMax.y, 95.0f) << "stopped by the far wall, not a block";
}

TEST_F(GunTest, AShotWaitsWhileABulletOfTheGunStillOverlapsTheBatAndUsesNoCharge)
{
    // The bat stays in place here, because overlapping it is what holds a shot back.
    Gun rockets(engine.get(), bat.get(), nullptr, nullptr, bullets.get(), 1);
    Gun rail(engine.get(), bat.get(), nullptr, nullptr, bullets.get(), 2);
    rockets.AddCharges(12);
    rail.AddCharges(2);
    // Short frames: the bullets have not yet left the bat's head.
    ASSERT_TRUE(Frame(rockets, true, 0.002f));
    ASSERT_TRUE(Frame(rail, true, 0.002f));
    EXPECT_EQ(1, rail.charges);

    EXPECT_FALSE(Frame(rockets, true, 0.002f));
    EXPECT_FALSE(Frame(rail, true, 0.002f)) << "the click is swallowed";
    EXPECT_EQ(11, rockets.charges);
    EXPECT_EQ(1, rail.charges) << "a swallowed shot costs no charge";
    // If the request survived, WaitClear would fire the last charge by itself and the click after
    // it would find the gun empty.
    EXPECT_FALSE(rail.fireRequest);

    WaitClear(rail);
    EXPECT_TRUE(Frame(rail, true)) << "once clear, the next click fires";
    EXPECT_EQ(0, rail.charges);
}

TEST_F(GunTest, ARocketBonusOnTopOfChargesAddsWithoutAppearingAgain)
{
    RemoveBat();
    Gun gun(engine.get(), bat.get(), nullptr, nullptr, bullets.get(), 1);
    gun.AddCharges(12);
    ASSERT_TRUE(Frame(gun, true));
    gun.AddCharges(12);
    // 12 charges less one shot plus 12 more make 23.
    EXPECT_EQ(23, gun.charges);
    EXPECT_EQ(1, gun.shotCounter) << "the turn of the parts goes on";
    gun.Reset();
    EXPECT_EQ(0, gun.charges);
    EXPECT_FALSE(gun.leftPart->IsVisible());
    EXPECT_FALSE(gun.rightPart->IsVisible());
}

TEST_F(GunTest, WhenEverySideBulletFliesTheShotTakesOverTheLastExplodingOneOrIsLost)
{
    std::vector<GunBullet*>& pool = bullets->railGunPool;
    const Matrix4 far = Matrix4::Translation(Vector3(0, 0, 50));
    for (GunBullet* bullet : pool)
        bullet->Launch(false, far, far);
    // Every bullet is active and none explodes, so there is none to take and the shot is lost.
    EXPECT_EQ(nullptr, BulletManager::FindGunBullet(pool, 0));
    pool[2]->exploding = true;
    pool[4]->exploding = true;
    // Of two exploding bullets the later one in the pool is taken, 4 rather than 2.
    EXPECT_EQ(pool[4], BulletManager::FindGunBullet(pool, 0));
    pool[3]->active = false;
    EXPECT_EQ(pool[3], BulletManager::FindGunBullet(pool, 0)) << "an idle one comes first";
    // This test launches no torpedo, so it is the side alone that rules them out.
    EXPECT_EQ(nullptr, BulletManager::FindGunBullet(bullets->torpedoPool, 2)) << "no bullet of that side";
}

} // namespace

namespace {

TEST_F(GunTest, OnlyATorpedoSetsOffTheBlocksAroundTheOneItHits)
{
    for (int32_t type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        Block* target = Make(Type(KindBrick), Vector3(0, 20, 0));
        Block* neighbour = Make(Type(KindBrick), Vector3(10, 20, 0));
        target->Appear();
        neighbour->Appear();
        Gun gun(engine.get(), bat.get(), nullptr, nullptr, bullets.get(), type);
        gun.AddCharges(1);
        ASSERT_TRUE(Frame(gun, true));
        for (int i = 0; i < 100 && Alive(target); ++i)
            Frame(gun, false);
        ASSERT_FALSE(Alive(target));
        // The loop stops in the frame that breaks the target, so the neighbour is read before more
        // time passes for it.
        EXPECT_EQ(type == 0, neighbour->selfDestructArmed);
        // Clears the neighbour away, so that the next type can put new blocks at the same two
        // places.
        neighbour->Hit(1, false);
        Play(150);
    }
}

TEST_F(GunTest, APausedGunHoldsItsFireAndPausedBulletsTheirPlaces)
{
    Gun gun(engine.get(), bat.get(), nullptr, nullptr, bullets.get(), 1);
    gun.AddCharges(2);
    ASSERT_TRUE(Frame(gun, true));
    const GunBullet* rocket = Flying(bullets->rocketPool).at(0);
    bullets->SetPaused(true);
    // Gun and bullets are paused separately; below only the bullets are resumed, which is enough
    // for the rocket to move on.
    gun.paused = true;
    const float y = rocket->offset.y;
    EXPECT_FALSE(Frame(gun, true)) << "a paused gun does not fire";
    EXPECT_EQ(y, rocket->offset.y);
    EXPECT_TRUE(rocket->paused);
    bullets->SetPaused(false);
    Play(1);
    EXPECT_GT(rocket->offset.y, y);
}

} // namespace
