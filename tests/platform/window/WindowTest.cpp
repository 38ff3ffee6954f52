#include "platform/window/Window.h"

#include "platform/graphics/GraphicsDevice.h"
#include "platform/graphics/GraphicsDriverList.h"
#include "platform/seam/ForeignWindow.h"
#include "platform/seam/ServerDesktop.h"
#include "platform/seam/TestSeam.h"
#include "platform/window/MessagePump.h"
#include "platform/window/ServerHold.h"
#include "platform/window/WindowNative.h"
#include "platform/window/X11Connection.h"
#include "tests/platform/window/WindowFixture.h"
#include "tests/support/Deadline.h"

#include <GL/gl.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

using namespace platform;
using PlatformTest::DrainMessages;

namespace {

std::unique_ptr<platform::Window> EmbedIn(NativeWindowId parent, std::string* error = nullptr)
{
    WindowSettings settings;
    settings.kind = WindowKind::Child;
    settings.parent = parent;
    return platform::Window::Create(settings, error);
}

// A top-level window of 200 x 150 at (100, 80), shown.
std::unique_ptr<platform::Window> ShownWindow()
{
    WindowSettings settings;
    settings.x = 100;
    settings.y = 80;
    settings.width = 200;
    settings.height = 150;
    auto window = platform::Window::Create(settings);
    if (window)
        window->Show();
    return window;
}

// Clears the window's OpenGL drawing surface and reads back one pixel.
std::array<unsigned char, 4> ClearAndRead(platform::Window& window, float red, float green, float blue)
{
    std::array<unsigned char, 4> pixel{};
    SDL_GLContext context = SDL_GL_CreateContext(GetSdlWindow(window));
    if (!context)
        return pixel;
    glClearColor(red, green, blue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    SDL_GL_SwapWindow(GetSdlWindow(window));
    SDL_GL_DeleteContext(context);
    return pixel;
}

TEST(WindowTest, TopLevelWindowsAreMadeForOpenGL)
{
    struct Case {
        WindowKind kind;
        Uint32 fullScreenFlag;
    };
    for (Case c :
         {Case{WindowKind::Windowed, 0u}, Case{WindowKind::FullScreen, Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP)}}) {
        WindowSettings settings;
        settings.kind = c.kind;
        settings.title = "Saltmere 1.00";
        settings.width = 400;
        settings.height = 300;
        std::string error;
        auto window = platform::Window::Create(settings, &error);
        ASSERT_TRUE(window) << error;
        Uint32 flags = SDL_GetWindowFlags(GetSdlWindow(*window));
        EXPECT_TRUE(flags & SDL_WINDOW_OPENGL);
        EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, c.fullScreenFlag);
        EXPECT_FALSE(window->IsVisible());
        EXPECT_NE(window->NativeId(), 0u);
        EXPECT_TRUE(window->ParentChain().empty());
        EXPECT_TRUE(window->ParentExists());
    }
}

TEST(WindowTest, ShownWindowDrawsAndMapsClientCoordinates)
{
    auto window = ShownWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(window->ClientWidth(), 200);
    EXPECT_EQ(window->ClientHeight(), 150);

    int x = 10, y = 20;
    window->ClientToScreen(x, y);
    EXPECT_EQ(x, 110);
    EXPECT_EQ(y, 100);
    window->ScreenToClient(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);

    std::array<unsigned char, 4> pixel = ClearAndRead(*window, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255);
}

// The client origin is kept between frames: a move made by the program, and
// one made by someone else that the window system reports, both count.
TEST(WindowTest, AMovedWindowMapsClientCoordinatesFromItsNewPlace)
{
    auto window = ShownWindow();
    ASSERT_TRUE(window);
    const auto cornerOnScreen = [&] {
        int x = 10, y = 20;
        window->ClientToScreen(x, y);
        return std::array<int, 2>{x, y};
    };
    EXPECT_EQ(cornerOnScreen(), (std::array<int, 2>{110, 100}));

    window->SetPosition(300, 200);
    DrainMessages();
    EXPECT_EQ(cornerOnScreen(), (std::array<int, 2>{310, 220})) << "moved by the program";

    X11Connection::MoveResize(window->NativeId(), 40, 30, 200, 150);
    for (int wait = 0; wait < 100 && cornerOnScreen()[0] != 50; ++wait) {
        SDL_Delay(10);
        DrainMessages();
    }
    EXPECT_EQ(cornerOnScreen(), (std::array<int, 2>{50, 50})) << "moved by another client";
    int x = 50, y = 50;
    window->ScreenToClient(x, y);
    EXPECT_EQ((std::array<int, 2>{x, y}), (std::array<int, 2>{10, 20}));
}

