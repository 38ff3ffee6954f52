#pragma once
#include <string>

namespace ContentKit {

// Writes bytes to a host path: parent folders are created, the bytes go to a
// file beside the target which is then renamed over it, so a failed write
// never leaves a half-written file. Returns false on any failure.
bool WriteFileAtomically(const std::string& hostPath, const std::string& bytes);

} // namespace ContentKit
