#pragma once
// Applies a preset file of console lines ("data\config\low.ini",
// "medium.ini", "high.ini": one variable per line, its name, a space and its
// value, "//" comments allowed) to the configuration and saves the settings
// file. Its constructor does all the work.
#include <string>

namespace VantorEngine {
class Config;
class FileManager;
class Log;
} // namespace VantorEngine

namespace Corvalid {

class ConfigApplier {
public:
    // A "v_mode" line is applied only with applyVideoMode, and then issues
    // "g_update_video_mode" when it changes the mode. A file that cannot be
    // read is logged; what was applied before stays, and the settings file is
    // saved all the same.
    ConfigApplier(const std::string& fileName, VantorEngine::Log* log, VantorEngine::FileManager* fileManager,
                  VantorEngine::Config* config, bool applyVideoMode);
    virtual ~ConfigApplier();
    ConfigApplier(const ConfigApplier&) = delete;
    ConfigApplier& operator=(const ConfigApplier&) = delete;

    // The preset file of a quality (0 low, 1 medium, 2 high; others clamp).
    static std::string PresetFile(int quality);

    VantorEngine::Log* log;
    VantorEngine::FileManager* fileManager;
    VantorEngine::Config* config;
};

} // namespace Corvalid
