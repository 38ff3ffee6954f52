// The model manager's cost on the render device:
// - one frame of 300 visible static models and 20 skinned ones, with the
//   rasteriser left out (draw calls are counted, not drawn), so that the time
//   is the manager's own: updates, skinning, sorting, state changes; the draw
//   calls per frame are reported as a counter;
// - the same frame with the software rasteriser drawing, for comparison;
// - loading a model file of 10,000 vertices (reading and checking the file,
//   then building the model with its buffers, shaders and octree).
#include "engine/core/Config.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraManager.h"
#include "engine/render/LightManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFile.h"
#include "engine/render/ModelManager.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/VertexBuffer.h"
#include "platform/folders/Folders.h"
#include "tools/contentkit/meshes/ProceduralMeshes.h"
#include "tools/contentkit/writers/AtomicFile.h"
#include "tools/contentkit/writers/ModelWriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

using namespace VantorEngine;

namespace {

// Draw calls reach this render system and go no further when rasterising is
// switched off.
class BenchRenderSystem : public RenderSystem_D3D7 {
public:
    using RenderSystem_D3D7::RenderSystem_D3D7;
    // The call is counted before the choice to forward it, so the count means the same thing
    // whether or not anything is rasterised.
    void DrawIndexedPrimitive(bool strip, IndexBuffer* indexBuffer, VertexBuffer* vertexBuffer,
                              uint32_t primitiveCount) override
    {
        ++draws;
        if (rasterise)
            RenderSystem_D3D7::DrawIndexedPrimitive(strip, indexBuffer, vertexBuffer, primitiveCount);
    }
    bool rasterise = false;
    // Grows over every frame until someone resets it; FrameOfModels zeroes it after its warm-up
    // frame.
    int64_t draws = 0;
};

// The engine services a model manager needs, wired by hand without the whole engine. Each one
// takes raw pointers to those built before it, so the order in the constructor is fixed and
// nothing may be replaced while a later service is alive.
struct Scene {
    Scene()
        : folder((std::filesystem::temp_directory_path() / ("model_bench_" + std::to_string(std::random_device{}())))
                     .string())
    {
        log = std::make_unique<Log>("", "model-bench", "Model Bench", false, false);
        memoryManager = std::make_unique<MemoryManager>(log.get());
        config = std::make_unique<Config>("800x600x32", "model-bench", log.get(), memoryManager.get(), nullptr, "",
                                          false, false, false);
        // These are set before the window and the render system are built, since both are handed
        // this config.
        config->engineVariables.v_mode = "800x600x32";
        config->engineVariables.v_fullscreen = false;
        config->engineVariables.v_vsync = false;
        window = std::make_unique<Window>(memoryManager.get(), config.get(), log.get(), "Model Bench", 0, 0, 0, false,
                                          800, 600, false);
        renderSystem = std::make_unique<BenchRenderSystem>(config.get(), log.get(), memoryManager.get(), window.get());
        files = std::make_unique<FileManager>(log.get(), memoryManager.get(), folder, "");
        shaders = std::make_unique<ShaderManager>(log.get(), memoryManager.get(), files.get(), &time, config.get(),
                                                  renderSystem.get());
        cameras = std::make_unique<CameraManager>(log.get(), memoryManager.get(), window.get(), renderSystem.get());
        lights = std::make_unique<LightManager>(log.get(), memoryManager.get(), renderSystem.get());
        manager = std::make_unique<ModelManager>(log.get(), memoryManager.get(), files.get(), &time, renderSystem.get(),
                                                 cameras.get(), lights.get(), shaders.get());
        cameras->defaultCamera->position = Vector3(0.0f, 0.0f, 60.0f);
        // Set once by hand and not refreshed by Frame, so the step does not depend on how fast the
        // machine runs the loop.
        time.frameTime = 0.016f;
    }
    // The services that hold render resources go first, then the render system, then its window.
    // The file manager, config, memory manager and log are still alive during these resets and are
    // released afterwards, in reverse order of declaration. The error code overload keeps a failed
    // removal of the folder from throwing out of the destructor.
    ~Scene()
    {
        manager.reset();
        lights.reset();
        cameras.reset();
        shaders.reset();
        renderSystem.reset();
        window.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Writes into the folder the file manager was given as its base, so it has to run before a
    // model is loaded by that name.
    void Install(const std::string& name, const std::string& bytes)
    {
        ContentKit::WriteFileAtomically(folder + "/data/models/" + name, bytes);
    }
    // Cameras and lights are updated before the manager, which was built with pointers to both.
    // Presenting is left to the caller.
    void Frame()
    {
        renderSystem->Refresh();
        cameras->Update();
        lights->Update();
        manager->Update();
    }

    std::string folder;
    // Held by value, and its address is given to the shader and model managers, so it must stay in
    // place as long as they live.
    TimeManager time;
    std::unique_ptr<Log> log;
    std::unique_ptr<MemoryManager> memoryManager;
    std::unique_ptr<Config> config;
    std::unique_ptr<Window> window;
    std::unique_ptr<BenchRenderSystem> renderSystem;
    std::unique_ptr<FileManager> files;
    std::unique_ptr<ShaderManager> shaders;
    std::unique_ptr<CameraManager> cameras;
    std::unique_ptr<LightManager> lights;
    std::unique_ptr<ModelManager> manager;
};

// A bevelled brick (88 vertices) for the static models and a capsule of two
// bones, bending over 16 frames, for the skinned ones (about 400 vertices).
void PopulateScene(Scene& scene)
{
    ContentKit::ModelWriter brick(ContentKit::ModelKind::Static);
    brick.AddSurface(ContentKit::MakeBevelledBrick(Vector3(2.0f, 1.0f, 0.8f), 0.1f), 0);
    scene.Install("brick.mlf", brick.Build());

    const uint32_t frames = 16;
    ContentKit::ModelWriter fish(ContentKit::ModelKind::Skinned, frames, 8.0f);
    fish.AddBone({"head", Vector3(-0.5f, -0.5f, 0.0f), Vector3(0.5f, 0.5f, 1.5f), false});
    fish.AddBone({"tail", Vector3(-0.5f, -0.5f, -1.5f), Vector3(0.5f, 0.5f, 0.0f), false});
    // One full sine period spread over the frames: frame 0 is straight, frame 4 bends by 0.4
    // radians, frame 12 by -0.4. Frame 16 would equal frame 0, so the loop closes without a
    // doubled pose.
    for (uint32_t f = 0; f < frames; ++f) {
        ContentKit::ModelBonePose tail;
        const float angle = 0.4f * std::sin(static_cast<float>(f) / frames * 6.2831853f);
        // A rotation about the y axis, built from half the angle: for 0.4 radians it is about (0,
        // 0.199, 0, 0.980).
        tail.rotation = Quaternion(0.0f, std::sin(angle / 2.0f), 0.0f, std::cos(angle / 2.0f));
        fish.SetPose(f, 1, tail);
    }
    const ContentKit::Mesh body = ContentKit::MakeCapsule(0.5f, 2.0f, 16, 6);
    std::vector<std::vector<ContentKit::ModelWeight>> weights;
    for (const auto& vertex : body.vertices) {
        // The head's share rises linearly along z and is clamped: 0.25 at z = -0.5, 0.5 at z = 0,
        // and 1 from z = 1 up. The tail gets the remainder, so the two weights of a vertex add up
        // to 1.
        const float toHead = std::fmin(1.0f, std::fmax(0.0f, 0.5f + vertex.position.z / 2.0f));
        weights.push_back(
            {{0, toHead, vertex.position, vertex.normal}, {1, 1.0f - toHead, vertex.position, vertex.normal}});
    }
    fish.AddSkinnedSurface(body, weights, 0);
    scene.Install("fish.mlf", fish.Build());

    Model* brickTemplate = scene.manager->LoadModel("brick.mlf", nullptr, 0);
    // The bit is cleared on the template and set on each clone below, so the result does not
    // depend on whether cloning copies the flags.
    brickTemplate->flags &= ~0x40000u;
    for (int i = 0; i < 300; ++i) {
        Model* model = scene.manager->CloneModel(brickTemplate, 0);
        model->flags |= 0x40000u;
        // A grid of 20 columns and 15 rows; the integer division picks the row. Model 0 lands at
        // (-25, -11) and model 299 at (22.5, 10).
        model->Transform(Matrix4::Translation(
            Vector3(static_cast<float>(i % 20) * 2.5f - 25.0f, static_cast<float>(i / 20) * 1.5f - 11.0f, 0.0f)));
    }
    for (int i = 0; i < 20; ++i) {
        // Each skinned model is loaded by name instead of cloned, and starts at its own animation
        // time, so they do not all bend in step. They stand in one row at y = 14, above the top
        // row of bricks.
        Model* model = scene.manager->LoadModel("fish.mlf", nullptr, 0);
        model->animation->loop = 1;
        model->animation->playing = 1;
        model->animation->time = static_cast<float>(i) * 0.7f;
        model->Transform(Matrix4::Translation(Vector3(static_cast<float>(i) * 2.5f - 25.0f, 14.0f, 5.0f)));
    }
}

void FrameOfModels(benchmark::State& state, bool rasterise)
{
    Scene scene;
    PopulateScene(scene);
    scene.renderSystem->rasterise = rasterise;
    // One untimed frame takes the first-use work out of the measurement; the draw count is then
    // cleared so that it covers the timed frames only.
    scene.Frame();
    scene.renderSystem->draws = 0;
    for (auto _ : state) {
        scene.Frame();
        // Presenting is part of the timed work, but only when something was drawn.
        if (rasterise)
            scene.renderSystem->SwapBuffers();
    }
    state.counters["draw_calls_per_frame"] =
        benchmark::Counter(static_cast<double>(scene.renderSystem->draws) / static_cast<double>(state.iterations()));
    // Unlike the draw calls, these two are not averaged: they are read once, as the last frame
    // left them.
    state.counters["visible_models"] = scene.manager->visibleModelCount;
    state.counters["triangles"] = scene.manager->visibleTriangleCount;
}

void BM_ModelManagerFrameWithoutRasteriser(benchmark::State& state)
{
    FrameOfModels(state, false);
}
BENCHMARK(BM_ModelManagerFrameWithoutRasteriser)->Unit(benchmark::kMicrosecond);

void BM_ModelManagerFrameDrawn(benchmark::State& state)
{
    FrameOfModels(state, true);
}
BENCHMARK(BM_ModelManagerFrameDrawn)->Unit(benchmark::kMicrosecond);

std::string TenThousandVertexModel()
{
    ContentKit::ModelWriter writer(ContentKit::ModelKind::Static);
    writer.AddSurface(ContentKit::MakeSphere(1.0f, 99, 99), 0); // 100 x 100 vertices
    return writer.Build();
}

void BM_LoadTenThousandVertexModel(benchmark::State& state)
{
    Scene scene;
    scene.Install("big.mlf", TenThousandVertexModel());
    // Declared after the scene, so it is destroyed first, while the render system its buffers came
    // from still exists. Every pass loads into this same object.
    Model model;
    for (auto _ : state) {
        model.Load(scene.log.get(), scene.memoryManager.get(), scene.files.get(), &scene.time, scene.renderSystem.get(),
                   scene.cameras.get(), scene.lights.get(), scene.shaders.get(), "big.mlf", nullptr, 0);
        // Runs inside the timed loop, so that messages from repeated loads do not pile up.
        scene.log->ClearFrameMessages();
    }
    // A model left without a vertex buffer shows up as 0 vertices in the report.
    state.counters["vertices"] = model.vertexBuffer ? model.vertexBuffer->vertexCount : 0;
}
BENCHMARK(BM_LoadTenThousandVertexModel)->Unit(benchmark::kMicrosecond);

// Parses the same model from bytes in memory, with no window, render system or disk access. Set
// against the full load, it shows how much of that time is reading and checking.
void BM_ReadTenThousandVertexModelFile(benchmark::State& state)
{
    Log log("", "model-bench", "Model Bench", false, false);
    MemoryManager memory(&log);
    const std::string bytes = TenThousandVertexModel();
    for (auto _ : state) {
        // A new reader is made for each pass, so every read starts at the beginning; making and
        // destroying it is timed too.
        FileBinary file(bytes.data(), &log, &memory, "big.mlf", false, false, true, static_cast<int32_t>(bytes.size()));
        ModelFile model;
        benchmark::DoNotOptimize(model.Read(file, "big.mlf", 0, &log));
    }
}
BENCHMARK(BM_ReadTenThousandVertexModelFile)->Unit(benchmark::kMicrosecond);

} // namespace
