#pragma once
// The X server's own keyboard, pressed as a user's hand presses it: key
// presses go through the server's test extension, so they reach whichever
// window the server gives the keyboard focus to, exactly as real keys do.
// For tests of what keys do to our windows from outside.
#include <string>

namespace platform {

class ServerKeyboard {
public:
    // Opens a connection of its own; Available() is false when there is no X
    // server or it lacks the test extension.
    ServerKeyboard();
    ~ServerKeyboard();
    ServerKeyboard(const ServerKeyboard&) = delete;
    ServerKeyboard& operator=(const ServerKeyboard&) = delete;

    bool Available() const { return display != nullptr; }
    // Presses and lets go the key of that X key name ("Escape", "Return",
    // "a"); false when the server's keyboard has no such key.
    bool Tap(const std::string& keyName);

private:
    void* display = nullptr;
};

} // namespace platform
