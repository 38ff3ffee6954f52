#pragma once
// A level as a person writes it: a small text file of "key value" lines, a
// legend of letters for block types, grids of letters and single blocks.
//
//   // comment to the end of the line
//   field basic.fld                 the level's settings (see the README)
//   environment lagoon.txt
//   plants lagoon.ptf
//   lighting lagoon.txt
//   texture_pack 0
//   rocket_threshold 0
//   reference_time 40
//   frames 2                        keyframes of every path (at least 2)
//   speed 0.5                       keyframes per second
//   legend R brick_red              letter R stands for type brick_red
//   legend L brick_red bonus=life   ... with block options (not name=)
//   grid -60 60 12 8 0              left x, top y, column step, row step, z
//   RRRR.RRRR                       one row per line, '.' or ' ' empty
//   end
//   block brick_hard2 0 30 0 name=h bonus=life
//   block brick_red 0 30 6 on=h fixed path=0,0,0;20,0,0;0,0,0 turn=0;90;0
//
// Block options: name=N (for on=), on=N[,N] (rests on those blocks),
// fixed, bonus=<life|bat_increase|bat_decrease|speed_up|slow_down|split|
// super|barrier|torpedo|rocket>, channel=0..3, open (a chest that starts
// open), texture=F and opacity=F (instance texture files), path= one
// x,y,z offset per keyframe, turn= one angle about z in degrees per
// keyframe. Paths and turns have exactly "frames" entries.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace ContentKit {

struct SourceBlock {
    std::string type;
    std::array<float, 3> position{};
    std::string name;
    std::vector<std::string> on;
    bool fixed = false;
    int32_t bonus = -1;   // 0 .. 9, -1 none
    int32_t channel = -1; // 0 .. 3, -1 none
    bool open = false;
    std::string texture;
    std::string opacity;
    std::vector<std::array<float, 3>> path; // empty: stands still
    std::vector<float> turn;                // degrees about z; empty: no turn
    int line = 0;
};

struct LevelSource {
    std::string file;
    std::string field;
    std::string environment;
    std::string plants;
    std::string lighting;
    int32_t texturePack = 0;
    int32_t rocketThreshold = 0;
    float referenceTime = 60.0f;
    uint32_t frames = 2;
    float speed = 1.0f;
    std::vector<SourceBlock> blocks;
};

// A line of a source that cannot be read: "<file>:<line>: <what>".
class LevelSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LevelSourceReader {
public:
    static LevelSource Parse(const std::string& text, const std::string& file);
    static LevelSource ReadFile(const std::string& hostPath);
    // 0 .. 9 for the bonus names above, -1 for any other.
    static int32_t BonusIndex(const std::string& name);
};

} // namespace ContentKit
