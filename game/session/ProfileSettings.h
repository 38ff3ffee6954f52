#pragma once
// A player's settings as stored in the profile: 32 bytes, byte for byte,
// little-endian, the bytes between the fields zero.
#include <cstdint>

namespace Corvalid {

#pragma pack(push, 1)
struct ProfileSettings {
    uint8_t fullscreen = 1; // "v_fullscreen"
    uint8_t padding0[3] = {0, 0, 0};
    float soundVolume = 1.0f;
    float musicVolume = 1.0f;
    float batSpeed = 1.0f;     // "c_bat_speed"
    int32_t aquariumIndex = 0; // "ss_aquarium_index"
    int32_t exitMode = 0;      // "ss_exit_mode"
    uint8_t showCursor = 0;    // "ss_show_cursor"
    uint8_t padding1[3] = {0, 0, 0};
    float saverMusicVolume = 1.0f; // "ss_music_volume"
};
#pragma pack(pop)

static_assert(sizeof(ProfileSettings) == 32, "the settings block is 32 packed bytes");

} // namespace Corvalid
