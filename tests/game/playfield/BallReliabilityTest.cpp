// No ball escapes the field or tunnels through a block it meets from the
// front: thousands of balls thrown from random places outside every
// obstacle, in random directions, at every speed the game allows, with frame
// times from 0.001 s to the 0.1 s clamp, stay inside the walls and outside
// every block until they are lost past the bat's line.
#include "game/playfield/Block.h"
#include "tests/game/playfield/BallFixture.h"

#include "engine/core/Random.h"
#include "engine/render/Model.h"

#include <cmath>
#include <string>
#include <vector>

using namespace Corvalid;
using namespace VantorEngine;
using PlayfieldTests::BallFixture;

namespace {

class BallReliabilityTest : public BallFixture {
protected:
    struct Obstacle {
        Block* block;
        float angle;
    };

    // Rows of unbreakable bricks, some turned about the field's centre and
    // some colliding by their mesh rather than their box.
    void BuildLevel()
    {
        BlockDescription unbreakable = Type(KindBrick, 0);
        int n = 0;
        for (int row = 0; row < 6; ++row)
            for (int column = 0; column < 9; ++column, ++n) {
                if ((row * 7 + column * 3) % 5 == 0)
                    continue;
                const float angle = (n % 4 == 0) ? 0.35f * static_cast<float>(n % 3 + 1) : 0.0f;
                const Vector3 at(-64.0f + 16.0f * column + (row % 2) * 5.0f, 15.0f + 12.0f * row, 0.0f);
                std::vector<PathKeyframe> keys(
                    3, PathKeyframe{Vector3(), Quaternion(0, 0, std::sin(angle / 2), std::cos(angle / 2))});
                Block* block = Make(unbreakable, at, true, 0, keys);
                if (n % 3 == 0) {
                    block->innerModel = new Model();
                    block->innerModel->Copy(*boxModel, 0);
                }
                block->Appear();
                obstacles.push_back({block, angle});
            }
    }

    // How far the point lies outside the block's footprint (negative inside).
    float Clearance(const Obstacle& o, Vector2 p) const
    {
        const float c = std::cos(o.angle);
        const float s = std::sin(o.angle);
        const Vector3& map = o.block->mapPosition;
        const float lx = c * p.x + s * p.y - map.x;
        const float ly = -s * p.x + c * p.y - map.y;
        const float dx = std::fabs(lx) - 5.0f;
        const float dy = std::fabs(ly) - 2.5f;
        if (dx <= 0 && dy <= 0)
            return std::max(dx, dy);
        const float ox = std::max(dx, 0.0f);
        const float oy = std::max(dy, 0.0f);
        return std::sqrt(ox * ox + oy * oy);
    }

    bool Clear(Vector2 p, float margin) const
    {
        for (const Obstacle& o : obstacles)
            if (Clearance(o, p) < margin)
                return false;
        return true;
    }

    std::vector<Obstacle> obstacles;
};

TEST_F(BallReliabilityTest, EveryBallStaysInTheFieldOrIsLostPastTheBat)
{
    RandomSeed = 12345;
    // Difficulty and lives chosen so that each speed lies in the band.
    struct Band {
        int32_t difficulty, lives;
        float from, to;
    };
    const Band bands[] = {{0, 0, 31, 76}, {1, 0, 76, 101}, {1, 99, 101, 152}, {2, 99, 152, 199}};
    int thrown = 0;
    int lost = 0;
    int failures = 0;
    for (const Band& band : bands) {
        Start(band.difficulty, band.lives);
        geometry->Clear();
        obstacles.clear();
        BuildLevel();
        for (float speed = band.from; speed <= band.to; speed += 1.5f) {
            balls->RemoveAllBalls();
            barrier->stageCount = thrown % 3 == 0 ? 1 : 0;
            while (balls->GetBallCount() < BallManager::PoolSize) {
                const float r = 0.5f;
                const Vector2 at(RandomRange(balls->left + r + 0.01f, balls->right - r - 0.01f),
                                 RandomRange(-70.0f, balls->top - r - 0.01f));
                if (!Clear(at, r + 0.01f))
                    continue;
                const float heading = RandomRange(0.0f, 6.2831853f);
                Throw(at, {std::cos(heading), std::sin(heading)}, thrown % 7 == 0 ? 1 : 0);
                ++thrown;
            }
            for (int frame = 0; frame < 90 && balls->GetBallCount() > 0; ++frame) {
                const int before = balls->GetBallCount();
                balls->speed = speed;
                engine->timeManager->frameTime = frame % 5 == 0 ? 0.1f : RandomRange(0.001f, 0.1f);
                balls->Update(lives, 1.0f);
                lost += before - balls->GetBallCount();
                for (const Ball* ball : balls->GetActiveBalls()) {
                    const float r = ball->Radius();
                    const Vector2 p = ball->position;
                    bool fine = ball->heldBat == nullptr && p.x - r >= balls->left - 1e-3f &&
                                p.x + r <= balls->right + 1e-3f && p.y + r <= balls->top + 1e-3f;
                    // Super balls break what they hit; only standing blocks count.
                    std::string where;
                    for (const Obstacle& o : obstacles)
                        if (o.block->alive && Clearance(o, p) < r - 0.02f) {
                            fine = false;
                            where = " inside the block at " + std::to_string(o.block->mapPosition.x) + ", " +
                                    std::to_string(o.block->mapPosition.y) + " turned " + std::to_string(o.angle) +
                                    (o.block->innerModel ? " (mesh)" : " (box)") + " clearance " +
                                    std::to_string(Clearance(o, p));
                        }
                    if (!fine && ++failures <= 5)
                        ADD_FAILURE() << "speed " << speed << ", frame " << frame << ": ball at " << p.x << ", " << p.y
                                      << " going " << ball->direction.x << ", " << ball->direction.y
                                      << (ball->heldBat ? " was put back on the bat" : "") << where << " kind "
                                      << ball->kind;
                }
            }
        }
    }
    EXPECT_GE(thrown, 2000);
    EXPECT_GT(lost, thrown / 4) << "balls do fall past the bat";
    EXPECT_EQ(0, failures);
}

} // namespace
