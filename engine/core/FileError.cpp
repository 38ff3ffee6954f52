#include "engine/core/FileError.h"

namespace VantorEngine {

FileError::FileError(const std::string& message) : Error(message) {}

} // namespace VantorEngine
