/*
 * Collects mouse events from the hub in two independent forms: a queue for buffered reads and
 * running sums of movement for state reads. Draining one leaves the other alone. The object holds
 * the video system and its hub registration from Open to destruction, and accepts events only
 * between StartReading and StopReading.
 */
#include "platform/input/MouseDevice.h"

#include "platform/input/InputHub.h"
#include "platform/window/VideoSystem.h"

#include <algorithm>

namespace platform {

std::unique_ptr<MouseDevice> MouseDevice::Open(std::string* error)
{
    if (!VideoSystem::Acquire()) {
        if (error)
            *error = "no display to read the mouse from";
        return nullptr;
    }
    std::unique_ptr<MouseDevice> device(new MouseDevice);
    InputHub::Register(device.get());
    return device;
}

MouseDevice::~MouseDevice()
{
    InputHub::Unregister(this);
    VideoSystem::Release();
}

bool MouseDevice::SetBufferSize(std::size_t events)
{
    buffer.SetCapacity(events);
    return true;
}

bool MouseDevice::StartReading()
{
    if (!reading) {
        buffer.Clear();
        movement = MouseState();
        reading = true;
    }
    return true;
}

void MouseDevice::StopReading()
{
    reading = false;
    buffer.Clear();
    movement = MouseState();
}

InputResult MouseDevice::ReadBuffered(std::vector<MouseEvent>& events, std::size_t maxEvents)
{
    events.clear();
    if (!reading)
        return InputResult::NotReading;
    return buffer.Read(events, maxEvents);
}

InputResult MouseDevice::ReadState(MouseState& state)
{
    state = MouseState();
    if (!reading)
        return InputResult::NotReading;
    state = movement;
    // Buttons come from the hub, not from delivered events, so a button already held when reading
    // starts is not missed.
    state.buttons = InputHub::ButtonState();
    // Restarts the sums: x events of 3 and -1 give 2 on this read, and 0 on the next if nothing
    // else arrives.
    movement = MouseState();
    return InputResult::Ok;
}

void MouseDevice::Deliver(const MouseEvent& event)
{
    if (!reading)
        return;
    switch (event.object) {
    case MouseObject::AxisX:
        movement.x += event.value;
        break;
    case MouseObject::AxisY:
        movement.y += event.value;
        break;
    case MouseObject::Wheel:
        movement.wheel += event.value;
        break;
    // Not summed, because ReadState asks the hub; the event still goes to the buffer below.
    case MouseObject::Button:
        break;
    }
    buffer.Push(event);
}

} // namespace platform
