/*
 * Polls the configuration for debug commands that are waiting and writes their answers to the log.
 * A command waits while its idle flag is false; setting the flag back to true is what keeps the
 * next call from answering it again. The checks are independent, so one call can answer several
 * commands.
 */
#include "game/app/DebugCommands.h"

#include "engine/Engine.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureManager.h"

#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>

namespace Corvalid {

// The engine's configuration, log and shader manager must exist before the call, even when no
// command waits.
void DebugCommands::Answer(VantorEngine::Engine* engine)
{
    VantorEngine::Config* config = engine->config;
    VantorEngine::Log* log = engine->log;
    VantorEngine::TextureManager* textures = engine->shaderManager->GetTextureManager();
    if (!config->IsCommandIdle("d_get_used_video_memory_size")) {
        config->SetCommandIdle("d_get_used_video_memory_size", true);
        std::ostringstream text;
        // Dividing by the double 1048576.0 keeps the fraction: a size of 1572864 prints as 1.50.
        text << std::fixed << std::setprecision(2) << textures->GetUsedVideoMemorySize() / 1048576.0;
        log->Message("Video Memory Used: " + text.str() + " Mb");
    }
    if (!config->IsCommandIdle("d_get_manages_occupation")) {
        config->SetCommandIdle("d_get_manages_occupation", true);
        // Generic because the tables hold different types; it needs only their liveIndices.
        const auto count = [](const auto& table) { return std::to_string(table.liveIndices.size()); };
        log->Message("Occuped shaders indices count: " + count(engine->shaderManager->shaders));
        log->Message("Occuped shaders descriptors indices count: " + count(engine->shaderManager->descriptors));
        log->Message("Occuped textures indices count: " + count(textures->textures));
        log->Message("Occuped models indices count: " + count(engine->modelManager->models));
        // The engine may run without a sound manager, which counts as 0.
        log->Message("Occuped sounds indices count: " +
                     (engine->soundManager ? count(engine->soundManager->sounds) : std::string("0")));
    }
    if (!config->IsCommandIdle("d_get_loaded_textures")) {
        config->SetCommandIdle("d_get_loaded_textures", true);
        // Numbers the textures from 0 in visiting order, so it is not their index in the table.
        int32_t position = 0;
        textures->textures.ForEach([&](VantorEngine::Texture2D* texture) {
            log->Message("Texture " + std::to_string(position++) + ": " + texture->key);
        });
    }
}

} // namespace Corvalid
