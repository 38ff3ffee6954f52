/*
 * Keeps message and reason apart until a report joins them.
 */
#include "engine/core/FileError.h"

namespace VantorEngine {

FileError::FileError(const std::string& message, const std::string& reason) : Error(message), reason(reason) {}

std::string FileError::Explained() const
{
    // An empty reason adds no colon.
    return reason.empty() ? message : message + ": " + reason;
}

} // namespace VantorEngine
