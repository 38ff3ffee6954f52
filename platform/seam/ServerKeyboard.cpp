/*
 * Turns a key name into a key of the server's present keyboard and taps it through the test
 * extension. Without a connection Tap does nothing and returns false.
 */
#include "platform/seam/ServerKeyboard.h"
#include "platform/seam/XTestConnection.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace platform {

ServerKeyboard::ServerKeyboard() : display(XTestConnection::Open()) {}

ServerKeyboard::~ServerKeyboard()
{
    XTestConnection::Close(display);
}

bool ServerKeyboard::Tap(const std::string& keyName)
{
    Display* connection = static_cast<Display*>(display);
    if (!connection)
        return false;
    const KeySym symbol = XStringToKeysym(keyName.c_str());
    // The code names a key, not a character: no Shift is held, so on a usual layout "A" taps the
    // same key as "a".
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(connection, symbol);
    if (code == 0)
        return false;
    XTestFakeKeyEvent(connection, code, True, CurrentTime);
    // The server has taken the press before the release is sent.
    XSync(connection, False);
    XTestFakeKeyEvent(connection, code, False, CurrentTime);
    XSync(connection, False);
    return true;
}

} // namespace platform
