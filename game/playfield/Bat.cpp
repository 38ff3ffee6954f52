#include "game/playfield/Bat.h"

#include "engine/Engine.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"

namespace Corvalid {

using namespace VantorEngine;

// Least version, completed with the bat work.
Bat::Bat(Engine* engine, Effects*, Barrier*, GameTools::GameSounds*) : engine(engine)
{
    bodyWorldMatrix.SetIdentity();
    gunMountMatrix.SetIdentity();
    headModel = engine->modelManager->LoadModel("bat\\head.mlf", nullptr, 0);
    Reset();
}

Bat::~Bat()
{
    engine->modelManager->DeleteModel(headModel);
}

void Bat::Reset()
{
    alive = true;
    // This bat stands in place at once.
    risen = true;
    headModel->flags |= ModelFlags::Visible;
}

void Bat::Update()
{
    batBox = headModel->octree->nodes[0].box;
}

void Bat::Destroy()
{
    alive = false;
    headModel->flags &= ~ModelFlags::Visible;
}

void Bat::Grow()
{
    if (sizeStep < 3)
        ++sizeStep;
    sizeBlendTime = 0.0f;
}

void Bat::Shrink()
{
    if (sizeStep > 0)
        --sizeStep;
    sizeBlendTime = 0.0f;
}

} // namespace Corvalid
