#pragma once
// The engine's start-up record, filled by the application object and copied
// into the Engine. The strings start empty; every other field has to be set.
#include "platform/window/NativeWindowId.h"

#include <cstdint>
#include <string>

namespace VantorEngine {

struct EngineParams {
    // Window title and log title; empty: "Vantor Engine", and version becomes 67.
    std::string appName;
    // Version times 100 (100 reads "1.00").
    std::int32_t version;
    // Base of relative paths in the file manager; empty: the executable's folder.
    std::string baseFolder;
    // Save the settings file when the engine is deleted.
    bool saveConfigOnExit;
    // Base name of the settings file; empty: "Vantor Engine".
    std::string configName;
    bool logEnabled;
    // Open and close the log file around every write.
    bool logCloseAfterWrite;
    // Empty: the executable's folder.
    std::string logFolder;
    // Empty: appName.
    std::string logName;
    // Empty: the bare file name, placed under baseFolder by the file manager.
    std::string configFolder;
    // Sub-folder of baseFolder whose pack files are mounted.
    std::string packFolder;
    // The window to embed the engine window in; 0 for a top-level window.
    platform::NativeWindowId parentWindow;
    std::uint32_t iconId;
    std::uint32_t cursorId;
    // A top-level window minimises itself when it loses the focus.
    bool minimizeOnFocusLoss;
    // After the settings file is loaded, v_mode returns to its default.
    bool forceDefaultVideoMode;
    // Default of v_mode: width, height and colour depth joined by "x"; empty: "800x600x32".
    std::string defaultVideoMode;
    // After the settings file is loaded, v_fullscreen returns to its default.
    bool forceDefaultFullscreen;
    bool defaultFullscreen;
    bool use3DSound;
};

} // namespace VantorEngine
