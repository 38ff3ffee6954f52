// The render system's per-frame cost on the software OpenGL device:
// - a frame of 1,000 small meshes whose states vary from mesh to mesh, with
//   the OpenGL state calls per frame set against the real state changes
//   (the state cache must send nothing for a repeated value);
// - clearing and presenting an empty 800 x 600 frame.
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryManager.h"
#include "engine/core/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraManager.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "engine/render/VertexBuffer.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace VantorEngine;

namespace {

struct Services {
    explicit Services(const char* mode)
    {
        log = std::make_unique<Log>("", "render-bench", "Render Bench", false, false);
        memoryManager = std::make_unique<MemoryManager>(log.get());
        config = std::make_unique<Config>(mode, "render-bench", log.get(), memoryManager.get(), nullptr, "", false,
                                          false, false);
        config->engineVariables.v_mode = mode;
        config->engineVariables.v_fullscreen = false;
        config->engineVariables.v_vsync = false;
        int32_t width = 0, height = 0;
        ParseVideoMode(mode, &width, &height, nullptr);
        window = std::make_unique<Window>(memoryManager.get(), config.get(), log.get(), "Render Bench", 0, 0, 0, false,
                                          width, height, false);
        renderSystem = std::make_unique<RenderSystem_D3D7>(config.get(), log.get(), memoryManager.get(), window.get());
    }
    ~Services()
    {
        renderSystem.reset();
        window.reset();
    }
    std::unique_ptr<Log> log;
    std::unique_ptr<MemoryManager> memoryManager;
    std::unique_ptr<Config> config;
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderSystem_D3D7> renderSystem;
};

// The states one mesh asks for.
struct MeshState {
    Matrix4 world;
    int32_t cull;
    bool blend;
    uint32_t source, destination;
    bool depthTest, depthWrite;
    int32_t filter;
};

void ApplyState(RenderSystem& system, const MeshState& state)
{
    system.SetWorldMatrix(state.world);
    system.SetCullMode(state.cull);
    system.SetAlphaBlending(state.blend);
    system.SetBlend(state.source, state.destination);
    system.SetDepthTest(state.depthTest);
    system.SetDepthWrite(state.depthWrite);
    system.SetTextureFilter(state.filter, 0);
}

// How many of the states differ from the previous mesh's (the world matrix
// always does): the changes the device must see.
int RealChanges(const MeshState& a, const MeshState& b)
{
    return 1 + (a.cull != b.cull) + (a.blend != b.blend) + (a.source != b.source || a.destination != b.destination) +
           (a.depthTest != b.depthTest) + (a.depthWrite != b.depthWrite) + (a.filter != b.filter);
}

void ThousandMeshes(benchmark::State& state)
{
    Services services("800x600x32");
    RenderSystem_D3D7& system = *services.renderSystem;
    CameraManager cameras(services.log.get(), services.memoryManager.get(), services.window.get(), &system);
    cameras.defaultCamera->position = Vector3(0, 0, 60);

    // One small cube-sized mesh of 8 vertices and 12 triangles, shared.
    std::unique_ptr<VertexBuffer> vertices(system.CreateVertexBuffer(1, 8, false));
    float* v = static_cast<float*>(vertices->Lock(0, 8));
    for (int i = 0; i < 8; ++i) {
        float* at = v + i * 9;
        at[0] = (i & 1) ? 0.5f : -0.5f;
        at[1] = (i & 2) ? 0.5f : -0.5f;
        at[2] = (i & 4) ? 0.5f : -0.5f;
        at[3] = at[4] = 0.0f;
        at[5] = 1.0f;
        at[7] = at[8] = 0.0f;
    }
    vertices->Unlock();
    vertices->SetColor(Color(0.3f, 0.6f, 0.9f, 0.5f));
    std::unique_ptr<IndexBuffer> indices(system.CreateIndexBuffer(36, false));
    const uint32_t cube[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                               2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    indices->SetIndices(36, cube);

    // States vary in runs, as surfaces of one shader follow each other.
    std::vector<MeshState> meshes(1000);
    for (int i = 0; i < 1000; ++i) {
        MeshState& m = meshes[size_t(i)];
        m.world = Matrix4::Translation(Vector3(float(i % 40) - 20.0f, float(i / 40) - 12.0f, 0.0f));
        m.cull = (i / 7) % 3;
        m.blend = (i / 50) % 2 == 1;
        m.source = m.blend ? 4 : 0;
        m.destination = m.blend ? 5 : 0;
        m.depthTest = (i / 100) % 2 == 0;
        m.depthWrite = !m.blend;
        m.filter = (i / 25) % 3;
    }
    int changes = 0;
    for (size_t i = 1; i < meshes.size(); ++i)
        changes += RealChanges(meshes[i - 1], meshes[i]);
    changes += RealChanges(meshes.back(), meshes.front()); // the next frame starts over

    auto frame = [&] {
        system.Refresh();
        cameras.Update();
        system.BeginScene();
        cameras.defaultCamera->Apply();
        for (const MeshState& mesh : meshes) {
            ApplyState(system, mesh);
            system.DrawIndexedPrimitive(false, indices.get(), vertices.get(), 12);
        }
        system.EndScene();
        system.SwapBuffers();
    };
    frame();
    uint64_t calls = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const uint64_t before = system.device->StateCallCount();
        frame();
        calls += system.device->StateCallCount() - before;
        ++frames;
    }
    // Setting every mesh's states again without drawing in between must
    // reach OpenGL not at all.
    ApplyState(system, meshes.back());
    const uint64_t before = system.device->StateCallCount();
    for (int i = 0; i < 1000; ++i)
        ApplyState(system, meshes.back());
    state.counters["gl_state_calls_per_frame"] = double(calls) / double(frames);
    state.counters["real_state_changes_per_frame"] = changes;
    state.counters["gl_calls_for_1000_repeats"] = double(system.device->StateCallCount() - before);
}
BENCHMARK(ThousandMeshes)->Unit(benchmark::kMillisecond);

void EmptyFrame(benchmark::State& state)
{
    Services services("800x600x32");
    RenderSystem_D3D7& system = *services.renderSystem;
    for (auto _ : state) {
        system.BeginScene();
        system.EndScene();
        system.SwapBuffers();
    }
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

} // namespace
