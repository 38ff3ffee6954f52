// The balls of the default data set seen from the game camera under water:
// a pearl ball resting on the bat, pearl and gold balls in flight with their
// flares, trails and shadows. The pictures are left in the build folder.
#include "game/playfield/GameCamera.h"
#include "game/scenery/Effects.h"
#include "game/scenery/Environment.h"
#include "game/scenery/Lighting.h"
#include "tests/game/playfield/BallFixture.h"
#include "tools/contentkit/dataset/BallsData.h"
#include "tools/contentkit/dataset/LevelsData.h"
#include "tools/contentkit/dataset/SceneryData.h"

#include "engine/render/CameraManager.h"
#include "engine/render/Model.h"
#include "engine/render/Octree.h"

#include <cmath>

using namespace Corvalid;
using namespace VantorEngine;

namespace {

class BallSceneTest : public SceneryTest::SceneryFixture {
protected:
    BallSceneTest()
    {
        ContentKit::WriteLevelsData(temp.Path());
        ContentKit::WriteSceneryData(temp.Path());
        ContentKit::WriteBallsData(temp.Path());
        RandomSeed = 5;
        Set("r_fish", "0");
        Set("r_plankton", "0");
        // Still water: only the balls change the picture.
        Set("r_caustic", "0");
    }

    // The pixel of a world point, from the top-left of the frame.
    std::pair<uint32_t, uint32_t> Pixel(const Vector3& point) const
    {
        const Vector2 p = engine->cameraManager->ProjectToScreen(engine->cameraManager->defaultCamera, point);
        return {static_cast<uint32_t>(p.x), static_cast<uint32_t>(static_cast<float>(height) - p.y)};
    }
};

TEST_F(BallSceneTest, PearlAndGoldBallsUnderWater)
{
    Lighting lighting(engine.get(), "lagoon.txt");
    Effects effects(engine.get(), &lighting);
    Environment environment("lagoon.txt", "lagoon.ptf", engine.get(), &effects);
    GameField field(engine.get(), "basic.fld");
    GameCamera camera(engine.get());
    GameGeometry geometry(nullptr, engine.get(), &effects, nullptr);
    ShaderDescriptor descriptor;
    Barrier barrier(engine.get(), nullptr, &effects);
    Bat bat(engine.get(), &effects, &barrier, nullptr);
    // A box stands in for the head; the bat frees its own.
    Model* ownHead = bat.headModel;
    bat.headModel = engine->modelManager->CreateBox(descriptor, Vector3(-8, -78, 0), Vector3(8, -76, 3));
    MineManager mines(engine.get(), &effects, nullptr, nullptr, &barrier);
    {
        BallManager balls(&geometry, engine.get(), &effects, &field, &mines, &bat, &barrier, nullptr, nullptr, 1, 3);
        Frame(0.05f);
        const std::vector<uint8_t> empty = frame;

        Ball* resting = balls.AddBall(0);
        EXPECT_NEAR(ContentKit::SimpleBallRadius, resting->radius[0], 1e-2f);
        EXPECT_NEAR(ContentKit::SuperBallRadius, resting->radius[1], 1e-2f);
        const Vector2 places[] = {{-30, -20}, {30, -20}, {-10, 20}, {15, 30}};
        for (int i = 0; i < 4; ++i) {
            Ball* ball = balls.AddBall(i % 2);
            ball->heldBat = nullptr;
            ball->SetTrailEmitting(true);
            ball->position = places[i];
            ball->direction = Vector2(0.3f, 1.0f).Normalized();
        }
        for (int i = 0; i < 12; ++i) {
            engine->timeManager->frameTime = 0.02f;
            balls.Update(3, 1.0f);
            effects.Update();
            Frame(0.02f);
        }
        SavePicture("balls_under_water");

        // Each ball shows at its place: the pearl pale and cool, the gold
        // yellower than the pearl.
        auto meanOf = [&](const std::vector<uint8_t>& picture, uint32_t x, uint32_t y) {
            int sum[3] = {};
            for (uint32_t v = y - 1; v <= y + 1; ++v)
                for (uint32_t u = x - 1; u <= x + 1; ++u)
                    for (int k = 0; k < 3; ++k)
                        sum[k] += picture[(static_cast<size_t>(height - 1 - v) * width + u) * 4 + 2 - k];
            return SceneryTest::Rgb{sum[0] / 9, sum[1] / 9, sum[2] / 9};
        };
        auto distance = [](SceneryTest::Rgb a, SceneryTest::Rgb b) {
            return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        };
        std::vector<std::pair<uint32_t, uint32_t>> pixels;
        int yellow[2] = {-1000, 1000};
        for (const Ball* ball : balls.GetActiveBalls()) {
            const auto [x, y] = Pixel(ball->CurrentModel()->octree->nodes[0].box.centre);
            SCOPED_TRACE(testing::Message() << "ball of kind " << ball->kind << " at pixel " << x << ", " << y);
            pixels.emplace_back(x, y);
            const SceneryTest::Rgb c = meanOf(frame, x, y);
            EXPECT_GT(distance(c, meanOf(empty, x, y)), 40) << "the ball stands out";
            const int g = c.g - c.b;
            if (ball->kind == 1)
                yellow[1] = std::min(yellow[1], g);
            else
                yellow[0] = std::max(yellow[0], g);
        }
        EXPECT_GT(yellow[1], yellow[0] + 20) << "gold against pearl";

        // Out of play, every ball leaves the picture again.
        balls.RemoveAllBalls();
        for (int i = 0; i < 40; ++i) {
            balls.Update(3, 1.0f);
            effects.Update();
            Frame(0.05f);
        }
        SavePicture("balls_gone");
        for (const auto& [x, y] : pixels)
            EXPECT_LT(distance(meanOf(frame, x, y), meanOf(empty, x, y)), 20) << x << ", " << y;
    }
    engine->modelManager->DeleteModel(bat.headModel);
    bat.headModel = ownHead;
}

} // namespace
