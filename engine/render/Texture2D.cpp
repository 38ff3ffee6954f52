/*
 * Sets up the common texture state; mip mapping is decided once here, so changing the variable
 * later leaves existing textures as they are.
 */
#include "engine/render/Texture2D.h"

#include "engine/core/Config.h"

namespace VantorEngine {

Texture2D::Texture2D(Log* log, MemoryManager* memoryManager, Config* config, const std::string& key, bool mipMapRequest)
    : log(log), memoryManager(memoryManager), config(config), engineVariables(&config->engineVariables), key(key),
      mipMapped(mipMapRequest && config->engineVariables.r_use_mip_mapping)
{}

Texture2D::~Texture2D() = default;

} // namespace VantorEngine
