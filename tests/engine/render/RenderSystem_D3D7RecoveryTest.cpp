// The render device's start-up log, its device and video-mode choice, and its
// way back to drawing after lost surfaces, a wrong mode and a mode change.
#include "tests/engine/render/RenderTestEngine.h"

#include "engine/core/FatalError.h"

using namespace VantorEngine;
using namespace RenderTest;

namespace {

// Clears to the background, presents and reads back the centre pixel.
Rgb DrawFrame(RenderEngine& engine, const Color& background)
{
    // Set before BeginScene, because the clear to this colour comes before the scene's own
    // drawing.
    engine.renderSystem->backgroundColor = background;
    engine.renderSystem->Refresh();
    engine.renderSystem->BeginScene();
    // The mesh is built anew for each frame and released on return, so no buffer is carried over
    // from a device that a Reset has since replaced. The quad covers the centre but not the
    // corners: a green centre proves the draw went through, a corner such as (5, 5) shows whether
    // the clear did.
    Mesh quad = Quad(*engine.renderSystem, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f, 0xFF00FF00);
    quad.Draw(*engine.renderSystem);
    engine.renderSystem->EndScene();
    engine.renderSystem->SwapBuffers();
    engine.ReadBack();
    // ReadBack fills in width and height, which are 0 until its first call, so the centre can only
    // be worked out after it. For 640 x 480 it is (320, 240).
    return engine.At(engine.width / 2, engine.height / 2);
}

TEST(RenderDeviceStartUp, LogsItsStepsAndCapabilities)
{
    RenderEngine engine;
    RenderSystem_D3D7& renderSystem = engine.Start();
    // Each entry is the start of a message, not all of it, so the capability lines match whatever
    // values the device reports. The 56 dots are a separator line and the last entry stands for a
    // message that begins with a space.
    const std::vector<std::string> expected = {"\nInitialization of Direct3D subsystem...",
                                               "...Building device list...",
                                               "...Creating DirectDraw...",
                                               "......Setting cooperative level...",
                                               "......Creating screen buffers...",
                                               "...Creating Direct3D...",
                                               "...Creating Direct3D device...",
                                               "......Setting viewport...",
                                               "......Creating Z Buffer...",
                                               std::string(56, '.'),
                                               "......Capabilities:",
                                               ".........Maximal texture units: ",
                                               ".........Maximal texture size: ",
                                               ".........Maximal texture anisotropy: ",
                                               " "};
    const std::vector<std::string> messages = engine.Messages();
    // The index moves forward only, which makes this a check of order as well as presence; other
    // messages may stand in between. If a text is missing, the index runs to the end and all later
    // texts fail too, so the first failure is the one to look at.
    size_t at = 0;
    for (const std::string& text : expected) {
        // rfind with position 0 can match only at the start of the message, which makes it a
        // prefix test.
        while (at < messages.size() && messages[at].rfind(text, 0) != 0)
            ++at;
        EXPECT_LT(at, messages.size()) << "missing or out of order: " << text;
    }
    EXPECT_TRUE(engine.Logged(".........Maximal texture units: " + std::to_string(renderSystem.textureUnits)));
    EXPECT_TRUE(engine.Logged(".........Maximal texture size: " + std::to_string(renderSystem.maxTextureWidth) + "x" +
                              std::to_string(renderSystem.maxTextureHeight)));
    EXPECT_GE(renderSystem.textureUnits, 1u);
    EXPECT_TRUE(renderSystem.ready);
    EXPECT_FALSE(renderSystem.resetNeeded);
    EXPECT_EQ(0, engine.CountLogged("Error"));
}

TEST(RenderDeviceStartUp, FallsBackToSoftwareWhenTheHardwareDeviceFails)
{
    // Declared before the engine and so destroyed after it: the static seams go back to their
    // defaults once the render system is gone, and do not leak into the next test.
    SeamGuard guard;
    // Both seams must be set before Start, which builds the device list and creates the device in
    // one go. The hardware device is listed and therefore chosen, then its creation fails.
    platform::GraphicsDriverList::SetListHardwareDeviceForTests(true);
    platform::GraphicsDevice::SetHardwareCreationFailsForTests(true);
    RenderEngine engine;
    RenderSystem_D3D7& renderSystem = engine.Start();
    EXPECT_FALSE(renderSystem.CurrentDevice()->hardware);
    EXPECT_TRUE(engine.Logged("Error: RenderSystem_D3D7: Failed to create Direct3D device!"));
    EXPECT_TRUE(engine.Logged("Warning: ......RenderSystem_D3D7: Switching to the software rasterizer!"));
    EXPECT_TRUE(Near(DrawFrame(engine, Color(1, 0, 0, 1)), {0, 255, 0}));
}

// A reset re-creates the device without logging the capabilities again,
// unless it had to fall back to software: the new device's are logged.
TEST(RenderDeviceStartUp, ASoftwareFallBackDuringAResetLogsTheCapabilities)
{
    SeamGuard guard;
    platform::GraphicsDriverList::SetListHardwareDeviceForTests(true);
    RenderEngine engine;
    RenderSystem_D3D7& renderSystem = engine.Start();
    // Without a hardware device to begin with, the fall back below would prove nothing.
    ASSERT_TRUE(renderSystem.CurrentDevice()->hardware);

    // The start-up has already logged the capabilities, so its messages must go before their
    // absence can be checked.
    engine.log->ClearFrameMessages();
    renderSystem.Reset(RenderSystem::ResetDevice | RenderSystem::ResetTextures);
    EXPECT_FALSE(engine.Logged("Capabilities:"));

    // Set only now, so that the start and the first reset both got the hardware device and this
    // reset is the first to fail.
    platform::GraphicsDevice::SetHardwareCreationFailsForTests(true);
    engine.log->ClearFrameMessages();
    renderSystem.Reset(RenderSystem::ResetDevice | RenderSystem::ResetTextures);
    EXPECT_FALSE(renderSystem.CurrentDevice()->hardware);
    // Built after the reset, so the numbers are those of the software device now in use.
    const std::vector<std::string> expected = {
        "Warning: ......RenderSystem_D3D7: Switching to the software rasterizer!",
        std::string(56, '.'),
        "......Capabilities:",
        ".........Maximal texture units: " + std::to_string(renderSystem.textureUnits),
        ".........Maximal texture size: " + std::to_string(renderSystem.maxTextureWidth) + "x" +
            std::to_string(renderSystem.maxTextureHeight),
        ".........Maximal texture anisotropy: " + std::to_string(renderSystem.maxAnisotropy)};
    const std::vector<std::string> messages = engine.Messages();
    size_t at = 0;
    for (const std::string& text : expected) {
        // Unlike the start-up test, this one accepts the text anywhere in the message.
        while (at < messages.size() && messages[at].find(text) == std::string::npos)
            ++at;
        EXPECT_LT(at, messages.size()) << "missing or out of order: " << text;
    }
    EXPECT_TRUE(Near(DrawFrame(engine, Color(1, 0, 0, 1)), {0, 255, 0}));
}

TEST(RenderDeviceStartUp, PrefersTheHardwareDevice)
{
    SeamGuard guard;
    platform::GraphicsDriverList::SetListHardwareDeviceForTests(true);
    RenderEngine engine;
    EXPECT_TRUE(engine.Start().CurrentDevice()->hardware);
    // The missing warning shows that hardware was the first choice and not reached by way of a
    // failure.
    EXPECT_FALSE(engine.Logged("Switching to the software rasterizer"));
}

TEST(RenderDeviceStartUp, ReleasesItsDeviceOnDestruction)
{
    RenderEngine engine;
    engine.Start();
    // Destroys the render system alone; the log belongs to the engine and can still be read.
    engine.renderSystem.reset();
    const std::vector<std::string> messages = engine.Messages();
    const auto from = std::find(messages.begin(), messages.end(), "\nDirect3D Subsystem destroying:\n");
    ASSERT_NE(messages.end(), from);
    // The whole remainder is compared, so an extra message or a changed release order fails the
    // test too.
    const std::vector<std::string> tail(from + 1, messages.end());
    EXPECT_EQ((std::vector<std::string>{"...Releasing device...\n", "...Releasing surfaces...\n",
                                        "...Releasing Direct3D...\n", "...Releasing DirectDraw...\n"}),
              tail);
}

// The video-mode choice, on desktops of chosen sizes.
struct ModeCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    uint32_t desktopWidth, desktopHeight;
    // The value v_mode holds before the start; defaultMode is the one tried when it cannot be
    // used.
    const char* videoMode;
    bool fullscreen;
    const char* defaultMode;
    uint32_t width, height, bits;
    // The text left in v_mode, which need not spell out the mode in use: "DeskTop" stays as
    // written, although the device runs at 1152 x 864 x 32.
    const char* finalMode;
    bool finalFullscreen;
};

