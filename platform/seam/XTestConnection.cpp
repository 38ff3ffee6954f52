/*
 * Opens a display connection and hands it out as an untyped pointer, which the caller owns until
 * it passes it to Close.
 */
#include "platform/seam/XTestConnection.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace platform {

void* XTestConnection::Open()
{
    Display* connection = XOpenDisplay(nullptr);
    if (!connection)
        return nullptr;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Closed here because the caller, given null, could not.
    if (!XTestQueryExtension(connection, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(connection);
        return nullptr;
    }
    return connection;
}

void XTestConnection::Close(void* display)
{
    if (display)
        XCloseDisplay(static_cast<Display*>(display));
}

} // namespace platform