TEST(WindowTest, DesktopSizeIsTheServerScreen)
{
    int width = 0, height = 0;
    ASSERT_TRUE(platform::Window::GetDesktopSize(width, height));
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
}

TEST(WindowTest, FocusFollowsTheSystemsFocusEvents)
{
    auto window = platform::Window::Create(WindowSettings());
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->HasFocus());
    TestSeam::InjectFocus(*window, true);
    DrainMessages();
    EXPECT_TRUE(window->HasFocus());
    TestSeam::InjectFocus(*window, false);
    DrainMessages();
    EXPECT_FALSE(window->HasFocus());
}

// A held focus outlasts what the window system says about it, and what it
// says afterwards counts again. Injected focus events take the road real
// ones take, so they stand for the window system here.
TEST(WindowTest, AHeldFocusIgnoresTheSystemsFocusEventsUntilReleased)
{
    auto window = platform::Window::Create(WindowSettings());
    ASSERT_TRUE(window);
    auto focusMessages = [] {
        int count = 0;
        for (const Message& message : DrainMessages())
            count += message.type == MessageType::FocusGained || message.type == MessageType::FocusLost;
        return count;
    };
    for (bool held : {true, false}) {
        SCOPED_TRACE(held);
        TestSeam::HoldFocus(*window, held);
        EXPECT_EQ(focusMessages(), 1);
        EXPECT_EQ(window->HasFocus(), held);
        TestSeam::InjectFocus(*window, !held);
        TestSeam::InjectFocus(*window, held);
        TestSeam::InjectFocus(*window, !held);
        // Only the event that agrees with the held focus arrives.
        EXPECT_EQ(focusMessages(), 1);
        EXPECT_EQ(window->HasFocus(), held);
        TestSeam::ReleaseFocus(*window);
        TestSeam::InjectFocus(*window, !held);
        EXPECT_EQ(focusMessages(), 1);
        EXPECT_EQ(window->HasFocus(), !held);
    }
}

TEST(WindowTest, ChildOfAForeignWindowTakesItsSizeAndDraws)
{
    ForeignWindow parent(300, 200);
    ASSERT_NE(parent.Id(), 0u);
    std::string error;
    auto child = EmbedIn(parent.Id(), &error);
    ASSERT_TRUE(child) << error;

    EXPECT_EQ(child->ClientWidth(), 300);
    EXPECT_EQ(child->ClientHeight(), 200);
    ASSERT_FALSE(child->ParentChain().empty());
    EXPECT_EQ(child->ParentChain().front(), parent.Id());
    EXPECT_TRUE(SDL_GetWindowFlags(GetSdlWindow(*child)) & SDL_WINDOW_OPENGL);
    EXPECT_TRUE(child->ParentExists());

    std::array<unsigned char, 4> pixel = ClearAndRead(*child, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
}

TEST(WindowTest, ChildNoticesWhenItsRealParentIsDestroyed)
{
    ForeignWindow parent(160, 120);
    ASSERT_NE(parent.Id(), 0u);
    auto child = EmbedIn(parent.Id());
    ASSERT_TRUE(child);
    int gone = 0, closed = 0;
    child->SetMessageHandler([&](const Message& message) {
        if (message.type == MessageType::ParentGone)
            ++gone;
        if (message.type == MessageType::Close)
            ++closed;
        return MessageResult::Default;
    });
    SDL_GLContext context = SDL_GL_CreateContext(GetSdlWindow(*child));
    ASSERT_TRUE(context);
    EXPECT_TRUE(child->ParentExists());

    parent.Destroy();
    EXPECT_FALSE(child->ParentExists());
    for (const Message& message : DrainMessages())
        MessagePump::Dispatch(message);
    for (const Message& message : DrainMessages())
        MessagePump::Dispatch(message);
    EXPECT_EQ(gone, 1);
    // Gone with its parent, the window is not closed besides.
    EXPECT_EQ(closed, 0);

    // A frame drawn after the parent vanished must not end the program.
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(GetSdlWindow(*child));
    child->Show();
    child->TakeFocus();
    SDL_GL_DeleteContext(context);
    child.reset();
    SUCCEED();
}

TEST(WindowTest, TheSeamMakesAParentDisappear)
{
    ForeignWindow parent(100, 100);
    ASSERT_NE(parent.Id(), 0u);
    auto child = EmbedIn(parent.Id());
    ASSERT_TRUE(child);
    TestSeam::MakeParentVanish(*child);
    EXPECT_FALSE(child->ParentExists());
    std::vector<Message> messages = DrainMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, MessageType::ParentGone);
    EXPECT_EQ(messages[0].window, child->Id());
}

