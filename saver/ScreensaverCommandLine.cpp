#include "saver/ScreensaverCommandLine.h"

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

namespace {

// A host's switch or option without its dashes: X11 hosts write them with one
// dash or with two, and some rewrite one form into the other.
bool HostWord(const std::string& argument, std::string& word)
{
    if (argument.size() < 2 || argument[0] != '-')
        return false;
    word = argument.substr(argument[1] == '-' ? 2 : 1);
    return !word.empty() && word[0] != '-';
}

// The standard options hosts add to their display programs' lines; the saver
// ignores them. Those that take a value name how many follow.
int IgnoredOptionValues(const std::string& word)
{
    for (const char* flag : {"install", "noinstall", "no-install", "fps", "no-fps", "mono", "sync", "nosync"})
        if (word == flag)
            return 0;
    for (const char* option : {"visual", "display"})
        if (word == option)
            return 1;
    return -1;
}

} // namespace

ScreensaverCommandLine ScreensaverCommandLine::Parse(const std::vector<std::string>& arguments,
                                                     const char* hostWindowVariable)
{
    // The host's form: its switches and options, in any order and in either
    // dash form. Anything else in the line makes it the system's form.
    bool root = false, windowGiven = false, help = false, hostForm = !arguments.empty();
    std::string windowText;
    for (size_t i = 0; i < arguments.size() && hostForm; ++i) {
        std::string word;
        if (!HostWord(arguments[i], word)) {
            hostForm = false;
        } else if (word == "root") {
            root = true;
        } else if (word == "window-id") {
            windowGiven = true;
            if (i + 1 < arguments.size())
                windowText = arguments[++i];
        } else if (word == "help") {
            help = true;
        } else {
            const int values = IgnoredOptionValues(word);
            if (values < 0)
                hostForm = false;
            else
                i += static_cast<size_t>(values);
        }
    }
    ScreensaverCommandLine line;
    if (hostForm && help) {
        line.help = true;
        line.mode = GameModeSaverSettings;
        return line;
    }
    if (hostForm && windowGiven) {
        // The host's preview pane, or any window it names: drawn into as the preview does.
        line.mode = GameModeSaverPreview;
        ReadWindowId(windowText, line.window);
        return line;
    }
    if (hostForm && root) {
        // Under a host the host's own full-screen window is the place to draw.
        line.mode = GameModeSaverRun;
        if (hostWindowVariable)
            ReadWindowId(hostWindowVariable, line.window);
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
           "                     as a preview\n"
           "  /s                 run full screen\n"
           "  /p ID              preview inside the window ID (decimal)\n"
           "  /c                 show the screensaver's settings (also without a switch)\n"
           "  --help             print this text\n"
           "\n"
           "-root, -window-id and -help may also be written with two dashes, in any\n"
           "order; the options hosts add (-install, -visual NAME, -display NAME, -fps,\n"
           "-mono, -sync) are ignored.\n"
           "A window that does not exist is not used: the program opens its own.\n"
           "The saver ends on its exit rule, when its window is closed, or on SIGTERM.\n";
}

} // namespace Corvalid