// GoogleTest finds this overload through the type's namespace and prints the case's name in a
// failure instead of its raw bytes.
void PrintTo(const ModeCase& c, std::ostream* out)
{
    *out << c.name;
}

class VideoModeChoice : public ::testing::TestWithParam<ModeCase> {};

TEST_P(VideoModeChoice, PicksTheModeAndRewritesTheVariables)
{
    const ModeCase& c = GetParam();
    SeamGuard guard;
    platform::GraphicsDriverList::SetDesktopSizeForTests(c.desktopWidth, c.desktopHeight);
    RenderEngine engine(c.videoMode, c.fullscreen, c.defaultMode);
    // An exception escaping from Start would hide the log, which tells how far the mode choice
    // got, so each message is added to the failure.
    try {
        engine.Start();
    } catch (const Error& error) {
        for (const std::string& line : engine.Messages())
            ADD_FAILURE() << line;
        // FAIL leaves the test. The checks below would follow renderSystem, which is still null
        // when its constructor has thrown.
        FAIL() << error.message;
    }
    EXPECT_EQ(c.width, engine.Mode().width);
    EXPECT_EQ(c.height, engine.Mode().height);
    EXPECT_EQ(c.bits, engine.Mode().bits);
    EXPECT_EQ(c.finalMode, engine.Variables().v_mode);
    EXPECT_EQ(c.finalFullscreen, engine.Variables().v_fullscreen);
    EXPECT_EQ(c.finalFullscreen, engine.renderSystem->CurrentDevice()->fullScreen);
    // The size comes from the back buffer itself, so the test does not rest on the reported mode
    // alone.
    engine.ReadBack();
    EXPECT_EQ(c.width, engine.width);
    EXPECT_EQ(c.height, engine.height);
}

