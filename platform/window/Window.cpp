#include "platform/window/Window.h"

#include "platform/input/InputHub.h"
#include "platform/input/KeyCodes.h"
#include "platform/window/MessagePump.h"
#include "platform/window/ServerHold.h"
#include "platform/window/VideoSystem.h"
#include "platform/window/X11Connection.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {

std::vector<Window*> windows;

void Fail(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
}

NativeWindowId NativeIdOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return info.info.x11.window;
}

// SDL listens to a window it did not create only for what was asked of that
// window before; an embedded window has to deliver keys, mouse and focus too.
void ListenToEmbedded(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    XSelectInput(info.info.x11.display, info.info.x11.window,
                 KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                     EnterWindowMask | LeaveWindowMask | FocusChangeMask | ExposureMask | StructureNotifyMask |
                     PropertyChangeMask | KeymapStateMask);
    XFlush(info.info.x11.display);
}

// Window calls from another thread are carried out by the main thread's next
// pump. A window that another program destroyed is left alone, asked first
// when it is not known yet: the toolkit would wait for the window system's
// word that a window gone for good was shown, or read its attributes from a
// request that failed.
void OnMain(std::uint32_t id, std::function<void(Window&)> action)
{
    VideoSystem::RunOnMainThread([id, action] {
        if (Window* window = Window::FromId(id); window && !window->CheckDestroyed())
            action(*window);
    });
}

// The toolkit's connection to the X server of a window.
Display* ToolkitDisplay(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    return info.info.x11.display;
}

// Whether the toolkit's connection holds the notice that the window was
// destroyed, in the X library's queue or in the toolkit's own; nothing is
// taken from either.
bool DestroyNoticeQueued(Display* display, NativeWindowId native)
{
    struct Search {
        NativeWindowId window;
        bool found;
    } search{native, false};
    XEvent event;
    XCheckIfEvent(
        display, &event,
        [](Display*, XEvent* queued, XPointer argument) -> Bool {
            Search* wanted = reinterpret_cast<Search*>(argument);
            if (queued->type == DestroyNotify && queued->xdestroywindow.window == wanted->window)
                wanted->found = true;
            return False;
        },
        reinterpret_cast<XPointer>(&search));
    if (search.found)
        return true;
    SDL_Event events[64];
    const int count = SDL_PeepEvents(events, 64, SDL_PEEKEVENT, SDL_SYSWMEVENT, SDL_SYSWMEVENT);
    for (int i = 0; i < count; ++i) {
        const SDL_SysWMmsg* message = events[i].syswm.msg;
        if (message && message->subsystem == SDL_SYSWM_X11 && message->msg.x11.event.type == DestroyNotify &&
            message->msg.x11.event.xdestroywindow.window == native)
            return true;
    }
    return false;
}

} // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string* error)
{
    if (!VideoSystem::Acquire()) {
        Fail(error, std::string("no display: ") + SDL_GetError());
        return nullptr;
    }
    if (!VideoSystem::RequireMainThread("Window::Create")) {
        VideoSystem::Release();
        Fail(error, "not on the main thread");
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window);
    window->kind = settings.kind;
    windows.push_back(window.get());

    if (settings.kind == WindowKind::Child) {
        int width = 0, height = 0;
        if (settings.parent == 0 || !X11Connection::WindowSize(settings.parent, width, height)) {
            Fail(error, "the parent window does not exist");
            return nullptr;
        }
        NativeWindowId child = X11Connection::CreateChild(settings.parent, width, height);
        if (child == 0) {
            Fail(error, "could not create a child of the parent window");
            return nullptr;
        }
        X11Connection::IgnoreErrorsFor(child);
        X11Connection::IgnoreErrorsFor(settings.parent);
        X11Connection::WatchForDestroy(settings.parent);
        window->sdl = SDL_CreateWindowFrom(reinterpret_cast<void*>(static_cast<std::uintptr_t>(child)));
        if (!window->sdl) {
            Fail(error, SDL_GetError());
            return nullptr;
        }
        ListenToEmbedded(window->sdl);
        X11Connection::NoteOwnWindow(child, ToolkitDisplay(window->sdl));
        window->nativeId = child;
        window->parent = settings.parent;
        window->parentChain = X11Connection::Ancestors(child);
        window->visible = true;
    } else {
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
        // The window's own buffers are fit for drawing the picture straight
        // into them: colour with alpha, depth and stencil.
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        int x = settings.x, y = settings.y;
        if (settings.kind == WindowKind::FullScreen) {
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            x = y = 0;
        }
        window->sdl = SDL_CreateWindow(settings.title.c_str(), x, y, std::max(settings.width, 1),
                                       std::max(settings.height, 1), flags);
        if (!window->sdl) {
            Fail(error, SDL_GetError());
            return nullptr;
        }
        window->nativeId = NativeIdOf(window->sdl);
        X11Connection::NoteOwnWindow(window->nativeId, ToolkitDisplay(window->sdl));
        window->fullScreen = settings.kind == WindowKind::FullScreen;
        if (!settings.title.empty())
            SDL_SetWindowTitle(window->sdl, settings.title.c_str());
    }
    window->id = SDL_GetWindowID(window->sdl);
    return window;
}

