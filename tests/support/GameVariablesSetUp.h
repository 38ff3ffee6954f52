#pragma once
// The game's console variables in a test's configuration, registered through
// the game's own table with the game's defaults and flags, then set to what
// the test needs over those defaults: a fixture that shows the menus sets
// "r_graphics_auto_detected 1", so that no screen starts the graphics check
// of a first start. The storage outlives the configuration, as the game's
// does.
#include "engine/core/Config.h"
#include "game/app/GameVariables.h"

#include <initializer_list>

namespace TestSupport {

// A value a test needs in place of the variable's default.
struct ConsoleValue {
    const char* name;
    const char* value;
};

inline void RegisterGameVariables(Corvalid::GameVariables& variables, VantorEngine::Config& config,
                                  std::initializer_list<ConsoleValue> values = {})
{
    variables.Register(&config);
    for (const ConsoleValue& v : values)
        config.SetValue(v.name, v.value);
}

} // namespace TestSupport
