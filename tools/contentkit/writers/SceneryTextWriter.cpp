/*
 * Builds three kinds of scenery text in memory and, as a separate step, stores finished text
 * through WriteFileAtomically. A builder that meets a value beyond its limits throws, so a refused
 * record yields no partial text. Floats go through Number, colours through Colour and names
 * through Word, which keeps the values of a line apart as single words. Each list is preceded by
 * its count, and lines end in CR LF.
 */
#include "tools/contentkit/writers/SceneryTextWriter.h"

#include "tools/contentkit/writers/AtomicFile.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace ContentKit {

namespace {

std::string Number(float value)
{
    // Whole values below ten million print without point or exponent, so 255.0 gives "255"; the
    // rest get up to seven significant digits, so 0.1f gives "0.1". The bound also keeps infinity,
    // which equals its own floor, away from the integer cast.
    if (std::floor(value) == value && std::fabs(value) < 1e7f)
        return std::to_string(static_cast<long long>(value));
    std::ostringstream out;
    out.precision(7);
    out << value;
    return out.str();
}

std::string Colour(const Rgb255& colour)
{
    return Number(colour[0]) + " " + Number(colour[1]) + " " + Number(colour[2]);
}

// A name is one word of the file: nothing empty, no white space, no comment.
const std::string& Word(const std::string& name)
{
    // A single slash passes, so a name like a/b is accepted.
    if (name.empty() || name.find_first_of(" \t\r\n") != std::string::npos || name.find("//") != std::string::npos)
        throw std::invalid_argument("not a single word: \"" + name + "\"");
    return name;
}

std::string ModelHead(const EnvironmentModelLine& line)
{
    std::string text = Word(line.name) + " " + (line.textured ? "1" : "0");
    // The flag decides how many words follow. An untextured model ends at "name 0", and its
    // texture and opacity are neither written nor checked; a textured one with an empty texture
    // name throws in Word.
    if (line.textured)
        text += " " + Word(line.texture) + " " + (line.opacity.empty() ? std::string("none") : Word(line.opacity));
    return text;
}

} // namespace

std::string SceneryTextWriter::BuildLighting(const LightingRecord& record)
{
    // The limit is inclusive: 256 lights pass, 257 throw.
    if (record.lights.size() > static_cast<size_t>(MaxLights))
        throw std::invalid_argument("too many lights");
    std::string text = "// ambient colour\r\n" + Colour(record.ambient) + "\r\n";
    text += "// lights: position, ambient, diffuse, specular, attenuation\r\n";
    text += std::to_string(record.lights.size()) + "\r\n";
    for (const LightingLight& light : record.lights) {
        text += Number(light.position.x) + " " + Number(light.position.y) + " " + Number(light.position.z) + "\r\n";
        text += Colour(light.ambient) + "\r\n" + Colour(light.diffuse) + "\r\n" + Colour(light.specular) + "\r\n";
        text += Number(light.attenuation[0]) + " " + Number(light.attenuation[1]) + " " + Number(light.attenuation[2]) +
                "\r\n";
    }
    return text;
}

std::string SceneryTextWriter::BuildEnvironment(const EnvironmentRecord& record)
{
    if (record.backgroundModels.size() > static_cast<size_t>(MaxModelsPerList) ||
        record.sceneModels.size() > static_cast<size_t>(MaxModelsPerList))
        throw std::invalid_argument("too many models");
    std::string text = "// background colour\r\n" + Colour(record.background) + "\r\n";
    text += "// background models: name, textured, [texture opacity]\r\n";
    text += std::to_string(record.backgroundModels.size()) + "\r\n";
    // Background lines end after the head, so speed and the other scene fields set on such a model
    // are ignored.
    for (const EnvironmentModelLine& line : record.backgroundModels)
        text += ModelHead(line) + "\r\n";
    text += "// scene models: name, textured, [texture opacity], speed, late, depth test, lighting, caustic, "
            "caustic scale\r\n";
    text += std::to_string(record.sceneModels.size()) + "\r\n";
    // The order must match the column comment above. An untextured model "rock" with default
    // settings gives "rock 0 0 0 1 1 0 1".
    for (const EnvironmentModelLine& line : record.sceneModels)
        text += ModelHead(line) + " " + Number(line.speed) + " " + (line.late ? "1" : "0") + " " +
                (line.depthTest ? "1" : "0") + " " + (line.lighting ? "1" : "0") + " " + (line.caustic ? "1" : "0") +
                " " + Number(line.causticScale) + "\r\n";
    return text;
}

std::string SceneryTextWriter::BuildFish(const FishDescription& fish)
{
    // FishAtlasCells is a count, so the highest valid index is one less.
    if (fish.atlasCell < 0 || fish.atlasCell >= FishAtlasCells)
        throw std::invalid_argument("fish atlas cell outside 0 to 28");
    return Word(fish.model) + "\r\n" + std::to_string(fish.atlasCell) + "\r\n";
}

bool SceneryTextWriter::Write(const std::string& hostPath, const std::string& text)
{
    // The text is not checked here; the limits hold only for text that came from the builders.
    return WriteFileAtomically(hostPath, text);
}

} // namespace ContentKit
