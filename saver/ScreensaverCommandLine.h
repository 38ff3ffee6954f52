#pragma once
// What the screensaver program is asked to do, from its command line and
// its environment. The system's switches: "/s" (or "/" and any letter but p,
// c or r) runs full screen, "/p <window>" previews inside a window, "/c" (or
// "/r") and anything that does not start with "/" show the settings. The
// switches X11 screensaver hosts give their display programs: "-root" runs
// full screen, inside the window that XSCREENSAVER_WINDOW names when the host
// sets it; "-window-id <id>" (decimal or 0x hexadecimal) draws into that
// window as the preview does, also together with "-root" (a host's preview
// pane); "--help" prints the switches. The hosts' switches are taken with one
// dash or two, in any order, beside the options hosts add to every display
// program's line ("-install", "-visual NAME", "-fps", "-mono"...), which are
// ignored; a line with anything else keeps the system's meaning.
#include "game/app/GameMode.h"
#include "platform/window/NativeWindowId.h"

#include <functional>
#include <string>
#include <vector>

namespace Corvalid {

class ScreensaverCommandLine {
public:
    // The arguments after the program's name, and the host's window variable
    // (null when unset).
    static ScreensaverCommandLine Parse(const std::vector<std::string>& arguments, const char* hostWindowVariable);
    // The system's form: the text after the program's name.
    static ScreensaverCommandLine ParseText(const std::string& text);
    // A window id in decimal or in 0x hexadecimal, wholly a number and not 0.
    static bool ReadWindowId(const std::string& text, platform::NativeWindowId& id);
    static std::string HelpText(const std::string& programName);

    // A window that does not exist is dropped: the program then opens a
    // window of its own, as without a number.
    void DropMissingWindow(const std::function<bool(platform::NativeWindowId)>& windowExists);

    // Run, preview or settings.
    GameMode mode = GameModeGame;
    platform::NativeWindowId window = 0;
    // Print the switches and end.
    bool help = false;
};

} // namespace Corvalid
