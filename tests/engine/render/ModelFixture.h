#pragma once
// A render device in an engine window with the services models need (files
// over a temporary installation folder, time, shaders, cameras, lights) and a
// model manager, for the tests of models and of frame drawing. The default
// camera stands at (0, 0, 5) looking down -z; the scene is drawn on black.
#include "engine/core/FileManager.h"
#include "engine/core/TimeManager.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraManager.h"
#include "engine/render/LightManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ShaderManager.h"
#include "tests/engine/render/RenderTestEngine.h"
#include "tests/support/TempFolder.h"
#include "tools/contentkit/pictures/Picture.h"
#include "tools/contentkit/writers/ModelWriter.h"
#include "tools/contentkit/writers/ShaderLibraryWriter.h"
#include "tools/contentkit/writers/TgaWriter.h"

#include <memory>
#include <string>

namespace RenderTest {

// Counts what reaches the device: scenes, draw calls and the cull mode of
// each draw.
class CountingRenderSystem : public VantorEngine::RenderSystem_D3D7 {
public:
    using RenderSystem_D3D7::RenderSystem_D3D7;
    void BeginScene() override
    {
        ++scenes;
        RenderSystem_D3D7::BeginScene();
    }
    void DrawIndexedPrimitive(bool strip, VantorEngine::IndexBuffer* indexBuffer,
                              VantorEngine::VertexBuffer* vertexBuffer, uint32_t primitiveCount) override
    {
        ++draws;
        cullModes.push_back(cullMode);
        RenderSystem_D3D7::DrawIndexedPrimitive(strip, indexBuffer, vertexBuffer, primitiveCount);
    }
    int scenes = 0;
    int draws = 0;
    std::vector<int32_t> cullModes;
};

class ModelFixture : public ::testing::Test {
protected:
    // What the tests' models draw with: visible, lists, Z test, class A,
    // clockwise culling, and no lighting, so that a texture shows its colour.
    static constexpr uint32_t unlit = ContentKit::ModelWriter::DefaultDrawFlags & ~0x40u;

    ModelFixture()
    {
        engine.renderSystem = std::make_unique<CountingRenderSystem>(engine.config.get(), engine.log.get(),
                                                                     engine.memoryManager.get(), engine.window.get());
        renderSystem = static_cast<CountingRenderSystem*>(engine.renderSystem.get());
        files = std::make_unique<VantorEngine::FileManager>(log(), memory(), temp.Path() + "/install", "");
        shaders = std::make_unique<VantorEngine::ShaderManager>(log(), memory(), files.get(), &time,
                                                                engine.config.get(), renderSystem);
        cameras = std::make_unique<VantorEngine::CameraManager>(log(), memory(), engine.window.get(), renderSystem);
        lights = std::make_unique<VantorEngine::LightManager>(log(), memory(), renderSystem);
        manager = std::make_unique<VantorEngine::ModelManager>(log(), memory(), files.get(), &time, renderSystem,
                                                               cameras.get(), lights.get(), shaders.get());
        cameras->defaultCamera->position = VantorEngine::Vector3(0.0f, 0.0f, 5.0f);
        time.frameTime = 0.1f;
    }
    ~ModelFixture() override
    {
        manager.reset();
        lights.reset();
        cameras.reset();
        shaders.reset();
    }

    VantorEngine::Log* log() { return engine.log.get(); }
    VantorEngine::MemoryManager* memory() { return engine.memoryManager.get(); }

    // Writes bytes below the installation folder; name uses backslashes.
    void Install(const std::string& name, const std::string& bytes)
    {
        std::string host = name;
        for (char& c : host)
            if (c == '\\')
                c = '/';
        temp.Write("install/" + host, bytes);
    }
    // A one-colour texture data\textures\<name>.tga (32 bits with its alpha)
    // and a shader library for the model whose entry 0 draws it.
    void InstallLibrary(const std::string& model, const std::string& texture, ContentKit::Rgba colour,
                        bool blended = false)
    {
        ContentKit::Picture picture(8, 8, 4);
        for (uint32_t y = 0; y < 8; ++y)
            for (uint32_t x = 0; x < 8; ++x)
                picture.Set(x, y, colour);
        ContentKit::TgaOptions options;
        options.bits = 32;
        Install("data\\textures\\" + texture + ".tga", ContentKit::WriteTga(picture, options));
        ContentKit::ShaderEntryRecord entry;
        if (blended) {
            entry.flags = 1;
            entry.sourceBlend = 4;
            entry.destinationBlend = 5;
        }
        ContentKit::ShaderStageRecord stage;
        stage.texture = texture + ".tga";
        entry.stages.push_back(stage);
        ContentKit::ShaderLibraryWriter library;
        library.Add(entry);
        Install("data\\models\\" + model + ".srf", library.Build());
    }

    // One frame as the engine runs it: refresh, cameras, lights, models
    // (which draw between one BeginScene and EndScene), present; then the
    // frame is read back.
    void Frame()
    {
        renderSystem->Refresh();
        cameras->Update();
        lights->Update();
        manager->Update();
        renderSystem->SwapBuffers();
        engine.ReadBack();
    }
    // A pixel of the last frame from the top-left corner.
    Rgb At(uint32_t x, uint32_t y) const { return engine.At(x, y); }

    std::vector<std::string> Errors() const
    {
        std::vector<std::string> errors;
        for (const auto& message : engine.log->FrameMessagesCopy())
            if (message.type == VantorEngine::LogMessageType::Error)
                errors.push_back(message.text);
        return errors;
    }

    TestSupport::TempFolder temp;
    RenderEngine engine;
    CountingRenderSystem* renderSystem = nullptr;
    VantorEngine::TimeManager time;
    std::unique_ptr<VantorEngine::FileManager> files;
    std::unique_ptr<VantorEngine::ShaderManager> shaders;
    std::unique_ptr<VantorEngine::CameraManager> cameras;
    std::unique_ptr<VantorEngine::LightManager> lights;
    std::unique_ptr<VantorEngine::ModelManager> manager;
};

} // namespace RenderTest
