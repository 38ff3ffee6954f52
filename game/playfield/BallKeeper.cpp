/*
 * Shows a ball inside a block and, when the block is hit, brings a ball of that kind into play at
 * its centre. The constructor stores the kind in the block's properties, where HeldKind reads it
 * for both the shown model and the released ball. The shown model is a clone owned here, while the
 * released ball comes from the ball manager's pool and stays the manager's. Without a manager
 * there is no ball, but points and sound still follow.
 */
#include "game/playfield/BallKeeper.h"

#include "game/playfield/Ball.h"
#include "game/playfield/BallManager.h"
#include "game/playfield/Bat.h"

#include "engine/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/Octree.h"
#include "gametools/GameSoundTable.h"
#include "gametools/GameSounds.h"
#include "gametools/ScoreEvent.h"
#include "gametools/ScoreKeeper.h"

namespace Corvalid {

using namespace VantorEngine;

BallKeeper::BallKeeper(const BlockSetup& setup, GameTools::ScoreKeeper* scoreKeeper, GameTools::GameSounds* sounds,
                       BallManager* ballManager, int32_t value)
    : Block(setup), scoreKeeper(scoreKeeper), sounds(sounds), ballManager(ballManager)
{
    // Must come before HeldKind is used below, since that reads PropertySimple.
    properties |= value == 0 ? PropertySimple : PropertyHard;
    if (ballManager) {
        if (const Model* ballModel = ballManager->GetTemplate(HeldKind())) {
            heldBallModel = engine->modelManager->CloneModel(ballModel, 0);
            heldBallModel->flags |= ModelFlags::Visible;
            // The ball sits at the centre of the keeper's box.
            heldBallModel->ResetTransform();
            // The two shifts add up: a template centred on (0, 0, 1) in a box centred on (10, 20,
            // 3) moves by (10, 20, 2).
            heldBallModel->Transform(Matrix4::Translation(-ballModel->octree->nodes[0].box.centre));
            heldBallModel->Transform(Matrix4::Translation(box.centre));
            heldBallModel->base = heldBallModel->world;
        }
    }
    // While the base class is being constructed its virtual calls cannot reach this override, so
    // the held ball is first placed here.
    UpdateTransform();
}

BallKeeper::~BallKeeper()
{
    if (heldBallModel)
        engine->modelManager->DeleteModel(heldBallModel);
}

void BallKeeper::SetVisible(bool visible)
{
    Block::SetVisible(visible);
    if (heldBallModel) {
        if (visible)
            heldBallModel->flags |= ModelFlags::Visible;
        else
            heldBallModel->flags &= ~ModelFlags::Visible;
    }
}

void BallKeeper::UpdateTransform()
{
    Block::UpdateTransform();
    if (heldBallModel) {
        // The base matrix holds the ball's place inside the block, and worldMatrix on its left
        // makes it follow the block.
        heldBallModel->world = worldMatrix * heldBallModel->base;
        heldBallModel->octree->SetTransform(heldBallModel->world);
    }
}

void BallKeeper::Hit(int32_t force, bool blast)
{
    if (!alive)
        return;
    // A keeper never sets off a blast of its own.
    Block::Hit(force, false);
    const Vector3 centre = Centre();
    if (ballManager) {
        Ball* ball = ballManager->AddBall(HeldKind());
        releasedBall = ball;
        // AddBall has put the ball on the bat, so its direction is worked out from there before
        // the bat is let go and the position changes.
        if (ball->heldBat && ball->heldBat->headModel)
            ball->direction = ball->heldBat->GetBounceDirection(Vector3(ball->position.x, ball->position.y, 0.0f));
        ball->heldBat = nullptr;
        ball->SetTrailEmitting(true);
        ball->position = Vector2(centre.x, centre.y);
        if (selfDestructArmed) {
            // Set off by an explosion: the ball flies away from it.
            Vector2 away(centre.x - blastOrigin.x, centre.y - blastOrigin.y);
            // Too close to the blast to give a direction, so a random one is taken; should that be
            // nearly zero too, the ball goes straight up, as a zero vector cannot be normalized.
            // Otherwise an offset of (3, 4) becomes (0.6, 0.8).
            if (away.Length() < 0.01f) {
                away.x = RandomSigned();
                away.y = RandomSigned();
            }
            if (away.Length() < 0.0001f)
                away = Vector2(0.0f, 1.0f);
            ball->direction = away.Normalized();
        }
    }
    if (scoreKeeper)
        scoreKeeper->Add(scoreKeeper->GetPoints(GameTools::ScoreEvent::BallKeeperDestroyed));
    if (sounds)
        sounds->PlaySound(GameTools::SoundCrashBallKeeper);
}

} // namespace Corvalid
