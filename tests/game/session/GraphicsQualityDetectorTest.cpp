/*
 * Tests how measured frame rates become a graphics quality of 0, 1 or 2, on a real engine started
 * over a temporary data set. Two tests write frame times and rates into the engine's time manager
 * and step the detector by hand, so their results don't depend on the machine. Another checks the
 * models the detector adds to the engine and takes away again. The last lets the engine draw and
 * time its own frames, then applies the preset of the resulting quality through the configuration.
 */
#include "game/session/GraphicsQualityDetector.h"

#include "engine/Engine.h"
#include "engine/core/Config.h"
#include "engine/core/Error.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraManager.h"
#include "engine/render/LightManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/RenderSystem_D3D7.h"
#include "game/session/ConfigApplier.h"
#include "platform/capture/FrameReadBack.h"
#include "tests/support/GameVariablesSetUp.h"
#include "tests/support/TempFolder.h"
#include "tools/contentkit/dataset/AppData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using Corvalid::GraphicsQualityDetector;

namespace {

// Starts a new engine for each test, so models, time values and settings changed by one test don't
// reach the next.
class GraphicsQualityDetectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The data set has to be in place before the engine starts, since the same folder serves
        // as its base folder.
        ContentKit::WriteAppData(install.Path());
        VantorEngine::EngineParams params;
        params.appName = "Detector";
        params.version = 100;
        params.baseFolder = install.Path();
        params.saveConfigOnExit = false;
        params.logEnabled = false;
        params.logCloseAfterWrite = false;
        params.parentWindow = 0;
        params.iconId = 0;
        params.cursorId = 0;
        params.minimizeOnFocusLoss = false;
        params.use3DSound = false;
        params.logFolder = install.Path();
        params.configFolder = install.Path();
        params.configName = "Detector";
        params.forceDefaultVideoMode = true;
        params.defaultVideoMode = "1024x768x32";
        params.forceDefaultFullscreen = true;
        params.defaultFullscreen = false;
        // FAIL records a fatal failure and returns from SetUp, and GoogleTest then skips the test
        // body. That is why the tests use the engine without checking it for null.
        try {
            engine = std::make_unique<VantorEngine::Engine>(params);
        } catch (const VantorEngine::Error& error) {
            FAIL() << error.message;
        }
        TestSupport::RegisterGameVariables(variables, *engine->config);
    }

    // Feeds the detector frames of a given length and frame rate.
    static void Feed(GraphicsQualityDetector& detector, VantorEngine::TimeManager& time, float frameTime,
                     uint32_t framesPerSecond, int frames)
    {
        // The frame count is only an upper limit: a detector that never finished would end the
        // loop and fail the caller's check instead of hanging the test.
        for (int i = 0; i < frames && !detector.done; ++i) {
            time.frameTime = frameTime;
            time.framesPerSecond = framesPerSecond;
            detector.Step();
        }
    }

    // Members are destroyed in reverse order: the engine goes first, while the variables
    // registered with its configuration and the folder it works in still exist.
    TestSupport::TempFolder install;
    Corvalid::GameVariables variables;
    std::unique_ptr<VantorEngine::Engine> engine;
};

