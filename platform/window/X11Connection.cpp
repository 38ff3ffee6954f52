#include "platform/window/X11Connection.h"

#include "platform/signal/StopDeferral.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

namespace platform {

namespace {

Display* display = nullptr;

std::mutex errorMutex;
// Windows whose X errors are dropped without a word: ours that another
// program destroyed (said once when we heard of it), the windows of other
// programs we embed in, and what we made on them.
std::set<unsigned long> ignoredIds;
// The program's own windows while they are ours: an error naming one of them
// means another program destroyed it before we heard.
std::set<unsigned long> ownIds;
// The toolkit's connection, whose last requests are answered before the
// filter goes.
Display* toolkitDisplay = nullptr;
std::set<NativeWindowId> watched;
std::set<NativeWindowId> vanished;
// The visual of each child we made, and the drawing context that copies
// pictures into it.
struct Target {
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
};
std::map<NativeWindowId, Target> targets;
std::atomic<bool> trapping{false};
std::atomic<bool> trapped{false};
// The first error code of the GLX extension on this X server (the same on
// every connection); -1 without it.
int glxErrorBase = -1;
// GLX's error for a drawable that does not exist (GLXBadDrawable).
constexpr int GlxBadDrawable = 2;
// The GLX extension's request code; -1 without it.
int glxOpcode = -1;
// The first error code of the rendering extension (its picture error); -1
// without it.
int renderErrorBase = -1;
// A window of the program's own went (NoteOwnGone).
bool ownGone = false;
// The other errors said so far: each once.
std::set<std::tuple<int, int, int, unsigned long>> said;

// Whether the error is about a window of ours that another program
// destroyed, or about what was made for it, on any connection.
bool AboutOursGone(Display* d, const XErrorEvent& error)
{
    // A window that another program destroyed fails every late request on
    // any connection (a buffer swap too), before the program has heard that
    // it went: our own windows, and the windows we embedded one in. The
    // GLX requests of the driver name only our own drawables, and the X
    // server does not always name the drawable in their errors.
    const bool gone = error.error_code == BadWindow || error.error_code == BadDrawable ||
                      (glxErrorBase >= 0 && error.error_code == glxErrorBase + GlxBadDrawable);
    if (ignoredIds.count(error.resourceid))
        return true;
    if (gone && (ownIds.count(error.resourceid) || (glxOpcode >= 0 && error.request_code == glxOpcode)))
        return true;
    if (d != toolkitDisplay)
        return false;
    // The toolkit places a window from its notices by asking the X server
    // for the window's parent and then for where that parent lies; for a
    // window gone meanwhile the first request fails, and the second names
    // whatever the failed answer left (0, or any number).
    if (error.error_code == BadWindow && error.request_code == X_TranslateCoords)
        return true;
    // What the toolkit and the driver made for a window of ours that went
    // (their drawing contexts, their pictures) goes with it, some of it
    // before they free it.
    return ownGone && (error.error_code == BadGC || (renderErrorBase >= 0 && error.error_code == renderErrorBase));
}

int FilterError(Display* d, XErrorEvent* error)
{
    if (trapping && d == display) {
        trapped = true;
        return 0;
    }
    std::lock_guard<std::mutex> lock(errorMutex);
    // Said once, when the program hears that its window went
    // (Window::NoteDestroyed).
    if (AboutOursGone(d, *error))
        return 0;
    // Any other error (a window of another program that went before we
    // asked about it, such as the source of a drag) is said once, and the
    // program goes on: the X library's own handler would end it.
    const auto key = std::make_tuple(error->request_code, error->minor_code, error->error_code, error->resourceid);
    if (!said.insert(key).second)
        return 0;
    char text[128] = "";
    XGetErrorText(d, error->error_code, text, sizeof text);
    char number[16];
    std::snprintf(number, sizeof number, "%d", error->request_code);
    char request[64] = "";
    XGetErrorDatabaseText(d, "XRequest", number, "", request, sizeof request);
    std::fprintf(stderr, "X error %s (%d) of request %s (%d.%d) about 0x%lx: passed by\n", text, error->error_code,
                 request[0] ? request : "of an extension", error->request_code, error->minor_code,
                 static_cast<unsigned long>(error->resourceid));
    return 0;
}

// Runs X requests whose errors are expected (a window that may be gone) and
// reports whether any error arrived.
template <typename Requests>
bool Trapped(Requests requests)
{
    XSync(display, False);
    trapped = false;
    trapping = true;
    requests();
    XSync(display, False);
    trapping = false;
    return trapped;
}

void ReadPendingEvents()
{
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == DestroyNotify) {
            NativeWindowId id = event.xdestroywindow.window;
            if (watched.count(id))
                vanished.insert(id);
        }
    }
}

} // namespace

