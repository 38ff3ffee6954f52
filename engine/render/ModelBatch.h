#pragma once
// Draws a run of like models in one draw call. Many small models that share a
// shader (the blob shadows under a level's blocks) would otherwise cost a
// draw call each, and a draw call costs the driver far more than the few
// vertices of such a model. The run's vertices are moved into world space on
// the processor and drawn together with an identity world matrix.
//
// A model joins a run only when it carries ModelFlags::Batched, draws one
// surface in one pass, and draws exactly like the model that leads the run:
// the same camera, the same drawing flags, and a shader that sets the same
// states (the same textures and frame, blending and texture transform).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace VantorEngine {

class IndexBuffer;
class Model;
class ModelSurface;
class RenderSystem;
class ShaderManager;
class VertexBuffer;

class ModelBatch {
public:
    ModelBatch(RenderSystem* renderSystem, ShaderManager* shaderManager);
    ~ModelBatch();
    ModelBatch(const ModelBatch&) = delete;
    ModelBatch& operator=(const ModelBatch&) = delete;

    // Draws list[first] and the models after it that join its run; returns
    // the index of the first model not drawn.
    size_t Draw(const std::vector<Model*>& list, size_t first);

private:
    // Whether `next` draws like `leader`, both able to join a run.
    bool Joins(const Model& leader, const ModelSurface& leaderSurface, const Model& next,
               const ModelSurface& nextSurface) const;
    // Draws the run of runSurfaces.size() models from list[first] in one call.
    void DrawRun(const std::vector<Model*>& list, size_t first);

    RenderSystem* renderSystem;
    ShaderManager* shaderManager;
    // One for each vertex format (0 and 1), kept from frame to frame.
    std::unique_ptr<VertexBuffer> verticesOfFormat[2];
    std::unique_ptr<IndexBuffer> indices;
    // The surface each model of the run being gathered draws.
    std::vector<const ModelSurface*> runSurfaces;
    std::vector<uint32_t> indexScratch;
};

} // namespace VantorEngine
