#pragma once
// A render device in a hidden window with the managers that sprite batches
// and particle systems live in (cameras, lights, shaders, models, sprites,
// particle systems), and one frame run in the engine's order: particle
// systems, sprite batches, then the model manager's drawing, presented and
// read back.
#include "engine/core/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraManager.h"
#include "engine/render/LightManager.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/SpriteManager.h"
#include "platform/capture/FrameReadBack.h"
#include "tests/engine/render/RenderFixture.h"

#include <cmath>
#include <memory>

namespace RenderTestSupport {

class SpriteSceneFixture : public RenderFixture {
protected:
    SpriteSceneFixture()
    {
        cameras = std::make_unique<VantorEngine::CameraManager>(&log, &memory, nullptr, renderSystem.get());
        lights = std::make_unique<VantorEngine::LightManager>(&log, &memory, renderSystem.get());
        models = std::make_unique<VantorEngine::ModelManager>(&log, &memory, &files, &time, renderSystem.get(),
                                                              cameras.get(), lights.get(), shaders.get());
        sprites =
            std::make_unique<VantorEngine::SpriteManager>(&log, &memory, cameras.get(), shaders.get(), models.get());
        particles = std::make_unique<VantorEngine::ParticleSystemManager>(&log, &memory, &files, &time, shaders.get(),
                                                                          sprites.get());
        camera = cameras->defaultCamera;
    }
    ~SpriteSceneFixture() override
    {
        particles.reset();
        sprites.reset();
        models.reset();
        lights.reset();
        cameras.reset();
    }

    // The default camera at a position, with pitch and heading in radians.
    // With both 0 it looks along -z with +y up; a pitch of pi/2 makes it look
    // along +y with +z up.
    void PlaceCamera(const VantorEngine::Vector3& position, float pitch, float heading = 0.0f)
    {
        camera->position = position;
        camera->angles = VantorEngine::Vector3(pitch, 0.0f, heading);
        camera->Update(4.0f / 3.0f);
    }

    // One frame of frameTime seconds, drawn on black and read back.
    void Frame(float frameTime)
    {
        time.frameTime = frameTime;
        renderSystem->backgroundColor = VantorEngine::Color(0.0f, 0.0f, 0.0f, 1.0f);
        renderSystem->Refresh();
        camera->Update(4.0f / 3.0f);
        cameras->currentCamera = nullptr;
        particles->Update();
        sprites->Update();
        models->Update();
        renderSystem->SwapBuffers();
        uint32_t width = 0, height = 0;
        ASSERT_EQ(platform::GraphicsResult::Ok,
                  platform::FrameReadBack::Read(*renderSystem->device, frame, width, height));
        frameWidth = width;
        frameHeight = height;
    }

    // The frame's colour where a world point is seen.
    Rgb Seen(const VantorEngine::Vector3& point)
    {
        cameras->viewportWidth = frameWidth;
        cameras->viewportHeight = frameHeight;
        const VantorEngine::Vector2 pixel = cameras->ProjectToScreen(camera, point);
        const uint32_t x = static_cast<uint32_t>(std::lround(pixel.x));
        const uint32_t y = static_cast<uint32_t>(std::lround(pixel.y));
        if (x >= frameWidth || y >= frameHeight)
            return {-1, -1, -1};
        const uint8_t* at = frame.data() + (size_t(y) * frameWidth + x) * 4;
        return {at[2], at[1], at[0]};
    }

    // The default descriptor: vertex colours, no texture, no blending.
    std::unique_ptr<VantorEngine::ShaderDescriptor> PlainDescriptor()
    {
        auto descriptor = std::make_unique<VantorEngine::ShaderDescriptor>();
        descriptor->SetDefault(&log, &memory, &files, &time, 0);
        return descriptor;
    }

    std::unique_ptr<VantorEngine::CameraManager> cameras;
    std::unique_ptr<VantorEngine::LightManager> lights;
    std::unique_ptr<VantorEngine::ModelManager> models;
    std::unique_ptr<VantorEngine::SpriteManager> sprites;
    std::unique_ptr<VantorEngine::ParticleSystemManager> particles;
    VantorEngine::Camera* camera = nullptr;
};

} // namespace RenderTestSupport
