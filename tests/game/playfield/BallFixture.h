#pragma once
// A level without level files for the balls: the geometry fixture's blocks,
// a field 160 wide (x from -80 to 80) closed at y = 100, a bat whose head
// spans x -8..8 and y -78..-76, a barrier stage from y -82 to -80, and the
// ball manager over them. Balls are put into play directly, free, at a
// chosen place and direction, and frames are run through the manager.
#include "game/playfield/Ball.h"
#include "game/playfield/BallManager.h"
#include "game/playfield/Barrier.h"
#include "game/playfield/Bat.h"
#include "game/playfield/GameField.h"
#include "game/playfield/MineManager.h"
#include "tests/game/playfield/GeometryFixture.h"
#include "tools/contentkit/writers/FieldWriter.h"

#include <memory>

namespace PlayfieldTests {

class BallFixture : public GeometryFixture {
protected:
    BallFixture() { Start(1, 3); }
    ~BallFixture() override { Stop(); }

    void Start(int32_t difficultyLevel, int32_t livesLeft)
    {
        Stop();
        using VantorEngine::Vector3;
        difficulty = difficultyLevel;
        lives = livesLeft;
        WriteData("data/fields/test.fld",
                  ContentKit::FieldWriter::Build({{Vector3(-90, -90, 0), Vector3(-80, 100, 10)},
                                                  {Vector3(80, -90, 0), Vector3(90, 100, 10)},
                                                  {Vector3(-90, 100, 0), Vector3(90, 110, 10)}}));
        field = std::make_unique<Corvalid::GameField>(engine.get(), "test.fld");
        VantorEngine::ShaderDescriptor descriptor;
        // Plain boxes stand in for the barrier's first stage and the bat's
        // head and body, at their places on the near line; the owners' own
        // models are put back before the owners free them.
        barrier = std::make_unique<Corvalid::Barrier>(engine.get(), nullptr, nullptr);
        ownStage = barrier->stageModels[0];
        barrier->stageModels[0] =
            engine->modelManager->CreateBox(descriptor, Vector3(-80, -82, 0), Vector3(80, -80, 2));
        bat = std::make_unique<Corvalid::Bat>(engine.get(), nullptr, barrier.get(), nullptr);
        ownHead = bat->headModel;
        ownBody = bat->bodyModel;
        bat->headModel = engine->modelManager->CreateBox(descriptor, Vector3(-8, -78, 0), Vector3(8, -76, 3));
        bat->bodyModel = engine->modelManager->CreateBox(descriptor, Vector3(-6, -80, 0), Vector3(6, -78, 3));
        mines = std::make_unique<Corvalid::MineManager>(engine.get(), nullptr, nullptr, nullptr, barrier.get());
        balls = std::make_unique<Corvalid::BallManager>(geometry.get(), engine.get(), nullptr, field.get(), mines.get(),
                                                        bat.get(), barrier.get(), nullptr, nullptr, difficulty, lives);
        geometry->ballManager = balls.get();
    }

    void Stop()
    {
        if (!balls)
            return;
        geometry->ballManager = nullptr;
        balls.reset();
        mines.reset();
        engine->modelManager->DeleteModel(bat->headModel);
        engine->modelManager->DeleteModel(bat->bodyModel);
        bat->headModel = ownHead;
        bat->bodyModel = ownBody;
        bat.reset();
        engine->modelManager->DeleteModel(barrier->stageModels[0]);
        barrier->stageModels[0] = ownStage;
        barrier.reset();
        field.reset();
    }

    // A ball in play, free, at the place going the way given.
    Corvalid::Ball* Throw(VantorEngine::Vector2 at, VantorEngine::Vector2 direction, int32_t kind = 0)
    {
        Corvalid::Ball* ball = balls->AddBall(kind);
        ball->heldBat = nullptr;
        ball->position = at;
        ball->direction = direction.Normalized();
        ball->speed = balls->speed;
        ball->UpdateTransform(0.0f);
        return ball;
    }

    // Frames of the ball manager alone.
    void Frames(int count, float frameTime = 0.02f)
    {
        engine->timeManager->frameTime = frameTime;
        for (int i = 0; i < count; ++i)
            balls->Update(lives, 1.0f);
    }

    int32_t difficulty = 1;
    int32_t lives = 3;
    std::unique_ptr<Corvalid::GameField> field;
    std::unique_ptr<Corvalid::Barrier> barrier;
    std::unique_ptr<Corvalid::Bat> bat;
    VantorEngine::Model* ownStage = nullptr;
    VantorEngine::Model* ownHead = nullptr;
    VantorEngine::Model* ownBody = nullptr;
    std::unique_ptr<Corvalid::MineManager> mines;
    std::unique_ptr<Corvalid::BallManager> balls;
};

} // namespace PlayfieldTests
