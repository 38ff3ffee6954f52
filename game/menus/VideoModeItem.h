#pragma once
// One entry of the options window's resolution list: its text ("800x600"),
// width and height in pixels.
#include <cstdint>
#include <string>

namespace Corvalid {

struct VideoModeItem {
    std::string text;
    int32_t width = 0;
    int32_t height = 0;
};

} // namespace Corvalid