// A window must be smaller than the desktop: 1024x768 is kept on 1280 x 1024, but on a 1024 x 768
// desktop it gives way to the default 800x600x32. "DeskTop" also turns full screen on. In the last
// case the device runs at 32 bits while v_mode reads "640x480x16".
INSTANTIATE_TEST_SUITE_P(RenderDevice, VideoModeChoice,
                         ::testing::Values(ModeCase{"WindowedFits", 1280, 1024, "1024x768x32", false, "800x600x32",
                                                    1024, 768, 32, "1024x768x32", false},
                                           ModeCase{"WindowedTooLarge", 1024, 768, "1024x768x32", false, "800x600x32",
                                                    800, 600, 32, "800x600x32", false},
                                           ModeCase{"DesktopAnyCase", 1152, 864, "DeskTop", false, "800x600x32", 1152,
                                                    864, 32, "DeskTop", true},
                                           ModeCase{"FullScreenMissingFallsToDefault", 1280, 1024, "1000x700x32", true,
                                                    "800x600x32", 800, 600, 32, "800x600x32", true},
                                           ModeCase{"DefaultMissingFallsTo640x480x16", 1280, 1024, "1000x700x32", true,
                                                    "999x555x32", 640, 480, 16, "640x480x16", true},
                                           // Nothing of a 4:3-friendly size above 640 x 480 inside a 700 x 500
                                           // desktop: the largest listed mode inside it.
                                           ModeCase{"TooLargeOnASmallDesktop", 700, 500, "800x600x32", false,
                                                    "800x600x32", 700, 500, 32, "700x500x32", false},
                                           ModeCase{"TooLargeOnA640x480Desktop", 640, 480, "800x600x16", false,
                                                    "800x600x32", 640, 480, 32, "640x480x16", false}),
                         [](const ::testing::TestParamInfo<ModeCase>& param) { return std::string(param.param.name); });

