#pragma once
// The game's console variables and debug commands: their storage, and their
// registration with the engine's configuration. The settings file's values
// arrive here at start-up and are saved from here when the engine is deleted.
#include <cstdint>

namespace VantorEngine {
class Config;
} // namespace VantorEngine

namespace Corvalid {

class GameVariables {
public:
    // Registers every variable and command in a fixed order; every variable
    // is saved in the settings file, no command is.
    void Register(VantorEngine::Config* config);
    // The variables whose values mean something only within a range keep to
    // it. Called before Register, so that a value the settings file holds
    // for them is read within its range.
    static void Limit(VantorEngine::Config* config);

    bool ui_custom_cursor = false;
    bool d_show_statistics = false;
    float c_bat_speed = 0.4f;
    bool r_graphics_auto_detected = false;
    int32_t r_graphics_quality = 2;
    int32_t r_geometry_detail = 1;
    int32_t r_environment_detail = 1;
    bool r_block_fragments = true;
    bool r_chest_glow = true;
    bool r_caustic = true;
    bool r_shadows = true;
    bool r_plankton = true;
    bool r_particles = true;
    bool r_fish = true;
    // Set by the program alone, never by a console line, and kept in the
    // settings file so that the tanks take their turns over runs.
    int32_t i_aquarium_index = 0;
    int32_t ss_aquarium_index = 4;
    int32_t ss_exit_mode = 2;
    bool ss_show_cursor = true;
    float ss_music_volume = 0.225f;
};

} // namespace Corvalid
