#pragma once
// One entry of the log as written: its kind and its text, prefixes and line
// breaks included.
#include <cstdint>
#include <string>

namespace VantorEngine {

// The kind of a log entry; it picks the entry's colour.
enum class LogMessageType : int32_t {
    Message = 0, // white, written without a colour tag
    Warning = 1, // grey
    Error = 2,   // red
    Fatal = 3,   // red
};

struct LogMessage {
    LogMessageType type;
    std::string text;
};

} // namespace VantorEngine