// Requests on an embedded window whose parent another program destroys fail
// asynchronously with BadWindow, on our connection or the toolkit's, while the
// window is in use or being closed; none of them may end the process.
TEST(WindowTest, ErrorsOnAWindowWhoseParentVanishedDoNotEndTheProcess)
{
    for (int round = 0; round < 20; ++round) {
        ForeignWindow parent(80, 60);
        ASSERT_NE(parent.Id(), 0u);
        auto child = EmbedIn(parent.Id());
        ASSERT_TRUE(child);
        if (round % 2)
            child->SetTitle("before");
        parent.Destroy();
        // Left unsent until the window is closed.
        child->SetTitle("after");
        child->Show();
        child.reset();
    }
    SUCCEED();
}

// Dispatches the pending messages, over and over, until the state has come:
// the window system's word comes in its own time. False when it did not come
// within the hang limit.
bool DispatchUntil(const std::function<bool()>& state)
{
    TestSupport::Deadline deadline(std::chrono::seconds(60));
    while (!state()) {
        if (deadline.Passed())
            return false;
        for (const Message& message : DrainMessages())
            MessagePump::Dispatch(message);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The lines of the text that hold both pieces.
int LinesWith(const std::string& text, const std::string& first, const std::string& second)
{
    int lines = 0;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines += line.find(first) != std::string::npos && line.find(second) != std::string::npos ? 1 : 0;
    return lines;
}

// Counts the messages of each type that reach the window.
void CountMessages(platform::Window& window, std::map<MessageType, int>& seen)
{
    window.SetMessageHandler([&seen](const Message& message) {
        ++seen[message.type];
        return MessageResult::Default;
    });
}

// Any program on the X server may destroy any window, one of ours too: a
// top-level window, full screen or not, or a window embedded in another
// program's window, destroyed alone. The window then closes, once, as when
// the user closes it. What is still asked of it afterwards (frames
// presented, shown, hidden, brought back, taken apart with its device)
// neither ends the process nor waits for the window system's word about a
// window that is gone, and the failing requests on it are said at most
// once, not once a frame.
TEST(WindowTest, AWindowAnotherProgramDestroysCloses)
{
    const auto drivers = GraphicsDriverList::Enumerate();
    ASSERT_FALSE(drivers.empty() || drivers[0].devices.empty());
    ServerDesktop desktop;
    ASSERT_TRUE(desktop.Available());
    for (WindowKind kind : {WindowKind::Windowed, WindowKind::FullScreen, WindowKind::Child}) {
        SCOPED_TRACE(kind == WindowKind::Windowed     ? "windowed"
                     : kind == WindowKind::FullScreen ? "full screen"
                                                      : "embedded");
        std::unique_ptr<ForeignWindow> host;
        WindowSettings settings;
        settings.kind = kind;
        settings.width = 160;
        settings.height = 120;
        if (kind == WindowKind::Child) {
            host = std::make_unique<ForeignWindow>(160, 120);
            ASSERT_NE(host->Id(), 0u);
            settings.parent = host->Id();
        }
        std::string error;
        auto window = platform::Window::Create(settings, &error);
        ASSERT_TRUE(window) << error;
        window->Show();
        std::unique_ptr<GraphicsDevice> device;
        ASSERT_EQ(GraphicsResult::Ok,
                  GraphicsDevice::Create(*window, drivers[0].devices.back(), {160, 120, 32}, false, device));
        device->Clear(ClearColor, 0xFF336699, 1, 0);
        device->Present(false);
        DrainMessages();
        std::map<MessageType, int> seen;
        CountMessages(*window, seen);

        char id[32];
        std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(window->NativeId()));
        testing::internal::CaptureStderr();
        desktop.Destroy(window->NativeId());
        // A frame the program was presenting as the window went, before it
        // heard of it.
        device->Clear(ClearColor, 0xFFCC2211, 1, 0);
        device->Present(false);
        device->ShowHeldFrame();
        const bool closed = DispatchUntil([&] { return seen[MessageType::Close] > 0; });
        for (int frame = 0; frame < 5; ++frame) {
            device->Clear(ClearColor, 0xFFCC2211, 1, 0);
            device->Present(false);
            device->ShowHeldFrame();
        }
        window->Show();
        window->Hide();
        window->Show();
        window->Restore();
        window->TakeFocus();
        for (int round = 0; round < 3; ++round)
            for (const Message& message : DrainMessages())
                MessagePump::Dispatch(message);
        device.reset();
        window.reset();
        const std::string said = testing::internal::GetCapturedStderr();

        EXPECT_TRUE(closed) << "no Close came";
        EXPECT_EQ(seen[MessageType::Close], 1);
        EXPECT_EQ(seen[MessageType::ParentGone], 0);
        EXPECT_LE(LinesWith(said, "X error", id), 1) << said;
    }
}

// While the X server is held for the program from the check that its window
// is there, a destroy that another program asks for waits: the window is
// still there for what the program reads of it, and is gone once the hold
// is let go.
TEST(WindowTest, AWindowHeldThereIsDestroyedOnlyOnceTheHoldIsLetGo)
{
    ServerDesktop desktop;
    ASSERT_TRUE(desktop.Available());
    WindowSettings settings;
    settings.width = 160;
    settings.height = 120;
    std::string error;
    auto window = platform::Window::Create(settings, &error);
    ASSERT_TRUE(window) << error;
    window->Show();
    testing::internal::CaptureStderr();
    {
        ServerHold hold;
        ASSERT_FALSE(window->CheckDestroyed(&hold));
        ASSERT_TRUE(hold.Held());
        // Only the request goes: its answer would wait for the hold.
        desktop.DestroyWhenFree(window->NativeId());
        EXPECT_FALSE(window->CheckDestroyed());
        EXPECT_FALSE(window->IsDestroyed());
    }
    TestSupport::Deadline deadline(std::chrono::seconds(60));
    while (!window->CheckDestroyed() && !deadline.Passed())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(window->IsDestroyed());
    window.reset();
    testing::internal::GetCapturedStderr();
}

// An X error about a window that is not ours (another program's window that
// went before we asked about it, such as the source of a drag) neither ends
// the process nor goes unsaid: each is written once, with its request and
// the window's id, however often it comes.
TEST(WindowTest, AnErrorAboutAnotherProgramsGoneWindowIsSaidOnceAndPassedBy)
{
    WindowSettings settings;
    settings.width = 160;
    settings.height = 120;
    std::string error;
    auto window = platform::Window::Create(settings, &error);
    ASSERT_TRUE(window) << error;
    NativeWindowId gone = 0;
    {
        ForeignWindow other(40, 30);
        gone = other.Id();
    }
    ASSERT_NE(gone, 0u);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(GetSdlWindow(*window), &info));
    Display* toolkit = info.info.x11.display;
    testing::internal::CaptureStderr();
    for (int round = 0; round < 3; ++round) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(toolkit, gone, XA_WM_NAME, 0, 16, False, AnyPropertyType, &type, &format, &count, &left,
                           &data);
        if (data)
            XFree(data);
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = gone;
        event.xclient.format = 32;
        XSendEvent(toolkit, gone, False, NoEventMask, &event);
        XSync(toolkit, False);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(gone));
    EXPECT_EQ(LinesWith(said, "X error", id), 2) << said;
    EXPECT_EQ(LinesWith(said, "X_GetProperty", id), 1) << said;
    EXPECT_EQ(LinesWith(said, "X_SendEvent", id), 1) << said;
}

