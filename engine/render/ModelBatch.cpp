#include "engine/render/ModelBatch.h"

#include "engine/core/Matrix4.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/VertexBuffer.h"

#include <cstring>
#include <utility>

namespace VantorEngine {

namespace {

// Only small models are moved on the processor; a run stays within what
// 16-bit indices reach.
constexpr uint32_t MostVerticesOfAModel = 1024;
constexpr uint32_t MostVerticesOfARun = 16384;
constexpr uint32_t MostIndicesOfARun = 0xFFFF;

// The flags that decide how a model is drawn.
constexpr uint32_t DrawStateFlags = ModelFlags::Lighting | ModelFlags::ZTest | ModelFlags::NoZWrite |
                                    ModelFlags::ZBias | ModelFlags::CullClockwise | ModelFlags::TwoPasses |
                                    ModelFlags::VertexColours;

// The one surface the model draws, or none when it draws more than one.
const ModelSurface* OnlySurface(const Model& model)
{
    const ModelSurface* only = nullptr;
    for (uint32_t i = 0; i < model.visibleSurfaceCount; ++i) {
        const ModelSurface* surface = model.surfaces[model.visibleSurfaces[i]].get();
        if (!model.SurfaceDrawable(surface))
            continue;
        if (only)
            return nullptr;
        only = surface;
    }
    return only;
}

// The surface a model marked for batching draws, or none when the model
// cannot join a run: hidden, drawn in two passes, of another vertex format,
// too large, or drawing more than one surface.
const ModelSurface* BatchableSurface(const Model& model)
{
    if (!(model.flags & ModelFlags::Batched) || (model.flags & ModelFlags::TwoPasses) || !model.Drawable() ||
        !model.vertexBuffer || (model.vertexBuffer->format != 0 && model.vertexBuffer->format != 1) ||
        uint32_t(model.vertexBuffer->vertexCount) > MostVerticesOfAModel)
        return nullptr;
    return OnlySurface(model);
}

} // namespace

ModelBatch::ModelBatch(RenderSystem* renderSystem, ShaderManager* shaderManager)
    : renderSystem(renderSystem), shaderManager(shaderManager)
{
}

ModelBatch::~ModelBatch() = default;

bool ModelBatch::Joins(const Model& leader, const ModelSurface& leaderSurface, const Model& next,
                       const ModelSurface& nextSurface) const
{
    return leader.camera == next.camera && ((leader.flags ^ next.flags) & DrawStateFlags) == 0 &&
           leader.vertexBuffer->format == next.vertexBuffer->format &&
           shaderManager->AppliesAlike(leaderSurface.descriptorIndex, nextSurface.descriptorIndex);
}

size_t ModelBatch::Draw(const std::vector<Model*>& list, size_t first)
{
    const Model& leader = *list[first];
    const ModelSurface* leaderSurface = BatchableSurface(leader);
    if (!leaderSurface) {
        list[first]->Render();
        return first + 1;
    }
    runSurfaces.assign(1, leaderSurface);
    uint32_t vertexCount = uint32_t(leader.vertexBuffer->vertexCount);
    uint32_t indexCount = leaderSurface->triangleCount * 3;
    for (size_t next = first + 1; next < list.size(); ++next) {
        const ModelSurface* surface = BatchableSurface(*list[next]);
        if (!surface || !Joins(leader, *leaderSurface, *list[next], *surface))
            break;
        const uint32_t moreVertices = uint32_t(list[next]->vertexBuffer->vertexCount);
        const uint32_t moreIndices = surface->triangleCount * 3;
        if (vertexCount + moreVertices > MostVerticesOfARun || indexCount + moreIndices > MostIndicesOfARun)
            break;
        vertexCount += moreVertices;
        indexCount += moreIndices;
        runSurfaces.push_back(surface);
    }
    if (runSurfaces.size() == 1)
        list[first]->Render();
    else
        DrawRun(list, first);
    return first + runSurfaces.size();
}

void ModelBatch::DrawRun(const std::vector<Model*>& list, size_t first)
{
    const size_t end = first + runSurfaces.size();
    const int32_t format = list[first]->vertexBuffer->format;
    const uint32_t stride = VertexBuffer::VertexSize(format);
    uint32_t vertexCount = 0;
    indexScratch.clear();
    for (size_t m = first; m < end; ++m) {
        const Model& model = *list[m];
        vertexCount += uint32_t(model.vertexBuffer->vertexCount);
        const uint32_t base = vertexCount - uint32_t(model.vertexBuffer->vertexCount);
        const ModelSurface* surface = runSurfaces[m - first];
        const IndexBuffer& source = *surface->indexBuffer;
        if (!surface->strip) {
            for (uint32_t k = 0; k < surface->triangleCount * 3; ++k)
                indexScratch.push_back(base + source.GetIndex(k));
            continue;
        }
        // A strip becomes a list: every second triangle is turned back to
        // the strip's winding, and the strip's joining triangles, which have
        // no area, are left out.
        for (uint32_t k = 0; k < surface->triangleCount; ++k) {
            uint32_t a = source.GetIndex(k), b = source.GetIndex(k + 1);
            const uint32_t c = source.GetIndex(k + 2);
            if (a == b || b == c || a == c)
                continue;
            if (k % 2 == 1)
                std::swap(a, b);
            indexScratch.insert(indexScratch.end(), {base + a, base + b, base + c});
        }
    }
    if (indexScratch.empty())
        return;

    std::unique_ptr<VertexBuffer>& vertices = verticesOfFormat[format];
    if (!vertices)
        vertices.reset(renderSystem->CreateVertexBuffer(format, int32_t(MostVerticesOfARun), true));
    if (!indices)
        indices.reset(renderSystem->CreateIndexBuffer(MostIndicesOfARun, true));
    if (!vertices || !indices)
        return;

    // Positions move with the world matrix and normals with its inverse
    // transpose (the cofactors, turned when the matrix mirrors); their
    // length does not matter, as lit models draw with normalised normals.
    auto* target = static_cast<uint8_t*>(vertices->Lock(0, int32_t(vertexCount)));
    for (size_t m = first; m < end; ++m) {
        const Model& model = *list[m];
        const float* w = model.world.m;
        const float cofactors[9] = {
            w[5] * w[10] - w[6] * w[9], w[6] * w[8] - w[4] * w[10], w[4] * w[9] - w[5] * w[8],
            w[2] * w[9] - w[1] * w[10], w[0] * w[10] - w[2] * w[8], w[1] * w[8] - w[0] * w[9],
            w[1] * w[6] - w[2] * w[5],  w[2] * w[4] - w[0] * w[6],  w[0] * w[5] - w[1] * w[4]};
        const float determinant = w[0] * cofactors[0] + w[1] * cofactors[1] + w[2] * cofactors[2];
        const float turn = determinant < 0.0f ? -1.0f : 1.0f;
        const uint8_t* source = model.vertexBuffer->vertices.data();
        const size_t bytes = size_t(model.vertexBuffer->vertexCount) * stride;
        std::memcpy(target, source, bytes);
        for (size_t at = 0; at < bytes; at += stride) {
            float p[3], n[3];
            std::memcpy(p, source + at, sizeof p);
            std::memcpy(n, source + at + 12, sizeof n);
            const Vector3 moved = model.world.TransformPoint(Vector3(p[0], p[1], p[2]));
            const float position[3] = {moved.x, moved.y, moved.z};
            const float normal[3] = {turn * (cofactors[0] * n[0] + cofactors[1] * n[1] + cofactors[2] * n[2]),
                                     turn * (cofactors[3] * n[0] + cofactors[4] * n[1] + cofactors[5] * n[2]),
                                     turn * (cofactors[6] * n[0] + cofactors[7] * n[1] + cofactors[8] * n[2])};
            std::memcpy(target + at, position, sizeof position);
            std::memcpy(target + at + 12, normal, sizeof normal);
        }
        target += bytes;
    }
    vertices->Unlock();
    // The buffer keeps its capacity; its count is this run's, so that the
    // range the device is given covers this run's vertices alone.
    indices->indexCount = indices->capacity;
    indices->SetIndices(uint32_t(indexScratch.size()), indexScratch.data());
    indices->indexCount = uint32_t(indexScratch.size());

    Model& leader = *list[first];
    Matrix4 identity;
    identity.SetIdentity();
    leader.ApplyDrawState(identity);
    renderSystem->SetCullMode((leader.flags & ModelFlags::CullClockwise) ? RenderSystem::CullClockwise
                                                                         : RenderSystem::CullNone);
    shaderManager->Apply(runSurfaces[0]->descriptorIndex);
    renderSystem->DrawIndexedPrimitive(false, indices.get(), vertices.get(), uint32_t(indexScratch.size() / 3));
}

} // namespace VantorEngine
