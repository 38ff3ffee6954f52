#pragma once
// Writes particle files ("VTPSF"). The content is the engine's own record of
// a particle file, so a file written here reads back field for field.
#include "engine/render/ParticleFile.h"

#include <string>

namespace ContentKit {

// The bytes of a particle file: version 203 leaves out the speed spread keys;
// every other version is written in the layout of 204 (tests write versions
// the reader must refuse). The header's total size is the real size.
std::string BuildParticleFile(const VantorEngine::ParticleFile& content);

// Writes the file to a host path (folders created, never half written).
bool WriteParticleFile(const std::string& hostPath, const VantorEngine::ParticleFile& content);

} // namespace ContentKit