bool X11Connection::Open()
{
    if (display)
        return true;
    // A busy X server now and then hangs up on a new client right after
    // accepting it; the next connection goes through.
    for (int attempt = 0; attempt < 5 && !display; ++attempt) {
        if (attempt > 0)
            usleep(20000u * static_cast<unsigned>(attempt));
        display = XOpenDisplay(nullptr);
        if (!display)
            std::fprintf(stderr, "X connection attempt %d failed\n", attempt + 1);
    }
    if (!display)
        return false;
    int glxEventBase = 0, glxFirstError = 0;
    if (!glXQueryExtension(display, &glxErrorBase, &glxEventBase))
        glxErrorBase = -1;
    if (!XQueryExtension(display, "GLX", &glxOpcode, &glxEventBase, &glxFirstError))
        glxOpcode = -1;
    int renderOpcode = 0, renderEventBase = 0;
    if (!XQueryExtension(display, "RENDER", &renderOpcode, &renderEventBase, &renderErrorBase))
        renderErrorBase = -1;
    XSetErrorHandler(FilterError);
    // The program holds the X server at times: a stop from the terminal
    // waits until it lets go.
    StopDeferral::Install();
    return true;
}

void X11Connection::Close()
{
    if (!display)
        return;
    for (auto& [id, target] : targets)
        if (target.gc)
            XFreeGC(display, target.gc);
    // The filter stays for the program's life: the toolkit's connection
    // outlives this one, and its last errors (about a window that has gone)
    // would reach the X library's own handler, which ends the program. What
    // it knows of our windows stays with it.
    XSync(display, False);
    if (toolkitDisplay)
        XSync(toolkitDisplay, False);
    // The toolkit closes its connection with the video system: a later
    // start brings another.
    toolkitDisplay = nullptr;
    XCloseDisplay(display);
    display = nullptr;
    watched.clear();
    vanished.clear();
    targets.clear();
}

bool X11Connection::IsOpen()
{
    return display != nullptr;
}

bool X11Connection::WindowExists(NativeWindowId id)
{
    if (!display || id == 0)
        return false;
    XWindowAttributes attributes;
    Status status = 0;
    bool failed = Trapped([&] { status = XGetWindowAttributes(display, id, &attributes); });
    return !failed && status != 0;
}

bool X11Connection::WindowSize(NativeWindowId id, int& width, int& height)
{
    if (!display || id == 0)
        return false;
    XWindowAttributes attributes;
    Status status = 0;
    bool failed = Trapped([&] { status = XGetWindowAttributes(display, id, &attributes); });
    if (failed || status == 0)
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

std::vector<NativeWindowId> X11Connection::Ancestors(NativeWindowId id)
{
    std::vector<NativeWindowId> chain;
    if (!display)
        return chain;
    Window current = id;
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        Status status = 0;
        bool failed = Trapped([&] { status = XQueryTree(display, current, &root, &parent, &children, &count); });
        if (children)
            XFree(children);
        if (failed || status == 0 || parent == 0 || parent == root)
            break;
        chain.push_back(parent);
        current = parent;
    }
    return chain;
}

NativeWindowId X11Connection::CreateChild(NativeWindowId parent, int width, int height)
{
    if (!display || !WindowExists(parent))
        return 0;
    int screen = DefaultScreen(display);
    int glAttributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8,   GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE,
                          8,        GLX_DEPTH_SIZE,   24,           None};
    XVisualInfo* visual = glXChooseVisual(display, screen, glAttributes);
    Window child = 0;
    bool failed = Trapped([&] {
        XSetWindowAttributes attributes{};
        attributes.background_pixel = BlackPixel(display, screen);
        attributes.border_pixel = 0;
        unsigned long mask = CWBackPixel | CWBorderPixel;
        int depth = CopyFromParent;
        Visual* chosen = CopyFromParent;
        if (visual) {
            attributes.colormap = XCreateColormap(display, RootWindow(display, screen), visual->visual, AllocNone);
            mask |= CWColormap;
            depth = visual->depth;
            chosen = visual->visual;
        }
        child = XCreateWindow(display, parent, 0, 0, std::max(width, 1), std::max(height, 1), 0, depth, InputOutput,
                              chosen, mask, &attributes);
        XMapWindow(display, child);
    });
    if (visual)
        XFree(visual);
    if (failed)
        return 0;
    XWindowAttributes attributes;
    if (!Trapped([&] { XGetWindowAttributes(display, child, &attributes); }))
        targets[child] = Target{attributes.visual, attributes.depth, nullptr};
    return child;
}

