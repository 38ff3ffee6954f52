#pragma once
// The system mouse as an input device: relative movement in device units (one
// unit a pixel), the wheel in 120 units a notch and eight buttons, as events in
// the order they happened (buffered reads) or as a state (immediate reads).
// The mouse counts only while one of our windows has the focus. A read takes
// what the message pump last collected, as the keyboard's does, so that the
// two devices are read from one collection.
#include "platform/input/EventBuffer.h"
#include "platform/input/InputEvent.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class MouseDevice {
public:
    static std::unique_ptr<MouseDevice> Open(std::string* error = nullptr);
    ~MouseDevice();
    MouseDevice(const MouseDevice&) = delete;
    MouseDevice& operator=(const MouseDevice&) = delete;

    // The size of the event buffer (0: no buffered reads). Buttons are never
    // dropped; past the size, movement is merged (EventBuffer).
    bool SetBufferSize(std::size_t events);
    bool StartReading();
    void StopReading();
    bool IsReading() const { return reading; }

    // As KeyboardDevice::ReadBuffered. A movement on both axes is two events, x first.
    InputResult ReadBuffered(std::vector<MouseEvent>& events, std::size_t maxEvents);
    // The buttons now, and the movement since the previous state read.
    InputResult ReadState(MouseState& state);

    // From the input hub.
    void Deliver(const MouseEvent& event);

private:
    MouseDevice() = default;

    bool reading = false;
    EventBuffer<MouseEvent> buffer;
    MouseState movement;
};

} // namespace platform
