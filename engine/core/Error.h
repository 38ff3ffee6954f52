#pragma once
// The root of the system's exceptions: one message, read by every handler.
#include <string>

namespace VantorEngine {

class Error {
public:
    explicit Error(const std::string& message);
    virtual ~Error();

    std::string message;
};

} // namespace VantorEngine