TEST_F(GraphicsQualityDetectorTest, TheMeanFrameRateAfterTheWarmUpChoosesTheQuality)
{
    struct Case {
        uint32_t framesPerSecond;
        int32_t quality;
    };
    // The rates sit on both sides of each limit: 51 gives quality 2 but 50 gives 1, and 26 gives 1
    // but 25 gives 0. A mean exactly on a limit therefore falls to the lower quality.
    const Case cases[] = {{51, 2}, {50, 1}, {26, 1}, {25, 0}, {3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framesPerSecond);
        GraphicsQualityDetector detector(engine.get(), nullptr);
        EXPECT_EQ(detector.quality, 2);
        // The warm-up takes no sample whatever the rate.
        Feed(detector, *engine->timeManager, 0.25f, 1, 21);
        // 21 frames of 0.25 s make 5.25 s, and the clock has still not reached the first sample.
        EXPECT_TRUE(detector.samples.empty());
        Feed(detector, *engine->timeManager, 0.25f, c.framesPerSecond, 1000);
        ASSERT_TRUE(detector.done);
        EXPECT_EQ(detector.samples.size(), 11u);
        EXPECT_EQ(detector.quality, c.quality);
        // The warm-up ran at 1 frame per second, so a single sample leaking from it would show:
        // ten of 51 and one of 1 average about 46.5, which is quality 1 instead of 2.
        EXPECT_FLOAT_EQ(detector.meanFrameRate, static_cast<float>(c.framesPerSecond));
        // Once done, nothing changes.
        Feed(detector, *engine->timeManager, 0.25f, 1000, 10);
        EXPECT_EQ(detector.quality, c.quality);
    }
}

TEST_F(GraphicsQualityDetectorTest, AFrameThatCrossesTwoSecondBoundariesTakesOneSample)
{
    GraphicsQualityDetector detector(engine.get(), nullptr);
    Feed(detector, *engine->timeManager, 5.5f, 40, 1);
    EXPECT_TRUE(detector.samples.empty());
    // This frame takes the clock from 5.5 s to 8.0 s, past several whole seconds at once. Samples
    // are counted per frame here, so a long stall adds one reading and not a run of equal ones.
    Feed(detector, *engine->timeManager, 2.5f, 40, 1);
    EXPECT_EQ(detector.samples.size(), 1u);
}

TEST_F(GraphicsQualityDetectorTest, TheSceneSortsJustInFrontOfTheReferenceWindowAndGoesWithTheDetector)
{
    VantorEngine::Model reference;
    reference.sortKey = 7.0f;
    // Counted beforehand because the engine may hold models of its own; only the difference
    // belongs to the detector.
    const size_t modelsBefore = engine->modelManager->models.liveIndices.size();
    {
        GraphicsQualityDetector detector(engine.get(), &reference);
        ASSERT_EQ(detector.testModels.size(), 141u);
        EXPECT_EQ(engine->modelManager->models.liveIndices.size(), modelsBefore + 141);
        for (const VantorEngine::Model* model : detector.testModels) {
            // The mask includes DrawClassA so that the comparison also proves that flag is clear,
            // not just that the other two are set.
            EXPECT_EQ(model->flags & (VantorEngine::ModelFlags::DrawClassA | VantorEngine::ModelFlags::DrawClassB |
                                      VantorEngine::ModelFlags::KeepSortKey),
                      VantorEngine::ModelFlags::DrawClassB | VantorEngine::ModelFlags::KeepSortKey);
        }
        // The keys run from 0.001 above the reference's 7.0 down to 0.0005 above it, so even the
        // last model stays ahead of the reference. Floats near 7 are about 0.0000005 apart, fine
        // enough to keep such offsets distinct.
        EXPECT_FLOAT_EQ(detector.testModels.front()->sortKey, 7.001f);
        EXPECT_FLOAT_EQ(detector.testModels.back()->sortKey, 7.0005f);
    }
    EXPECT_EQ(engine->modelManager->models.liveIndices.size(), modelsBefore);
}

