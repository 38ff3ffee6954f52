#pragma once
// A file could not be opened, read or written, or its contents are not in the
// expected format.
#include "engine/core/Error.h"

namespace VantorEngine {

class FileError : public Error {
public:
    explicit FileError(const std::string& message, const std::string& reason = std::string());

    // The system's word for why, when it gave one ("No space left on device").
    std::string reason;
    // The message followed by the reason, for reports to the user.
    std::string Explained() const;
};

} // namespace VantorEngine
