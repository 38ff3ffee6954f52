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
        // The program's folder has a name no entry of the host's list keeps
        // (a backslash or a control character): the file is left as it was.
        PathUnusable,
        // The file written does not select an entry that runs this program
        // when it is read back as the host reads it.
        NotConfirmed,
    };

    // The host's settings file (a host path), the command line that runs our
    // program under the host, and whether the host is installed.
    ScreensaverDefaultSetter(const std::string& settingsPath, const std::string& saverCommand, bool hostInstalled);

    Result SetAsDefault();

    // The settings text with our program listed and selected; index is its
    // place in the list of display programs. The file is read as the host
    // reads it: a line ending in a backslash goes on on the next, so an
    // entry the host wrote over several lines is found and replaced whole.
    static std::string Edit(const std::string& settings, const std::string& saverCommand, int& index);
    // The command the host runs from these settings in its one-program mode
    // (empty when it runs none: another mode, no such entry, switched off).
    static std::string SelectedCommand(const std::string& settings);
    // The program a command line starts, as /bin/sh reads it ("env" and its
    // variables passed over); empty when the line holds what the shell
    // would expand or run otherwise.
    static std::string ProgramRun(const std::string& command);
    // The settings select an entry that runs the program of that command.
    static bool Runs(const std::string& settings, const std::string& saverCommand);
    // "$HOME/.xscreensaver"; empty without a home folder.
    static std::string UserSettingsPath();
    // The host's program is on the search path ("PATH", or the folders given
    // as "PATH" gives them).
    static bool IsHostInstalled();
    static bool IsHostInstalled(const std::string& searchPath);
    // The command line of the screensaver program in that folder, which the
    // host runs with /bin/sh, in a form that keeps working after the host's
    // settings program rewrites the file: a plain path as it is; any other
    // behind "env" in double quotes, without blanks or backslashes. Empty
    // when no such form exists (a backslash or a control character).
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
