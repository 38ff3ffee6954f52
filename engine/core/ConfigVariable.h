#pragma once
// One console variable or command as the configuration keeps it. The value
// itself lives in its owner's storage; the configuration only points at it.
#include "engine/core/ConfigVariableType.h"

#include <string>

namespace VantorEngine {

struct ConfigVariable {
    ConfigVariableType type = ConfigVariableType::Int;
    // Console lines cannot change the value; SetValue and the owner can.
    bool readOnly = false;
    // The value is written to the settings file.
    bool saved = false;
    // int32_t, float, bool or std::string of the owner; none for commands.
    void* storage = nullptr;
    std::string defaultText;
    // Commands: true while not issued (or already handled).
    bool idle = true;
    // The owner has gone: storage must not be touched, keptText holds the value.
    bool detached = false;
    std::string keptText;
    // Int and float values are kept within [minimum, maximum] once limited.
    bool limited = false;
    float minimum = 0.0f;
    float maximum = 0.0f;
    // A limited int outside its range takes its default instead of the nearer end.
    bool outsideTakesDefault = false;
};

} // namespace VantorEngine
