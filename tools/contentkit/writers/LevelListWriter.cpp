/*
 * Composes the level lists as text, each value going through Line, which adds the comment and the
 * line end. File and environment names pass through Word first, so a bad name throws before any
 * text is returned. The order of the lines is the format: the comments only help a human reader,
 * so moving a line changes its meaning.
 */
#include "tools/contentkit/writers/LevelListWriter.h"

#include <charconv>
#include <stdexcept>

namespace ContentKit {

namespace {

const char* const LineEnd = "\r\n";

// Returns the word unchanged, so the check can sit right inside a Line call.
std::string Word(const std::string& word)
{
    if (word.empty() || word.find_first_of(" \t\r\n") != std::string::npos)
        throw std::invalid_argument("level list word \"" + word + "\" is empty or holds white space");
    return word;
}

std::string Number(float value)
{
    // The longest float has 39 digits before the point, so with a sign and two decimals it needs
    // 43 characters.
    char digits[64];
    // Unlike printf, to_chars ignores the locale and so always writes a point: 42.5 becomes
    // "42.50". It adds no terminating zero, hence the string is built from the end pointer.
    const auto result =
        std::to_chars(digits, digits + sizeof digits, static_cast<double>(value), std::chars_format::fixed, 2);
    return std::string(digits, result.ptr);
}

void Line(std::string& out, const std::string& value, const std::string& comment)
{
    out += value + "  // " + comment + LineEnd;
}

} // namespace

std::string WriteStageCount(int32_t stageCount)
{
    std::string out;
    Line(out, std::to_string(stageCount), "stages");
    return out;
}

std::string WriteStageLevels(const LevelListStage& stage)
{
    std::string out;
    Line(out, std::to_string(stage.levels.size()), "levels");
    Line(out, Word(stage.fieldFile), "field");
    Line(out, stage.perLevelEnvironment ? "1" : "0", "environment per level");
    // The environment appears either once here or once inside each level, never in both places;
    // the flag written just before tells which.
    if (!stage.perLevelEnvironment)
        Line(out, Word(stage.environmentName), "environment");
    for (size_t i = 0; i < stage.levels.size(); ++i) {
        const LevelListLevel& level = stage.levels[i];
        out += std::string("// level ") + std::to_string(i) + LineEnd;
        if (stage.perLevelEnvironment)
            Line(out, Word(level.environmentName), "environment");
        Line(out, Word(level.plantsFile), "plants");
        Line(out, Word(level.lightingFile), "lighting");
        Line(out, std::to_string(level.texturePack), "texture pack");
        Line(out, std::to_string(level.rocketThreshold), "rocket threshold");
        Line(out, Number(level.referenceTime), "reference time, s");
    }
    // Written as a whole number, unlike the levels' own times, which carry two decimals.
    Line(out, std::to_string(stage.referenceTime), "stage reference time, s");
    return out;
}

} // namespace ContentKit
