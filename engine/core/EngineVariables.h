#pragma once
// The storage of the engine's own console variables. It lives inside the
// configuration; the render system, the sound system, the input, the window
// and the application object keep a pointer to it and read its fields directly.
#include <cstdint>
#include <string>

namespace VantorEngine {

struct EngineVariables {
    bool s_stop_engine = false;
    std::string v_mode;
    bool v_fullscreen = false;
    bool v_vsync = true;
    float v_brightness = 1.0f;
    float v_contrast = 1.0f;
    float v_gamma = 1.0f;
    bool r_use_mip_mapping = true;
    bool r_show_octree_nodes = false;
    bool r_show_faces_edges = false;
    bool r_show_faces_normals = false;
    bool r_show_mip_maps = false;
    int32_t r_texture_anisotropy = 1;
    bool c_invert_mouse = false;
    int32_t sc_take_screenshot_format = 0;
    float t_engine_speed = 1.0f;
    float s_volume = 1.0f;
};

} // namespace VantorEngine
