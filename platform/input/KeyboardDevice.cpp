/*
 * Ties a keyboard object to the display and the input hub for its lifetime: opening acquires the
 * video system and registers with the hub, destruction undoes both. In between, Deliver puts
 * events into the buffer that ReadBuffered drains, while ReadState copies the hub's key table. The
 * reading flag gates all three.
 */
#include "platform/input/KeyboardDevice.h"

#include "platform/input/InputHub.h"
#include "platform/window/VideoSystem.h"

#include <algorithm>

namespace platform {

std::unique_ptr<KeyboardDevice> KeyboardDevice::Open(std::string* error)
{
    if (!VideoSystem::Acquire()) {
        if (error)
            *error = "no display to read the keyboard from";
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<KeyboardDevice> device(new KeyboardDevice);
    InputHub::Register(device.get());
    return device;
}

KeyboardDevice::~KeyboardDevice()
{
    // The hub was given a raw pointer, so it must let go before the object disappears.
    InputHub::Unregister(this);
    VideoSystem::Release();
}

bool KeyboardDevice::SetBufferSize(std::size_t events)
{
    buffer.SetCapacity(events);
    return true;
}

bool KeyboardDevice::StartReading()
{
    if (!reading) {
        // Cleared only on the change to reading: a repeated start keeps the events still waiting.
        buffer.Clear();
        reading = true;
    }
    return true;
}

void KeyboardDevice::StopReading()
{
    reading = false;
    buffer.Clear();
}

InputResult KeyboardDevice::ReadBuffered(std::vector<KeyEvent>& events, std::size_t maxEvents)
{
    events.clear();
    if (!reading)
        return InputResult::NotReading;
    return buffer.Read(events, maxEvents);
}

InputResult KeyboardDevice::ReadState(std::array<std::uint8_t, 256>& state)
{
    // Cleared before the check, so a refused read shows all keys up instead of stale ones.
    state.fill(0);
    if (!reading)
        return InputResult::NotReading;
    std::copy(InputHub::KeyState(), InputHub::KeyState() + 256, state.begin());
    return InputResult::Ok;
}

bool KeyboardDevice::IsVirtualKeyDown(int virtualKey)
{
    return InputHub::IsVirtualKeyDown(virtualKey);
}

void KeyboardDevice::Deliver(const KeyEvent& event)
{
    if (reading)
        buffer.Push(event);
}

} // namespace platform
