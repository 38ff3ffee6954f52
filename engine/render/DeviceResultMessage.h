#pragma once
// The texts the render device's result codes are logged with.
#include <cstdint>

namespace VantorEngine {

// The description of a failed device result, or null for a code without one
// (the device's own drawing codes have none).
const char* DeviceResultMessage(int32_t code);

} // namespace VantorEngine
