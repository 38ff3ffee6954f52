#pragma once
// Draws a run of like models in one draw call. Many small models that share a
// shader (the blob shadows under a level's blocks) would otherwise cost a
// draw call each, and a draw call costs the driver far more than the few
// vertices of such a model. The run's vertices are moved into world space on
// the processor and drawn together with an identity world matrix.
//
// A model joins a run only when it carries ModelFlags::Batched, and only
// behind a model it draws exactly like: the same camera, the same drawing
// flags, one pass, and surfaces with the same shader in the same order. The
// flag is its maker's promise that the model's shader copies never differ
// in state from other copies of the same shader (static textures, no
// animation, no colours of their own); per-model colour travels in vertex
// colours.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace VantorEngine {

class IndexBuffer;
class Model;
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

    // Whether `next` may be drawn in one call with `leader`.
    static bool Joins(const Model& leader, const Model& next);

private:
    void DrawRun(const std::vector<Model*>& list, size_t first, size_t end);

    RenderSystem* renderSystem;
    ShaderManager* shaderManager;
    std::unique_ptr<VertexBuffer> vertices;
    std::unique_ptr<IndexBuffer> indices;
    std::vector<uint32_t> indexScratch;
};

} // namespace VantorEngine
