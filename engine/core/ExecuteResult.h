#pragma once
// What became of one console line.
#include <cstdint>
#include <string>

namespace VantorEngine {

struct ExecuteResult {
    // The codes of Config::ExecuteLine; 1 is not used.
    static constexpr int32_t Done = 0;
    static constexpr int32_t ReadOnly = 2;
    static constexpr int32_t NoValue = 3;
    static constexpr int32_t Unknown = 4;
    static constexpr int32_t Empty = 5;

    int32_t code = Empty;
    // The line's name in lower case.
    std::string name;
};

} // namespace VantorEngine
