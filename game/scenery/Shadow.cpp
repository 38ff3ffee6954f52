#include "game/scenery/Shadow.h"

#include "game/scenery/Lighting.h"

#include "engine/Engine.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/Octree.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/VertexBuffer.h"

#include <algorithm>

namespace Corvalid {

using namespace VantorEngine;

namespace {
// Owners higher than this over the floor cast their faintest shadow.
constexpr float FadeHeight = 30.0f;
constexpr float MinimumFade = 0.1f;
} // namespace

float Shadow::SortKeyOf(int32_t layer, uint32_t slot)
{
    return -static_cast<float>(layer) * 0.015f - static_cast<float>(slot % 250u) * 0.00006f;
}

Shadow::Shadow(const std::string& textureName, const std::string& opacityName, Engine* engine, Lighting* lighting,
               const Model* shadowModel, const BoundingBox& ownerBox, int32_t layer, uint32_t slot)
    : modelManager(engine->modelManager), shaderManager(engine->shaderManager), lighting(lighting), layer(layer)
{
    model = modelManager->CloneModel(shadowModel, 0);
    transform.SetIdentity();
    Place(ownerBox);

    // Drawn late, unlit, from both sides, in a fixed place of the order:
    // higher layers after lower ones, and within a layer by slot.
    model->flags &= ~(ModelFlags::DrawClassA | ModelFlags::CullClockwise | ModelFlags::Lighting);
    model->flags |= ModelFlags::DrawClassB | ModelFlags::KeepSortKey;
    // Shadows next to one another in the order with the same picture are
    // drawn in one call: their shaders are static, and each one's fade is in
    // its vertex colours.
    model->flags |= ModelFlags::Batched;
    model->sortKey = SortKeyOf(layer, slot);

    ShaderDescriptor descriptor;
    shaderManager->MakeStaticDescriptor(textureName, opacityName, descriptor, true);
    model->SetShader(descriptor);
}

Shadow::~Shadow()
{
    modelManager->DeleteModel(model);
}

void Shadow::Place(const BoundingBox& ownerBox)
{
    box = ownerBox;
    const Vector3 scale(2.0f * box.halfSize.x, 2.0f * box.halfSize.y, 1.0f);
    model->base = Matrix4::Translation(box.centre) * Matrix4::Scaling(scale);
    model->ResetTransform();
}

void Shadow::Update()
{
    if (!(model->flags & ModelFlags::Visible))
        return;

    BoundingBox moved = box;
    moved.transform = transform;
    moved.Update(true);
    const float height = moved.centre.z - moved.halfSize.z;
    const float fade = (FadeHeight - std::clamp(height, 0.0f, FadeHeight)) / FadeHeight;
    alpha = opacityFactor * (fade > MinimumFade ? fade : MinimumFade);
    if (model->vertexBuffer)
        model->vertexBuffer->SetColor(Color(1.0f, 1.0f, 1.0f, alpha));

    model->ResetTransform();
    model->Transform(transform);
    const Vector2& direction = lighting->GetShadowDirection();
    const float currentZ = model->octree->nodes.empty() ? 0.0f : model->octree->nodes[0].box.centre.z;
    model->Transform(Matrix4::Translation(Vector3(direction.x, direction.y, FloorHeight(layer) - currentZ)));
}

} // namespace Corvalid
