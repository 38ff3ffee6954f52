#pragma once
// What a frame of the first screen shows, told apart by probes of each
// picture: a portal logo a test installs is plain red, the studio's logo has
// its brass ring's top at (400, 450), the game's logo its wave at (478, 236),
// and the loading screen water in its upper corner. Frames of 800 x 600
// pixels, 4 bytes each (blue, green, red, alpha), bottom row first.
#include "tests/engine/gui/GUITestEngine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace MenusTest {

// "portal", "studio", "game", "loading", or empty for a frame between them.
inline std::string FirstScreenPicture(const std::vector<uint8_t>& pixels)
{
    auto at = [&](int x, int y) {
        const uint8_t* p = &pixels[(size_t(y) * 800 + size_t(x)) * 4];
        return GUITest::Rgb{p[2], p[1], p[0]};
    };
    const GUITest::Rgb centre = at(400, 300), ring = at(400, 450), wave = at(478, 236), corner = at(20, 560);
    if (centre.r > 40 && centre.g < centre.r / 3 && centre.b < centre.r / 3)
        return "portal";
    if (corner.b > 30 && corner.b > corner.r)
        return "loading";
    if (ring.r > 70 && ring.g > ring.b + 30)
        return "studio";
    if (wave.b > 50 && wave.g > wave.r)
        return "game";
    return "";
}

} // namespace MenusTest
