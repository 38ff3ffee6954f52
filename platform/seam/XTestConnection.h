#pragma once
// A connection to the X server named by DISPLAY that can fake input through
// the XTest extension: what the server pointer and keyboard share.
namespace platform {

class XTestConnection {
public:
    // The open connection (an X Display), or null when no server answers or
    // it lacks the extension.
    static void* Open();
    static void Close(void* display);
};

} // namespace platform