TEST(RenderDeviceStartUp, NoUsableDeviceIsFatal)
{
    SeamGuard guard;
    // A desktop below 640 x 400 lists no mode a device could render in.
    platform::GraphicsDriverList::SetDesktopSizeForTests(600, 380);
    // The wanted mode and the default are both 640x480x16, the last resort of the mode choice, so
    // no fall back is left to try.
    RenderEngine engine("640x480x16", false, "640x480x16");
    EXPECT_THROW(engine.Start(), FatalError);
    // The engine made the log before the start, so it outlives the failed render system.
    EXPECT_TRUE(engine.Logged("RenderSystem_D3D7: Failed to find any compatible Direct3D devices"));
}

// Every test gets its own started engine, in a 640 x 480 window at 32 bits, so lost surfaces and
// forced results do not carry over.
class RenderDeviceRecovery : public ::testing::Test {
protected:
    void SetUp() override { engine.Start(); }
    RenderSystem_D3D7& System() { return *engine.renderSystem; }
    RenderEngine engine;
};

TEST_F(RenderDeviceRecovery, LostSurfacesAreRestoredAtTheNextScene)
{
    ASSERT_TRUE(Near(DrawFrame(engine, Color(0, 0, 1, 1)), {0, 255, 0}));
    System().device->LoseFrameForTests();
    // The clear before the scene meets the lost surface and is logged; the
    // scene restores the surfaces and its drawing goes through.
    EXPECT_TRUE(Near(DrawFrame(engine, Color(1, 0, 0, 1)), {0, 255, 0}));
    EXPECT_TRUE(engine.Logged("Error: Direct3D Subsystem (RenderSystem_D3D7::BeginScene): Access to the surface"));
    EXPECT_TRUE(Near(DrawFrame(engine, Color(1, 0, 0, 1)), {0, 255, 0}));
    // The corner is checked only after the second frame, because the first frame's clear was
    // refused and its background cannot be relied on.
    EXPECT_TRUE(Near(engine.At(5, 5), {255, 0, 0}));
}

TEST_F(RenderDeviceRecovery, LosingTheDisplayStopsPresentingUntilItIsBack)
{
    // A lost display only makes the device wait: ready goes false, but no reset is asked for.
    System().device->SetDisplayAccessResultForTests(platform::GraphicsResult::NoExclusiveMode);
    System().Refresh();
    EXPECT_FALSE(System().ready);
    EXPECT_FALSE(System().resetNeeded);
    System().device->SetDisplayAccessResultForTests(platform::GraphicsResult::Ok);
    // The display comes back with its surfaces gone. Refresh restores them by itself, so no Reset
    // is called before drawing.
    System().device->LoseFrameForTests();
    System().Refresh();
    EXPECT_TRUE(System().ready);
    EXPECT_TRUE(Near(DrawFrame(engine, Color(0, 0, 1, 1)), {0, 255, 0}));
}

TEST_F(RenderDeviceRecovery, AFailedRestoreAsksForAReset)
{
    System().device->SetDisplayAccessResultForTests(platform::GraphicsResult::NoExclusiveMode);
    System().Refresh();
    System().device->SetDisplayAccessResultForTests(platform::GraphicsResult::Ok);
    System().device->LoseFrameForTests();
    // The same steps as in the test before, except that the restore now fails; that turns the wait
    // into a request for a reset, with the textures counted as lost.
    System().device->SetRecoverResultForTests(platform::GraphicsResult::Generic);
    System().Refresh();
    EXPECT_FALSE(System().ready);
    EXPECT_TRUE(System().resetNeeded);
    EXPECT_TRUE(System().texturesLost);
    EXPECT_TRUE(engine.Logged(
        "Error: Direct3D Subsystem (RenderSystem_D3D7::Refresh): There is an undefined error condition.!"));
    // Device first, then textures, in two calls; other tests pass both flags at once, and either
    // way must lead back to drawing.
    System().Reset(RenderSystem::ResetDevice);
    System().Reset(RenderSystem::ResetTextures);
    EXPECT_TRUE(System().ready);
    EXPECT_FALSE(System().resetNeeded);
    EXPECT_FALSE(System().texturesLost);
    EXPECT_TRUE(Near(DrawFrame(engine, Color(0, 0, 1, 1)), {0, 255, 0}));
}

