/*
 * Looks at and acts on other programs' windows over a connection of its own. Requests that name a
 * window which may be gone run mostly inside Succeeds, which swaps in NoteError and reads the
 * shared flag failed afterwards. DestroyWhenFree alone does without it, because it must not wait
 * for the server. Window-manager requests and close requests share SendClientMessage; drag
 * messages build their own event.
 */
#include "platform/seam/ServerDesktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>

namespace platform {

namespace {

// Windows may vanish while they are looked at: such errors are expected.
std::atomic<bool> failed{false};

// Xlib's default handler ends the process on an error; this one only leaves a mark for Succeeds.
int NoteError(Display*, XErrorEvent*)
{
    failed = true;
    return 0;
}

// Runs the requests and tells whether they returned true without an X error. The error handler
// belongs to the whole process, so an error on another connection in the meantime counts as well.
template <typename Requests>
bool Succeeds(Display* display, Requests requests)
{
    // Brings in the errors of earlier requests while the old handler is still set, so they are not
    // blamed on these.
    XSync(display, False);
    failed = false;
    XErrorHandler previous = XSetErrorHandler(NoteError);
    const bool done = requests();
    // Errors arrive later than the requests that cause them; this waits for them before the old
    // handler returns.
    XSync(display, False);
    XSetErrorHandler(previous);
    return done && !failed;
}

bool HasTitle(Display* display, Window window, const std::string& titleStart)
{
    XTextProperty name{};
    bool same = false;
    if (XGetWMName(display, window, &name) && name.value) {
        // Compares only the start: "Settings" matches "Settings - Sound" but not "Set". The bytes
        // are taken as stored, without regard to the property's encoding.
        same = std::string(reinterpret_cast<const char*>(name.value), name.nitems)
                   .compare(0, titleStart.size(), titleStart) == 0;
        XFree(name.value);
    }
    return same;
}

// Searches depth first, a window before its children, and stops at the first match. The child list
// belongs to the caller of XQueryTree and is freed after the recursion.
Window Find(Display* display, Window window, const std::string& titleStart, int depth)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return 0;
    if (attributes.map_state == IsViewable && HasTitle(display, window, titleStart))
        return window;
    // The starting window has depth 0, so windows down to depth 5 have their titles checked, but
    // nothing below them.
    if (depth > 4)
        return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = Find(display, children[i], titleStart, depth + 1);
    if (children)
        XFree(children);
    return found;
}

} // namespace

ServerDesktop::ServerDesktop()
{
    display = XOpenDisplay(nullptr);
}

ServerDesktop::~ServerDesktop()
{
    if (display)
        XCloseDisplay(static_cast<Display*>(display));
}

bool ServerDesktop::WindowManagerRuns() const
{
    Display* connection = static_cast<Display*>(display);
    if (!connection)
        return false;
    const Atom check = XInternAtom(connection, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    bool runs = false;
    if (XGetWindowProperty(connection, DefaultRootWindow(connection), check, 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &left, &data) == Success &&
        data) {
        // A missing property also returns Success, with no type and no items, so both are checked.
        // Xlib hands out 32-bit items as longs, which is why the item is read as a Window.
        runs = type == XA_WINDOW && count == 1 && *reinterpret_cast<Window*>(data) != 0;
        XFree(data);
    }
    return runs;
}

NativeWindowId ServerDesktop::FindWindow(const std::string& titleStart) const
{
    Display* connection = static_cast<Display*>(display);
    if (!connection)
        return 0;
    Window found = 0;
    // The result is ignored on purpose: a window that vanishes during the search raises an error,
    // yet a match found elsewhere still holds.
    Succeeds(connection, [&] {
        found = Find(connection, DefaultRootWindow(connection), titleStart, 0);
        return true;
    });
    return found;
}

bool ServerDesktop::ScreenOrigin(NativeWindowId id, int& x, int& y) const
{
    Display* connection = static_cast<Display*>(display);
    if (!connection || id == 0)
        return false;
    Window child = 0;
    // The window's own point (0, 0) is translated to the root window; x and y mean something only
    // when this returns true.
    return Succeeds(connection, [&] {
        return XTranslateCoordinates(connection, id, DefaultRootWindow(connection), 0, 0, &x, &y, &child) != 0;
    });
}

namespace {

// A window-manager message about the window: the protocol's type, its first
// value and the time, sent to where the listener waits for it.
void SendClientMessage(Display* connection, Window window, const char* type, long first, Window to, long mask)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    // The window the message is about, which for a request to the window manager is not the one it
    // is sent to.
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection, type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = CurrentTime;
    Succeeds(connection, [&] { return XSendEvent(connection, to, False, mask, &event) != 0; });
}

} // namespace

