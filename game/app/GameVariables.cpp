#include "game/app/GameVariables.h"

#include "engine/core/Config.h"

#include <cstdint>
#include <limits>
#include <string>

namespace Corvalid {

void GameVariables::Register(VantorEngine::Config* config)
{
    using Type = VantorEngine::ConfigVariableType;
    struct Variable {
        const char* name;
        Type type;
        const char* defaultText;
        void* storage;
    };
    const Variable table[] = {
        {"d_get_used_video_memory_size", Type::Command, "", nullptr},
        {"d_get_manages_occupation", Type::Command, "", nullptr},
        {"d_get_loaded_textures", Type::Command, "", nullptr},
        {"ui_custom_cursor", Type::Bool, "0", &ui_custom_cursor},
        {"d_show_statistics", Type::Bool, "0", &d_show_statistics},
        {"g_update_video_mode", Type::Command, "", nullptr},
        {"c_bat_speed", Type::Float, "0.4", &c_bat_speed},
        {"r_graphics_auto_detected", Type::Bool, "0", &r_graphics_auto_detected},
        {"r_graphics_quality", Type::Int, "2", &r_graphics_quality},
        {"r_geometry_detail", Type::Int, "1", &r_geometry_detail},
        {"r_environment_detail", Type::Int, "1", &r_environment_detail},
        {"r_block_fragments", Type::Bool, "1", &r_block_fragments},
        {"r_chest_glow", Type::Bool, "1", &r_chest_glow},
        {"r_caustic", Type::Bool, "1", &r_caustic},
        {"r_shadows", Type::Bool, "1", &r_shadows},
        {"r_plankton", Type::Bool, "1", &r_plankton},
        {"r_particles", Type::Bool, "1", &r_particles},
        {"r_fish", Type::Bool, "1", &r_fish},
        {"i_aquarium_index", Type::Int, "0", &i_aquarium_index},
        {"ss_aquarium_index", Type::Int, "4", &ss_aquarium_index},
        {"ss_exit_mode", Type::Int, "2", &ss_exit_mode},
        {"ss_show_cursor", Type::Bool, "1", &ss_show_cursor},
        {"ss_music_volume", Type::Float, "0.225", &ss_music_volume},
    };
    for (const Variable& v : table) {
        const bool command = v.type == Type::Command;
        const bool readOnly = std::string(v.name) == "i_aquarium_index";
        using Flags = VantorEngine::ConfigVariableFlags;
        const Flags flags = (readOnly ? Flags::ReadOnly : Flags::None) | (command ? Flags::None : Flags::Saved);
        config->Register(v.name, v.defaultText, v.type, flags, v.storage);
    }
}

void GameVariables::Limit(VantorEngine::Config* config)
{
    config->SetRange("c_bat_speed", 0.0f, 1.0f);
    config->SetRange("ss_music_volume", 0.0f, 1.0f);
    config->SetRange("r_graphics_quality", 0.0f, 2.0f);
    // Block models: 0 the low-polygon ones, 1 the high ones. Environment: 0
    // the low data without plants, 1 and 2 (the high preset's) the high data
    // with them.
    config->SetRange("r_geometry_detail", 0.0f, 1.0f);
    config->SetRange("r_environment_detail", 0.0f, 2.0f);
    config->SetRange("ss_aquarium_index", 0.0f, 4.0f);
    // The count of aquarium loads with changing tanks, which only rises.
    config->SetRange("i_aquarium_index", 0.0f, static_cast<float>(std::numeric_limits<int32_t>::max()));
    // A rule beyond the five would let no input end the screensaver: such a
    // value takes the default rule (Escape), not the nearer of the five.
    config->SetChoices("ss_exit_mode", 5);
}

} // namespace Corvalid