TEST_F(RenderDeviceRecovery, AWrongModeInAWindowAsksForAReset)
{
    // Unlike a lost display, a wrong mode asks for the reset at once, without waiting for access
    // to return.
    System().device->SetDisplayAccessResultForTests(platform::GraphicsResult::WrongMode);
    System().Refresh();
    EXPECT_FALSE(System().ready);
    EXPECT_TRUE(System().resetNeeded);
    EXPECT_TRUE(System().texturesLost);
    System().Reset(RenderSystem::ResetDevice | RenderSystem::ResetTextures);
    EXPECT_TRUE(System().ready);
    EXPECT_TRUE(engine.Logged("\nReseting Direct3D device:"));
    EXPECT_TRUE(Near(DrawFrame(engine, Color(0, 0, 1, 1)), {0, 255, 0}));
}

TEST_F(RenderDeviceRecovery, AVideoModeChangeReCreatesTheDeviceInTheNewMode)
{
    // With the variables unchanged no reset is needed, yet the textures are marked as lost. The
    // texture reset that follows clears this before the real change.
    System().CheckVideoMode();
    EXPECT_FALSE(System().resetNeeded);
    EXPECT_TRUE(System().texturesLost);
    System().Reset(RenderSystem::ResetTextures);

    // A state other than the default, so that its return to 0 can be seen. Mode 2 would also cull
    // the counter-clockwise quad of DrawFrame and leave the centre blue.
    System().SetCullMode(2);
    engine.Variables().v_mode = "800x600x32";
    System().CheckVideoMode();
    ASSERT_TRUE(System().resetNeeded);
    System().Reset(RenderSystem::ResetDevice);
    System().Reset(RenderSystem::ResetTextures);
    EXPECT_FALSE(System().resetNeeded);
    EXPECT_EQ(800u, engine.Mode().width);
    // The window has to follow the mode, not only the device.
    EXPECT_EQ(800, engine.window->width);
    // The states went back to their defaults on the new device.
    EXPECT_EQ(0, System().cullMode);
    EXPECT_TRUE(Near(DrawFrame(engine, Color(0, 0, 1, 1)), {0, 255, 0}));
    EXPECT_EQ(800u, engine.width);
    EXPECT_EQ(600u, engine.height);
    EXPECT_TRUE(Near(engine.At(5, 5), {0, 0, 255}));
    EXPECT_EQ(0, engine.CountLogged("Error"));
}

TEST_F(RenderDeviceRecovery, TheFullScreenSwitchIsAVideoModeChange)
{
    // v_mode stays as it was, so the flag alone must be enough to ask for a reset.
    engine.Variables().v_fullscreen = true;
    System().CheckVideoMode();
    ASSERT_TRUE(System().resetNeeded);
    System().Reset(RenderSystem::ResetDevice | RenderSystem::ResetTextures);
    EXPECT_TRUE(System().CurrentDevice()->fullScreen);
    EXPECT_TRUE(Near(DrawFrame(engine, Color(0, 0, 1, 1)), {0, 255, 0}));
}

TEST(RenderDeviceResults, FailuresAreLoggedWithTheirTextOrTheirCode)
{
    RenderEngine engine;
    RenderSystem_D3D7& renderSystem = engine.Start();
    renderSystem.CheckResult("Ctx", platform::GraphicsResult::Ok);
    // The search is case-sensitive: the start-up's "Direct3D subsystem" has a small s and is not
    // counted, so 0 means that Ok logged nothing.
    EXPECT_EQ(0, engine.CountLogged("Direct3D Subsystem"));
    renderSystem.CheckResult("Ctx", platform::GraphicsResult::SurfaceLost);
    EXPECT_TRUE(engine.Logged("Error: Direct3D Subsystem (Ctx): Access to the surface is refused because the "
                              "surface memory is gone. Call the IDirectDrawSurface7::Restore method on "
                              "this surface to restore the memory associated with it.!"));
    // A result without a text of its own is logged by number, as a signed 32-bit value: 2289435374
    // - 4294967296 = -2005531922.
    renderSystem.CheckResult("Ctx", platform::GraphicsResult::LightSetFailed);
    EXPECT_TRUE(engine.Logged("Error: Direct3D Subsystem (Ctx): Unknown error (Code: -2005531922)!"));
}

} // namespace