Window::~Window()
{
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    if (hasFocus)
        InputHub::OnFocus(id, false);
    // Taken apart on another thread (a fault, reported), the system's window
    // is left as it is rather than pulled from under the main thread.
    if (sdl && !VideoSystem::RequireMainThread("Window::~Window"))
        sdl = nullptr;
    if (sdl && kind == WindowKind::Child) {
        // Requests still queued for an embedded window fail once its parent is
        // gone: send them and take their errors now, while our error handler is
        // installed, not when the toolkit closes its connection.
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(sdl, &info) && info.subsystem == SDL_SYSWM_X11)
            XSync(info.info.x11.display, False);
    }
    Display* goneFrom = nullptr;
    if (sdl && destroyed) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(sdl, &info) && info.subsystem == SDL_SYSWM_X11)
            goneFrom = info.info.x11.display;
    }
    if (goneFrom && kind != WindowKind::Child) {
        // The toolkit hides a top-level window before destroying it and waits
        // for the window system's word that it is hidden, which never comes
        // for a window another program destroyed: that word is put at the
        // front of the toolkit's queue. Left there when the toolkit does not
        // wait, it names a window nobody knows any more.
        XEvent unmapped{};
        unmapped.xunmap.type = UnmapNotify;
        unmapped.xunmap.display = goneFrom;
        unmapped.xunmap.event = nativeId;
        unmapped.xunmap.window = nativeId;
        XPutBackEvent(goneFrom, &unmapped);
    }
    if (sdl)
        SDL_DestroyWindow(sdl);
    // The toolkit's requests on a window that was gone already fail: their
    // errors are taken now, while our error handler drops them, not when the
    // toolkit closes its connection, with its own handler that ends the
    // program.
    if (goneFrom)
        XSync(goneFrom, False);
    VideoSystem::Release();
}

bool Window::GetDesktopSize(int& width, int& height)
{
    if (!VideoSystem::Acquire())
        return false;
    SDL_DisplayMode mode;
    bool ok = SDL_GetDesktopDisplayMode(0, &mode) == 0;
    if (ok) {
        width = mode.w;
        height = mode.h;
    }
    VideoSystem::Release();
    return ok;
}

bool Window::GetNativeWindowSize(NativeWindowId id, int& width, int& height)
{
    if (!VideoSystem::Acquire())
        return false;
    bool ok = X11Connection::WindowSize(id, width, height);
    VideoSystem::Release();
    return ok;
}

Window* Window::FromId(std::uint32_t id)
{
    for (Window* window : windows)
        if (window->id == id)
            return window;
    return nullptr;
}

std::vector<Window*> Window::All()
{
    return windows;
}

void Window::HandleMessage(const Message& message)
{
    MessageResult result = handler ? handler(message) : MessageResult::Default;
    if (result == MessageResult::Default) {
        DefaultAction(message);
        return;
    }
    // Refused after the window system already did it: undo.
    if (message.type == MessageType::SystemCommand && message.alreadyDone &&
        (message.command == SystemCommand::Minimize || message.command == SystemCommand::Maximize) &&
        kind != WindowKind::Child && !destroyed) {
        SDL_RestoreWindow(sdl);
        minimized = false;
    }
}

void Window::DefaultAction(const Message& message)
{
    if (message.type == MessageType::SystemKeyDown && message.key == VirtualKey::F4) {
        Message close;
        close.type = MessageType::SystemCommand;
        close.window = id;
        close.command = SystemCommand::Close;
        MessagePump::Post(close);
        return;
    }
    if (message.type != MessageType::SystemCommand || message.alreadyDone)
        return;
    switch (message.command) {
    case SystemCommand::Minimize:
        Minimize();
        break;
    case SystemCommand::Maximize:
        if (kind != WindowKind::Child && !destroyed)
            SDL_MaximizeWindow(sdl);
        break;
    case SystemCommand::Restore:
        Restore();
        break;
    case SystemCommand::Close: {
        Message close;
        close.type = MessageType::Close;
        close.window = id;
        MessagePump::Post(close);
        break;
    }
    default:
        break;
    }
}

