#pragma once
// An engine with the game's detail switches, a level geometry without level
// files, and blocks made straight through CreateBlock from box models, so
// that tests can stack, hit and move blocks and watch what follows.
#include "game/playfield/Block.h"
#include "game/playfield/BlockDescription.h"
#include "game/playfield/GameGeometry.h"

#include "engine/core/Random.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "gametools/ScoreKeeper.h"
#include "tests/game/scenery/SceneryFixture.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace PlayfieldTests {

class GeometryFixture : public SceneryTest::SceneryFixture {
protected:
    // A destroyed block may already be deleted by the geometry, so it is
    // read only while the geometry still holds it.
    bool Alive(const Corvalid::Block* block) const
    {
        const auto& blocks = geometry->blocks;
        return std::find(blocks.begin(), blocks.end(), block) != blocks.end() && block->alive;
    }

    GeometryFixture()
    {
        VantorEngine::RandomSeed = 7;
        // Every score event pays 1000 + its number, so a score tells which
        // events were paid.
        for (int32_t event = 0; event <= 38; ++event)
            scoreKeeper.RegisterPoints(static_cast<GameTools::ScoreEvent>(event), 1000 + event);
        geometry = std::make_unique<Corvalid::GameGeometry>(nullptr, engine.get(), nullptr, &scoreKeeper);
        geometry->frames = 3;
        geometry->keyframesPerSecond = 1.0f;
        VantorEngine::ShaderDescriptor descriptor;
        // A block 10 wide, 5 deep and 4 high, standing on its base.
        boxModel = engine->modelManager->CreateBox(descriptor, VantorEngine::Vector3(-5, -2.5f, 0),
                                                   VantorEngine::Vector3(5, 2.5f, 4));
    }
    ~GeometryFixture() override
    {
        geometry.reset();
        engine->modelManager->DeleteModel(boxModel);
    }

    static Corvalid::BlockDescription Type(Corvalid::BlockKind kind, int32_t hitPoints = 1)
    {
        Corvalid::BlockDescription description;
        description.kind = kind;
        description.name = "test";
        description.hitPoints = hitPoints;
        return description;
    }

    // A block at (x, y, z) that stands still (every keyframe at the origin)
    // unless keyframes are given.
    Corvalid::Block* Make(const Corvalid::BlockDescription& description, VantorEngine::Vector3 at, bool stacking = true,
                          int32_t mapFlags = 0, std::vector<Corvalid::PathKeyframe> keyframes = {})
    {
        Corvalid::BlockSetup setup;
        setup.engine = engine.get();
        setup.geometry = geometry.get();
        setup.model = boxModel;
        setup.stacking = stacking;
        setup.textureFrames = description.textureFrames;
        setup.fragments = description.fragments;
        setup.mapPosition = at;
        if (keyframes.empty())
            keyframes.assign(3, Corvalid::PathKeyframe{VantorEngine::Vector3(), VantorEngine::Quaternion(0, 0, 0, 1)});
        setup.keyframes = keyframes;
        return geometry->CreateBlock(stacking ? mapFlags : (mapFlags | 1), description, setup);
    }

    // One geometry frame of the given frame time.
    void Step(float frameTime = 0.02f, int count = 1)
    {
        engine->timeManager->frameTime = frameTime;
        for (int i = 0; i < count; ++i)
            geometry->Update(1.0f);
    }

    // Links top onto bottom both ways, as the map's link records do.
    static void Stack(Corvalid::Block* bottom, Corvalid::Block* top)
    {
        Corvalid::Block::LinkBelow(top, bottom);
        Corvalid::Block::LinkAbove(bottom, top);
    }

    GameTools::ScoreKeeper scoreKeeper{0};
    std::unique_ptr<Corvalid::GameGeometry> geometry;
    VantorEngine::Model* boxModel = nullptr;
};

} // namespace PlayfieldTests
