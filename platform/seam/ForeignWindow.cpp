/*
 * Owns one X connection and at most one window on it. A null display means no connection was made,
 * which HasChild, Destroy and the destructor check first; an id of 0 means there is no window.
 */
#include "platform/seam/ForeignWindow.h"

#include <X11/Xlib.h>
#include <unistd.h>

namespace platform {

ForeignWindow::ForeignWindow(int width, int height)
{
    // A busy X server now and then hangs up on a new client: try again.
    Display* connection = nullptr;
    for (int attempt = 0; attempt < 5 && !connection; ++attempt) {
        // Waits 20, 40, 60 and 80 ms before the four retries, 200 ms in all.
        if (attempt > 0)
            usleep(20000u * static_cast<unsigned>(attempt));
        connection = XOpenDisplay(nullptr);
    }
    display = connection;
    if (!connection)
        return;
    id = XCreateSimpleWindow(connection, DefaultRootWindow(connection), 10, 10, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), 0, 0, 0);
    XMapWindow(connection, id);
    // The server must have made the window before its id is used over another connection.
    XSync(connection, False);
}

ForeignWindow::~ForeignWindow()
{
    if (!display)
        return;
    Destroy();
    XCloseDisplay(static_cast<Display*>(display));
}

bool ForeignWindow::HasChild() const
{
    Display* connection = static_cast<Display*>(display);
    if (!connection || !id)
        return false;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(connection, id, &root, &parent, &children, &count))
        return false;
    if (children)
        XFree(children);
    return count > 0;
}

void ForeignWindow::Destroy()
{
    Display* connection = static_cast<Display*>(display);
    if (!connection)
        return;
    // The windows inside it go too, whoever made them.
    if (id)
        XDestroyWindow(connection, id);
    XSync(connection, False);
    // Keeps a second call, or the destructor, from destroying the same id again.
    id = 0;
}

} // namespace platform
