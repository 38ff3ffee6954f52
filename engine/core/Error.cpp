/*
 * Copies the text into the exception, so it outlives the caller's string.
 */
#include "engine/core/Error.h"

namespace VantorEngine {

Error::Error(const std::string& message) : message(message) {}

Error::~Error() = default;

} // namespace VantorEngine