namespace {

// A window manager sizes a full-screen window to the desktop; on an X server
// without one the window keeps its old size, and only a corner of the
// picture drawn for the desktop would show. It is sized here then.
void CoverDesktop(NativeWindowId nativeId)
{
    SDL_DisplayMode mode;
    int width = 0, height = 0;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || !X11Connection::WindowSize(nativeId, width, height))
        return;
    int x = 0, y = 0;
    X11Connection::ClientOrigin(nativeId, x, y);
    if (width != mode.w || height != mode.h || x != 0 || y != 0)
        X11Connection::MoveResize(nativeId, 0, 0, mode.w, mode.h);
}

} // namespace

void Window::Show()
{
    OnMain(id, [](Window& w) {
        w.originKnown = false;
        if (w.kind == WindowKind::Child)
            X11Connection::Map(w.nativeId, true);
        else
            SDL_ShowWindow(w.sdl);
        if (w.fullScreen)
            CoverDesktop(w.nativeId);
        w.visible = true;
    });
}

void Window::Hide()
{
    OnMain(id, [](Window& w) {
        w.originKnown = false;
        if (w.kind == WindowKind::Child)
            X11Connection::Map(w.nativeId, false);
        else
            SDL_HideWindow(w.sdl);
        w.visible = false;
    });
}

void Window::BringToFront()
{
    OnMain(id, [](Window& w) {
        if (w.kind != WindowKind::Child)
            SDL_RaiseWindow(w.sdl);
    });
}

void Window::TakeFocus()
{
    OnMain(id, [](Window& w) {
        if (w.kind == WindowKind::Child) {
            if (w.visible)
                X11Connection::Focus(w.nativeId);
        } else {
            SDL_SetWindowInputFocus(w.sdl);
        }
    });
}

void Window::SetTopmost(bool topmost)
{
    OnMain(id, [topmost](Window& w) {
        if (w.kind != WindowKind::Child)
            SDL_SetWindowAlwaysOnTop(w.sdl, topmost ? SDL_TRUE : SDL_FALSE);
    });
}

void Window::Minimize()
{
    OnMain(id, [](Window& w) {
        w.originKnown = false;
        if (w.kind != WindowKind::Child)
            SDL_MinimizeWindow(w.sdl);
    });
}

void Window::Restore()
{
    OnMain(id, [](Window& w) {
        w.originKnown = false;
        if (w.kind != WindowKind::Child)
            SDL_RestoreWindow(w.sdl);
    });
}

void Window::SetTitle(const std::string& title)
{
    OnMain(id, [title](Window& w) { SDL_SetWindowTitle(w.sdl, title.c_str()); });
}

