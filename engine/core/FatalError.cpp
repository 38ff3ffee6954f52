/*
 * Adds no state to Error, whose handlers catch this type too.
 */
#include "engine/core/FatalError.h"

namespace VantorEngine {

FatalError::FatalError(const std::string& message) : Error(message) {}

} // namespace VantorEngine
