#pragma once
// Token reading shared by the scenery's text files (lighting, environment,
// fish descriptions). Unlike the plain text reader, a missing word is an
// error: a file cut short must fail its level instead of yielding zeros.
#include "engine/core/Color.h"

#include <cstdint>
#include <string>

namespace VantorEngine {
class FileTextual;
}

namespace Corvalid {

class SceneryText {
public:
    SceneryText(VantorEngine::FileTextual& file, const std::string& path) : file(file), path(path) {}

    // Each throws FileError naming the file when no word is left.
    std::string Word();
    int32_t Int();
    float Float();
    // Three numbers on a 0 to 255 scale, as a colour of alpha 1.
    VantorEngine::Color Colour255();
    // A count of records that must lie within 0 .. limit; a negative or larger
    // count throws FileError.
    int32_t Count(const char* what, int32_t limit);

private:
    VantorEngine::FileTextual& file;
    std::string path;
};

} // namespace Corvalid
