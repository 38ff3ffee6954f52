#pragma once
// One window of the program, made with SDL: a captioned top-level window, a
// full-screen window covering the desktop (the display mode is never changed),
// or a child embedded in a window of another program, given by its X11 id.
// Every window is made for OpenGL drawing. Messages reach the window's handler
// through MessagePump::Peek and MessagePump::Dispatch.
#include "platform/window/NativeWindowId.h"
#include "platform/window/WindowMessage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace platform {

class ServerHold;

enum class WindowKind { Windowed, FullScreen, Child };

struct WindowSettings {
    std::string title;
    WindowKind kind = WindowKind::Windowed;
    int x = 0; // client area's top-left on the desktop (windowed only)
    int y = 0;
    int width = 800; // client size; a child takes its parent's size
    int height = 600;
    NativeWindowId parent = 0; // child only
};

class Window {
public:
    // Null on failure, with the reason in *error. The window starts hidden.
    static std::unique_ptr<Window> Create(const WindowSettings& settings, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The size of the desktop the windows open on.
    static bool GetDesktopSize(int& width, int& height);
    // The size of any window of the host, ours or another program's.
    static bool GetNativeWindowSize(NativeWindowId id, int& width, int& height);

    std::uint32_t Id() const { return id; }
    NativeWindowId NativeId() const { return nativeId; }
    WindowKind Kind() const { return kind; }
    NativeWindowId Parent() const { return parent; }
    // The ancestors of a child window, its parent first, recorded at creation.
    const std::vector<NativeWindowId>& ParentChain() const { return parentChain; }

    void SetMessageHandler(MessageHandler handler) { this->handler = std::move(handler); }
    // Runs the handler and then, when it answers Default, the usual action.
    void HandleMessage(const Message& message);

    void Show();
    void Hide();
    void BringToFront();
    void TakeFocus();
    void SetTopmost(bool topmost);
    void Minimize();
    void Restore();
    void SetTitle(const std::string& title);
    // Top-level windows only: full screen on the desktop, or back to a captioned window.
    void SetFullScreen(bool fullScreen);
    void SetClientSize(int width, int height);
    void SetPosition(int x, int y);
    // Keeps the cursor inside the client area while on.
    void ConfineCursor(bool confine);

    // Top-level: the window has the keyboard focus. Child: the window holding
    // the system's focus is the child or one of its ancestors.
    bool HasFocus() const;
    // The size of the picture drawn in the window (the graphics device's back
    // buffer), which is scaled to fit the window keeping its shape, with
    // black bars where the shapes differ. Once set, client coordinates and
    // the client size are in the picture's own pixels, whatever the window's
    // size on the screen. 0 x 0: none, client coordinates are the window's.
    void SetPictureSize(int width, int height);
    bool IsMinimized() const { return minimized; }
    bool IsVisible() const { return visible; }
    bool IsFullScreen() const { return fullScreen; }
    int ClientWidth() const;
    int ClientHeight() const;
    void ClientToScreen(int& x, int& y) const;
    void ScreenToClient(int& x, int& y) const;
    // A point in the window's own pixels (as the window system reports
    // pointer events) to the screen, without regard to the picture.
    void WindowToScreen(int& x, int& y) const;

    // A child window: false once its parent has been destroyed. Top-level: true.
    bool ParentExists();

    // Used by the message pump and the test seam.
    static Window* FromId(std::uint32_t id);
    static std::vector<Window*> All();
    void NoteFocus(bool focused) { hasFocus = focused; }
    // While the focus is held, it stays as given: the window system's own
    // focus changes for this window are dropped before they reach it.
    void HoldFocus(bool focused)
    {
        focusHeld = true;
        heldFocus = focused;
    }
    void ReleaseFocus() { focusHeld = false; }
    bool DropsFocusChange(bool focused) const { return focusHeld && focused != heldFocus; }
    void NoteMinimized(bool value) { minimized = value; }
    // The window system said something about the window (moved, sized,
    // shown, ...): where its client area lies is asked again.
    void ForgetOrigin() { originKnown = false; }
    // The parent was destroyed: said once, by its id, as a window of ours
    // that went is (NoteDestroyed). A parent that is a window of ours is
    // said once in all, by its own line, also when it hears of it too.
    void NoteParentGone();
    bool ParentGoneNoted() const { return parentGone; }
    bool ParentGoneReported() const { return parentGoneReported; }
    void MarkParentGoneReported() { parentGoneReported = true; }
    // Another program destroyed the system's window: from now on the calls
    // that would reach it do nothing, and X errors naming it are dropped.
    void NoteDestroyed();
    bool IsDestroyed() const { return destroyed; }
    // Whether another program destroyed the window: asked of the X server
    // now (one round trip) unless it is known. A top-level window found
    // destroyed is noted so and gets the Close message the pump would give
    // it. An embedded window answers from what is known only. Given a hold,
    // a top-level window found there is held there: the X server is held
    // from before the question until the hold is let go (see ServerHold).
    bool CheckDestroyed(ServerHold* hold = nullptr);

private:
    friend SDL_Window* GetSdlWindow(const Window& window);
    Window() = default;
    void DefaultAction(const Message& message);
    // Says on the standard error stream, once, that another program
    // destroyed the window: heard by the window itself or by a window of
    // ours embedded in it, whichever hears of it first.
    void SayDestroyed();
    // Where the picture lies in the window: its top-left corner in window
    // pixels and the window pixels per picture pixel. False without a picture.
    bool PictureFrame(double& left, double& top, double& scale) const;
    // The client area's top-left corner on the screen.
    void ClientOrigin(int& left, int& top) const;

    SDL_Window* sdl = nullptr;
    std::uint32_t id = 0;
    NativeWindowId nativeId = 0;
    NativeWindowId parent = 0;
    std::vector<NativeWindowId> parentChain;
    WindowKind kind = WindowKind::Windowed;
    MessageHandler handler;
    bool hasFocus = false;
    bool focusHeld = false;
    bool heldFocus = false;
    bool minimized = false;
    bool visible = false;
    bool fullScreen = false;
    bool parentGone = false;
    bool parentGoneReported = false;
    bool destroyed = false;
    bool destroySaid = false;
    int pictureWidth = 0;
    int pictureHeight = 0;
    // A top-level window's client origin, kept between the window system's
    // notices about the window: asking the server is a round trip, and the
    // pointer is placed in the window every frame.
    mutable bool originKnown = false;
    mutable int originLeft = 0;
    mutable int originTop = 0;
};

} // namespace platform