void Window::SetFullScreen(bool value)
{
    OnMain(id, [value](Window& w) {
        w.originKnown = false;
        if (w.kind == WindowKind::Child)
            return;
        SDL_SetWindowFullscreen(w.sdl, value ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        w.fullScreen = value;
        if (value && w.visible)
            CoverDesktop(w.nativeId);
    });
}

void Window::SetClientSize(int width, int height)
{
    OnMain(id, [width, height](Window& w) {
        w.originKnown = false;
        if (w.kind != WindowKind::Child)
            SDL_SetWindowSize(w.sdl, std::max(width, 1), std::max(height, 1));
    });
}

void Window::SetPosition(int x, int y)
{
    OnMain(id, [x, y](Window& w) {
        w.originKnown = false;
        if (w.kind != WindowKind::Child)
            SDL_SetWindowPosition(w.sdl, x, y);
    });
}

void Window::ConfineCursor(bool confine)
{
    OnMain(id, [confine](Window& w) { SDL_SetWindowMouseGrab(w.sdl, confine ? SDL_TRUE : SDL_FALSE); });
}

bool Window::HasFocus() const
{
    if (kind != WindowKind::Child)
        return hasFocus;
    if (hasFocus)
        return true;
    NativeWindowId focus = X11Connection::FocusWindow();
    if (focus == 0)
        return false;
    return focus == nativeId || std::find(parentChain.begin(), parentChain.end(), focus) != parentChain.end();
}

void Window::SetPictureSize(int width, int height)
{
    pictureWidth = std::max(width, 0);
    pictureHeight = std::max(height, 0);
}

bool Window::PictureFrame(double& left, double& top, double& scale) const
{
    if (pictureWidth == 0 || pictureHeight == 0)
        return false;
    int width = 0, height = 0;
    SDL_GetWindowSize(sdl, &width, &height);
    if (width <= 0 || height <= 0)
        return false;
    // The same placement as the graphics device's: scaled to fit, centred.
    scale = std::min(double(width) / pictureWidth, double(height) / pictureHeight);
    const long frameWidth = std::max(1L, std::lround(pictureWidth * scale));
    const long frameHeight = std::max(1L, std::lround(pictureHeight * scale));
    left = double((width - std::min<long>(frameWidth, width)) / 2);
    top = double((height - std::min<long>(frameHeight, height)) / 2);
    return true;
}

int Window::ClientWidth() const
{
    if (pictureWidth > 0 && pictureHeight > 0)
        return pictureWidth;
    int width = 0, height = 0;
    SDL_GetWindowSize(sdl, &width, &height);
    return width;
}

int Window::ClientHeight() const
{
    if (pictureWidth > 0 && pictureHeight > 0)
        return pictureHeight;
    int width = 0, height = 0;
    SDL_GetWindowSize(sdl, &width, &height);
    return height;
}

void Window::ClientOrigin(int& left, int& top) const
{
    // A child window moves on the screen with its parent, of which it hears
    // nothing: it asks every time.
    if (originKnown && kind != WindowKind::Child) {
        left = originLeft;
        top = originTop;
        return;
    }
    if (X11Connection::ClientOrigin(nativeId, left, top)) {
        originKnown = true;
        originLeft = left;
        originTop = top;
    } else {
        SDL_GetWindowPosition(sdl, &left, &top);
    }
}

void Window::WindowToScreen(int& x, int& y) const
{
    int left = 0, top = 0;
    ClientOrigin(left, top);
    x += left;
    y += top;
}

void Window::ClientToScreen(int& x, int& y) const
{
    double frameLeft = 0, frameTop = 0, scale = 1;
    if (PictureFrame(frameLeft, frameTop, scale)) {
        // The middle of the picture pixel.
        x = int(std::floor(frameLeft + (x + 0.5) * scale));
        y = int(std::floor(frameTop + (y + 0.5) * scale));
    }
    WindowToScreen(x, y);
}

void Window::ScreenToClient(int& x, int& y) const
{
    int left = 0, top = 0;
    ClientOrigin(left, top);
    x -= left;
    y -= top;
    double frameLeft = 0, frameTop = 0, scale = 1;
    if (PictureFrame(frameLeft, frameTop, scale)) {
        x = int(std::floor((x - frameLeft) / scale));
        y = int(std::floor((y - frameTop) / scale));
    }
}

void Window::NoteDestroyed()
{
    if (destroyed)
        return;
    destroyed = true;
    visible = false;
    // Every request on the window fails from now on (a frame presented, the
    // toolkit's own requests as it takes the window apart): said once here,
    // not once a request.
    X11Connection::NoteOwnGone(nativeId);
    SayDestroyed();
}

bool Window::CheckDestroyed(ServerHold* hold)
{
    if (destroyed || kind == WindowKind::Child || !sdl)
        return destroyed;
    Display* display = ToolkitDisplay(sdl);
    if (!display)
        return false;
    // Held from before the question, the window found there cannot go
    // before what the holder asks of it next.
    if (hold)
        hold->Take(display);
    // Once the X server has answered, the notice of a destroy it carried out
    // before is in the connection.
    XSync(display, False);
    if (!DestroyNoticeQueued(display, nativeId))
        return false;
    if (hold)
        hold->Release();
    // Closed as when the message pump hears of it, which then passes the
    // notice by.
    NoteDestroyed();
    Message close;
    close.type = MessageType::Close;
    close.window = id;
    MessagePump::Post(close);
    return true;
}

void Window::NoteParentGone()
{
    if (parentGone)
        return;
    parentGone = true;
    // A parent of ours (the settings' host window) is one destroyed window
    // with one line, whether it or this window hears of it first.
    for (Window* window : windows)
        if (window != this && window->nativeId == parent) {
            window->SayDestroyed();
            return;
        }
    std::fprintf(stderr,
                 "The window 0x%lx, which ours is embedded in, was destroyed by another program: its X errors are "
                 "ignored\n",
                 static_cast<unsigned long>(parent));
}

void Window::SayDestroyed()
{
    if (destroySaid)
        return;
    destroySaid = true;
    std::fprintf(stderr, "The window 0x%lx was destroyed by another program: its X errors are ignored\n",
                 static_cast<unsigned long>(nativeId));
}

bool Window::ParentExists()
{
    if (kind != WindowKind::Child)
        return true;
    if (!parentGone && X11Connection::HasVanished(parent))
        NoteParentGone();
    return !parentGone;
}

} // namespace platform