void X11Connection::WatchForDestroy(NativeWindowId id)
{
    if (!display)
        return;
    watched.insert(id);
    Trapped([&] { XSelectInput(display, id, StructureNotifyMask); });
}

bool X11Connection::HasVanished(NativeWindowId id)
{
    if (!display)
        return true;
    ReadPendingEvents();
    if (vanished.count(id))
        return true;
    if (!WindowExists(id)) {
        vanished.insert(id);
        return true;
    }
    return false;
}

bool X11Connection::SawDestroyed(NativeWindowId id)
{
    if (!display)
        return true;
    ReadPendingEvents();
    return vanished.count(id) != 0;
}

bool X11Connection::PutPicture(NativeWindowId id, const std::uint32_t* pixels, int width, int height)
{
    auto found = targets.find(id);
    if (!display || found == targets.end() || width <= 0 || height <= 0)
        return false;
    Target& target = found->second;
    // Four bytes a pixel, red in the third: the layout of a true-colour
    // window of depth 24 or 32, the only kind made by CreateChild.
    if (target.visual->c_class != TrueColor || (target.depth != 24 && target.depth != 32) ||
        target.visual->red_mask != 0xff0000 || target.visual->blue_mask != 0xff)
        return false;
    if (!target.gc) {
        // Failures about a window that is already gone are dropped like the
        // window's own (the drawing context would name itself in them).
        target.gc = XCreateGC(display, id, 0, nullptr);
        IgnoreErrorsFor(XGContextFromGC(target.gc));
    }
    // The rows come bottom first, as OpenGL reads them.
    static thread_local std::vector<std::uint32_t> flipped;
    flipped.resize(std::size_t(width) * std::size_t(height));
    for (int row = 0; row < height; ++row)
        std::memcpy(&flipped[std::size_t(row) * std::size_t(width)],
                    pixels + std::size_t(height - 1 - row) * std::size_t(width), std::size_t(width) * 4);
    XImage* image =
        XCreateImage(display, target.visual, unsigned(target.depth), ZPixmap, 0,
                     reinterpret_cast<char*>(flipped.data()), unsigned(width), unsigned(height), 32, width * 4);
    if (!image)
        return false;
    XPutImage(display, id, target.gc, image, 0, 0, 0, 0, unsigned(width), unsigned(height));
    // The pixels are ours, not the image's.
    image->data = nullptr;
    XDestroyImage(image);
    XFlush(display);
    return true;
}

void X11Connection::IgnoreErrorsFor(NativeWindowId id)
{
    std::lock_guard<std::mutex> lock(errorMutex);
    ignoredIds.insert(id);
}

void X11Connection::NoteOwnGone(NativeWindowId id)
{
    std::lock_guard<std::mutex> lock(errorMutex);
    ignoredIds.insert(id);
    ownGone = true;
}

void X11Connection::NoteOwnWindow(NativeWindowId id, Display* toolkit)
{
    if (toolkit)
        toolkitDisplay = toolkit;
    std::lock_guard<std::mutex> lock(errorMutex);
    ownIds.insert(id);
}

void X11Connection::Map(NativeWindowId id, bool visible)
{
    if (!display)
        return;
    Trapped([&] {
        if (visible)
            XMapWindow(display, id);
        else
            XUnmapWindow(display, id);
    });
}

void X11Connection::MoveResize(NativeWindowId id, int x, int y, int width, int height)
{
    if (!display)
        return;
    Trapped([&] {
        XMoveResizeWindow(display, id, x, y, static_cast<unsigned>(std::max(width, 1)),
                          static_cast<unsigned>(std::max(height, 1)));
    });
}

void X11Connection::Focus(NativeWindowId id)
{
    if (!display)
        return;
    Trapped([&] { XSetInputFocus(display, id, RevertToParent, CurrentTime); });
}

NativeWindowId X11Connection::FocusWindow()
{
    if (!display)
        return 0;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus > PointerRoot ? focus : 0;
}

bool X11Connection::ClientOrigin(NativeWindowId id, int& x, int& y)
{
    if (!display)
        return false;
    Window childReturn = 0;
    Bool ok = False;
    bool failed = Trapped(
        [&] { ok = XTranslateCoordinates(display, id, DefaultRootWindow(display), 0, 0, &x, &y, &childReturn); });
    return !failed && ok;
}

} // namespace platform