// The screensaver's settings window is a window of ours with another window
// of ours embedded in it. A program that destroys it destroys both: the host
// closes, once, and the embedded window hears that its parent is gone, once,
// and is not closed besides. Both are then taken apart. The one window that
// was destroyed is said in one line naming it, whether the host hears of it
// first (the message pump's destroy notice) or the embedded window (which
// asks whether its parent is there before any message is pumped).
TEST(WindowTest, AHostWindowAnotherProgramDestroysClosesAndItsEmbeddedWindowHearsItsParentGone)
{
    ServerDesktop desktop;
    ASSERT_TRUE(desktop.Available());
    for (const bool embeddedAsksFirst : {false, true}) {
        SCOPED_TRACE(embeddedAsksFirst ? "the embedded window asks first" : "the host hears first");
        auto host = ShownWindow();
        ASSERT_TRUE(host);
        auto embedded = EmbedIn(host->NativeId());
        ASSERT_TRUE(embedded);
        DrainMessages();
        std::map<MessageType, int> hostSeen, embeddedSeen;
        CountMessages(*host, hostSeen);
        CountMessages(*embedded, embeddedSeen);
        char id[32];
        std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(host->NativeId()));

        testing::internal::CaptureStderr();
        desktop.Destroy(host->NativeId());
        if (embeddedAsksFirst) {
            EXPECT_FALSE(embedded->ParentExists());
        }
        EXPECT_TRUE(DispatchUntil(
            [&] { return hostSeen[MessageType::Close] > 0 && embeddedSeen[MessageType::ParentGone] > 0; }));
        for (int round = 0; round < 3; ++round)
            for (const Message& message : DrainMessages())
                MessagePump::Dispatch(message);
        EXPECT_EQ(hostSeen[MessageType::Close], 1);
        EXPECT_EQ(embeddedSeen[MessageType::ParentGone], 1);
        EXPECT_EQ(embeddedSeen[MessageType::Close], 0);
        embedded.reset();
        host.reset();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(LinesWith(said, "X error", ""), 1) << said;
        EXPECT_EQ(LinesWith(said, "X error", id), 1) << said;
    }
}

