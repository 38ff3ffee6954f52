#pragma once
// The user folders a program started by a test finds: HOME, XDG_DATA_HOME
// and XDG_CONFIG_HOME all point into the test's own folder while this lives,
// whatever the caller of the tests has set. The test program's own
// environment says so, which every child inherits; Assignments() gives the
// same for a shell line that starts a program. A variable left as the caller
// set it would send the program's settings and logs into the caller's
// folders, and the test would look for them where they never are.
#include "tests/support/ScopedEnvironment.h"

#include <string>

namespace TestSupport {

class ProgramHome {
public:
    ProgramHome(const std::string& home, const std::string& data, const std::string& config)
        : home(home), data(data), config(config)
    {}
    ProgramHome(const ProgramHome&) = delete;
    ProgramHome& operator=(const ProgramHome&) = delete;

    // "HOME='...' XDG_DATA_HOME='...' XDG_CONFIG_HOME='...'", to stand before
    // a program (or after "env") on a shell line.
    std::string Assignments() const
    {
        return "HOME=" + Quoted(home) + " XDG_DATA_HOME=" + Quoted(data) + " XDG_CONFIG_HOME=" + Quoted(config);
    }

    // A path as one word of a shell line.
    static std::string Quoted(const std::string& path)
    {
        std::string quoted = "'";
        for (const char c : path)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + "'";
    }

private:
    const std::string home, data, config;
    ScopedEnvironment homeVariable{"HOME", home.c_str()};
    ScopedEnvironment dataVariable{"XDG_DATA_HOME", data.c_str()};
    ScopedEnvironment configVariable{"XDG_CONFIG_HOME", config.c_str()};
};

} // namespace TestSupport
