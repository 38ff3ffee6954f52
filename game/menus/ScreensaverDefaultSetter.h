#pragma once
// Makes the screensaver program the user's screensaver: in the X11
// screensaver host's per-user settings file (".xscreensaver" in the home
// folder) the program is added to the host's list of display programs when
// it is not there yet, the host is set to show one display program, and ours
// is selected; an entry of our program with another command (another
// installation's) is changed to this one's. Every other line of the file
// stays as it was; the new file is written beside the old one with its
// permissions and renamed over it, so a failure leaves the old file whole; a
// settings file that is a symbolic link is written where the link leads.
// Each step reports its own failure.
#include <string>

namespace Corvalid {

class ScreensaverDefaultSetter {
public:
    enum Result {
        Done,
        // The host is not installed: there is nothing to set.
        NoHost,
        // The settings file exists but cannot be read.
        ReadFailed,
        // The new file cannot be written beside the old one (or the old one
        // may not be replaced).
        WriteFailed,
        // The new file cannot take the old one's place.
        RenameFailed,
    };

    // The host's settings file (a host path), the command line that runs our
    // program under the host, and whether the host is installed.
    ScreensaverDefaultSetter(const std::string& settingsPath, const std::string& saverCommand, bool hostInstalled);

    Result SetAsDefault();

    // The settings text with our program listed and selected; index is its
    // place in the list of display programs.
    static std::string Edit(const std::string& settings, const std::string& saverCommand, int& index);
    // "$HOME/.xscreensaver"; empty without a home folder.
    static std::string UserSettingsPath();
    // The host's program is on the search path ("PATH", or the folders given
    // as "PATH" gives them).
    static bool IsHostInstalled();
    static bool IsHostInstalled(const std::string& searchPath);
    // The command line of the screensaver program in that folder, which the
    // host runs with /bin/sh: a path with spaces or shell characters is
    // quoted so that it stays one word.
    static std::string SaverCommand(const std::string& programFolder);
    // The start of the four numbered text keys (0 to 3) that tell the user
    // about a failure, under the title "SCREENSAVER_DEFAULT_FAILED_TITLE";
    // empty for Done.
    static std::string ResultTextKey(Result result);

    std::string settingsPath;
    std::string saverCommand;
    bool hostInstalled;
    // Why the last step failed, for the log.
    std::string error;
};

} // namespace Corvalid
