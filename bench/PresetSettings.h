#pragma once
// The settings file of a fresh user folder at a graphics preset, as the first
// start leaves it once its quality detection chose that preset: a window of
// the given mode, the detection done with that quality, and the lines of the
// installed preset file. The game reads it when it starts, so its device and
// every texture are made at the preset, as in each later start of the game
// program. Extra lines (settings changed by hand) follow the preset's.
#include "game/session/ConfigApplier.h"

#include "engine/core/StringUtils.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace BenchSupport {

inline std::string PresetSettings(const std::filesystem::path& installFolder, int quality, const std::string& mode,
                                  const std::string& extraLines = "")
{
    std::string text = "v_fullscreen 0\r\nv_mode " + mode + "\r\nr_graphics_auto_detected 1\r\nr_graphics_quality " +
                       std::to_string(quality) + "\r\n";
    std::string name = Corvalid::ConfigApplier::PresetFile(quality);
    std::replace(name.begin(), name.end(), '\\', '/');
    std::ifstream preset(installFolder / name);
    std::string line;
    while (std::getline(preset, line)) {
        line = line.substr(0, line.find("//"));
        VantorEngine::TrimRight(line);
        // The window's mode is the one given.
        if (!line.empty() && VantorEngine::ToLowerCopy(line).find("v_mode") == std::string::npos)
            text += line + "\r\n";
    }
    return text + extraLines;
}

// Writes the settings into the user-data folder the game reads them from.
inline void WritePresetSettings(const std::filesystem::path& userDataFolder, const std::string& settings)
{
    const std::filesystem::path folder = userDataFolder / "Brindlecraft" / "Saltmere";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Saltmere.ini", std::ios::binary) << settings;
}

} // namespace BenchSupport
