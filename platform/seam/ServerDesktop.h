#pragma once
// The desktop as another program sees it on the X server: whether a window
// manager runs, the top-level windows by their titles and where they lie on
// the screen, and the keyboard focus. For tests that find our windows where
// a window manager put them, and move the focus as a user or a window
// manager does.
#include "platform/window/NativeWindowId.h"

#include <string>

namespace platform {

class ServerDesktop {
public:
    // Opens a connection of its own; Available() is false without an X server.
    ServerDesktop();
    ~ServerDesktop();
    ServerDesktop(const ServerDesktop&) = delete;
    ServerDesktop& operator=(const ServerDesktop&) = delete;

    bool Available() const { return display != nullptr; }
    // A window manager has taken over the screen (it announces itself on the
    // root window, as the window-manager conventions ask).
    bool WindowManagerRuns() const;
    // A viewable window whose title starts so, anywhere in the window tree
    // (under a window manager, inside its frame); 0 when there is none.
    NativeWindowId FindWindow(const std::string& titleStart) const;
    // The screen position of a window's top-left corner; false when it is gone.
    bool ScreenOrigin(NativeWindowId id, int& x, int& y) const;
    // Asks the window manager to bring the window back and give it the
    // focus, as a click on its entry in a task bar does.
    void Activate(NativeWindowId id);
    // Asks the window to close, as a window manager does when its close
    // button is clicked (the close request of the window-manager conventions).
    // The request is with the X server, queued for the window's program, when
    // this returns.
    void Close(NativeWindowId id);
    // Destroys the window, as any program on the X server may, whoever made
    // it; the window is gone when this returns.
    void Destroy(NativeWindowId id);
    // Asks the X server to destroy the window and returns without waiting:
    // while another program holds the server, the destroy waits for it.
    void DestroyWhenFree(NativeWindowId id);
    // Sends the window a message of a drag from another program's window,
    // as the drag's source does under the drag-and-drop conventions: the
    // message's name ("XdndEnter", "XdndPosition", ...) and the source's id.
    // An XdndEnter says that the source offers more kinds of data than the
    // message holds, listed on the source window (where the receiver reads
    // them). The message is with the X server when this returns.
    void SendDragMessage(NativeWindowId id, const std::string& message, NativeWindowId source);
    // Gives the window the keyboard focus, as a window manager does.
    void Focus(NativeWindowId id);
    NativeWindowId FocusWindow() const;

private:
    void* display = nullptr;
};

} // namespace platform
