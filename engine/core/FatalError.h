#pragma once
// Thrown only by Log::Fatal after "PROGRAM ABORTING: " has been logged; the
// program's entry point catches it and shows the message.
#include "engine/core/Error.h"

namespace VantorEngine {

class FatalError : public Error {
public:
    explicit FatalError(const std::string& message);
};

} // namespace VantorEngine
