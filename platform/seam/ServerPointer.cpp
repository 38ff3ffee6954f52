/*
 * Moves and presses the server's pointer through the test extension. DragTo is built from Position
 * and MoveTo, and each motion or button request is synced, so the server has handled it before the
 * call returns.
 */
#include "platform/seam/ServerPointer.h"
#include "platform/seam/XTestConnection.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace platform {

namespace {

Display* Connection(void* display)
{
    return static_cast<Display*>(display);
}

} // namespace

ServerPointer::ServerPointer() : display(XTestConnection::Open()) {}

ServerPointer::~ServerPointer()
{
    XTestConnection::Close(display);
}

void ServerPointer::MoveTo(int x, int y)
{
    if (!display)
        return;
    // Screen -1 is the one the pointer is on.
    XTestFakeMotionEvent(Connection(display), -1, x, y, CurrentTime);
    XSync(Connection(display), False);
}

void ServerPointer::DragTo(int x, int y, int steps)
{
    int fromX = 0, fromY = 0;
    // With no known start or no steps to take, it jumps in one move.
    if (!Position(fromX, fromY) || steps < 1) {
        MoveTo(x, y);
        return;
    }
    // Multiplies before dividing, so the last step lands exactly on the target: from x 100 to 110
    // in 4 steps gives 102, 105, 107 and 110.
    for (int i = 1; i <= steps; ++i)
        MoveTo(fromX + (x - fromX) * i / steps, fromY + (y - fromY) * i / steps);
}

void ServerPointer::Press(int button, bool down)
{
    if (!display)
        return;
    // A button pressed here stays down until a call with down false.
    XTestFakeButtonEvent(Connection(display), static_cast<unsigned>(button), down ? True : False, CurrentTime);
    XSync(Connection(display), False);
}

bool ServerPointer::Position(int& x, int& y) const
{
    if (!display)
        return false;
    Window root = 0, child = 0;
    int windowX = 0, windowY = 0;
    unsigned int mask = 0;
    return XQueryPointer(Connection(display), DefaultRootWindow(Connection(display)), &root, &child, &x, &y, &windowX,
                         &windowY, &mask) != 0;
}

} // namespace platform
