#include "saver/ScreensaverCommandLine.h"

#include "game/app/Game.h"

#include <cctype>
#include <cstdlib>

namespace Corvalid {

namespace {

// The system's number: a signed decimal after leading white space, up to the
// first character that is not a digit; no digits (or a number that is no
// window id) mean no window.
platform::NativeWindowId NumberFrom(const std::string& text, size_t start)
{
    if (text.size() <= start)
        return 0;
    const long number = std::atol(text.c_str() + start);
    return number > 0 ? static_cast<platform::NativeWindowId>(number) : 0;
}

} // namespace

ScreensaverCommandLine ScreensaverCommandLine::ParseText(const std::string& text)
{
    ScreensaverCommandLine line;
    line.mode = GameModeSaverSettings;
    if (text.empty() || text[0] != '/' || text.size() < 2)
        return line;
    // The number starts after the switch and one separator ("/p 1234", "/c:1234").
    switch (std::tolower(static_cast<unsigned char>(text[1]))) {
    case 'p':
        line.mode = GameModeSaverPreview;
        line.window = NumberFrom(text, 3);
        break;
    case 'c':
    case 'r':
        // The settings make a window of their own; the number has no use.
        line.mode = GameModeSaverSettings;
        line.window = NumberFrom(text, 3);
        break;
    default:
        line.mode = GameModeSaverRun;
        break;
    }
    return line;
}

bool ScreensaverCommandLine::ReadWindowId(const std::string& text, platform::NativeWindowId& id)
{
    id = 0;
    size_t start = 0;
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        start = 2;
        base = 16;
    }
    if (start >= text.size())
        return false;
    platform::NativeWindowId value = 0;
    for (size_t i = start; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int digit = -1;
        if (std::isdigit(c))
            digit = c - '0';
        else if (base == 16 && std::isxdigit(c))
            digit = std::tolower(c) - 'a' + 10;
        if (digit < 0)
            return false;
        // X11 window ids are 29 bits wide: anything longer is not one.
        if (value > (platform::NativeWindowId(1) << 32))
            return false;
        value = value * static_cast<platform::NativeWindowId>(base) + static_cast<platform::NativeWindowId>(digit);
    }
    if (value == 0 || value > 0xFFFFFFFFull)
        return false;
    id = value;
    return true;
}

ScreensaverCommandLine ScreensaverCommandLine::Parse(const std::vector<std::string>& arguments,
                                                     const char* hostWindowVariable)
{
    ScreensaverCommandLine line;
    const std::string first = arguments.empty() ? std::string() : arguments[0];
    if (first == "--help" || first == "-help") {
        line.help = true;
        line.mode = GameModeSaverSettings;
        return line;
    }
    if (first == "-root") {
        // Under a host the host's own full-screen window is the place to draw.
        line.mode = GameModeSaverRun;
        if (hostWindowVariable)
            ReadWindowId(hostWindowVariable, line.window);
        return line;
    }
    if (first == "-window-id") {
        line.mode = GameModeSaverPreview;
        if (arguments.size() > 1)
            ReadWindowId(arguments[1], line.window);
        return line;
    }
    // The system's form, as one line after the program's name.
    std::string text;
    for (size_t i = 0; i < arguments.size(); ++i)
        text += (i ? " " : "") + arguments[i];
    return ParseText(text);
}

void ScreensaverCommandLine::DropMissingWindow(const std::function<bool(platform::NativeWindowId)>& windowExists)
{
    if (window != 0 && !windowExists(window))
        window = 0;
}

std::string ScreensaverCommandLine::HelpText(const std::string& programName)
{
    return "Usage: " + programName +
           " [switch]\n"
           "The aquarium of Saltmere as a screensaver.\n"
           "\n"
           "  -root              run full screen (inside the window XSCREENSAVER_WINDOW\n"
           "                     names when a screensaver host sets it)\n"
           "  -window-id ID      draw into the window ID (decimal or 0x hexadecimal)\n"
           "  /s                 run full screen\n"
           "  /p ID              preview inside the window ID (decimal)\n"
           "  /c                 show the screensaver's settings (also without a switch)\n"
           "  --help             print this text\n"
           "\n"
           "A window that does not exist is not used: the program opens its own.\n"
           "The saver ends on its exit rule, when its window is closed, or on SIGTERM.\n";
}

} // namespace Corvalid
