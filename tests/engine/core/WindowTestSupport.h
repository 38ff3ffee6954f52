#pragma once
// What the window and input tests share: a disabled log, a configuration with
// the engine's variables (no settings file), and a pump that dispatches every
// pending message the way the program's loop does, and the platform's names of
// the keys and buttons they press through its test seam.
#include "engine/core/Config.h"
#include "engine/core/Log.h"

#include "platform/input/DeviceKey.h"
#include "platform/window/MessagePump.h"

#include <memory>

namespace WindowTestSupport {

// Keys and mouse buttons by their device codes.
namespace DeviceKey = platform::DeviceKey;
namespace DeviceButton = platform::DeviceButton;

inline void PumpMessages()
{
    platform::Message message;
    while (platform::MessagePump::Peek(message))
        platform::MessagePump::Dispatch(message);
}

struct Services {
    VantorEngine::Log log{"", "window", "Test", false, false};
    VantorEngine::Config config{"", "", &log, nullptr, nullptr, "", false, false, false};

    bool ExitIssued() const { return !config.IsCommandIdle("exit"); }
};

} // namespace WindowTestSupport
