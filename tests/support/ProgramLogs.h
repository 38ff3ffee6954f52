#pragma once
// What explains a program's failure to a test that waited for it in vain:
// the last lines of each of its logs ("Saltmere*.html" in its user-data
// folder) and of the files that caught its output, each under its path.
// Only the tail is shown, so that a failure stays short enough to read.
#include <string>
#include <vector>

namespace TestSupport {

class ProgramLogs {
public:
    static constexpr size_t TailLines = 40;

    // The last lines of a file, under a line naming it (or saying it is missing).
    static std::string Tail(const std::string& path, size_t lines = TailLines);
    // The tails of every log in the user-data folder (the programs'
    // "Saltmere*.html"), then of the capture files.
    static std::string Explain(const std::string& userData, const std::vector<std::string>& captures = {});
};

} // namespace TestSupport
