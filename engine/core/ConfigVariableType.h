#pragma once
// The kind of value a console variable holds; a command holds none.
#include <cstdint>

namespace VantorEngine {

enum class ConfigVariableType : int32_t {
    Int = 0,    // 32-bit signed
    Float = 1,  // 32-bit
    Bool = 2,   // one byte, 0 or 1
    String = 3, // narrow string
    Command = 4 // no value: issued by one part of the program, handled by another
};

} // namespace VantorEngine
