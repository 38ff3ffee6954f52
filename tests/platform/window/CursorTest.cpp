#include "platform/window/Cursor.h"

#include "platform/graphics/GraphicsDevice.h"
#include "platform/graphics/GraphicsDriverList.h"
#include "platform/window/MessagePump.h"
#include "platform/window/Window.h"
#include "platform/window/WindowNative.h"
#include "tests/platform/window/WindowFixture.h"

#include <SDL.h>

#include <memory>
#include <thread>

using namespace platform;

namespace {

class CursorTest : public PlatformTest::WindowFixture {
protected:
    void TearDown() override
    {
        // Leave the counter where the next test expects it.
        while (Cursor::DisplayCounter() < 0)
            Cursor::Show(true);
        while (Cursor::DisplayCounter() > 0)
            Cursor::Show(false);
    }
};

TEST_F(CursorTest, DisplayCounterCountsLikeTheSystems)
{
    ASSERT_EQ(Cursor::DisplayCounter(), 0);
    EXPECT_TRUE(Cursor::IsShown());
    EXPECT_EQ(Cursor::Show(false), -1);
    EXPECT_FALSE(Cursor::IsShown());
    EXPECT_EQ(Cursor::Show(false), -2);
    EXPECT_EQ(Cursor::Show(true), -1);
    EXPECT_FALSE(Cursor::IsShown());
    EXPECT_EQ(Cursor::Show(true), 0);
    EXPECT_TRUE(Cursor::IsShown());
    EXPECT_EQ(Cursor::Show(true), 1);
    EXPECT_TRUE(Cursor::IsShown());
}

TEST_F(CursorTest, HidingFromAnotherThreadTakesEffectAtTheNextPump)
{
    int counter = 0;
    std::thread([&] { counter = Cursor::Show(false); }).join();
    EXPECT_EQ(counter, -1);
    EXPECT_TRUE(Cursor::IsShown());
    PlatformTest::DrainMessages();
    EXPECT_FALSE(Cursor::IsShown());
}

TEST_F(CursorTest, ScreenPositionIsWhereTheCursorWasPut)
{
    Cursor::SetScreenPosition(321, 234);
    int x = 0, y = 0;
    ASSERT_TRUE(Cursor::GetScreenPosition(x, y));
    EXPECT_EQ(x, 321);
    EXPECT_EQ(y, 234);
}

void Pump()
{
    Message message;
    while (MessagePump::Peek(message))
        MessagePump::Dispatch(message);
}

// Client coordinates of a window with a graphics device are the pixels of the
// device's picture, however the picture is scaled and letterboxed on screen.
TEST_F(CursorTest, ClientCoordinatesAreThePicturesPixelsInEveryMode)
{
    int desktopWidth = 0, desktopHeight = 0;
    ASSERT_TRUE(Window::GetDesktopSize(desktopWidth, desktopHeight));
    struct Case {
        const char* what;
        WindowKind kind;
        int windowWidth, windowHeight;
        uint32_t pictureWidth, pictureHeight;
        // Where the picture lies in the window.
        int frameLeft, frameTop, frameWidth, frameHeight;
    };
    // The test screen is 1280 x 1024: an 800 x 600 picture fills its width
    // at 1.6 times, with bars of 32 lines above and below.
    const Case cases[] = {
        {"windowed, same size", WindowKind::Windowed, 320, 240, 320, 240, 0, 0, 320, 240},
        {"windowed, wider window", WindowKind::Windowed, 320, 120, 160, 120, 80, 0, 160, 120},
        {"full screen", WindowKind::FullScreen, 0, 0, 800, 600, 0, 32, 1280, 960},
    };
    ASSERT_EQ(1280, desktopWidth);
    ASSERT_EQ(1024, desktopHeight);
    const auto drivers = GraphicsDriverList::Enumerate();
    ASSERT_FALSE(drivers.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowSettings settings;
        settings.kind = c.kind;
        settings.width = c.kind == WindowKind::FullScreen ? int(c.pictureWidth) : c.windowWidth;
        settings.height = c.kind == WindowKind::FullScreen ? int(c.pictureHeight) : c.windowHeight;
        std::string error;
        auto shown = Window::Create(settings, &error);
        ASSERT_TRUE(shown) << error;
        shown->Show();
        // The window system sizes a full-screen window in its own time.
        int width = 0, height = 0;
        for (int wait = 0; wait < 200; ++wait) {
            Pump();
            SDL_GetWindowSize(GetSdlWindow(*shown), &width, &height);
            if (c.kind != WindowKind::FullScreen || (width == desktopWidth && height == desktopHeight))
                break;
            SDL_Delay(10);
        }
        std::unique_ptr<GraphicsDevice> device;
        ASSERT_EQ(GraphicsResult::Ok,
                  GraphicsDevice::Create(*shown, drivers[0].devices.back(), {c.pictureWidth, c.pictureHeight, 32},
                                         c.kind == WindowKind::FullScreen, device));
        EXPECT_EQ(shown->ClientWidth(), int(c.pictureWidth));
        EXPECT_EQ(shown->ClientHeight(), int(c.pictureHeight));

        // The picture's corners and middle, as the screen has them.
        int originX = 0, originY = 0;
        SDL_GetWindowPosition(GetSdlWindow(*shown), &originX, &originY);
        struct Point {
            int screenX, screenY, clientX, clientY;
        };
        const Point points[] = {
            {c.frameLeft, c.frameTop, 0, 0},
            {c.frameLeft + c.frameWidth / 2, c.frameTop + c.frameHeight / 2, int(c.pictureWidth) / 2,
             int(c.pictureHeight) / 2},
            {c.frameLeft + c.frameWidth - 1, c.frameTop + c.frameHeight - 1, int(c.pictureWidth) - 1,
             int(c.pictureHeight) - 1},
        };
        for (const Point& p : points) {
            int x = originX + p.screenX, y = originY + p.screenY;
            shown->ScreenToClient(x, y);
            EXPECT_EQ(x, p.clientX) << p.screenX << "," << p.screenY;
            EXPECT_EQ(y, p.clientY) << p.screenX << "," << p.screenY;
            // And back: a client point lands inside the same picture pixel.
            shown->ClientToScreen(x, y);
            shown->ScreenToClient(x, y);
            EXPECT_EQ(x, p.clientX);
            EXPECT_EQ(y, p.clientY);
        }
        // The system cursor in the middle of the screen reads as the middle of the picture.
        if (c.kind == WindowKind::FullScreen) {
            Cursor::SetScreenPosition(desktopWidth / 2, desktopHeight / 2);
            Pump();
            int x = 0, y = 0;
            for (int wait = 0; wait < 100; ++wait) {
                ASSERT_TRUE(Cursor::GetScreenPosition(x, y));
                if (x == desktopWidth / 2 && y == desktopHeight / 2)
                    break;
                SDL_Delay(10);
            }
            shown->ScreenToClient(x, y);
            EXPECT_EQ(x, 400);
            EXPECT_EQ(y, 300);
        }
    }
}

} // namespace
