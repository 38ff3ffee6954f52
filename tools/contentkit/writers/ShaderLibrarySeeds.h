#pragma once
// Shader libraries for the fuzz target of the library reader: every stage type.
#include <string>
#include <utility>
#include <vector>

namespace ContentKit {

std::vector<std::pair<std::string, std::string>> ShaderLibrarySeeds();

} // namespace ContentKit
