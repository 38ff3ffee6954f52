#pragma once
// Answers the debug commands "d_get_used_video_memory_size",
// "d_get_manages_occupation" and "d_get_loaded_textures" with log lines, once
// per issue of each.
namespace VantorEngine {
class Engine;
} // namespace VantorEngine

namespace Corvalid {

class DebugCommands {
public:
    static void Answer(VantorEngine::Engine* engine);
};

} // namespace Corvalid
