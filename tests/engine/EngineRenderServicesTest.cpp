// The engine builds the render system with its camera and light managers,
// runs them every frame and presents the frame.
#include "engine/Engine.h"

#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/render/CameraManager.h"
#include "engine/render/LightManager.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "platform/capture/FrameReadBack.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace VantorEngine;

namespace {

// Settings for a windowed 640x480 engine that keeps its files in the test's folder. The log and
// the save at exit are off, so the test judges the engine by its objects and pixels alone.
EngineParams Params(const TestSupport::TempFolder& folder)
{
    EngineParams params;
    params.appName = "Render Services";
    params.version = 100;
    params.baseFolder = folder.Path();
    params.saveConfigOnExit = false;
    params.logEnabled = false;
    params.logCloseAfterWrite = false;
    params.logFolder = folder.Path();
    params.configFolder = folder.Path();
    params.parentWindow = 0;
    params.iconId = 0;
    params.cursorId = 0;
    params.minimizeOnFocusLoss = false;
    // Both defaults are forced, so the 640 pixel width read back below does not depend on a stored
    // setting.
    params.forceDefaultVideoMode = true;
    params.defaultVideoMode = "640x480x32";
    params.forceDefaultFullscreen = true;
    params.defaultFullscreen = false;
    params.use3DSound = false;
    return params;
}

TEST(EngineRenderServices, AreCreatedUpdatedAndPresented)
{
    // Declared before the engine, so it is destroyed after it and the folder outlasts its user.
    TestSupport::TempFolder folder;
    Engine engine(Params(folder));
    ASSERT_NE(nullptr, engine.renderSystem);
    ASSERT_NE(nullptr, engine.cameraManager);
    ASSERT_NE(nullptr, engine.lightManager);
    EXPECT_NE(nullptr, engine.cameraManager->defaultCamera);
    EXPECT_TRUE(engine.renderSystem->ready);

    // The three channels differ, so a swapped channel fails the check below just as a colour never
    // passed on would.
    engine.lightManager->ambientColor = Color(0.25f, 0.5f, 0.75f, 1.0f);
    engine.renderSystem->backgroundColor = Color(0, 1, 0, 1);
    engine.renderSystem->BeginScene();
    engine.renderSystem->EndScene();
    engine.Update();
    // The light manager ran: its ambient colour reached the state cache.
    EXPECT_FALSE(engine.renderSystem->ambientColor != Color(0.25f, 0.5f, 0.75f, 1.0f));
    std::vector<uint8_t> frame;
    uint32_t width = 0, height = 0;
    ASSERT_EQ(platform::GraphicsResult::Ok,
              platform::FrameReadBack::Read(*engine.renderSystem->device, frame, width, height));
    EXPECT_EQ(640u, width);
    // Byte 1 of the first pixel is its green channel: the background (0, 1, 0) gives 255 here and
    // 0 in byte 2.
    EXPECT_EQ(255, frame[1]); // green, as presented
    EXPECT_EQ(0, frame[2]);
}

} // namespace
