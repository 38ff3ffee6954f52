/*
 * Turns the words of a scenery file into checked values. The number readers all draw on Word, so a
 * file that ends early is caught in one place.
 */
#include "game/scenery/SceneryText.h"

#include "engine/core/FileError.h"
#include "engine/core/FileTextual.h"
#include "engine/core/StringUtils.h"
#include "platform/folders/HostPath.h"

#include <cstdlib>

namespace Corvalid {

using VantorEngine::FileError;

std::string SceneryText::Word()
{
    std::string token;
    if (!file.ReadToken(token))
        throw FileError("File \"" + platform::ToShownPath(path) + "\" ends too early");
    return token;
}

int32_t SceneryText::Int()
{
    // Text that is no number counts as 0 here; only a missing word is an error.
    return static_cast<int32_t>(std::atoi(Word().c_str()));
}

float SceneryText::Float()
{
    return VantorEngine::StringToFloat(Word());
}

VantorEngine::Color SceneryText::Colour255()
{
    // Read into locals because C++ doesn't fix the order in which function arguments are
    // evaluated, which could swap the channels.
    const float r = Float();
    const float g = Float();
    const float b = Float();
    return VantorEngine::Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
}

int32_t SceneryText::Count(const char* what, int32_t limit)
{
    const int32_t count = Int();
    if (count < 0 || count > limit)
        throw FileError("File \"" + platform::ToShownPath(path) + "\" has " + std::to_string(count) + " " + what +
                        ", expected 0 to " + std::to_string(limit));
    return count;
}

} // namespace Corvalid
