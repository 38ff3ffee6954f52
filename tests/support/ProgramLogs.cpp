/*
 * Turns log and capture files into one printable text: Explain finds a folder's logs and passes
 * each of them, then each capture, through Tail, which puts a file's last lines under a heading
 * with its path.
 */
#include "tests/support/ProgramLogs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace TestSupport {

namespace fs = std::filesystem;

std::string ProgramLogs::Tail(const std::string& path, size_t lines)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "--- " + path + ": missing ---\n";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    // An unfinished last line gets its line end here, so the count from the back takes it as a
    // whole line.
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    // Where the last `lines` lines start: after the (lines + 1)-th line end from the back.
    size_t start = 0, ends = 0;
    // With lines = 2, "a\nb\nc\n" has its third line end from the back at index 1, so start is 2
    // and "b\nc\n" is shown; a shorter file leaves start at 0.
    for (size_t i = text.size(); i-- > 0;)
        if (text[i] == '\n' && ++ends == lines + 1) {
            start = i + 1;
            break;
        }
    std::ostringstream shown;
    shown << "--- " << path;
    if (start > 0)
        shown << " (last " << lines << " lines)";
    shown << " ---\n" << text.substr(start);
    return shown.str();
}

std::string ProgramLogs::Explain(const std::string& userData, const std::vector<std::string>& captures)
{
    std::vector<std::string> logs;
    std::error_code error;
    // A folder that can't be opened sets the error code instead of throwing, and logs stays empty.
    for (auto it = fs::directory_iterator(userData, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("Saltmere", 0) == 0 && it->path().extension() == ".html")
            logs.push_back(it->path().string());
    }
    // Directory iteration has no specified order.
    std::sort(logs.begin(), logs.end());
    std::string explained = logs.empty() ? "--- no log in " + userData + " ---\n" : std::string();
    for (const std::string& log : logs)
        explained += Tail(log);
    for (const std::string& capture : captures)
        explained += Tail(capture);
    return explained;
}

} // namespace TestSupport
