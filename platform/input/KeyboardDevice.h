#pragma once
// The system keyboard as an input device: key events in the order they
// happened (buffered reads) and the state of all 256 device codes (immediate
// reads). Keys count only while one of our windows has the focus. A read
// takes what the message pump last collected (MessagePump::Peek): the frame's
// one collection hands the keys to the devices and their messages to the
// window together, so a key and its characters are never read apart.
#include "platform/input/EventBuffer.h"
#include "platform/input/InputEvent.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class KeyboardDevice {
public:
    // Null when there is no display to read keys from.
    static std::unique_ptr<KeyboardDevice> Open(std::string* error = nullptr);
    ~KeyboardDevice();
    KeyboardDevice(const KeyboardDevice&) = delete;
    KeyboardDevice& operator=(const KeyboardDevice&) = delete;

    // The size of the event buffer (0: no buffered reads). Keys are never
    // dropped: more between two reads wait in order all the same.
    bool SetBufferSize(std::size_t events);
    // Starts delivering events; always succeeds on an open device.
    bool StartReading();
    void StopReading();
    bool IsReading() const { return reading; }

    // Removes up to maxEvents of the oldest events into `events` (replaced);
    // the rest wait for the next read.
    InputResult ReadBuffered(std::vector<KeyEvent>& events, std::size_t maxEvents);
    // 0x80 for every device code that is down.
    InputResult ReadState(std::array<std::uint8_t, 256>& state);

    // Whether a key or mouse button is down, by virtual-key code (0 to 255),
    // as of the last collection.
    static bool IsVirtualKeyDown(int virtualKey);

    // From the input hub.
    void Deliver(const KeyEvent& event);

private:
    KeyboardDevice() = default;

    bool reading = false;
    EventBuffer<KeyEvent> buffer;
};

} // namespace platform
