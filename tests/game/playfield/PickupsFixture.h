#pragma once
// A level's pick-up machinery without level files: the geometry fixture's
// blocks, a field of three walls (left, right, far), a bat at the near end
// of the field, the barrier, and the bonus, bullet and mine managers. Models
// that are not in the test folder load as unit boxes, which is all the
// flight and collision logic needs.
#include "game/playfield/Barrier.h"
#include "game/playfield/Bat.h"
#include "game/playfield/BonusManager.h"
#include "game/playfield/Bullet.h"
#include "game/playfield/BulletManager.h"
#include "game/playfield/GameField.h"
#include "game/playfield/GameLogic.h"
#include "game/playfield/MineManager.h"
#include "tests/game/playfield/GeometryFixture.h"

#include "engine/core/Random.h"
#include "engine/render/ModelFlags.h"
#include "gametools/ScoreEvent.h"
#include "gametools/ScoreKeeper.h"
#include "tools/contentkit/writers/FieldWriter.h"

#include <algorithm>
#include <memory>

namespace PlayfieldTests {

class PickupsFixture : public GeometryFixture {
protected:
    PickupsFixture()
    {
        using VantorEngine::Vector3;
        WriteData("data/fields/test.fld",
                  ContentKit::FieldWriter::Build({{Vector3(-90, -90, 0), Vector3(-80, 100, 10)},
                                                  {Vector3(80, -90, 0), Vector3(90, 100, 10)},
                                                  {Vector3(-90, 100, 0), Vector3(90, 110, 10)}}));
        field = std::make_unique<Corvalid::GameField>(engine.get(), "test.fld");
        scoreKeeper.RegisterMultiplier(0, 1);
        scoreKeeper.SelectMultiplier(0);
        for (int32_t event = 0; event < GameTools::ScoreEventCount; ++event)
            scoreKeeper.RegisterPoints(static_cast<GameTools::ScoreEvent>(event), GameTools::ScoreEventPoints[event]);
        geometry->scoreKeeper = &scoreKeeper;

        barrier = std::make_unique<Corvalid::Barrier>(engine.get(), nullptr, nullptr);
        VantorEngine::ShaderDescriptor descriptor;
        barrierModel = engine->modelManager->CreateBox(descriptor, Vector3(-80, -80, 0), Vector3(80, -77, 3));
        realBarrierModel = barrier->stageModels[0];
        barrier->stageModels[0] = barrierModel;

        bat = std::make_unique<Corvalid::Bat>(engine.get(), nullptr, barrier.get(), nullptr);
        headModel = engine->modelManager->CreateBox(descriptor, Vector3(-10, -2, 0), Vector3(10, 2, 3));
        realHeadModel = bat->headModel;
        bat->headModel = headModel;
        PlaceBat(0.0f);

        mines = std::make_unique<Corvalid::MineManager>(engine.get(), nullptr, nullptr, &scoreKeeper, barrier.get());
        bullets = std::make_unique<Corvalid::BulletManager>(engine.get(), nullptr, nullptr, nullptr, field.get(),
                                                            geometry.get(), mines.get(), bat.get());
        geometry->mineManager = mines.get();
        geometry->bulletManager = bullets.get();
    }

    ~PickupsFixture() override
    {
        // The blocks reach the managers when they go, so they go first.
        geometry->Clear();
        bonuses.reset();
        bullets.reset();
        mines.reset();
        // The bat and the barrier free their own models.
        bat->headModel = realHeadModel;
        barrier->stageModels[0] = realBarrierModel;
        bat.reset();
        barrier.reset();
        engine->modelManager->DeleteModel(headModel);
        engine->modelManager->DeleteModel(barrierModel);
    }

    // The bat's head centred on x at y = -80, its body matrix there too.
    void PlaceBat(float x)
    {
        using VantorEngine::Matrix4;
        using VantorEngine::Vector3;
        const Matrix4 at = Matrix4::Translation(Vector3(x, -80, 1.5f));
        headModel->world = Matrix4::Translation(Vector3(x, -80, 0));
        headModel->octree->SetTransform(headModel->world);
        bat->batBox = headModel->octree->nodes[0].box;
        bat->bodyWorld = at;
        bat->gunMount = at;
    }

    // Moves the bat out of every bullet's way.
    void RemoveBat()
    {
        bat->batBox.Set(VantorEngine::Vector3(1000, 1000, 1000), VantorEngine::Vector3(1001, 1001, 1001));
    }

    void MakeBonuses(int32_t difficulty = 0, bool armed = false)
    {
        bonuses = std::make_unique<Corvalid::BonusManager>(engine.get(), nullptr, nullptr, difficulty, armed);
        geometry->bonusManager = bonuses.get();
    }

    // Frames of the geometry, the bullets and the mines.
    void Play(int frames, float frameTime = 0.02f)
    {
        engine->timeManager->frameTime = frameTime;
        for (int i = 0; i < frames; ++i) {
            geometry->Update(1.0f);
            bullets->Update(1.0f);
            mines->Update(1.0f);
            if (bonuses)
                bonuses->Update(3, 1.0f);
        }
    }

    void AppearAll()
    {
        for (Corvalid::Block* block : geometry->blocks)
            block->Appear();
    }

    std::unique_ptr<Corvalid::GameField> field;
    GameTools::ScoreKeeper scoreKeeper{0};
    std::unique_ptr<Corvalid::Barrier> barrier;
    std::unique_ptr<Corvalid::Bat> bat;
    std::unique_ptr<Corvalid::MineManager> mines;
    std::unique_ptr<Corvalid::BulletManager> bullets;
    std::unique_ptr<Corvalid::BonusManager> bonuses;
    VantorEngine::Model* headModel = nullptr;
    VantorEngine::Model* barrierModel = nullptr;
    VantorEngine::Model* realHeadModel = nullptr;
    VantorEngine::Model* realBarrierModel = nullptr;
};

} // namespace PlayfieldTests
