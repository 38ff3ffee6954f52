#pragma once
// A file could not be opened, read or written, or its contents are not in the
// expected format.
#include "engine/core/Error.h"

namespace VantorEngine {

class FileError : public Error {
public:
    explicit FileError(const std::string& message);
};

} // namespace VantorEngine