TEST(WindowTest, ChildOfAMissingParentIsNotCreated)
{
    ForeignWindow parent(50, 50);
    ASSERT_NE(parent.Id(), 0u);
    NativeWindowId id = parent.Id();
    parent.Destroy();
    std::string error;
    EXPECT_FALSE(EmbedIn(id, &error));
    EXPECT_FALSE(error.empty());
}

} // namespace

// Without a window manager nobody resizes a full-screen window for us: it
// still covers the whole desktop, shown at once and after switching from a
// window, so the picture drawn for the desktop's size is seen whole.
TEST(WindowTest, FullScreenCoversTheDesktopWithoutAWindowManager)
{
    int desktopWidth = 0, desktopHeight = 0;
    ASSERT_TRUE(platform::Window::GetDesktopSize(desktopWidth, desktopHeight));
    for (WindowKind start : {WindowKind::FullScreen, WindowKind::Windowed}) {
        SCOPED_TRACE(start == WindowKind::FullScreen ? "made full screen" : "switched to full screen");
        WindowSettings settings;
        settings.kind = start;
        settings.width = 800;
        settings.height = 600;
        auto window = platform::Window::Create(settings);
        ASSERT_TRUE(window);
        window->Show();
        if (start == WindowKind::Windowed)
            window->SetFullScreen(true);
        int width = 0, height = 0;
        for (int wait = 0; wait < 100; ++wait) {
            DrainMessages();
            ASSERT_TRUE(platform::Window::GetNativeWindowSize(window->NativeId(), width, height));
            if (width == desktopWidth && height == desktopHeight)
                break;
            SDL_Delay(10);
        }
        EXPECT_EQ(width, desktopWidth);
        EXPECT_EQ(height, desktopHeight);
        int x = 0, y = 0;
        window->WindowToScreen(x, y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        int drawableWidth = 0, drawableHeight = 0;
        SDL_GL_GetDrawableSize(GetSdlWindow(*window), &drawableWidth, &drawableHeight);
        EXPECT_EQ(drawableWidth, desktopWidth);
        EXPECT_EQ(drawableHeight, desktopHeight);
    }
}
