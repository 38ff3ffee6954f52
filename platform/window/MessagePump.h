#pragma once
// The program's message queue: the system's window events, turned into our
// messages in the order they happened, and the messages posted by the program.
// The loop is: while Peek gives a message, Dispatch it.
#include "platform/window/WindowMessage.h"

namespace platform {

class MessagePump {
public:
    // Takes the oldest pending message; false when none is pending.
    static bool Peek(Message& message);
    // Hands the message to its window (a Quit with no window goes to every window).
    static void Dispatch(const Message& message);
    // Queues a message behind those pending; any thread.
    static void Post(const Message& message);
    // Reads the system's events into the queue and the input devices. Peek
    // does it itself; the devices' reads take only what was collected, so
    // the frame's message loop hands on a key's messages in the frame whose
    // read takes the key.
    static void CollectSystemEvents();
};

} // namespace platform