void ServerDesktop::Activate(NativeWindowId id)
{
    Display* connection = static_cast<Display*>(display);
    if (!connection || id == 0)
        return;
    // 2: on the user's behalf, from a task bar.
    SendClientMessage(connection, id, "_NET_ACTIVE_WINDOW", 2, DefaultRootWindow(connection),
                      SubstructureRedirectMask | SubstructureNotifyMask);
}

void ServerDesktop::Close(NativeWindowId id)
{
    Display* connection = static_cast<Display*>(display);
    if (!connection || id == 0)
        return;
    // With an empty event mask the server delivers the message to the program that created the
    // window.
    SendClientMessage(connection, id, "WM_PROTOCOLS",
                      static_cast<long>(XInternAtom(connection, "WM_DELETE_WINDOW", False)), id, NoEventMask);
}

void ServerDesktop::Destroy(NativeWindowId id)
{
    Display* connection = static_cast<Display*>(display);
    if (!connection || id == 0)
        return;
    // The sync in Succeeds is what makes the window gone on return; a window already gone only
    // leaves the mark.
    Succeeds(connection, [&] {
        XDestroyWindow(connection, id);
        return true;
    });
}

void ServerDesktop::DestroyWhenFree(NativeWindowId id)
{
    Display* connection = static_cast<Display*>(display);
    if (!connection || id == 0)
        return;
    // Its error, should the window be gone by then, arrives at a later
    // request: noted, not fatal.
    XSetErrorHandler(NoteError);
    // Outside Succeeds, whose syncs would block while another program holds the server. NoteError
    // stays installed after the return, so the first sync of a later Succeeds hands a late error
    // to it and then clears the mark.
    XDestroyWindow(connection, id);
    // Sends the request out without waiting for an answer; otherwise it could stay in Xlib's
    // buffer.
    XFlush(connection);
}

void ServerDesktop::SendDragMessage(NativeWindowId id, const std::string& message, NativeWindowId source)
{
    Display* connection = static_cast<Display*>(display);
    if (!connection || id == 0)
        return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = connection;
    event.xclient.window = id;
    event.xclient.message_type = XInternAtom(connection, message.c_str(), False);
    event.xclient.format = 32;
    // Messages other than the two below carry the source alone; the zeroed event leaves their
    // other values 0.
    event.xclient.data.l[0] = long(source);
    if (message == "XdndEnter") {
        // Version 5 of the conventions, the kinds listed on the source.
        event.xclient.data.l[1] = (5L << 24) | 1;
        // The first of three places for kinds of data; the other two stay 0, meaning none.
        event.xclient.data.l[2] = long(XInternAtom(connection, "text/uri-list", False));
    } else if (message == "XdndPosition") {
        // The pointer at the screen's top-left, at the current time, asking to copy.
        event.xclient.data.l[2] = 0;
        event.xclient.data.l[3] = CurrentTime;
        event.xclient.data.l[4] = long(XInternAtom(connection, "XdndActionCopy", False));
    }
    Succeeds(connection, [&] { return XSendEvent(connection, id, False, NoEventMask, &event) != 0; });
}

void ServerDesktop::Focus(NativeWindowId id)
{
    Display* connection = static_cast<Display*>(display);
    if (!connection || id == 0)
        return;
    // The server refuses the focus to a window that is not viewable; that error is swallowed here
    // and the focus stays where it was.
    Succeeds(connection, [&] {
        XSetInputFocus(connection, id, RevertToPointerRoot, CurrentTime);
        return true;
    });
}

NativeWindowId ServerDesktop::FocusWindow() const
{
    Display* connection = static_cast<Display*>(display);
    if (!connection)
        return 0;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(connection, &focus, &revert);
    // None is 0 and PointerRoot is 1: neither names a window, so both become 0.
    return focus > PointerRoot ? focus : 0;
}

} // namespace platform