// The whole first-start sequence on this machine: the scene is drawn, the
// frame rate measured for real, and the preset of the chosen quality applied.
TEST_F(GraphicsQualityDetectorTest, DetectsOnTheTestSceneAndAppliesTheChosenPreset)
{
    // Magenta serves as a key colour: a pixel that is not close to it was drawn over by the scene.
    engine->renderSystem->backgroundColor = VantorEngine::Color(1.0f, 0.0f, 1.0f, 1.0f);
    // The camera the windows are seen through comes with the interface; here
    // the default camera looks at the scene from in front of it.
    VantorEngine::Camera& camera = *engine->cameraManager->defaultCamera;
    camera.position = VantorEngine::Vector3(0.0f, 0.0f, 2000.0f);
    camera.farPlane = 2000.0f;
    camera.fieldOfView = 4.5f;
    engine->lightManager->ambientColor = VantorEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    auto detector = std::make_unique<GraphicsQualityDetector>(engine.get(), nullptr);
    for (int i = 0; i < 3; ++i)
        engine->Update();

    std::vector<uint8_t> frame;
    uint32_t width = 0, height = 0;
    ASSERT_EQ(platform::GraphicsResult::Ok,
              platform::FrameReadBack::Read(*engine->renderSystem->device, frame, width, height));
    size_t covered = 0, bricks = 0;
    // Each pixel takes four bytes, in the order blue, green, red and one that is not used here.
    for (size_t i = 0; i + 3 < frame.size(); i += 4) {
        const int b = frame[i], g = frame[i + 1], r = frame[i + 2];
        if (!(r > 240 && g < 15 && b > 240))
            ++covered;
        // A brick's own colour: one channel well above the other two.
        if (std::max({r, g, b}) > 90 && std::max({r, g, b}) - std::min({r, g, b}) > 70)
            ++bricks;
    }
    // Left for a person to look at: the frame as a picture in the build folder.
    if (FILE* file = std::fopen("GraphicsQualityDetectorScene.ppm", "wb")) {
        std::fprintf(file, "P6 %u %u 255\n", width, height);
        // A PPM file begins with the top row, while the frame that was read back is stored from
        // the bottom row up, so the rows are written last to first.
        for (uint32_t y = height; y-- > 0;) {
            for (uint32_t x = 0; x < width; ++x) {
                const uint8_t* p = &frame[(static_cast<size_t>(y) * width + x) * 4];
                const uint8_t rgb[3] = {p[2], p[1], p[0]};
                std::fwrite(rgb, 1, 3, file);
            }
        }
        std::fclose(file);
    }
    const size_t pixels = static_cast<size_t>(width) * height;
    // Only one pixel in a hundred must be covered, 7864 of a 1024x768 frame, which tells a drawn
    // scene from an empty one without fixing its exact size.
    EXPECT_GT(covered, pixels / 100) << "the scene is not drawn";
    EXPECT_GT(bricks, covered / 20) << "the tori show no brick textures";

    while (!detector->done)
        engine->Update(), detector->Step();
    // The real rate differs between machines, so the quality is checked against the measured mean
    // and not against a fixed number.
    EXPECT_EQ(detector->quality, GraphicsQualityDetector::QualityOf(detector->meanFrameRate));
    std::printf("Mean frame rate %.1f: quality %d\n", detector->meanFrameRate, detector->quality);

    // What the first screen does with the result.
    engine->config->SetValue("r_graphics_auto_detected", "1");
    // Copied out because the detector, and its models with it, is destroyed before the preset is
    // applied.
    const int32_t quality = detector->quality;
    detector.reset();
    engine->config->SetValue("r_graphics_quality", std::to_string(quality));
    Corvalid::ConfigApplier apply(Corvalid::ConfigApplier::PresetFile(quality), engine->log, engine->fileManager,
                                  engine->config, true);
    EXPECT_EQ(variables.r_graphics_quality, quality);
    EXPECT_TRUE(variables.r_graphics_auto_detected);
    EXPECT_EQ(engine->config->engineVariables.r_use_mip_mapping, quality == 2);
    EXPECT_EQ(engine->config->GetValueString("r_texture_anisotropy"), "1");
    // The engine started in 1024x768x32, so the lowest preset's 800x600x32 is a real change and
    // must leave the video mode command pending.
    if (quality == 0) {
        EXPECT_EQ(engine->config->GetValueString("v_mode"), "800x600x32");
        EXPECT_FALSE(engine->config->IsCommandIdle("g_update_video_mode"));
    }
}

} // namespace
