// Only the main thread reaches OpenGL, the windows and the cursor: a loader
// thread's call is caught as a fault and left undone, so the main thread keeps
// its context and draws on; window calls a loader makes through the queue are
// no fault and take effect on the main thread.
#include "platform/window/VideoSystem.h"

#include "platform/thread/Thread.h"
#include "platform/window/Cursor.h"
#include "platform/window/MessagePump.h"
#include "platform/window/Window.h"
#include "tests/platform/graphics/GraphicsTestDevice.h"
#include "tests/platform/window/WindowFixture.h"
#include "tests/support/ScopedSeam.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using GraphicsTest::Near;
using GraphicsTest::Rgb;
using platform::VideoSystem;

// Records the faults reported while it lasts instead of aborting.
class FaultRecorder {
public:
    FaultRecorder()
        : seam(
              [this] {
                  VideoSystem::SetThreadFaultHandlerForTests([this](const char* operation) {
                      std::lock_guard<std::mutex> lock(mutex);
                      faults.emplace_back(operation);
                  });
              },
              [] { VideoSystem::SetThreadFaultHandlerForTests(nullptr); })
    {}
    std::vector<std::string> Faults()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return faults;
    }

private:
    std::mutex mutex;
    std::vector<std::string> faults;
    TestSupport::ScopedSeam seam;
};

// Runs the body on a loader thread and waits for it.
void OnLoader(const std::function<void()>& body)
{
    platform::Thread loader;
    ASSERT_TRUE(loader.Start("LoadGameObjects", body));
    loader.Join();
}

class VideoSystemTest : public GraphicsTest::GraphicsDeviceFixture {};

TEST_F(VideoSystemTest, ALoadersDrawingWindowAndCursorCallsAreCaughtAndLeftUndone)
{
    FaultRecorder recorder;
    ClearTo(0xFF00FF00);
    bool windowMade = true, positionRead = true;
    std::string error;
    OnLoader([&] {
        // Each of these would take the context or reach the window system
        // from the loader.
        device->Clear(platform::ClearColor, 0xFFFF0000, 1.0f, 0);
        device->Present(false);
        windowMade = platform::Window::Create(platform::WindowSettings(), &error) != nullptr;
        int x = 0, y = 0;
        positionRead = platform::Cursor::GetScreenPosition(x, y);
    });
    const std::vector<std::string> faults = recorder.Faults();
    auto reported = [&](const std::string& operation) {
        return std::find(faults.begin(), faults.end(), operation) != faults.end();
    };
    EXPECT_TRUE(reported("GraphicsContext::MakeCurrent"));
    EXPECT_TRUE(reported("GraphicsDevice::Present"));
    EXPECT_TRUE(reported("Window::Create"));
    EXPECT_TRUE(reported("Cursor::GetScreenPosition"));
    EXPECT_FALSE(windowMade);
    EXPECT_EQ(error, "not on the main thread");
    EXPECT_FALSE(positionRead);

    // The loader's clear never happened, and the main thread still draws.
    EXPECT_TRUE(Near(Pixel(80, 60), Rgb{0, 255, 0}));
    ClearTo(0xFF0000FF);
    EXPECT_TRUE(Near(Pixel(80, 60), Rgb{0, 0, 255}));
    const size_t loaderFaults = faults.size();
    EXPECT_EQ(recorder.Faults().size(), loaderFaults) << "a main-thread call was reported";
}

// Window and cursor requests a loader makes are queued, not faults: the main
// thread's next pump carries them out.
TEST_F(VideoSystemTest, QueuedWindowAndCursorCallsFromALoaderAreNoFault)
{
    FaultRecorder recorder;
    auto window = platform::Window::Create(platform::WindowSettings());
    ASSERT_TRUE(window);
    OnLoader([&] {
        window->Show();
        window->SetTitle("loaded");
        platform::Cursor::Show(false);
        platform::Cursor::Show(true);
    });
    EXPECT_FALSE(window->IsVisible());
    PlatformTest::DrainMessages();
    EXPECT_TRUE(window->IsVisible());
    EXPECT_TRUE(recorder.Faults().empty());
}

// Without a test's handler, such a call ends the process with the operation
// named: no wrong-thread call goes unnoticed in any test or program run.
TEST_F(VideoSystemTest, WithoutAHandlerTheFaultEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(std::thread([this] { device->Clear(platform::ClearColor, 0xFFFF0000, 1.0f, 0); }).join(),
                 "GraphicsContext::MakeCurrent was called on a thread other than the main thread");
}

} // namespace
