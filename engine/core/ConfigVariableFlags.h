#pragma once
// How a console variable behaves beyond its type: read-only variables refuse
// console lines and the settings file (the program still sets them), saved
// ones are written to the settings file. Combined with |.
#include <cstdint>

namespace VantorEngine {

enum class ConfigVariableFlags : uint32_t {
    None = 0,
    ReadOnly = 1u << 0,
    Saved = 1u << 1,
};

constexpr ConfigVariableFlags operator|(ConfigVariableFlags a, ConfigVariableFlags b)
{
    return static_cast<ConfigVariableFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

constexpr bool HasFlag(ConfigVariableFlags flags, ConfigVariableFlags flag)
{
    return (static_cast<uint32_t>(flags) & static_cast<uint32_t>(flag)) != 0;
}

} // namespace VantorEngine
