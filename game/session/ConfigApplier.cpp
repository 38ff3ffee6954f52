/*
 * Feeds a preset file line by line to the configuration, holding back or following up the video
 * mode lines, and then saves the settings.
 */
#include "game/session/ConfigApplier.h"

#include "engine/core/Config.h"
#include "engine/core/FileError.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"

#include <memory>

namespace Corvalid {

ConfigApplier::ConfigApplier(const std::string& fileName, VantorEngine::Log* log,
                             VantorEngine::FileManager* fileManager, VantorEngine::Config* config, bool applyVideoMode)
    : log(log), fileManager(fileManager), config(config)
{
    try {
        std::unique_ptr<VantorEngine::FileTextual> file(fileManager->OpenTextual(fileName, false));
        std::string line;
        while (file->ReadLine(line, true, false)) {
            // The whole line is lowered, its value included, so the search for the mode's name
            // ignores case.
            VantorEngine::ToLower(line);
            if (line.find("v_mode") == std::string::npos) {
                config->ExecuteLine(line);
                continue;
            }
            if (!applyVideoMode)
                continue;
            // The mode is compared before and after the line runs, both in lower case, so a preset
            // that names the current mode asks for no mode update.
            const std::string before = VantorEngine::ToLowerCopy(config->GetValueString("v_mode"));
            config->ExecuteLine(line);
            if (VantorEngine::ToLowerCopy(config->GetValueString("v_mode")) != before)
                config->SetCommandIdle("g_update_video_mode", false);
        }
    } catch (const VantorEngine::FileError& error) {
        log->Error(error.message);
    }
    // Stands outside the try block so that the save also follows a file error.
    config->Save();
}

ConfigApplier::~ConfigApplier() = default;

std::string ConfigApplier::PresetFile(int quality)
{
    // Out-of-range values go to the nearest preset: -3 gives low, 7 gives high.
    if (quality <= 0)
        return "data\\config\\low.ini";
    if (quality == 1)
        return "data\\config\\medium.ini";
    return "data\\config\\high.ini";
}

} // namespace Corvalid
