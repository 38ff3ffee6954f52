#pragma once
// The resident memory of this process, read from the kernel's status of it.
#include <fstream>
#include <sstream>
#include <string>

namespace BenchSupport {

// Megabytes of one field of the process's status ("VmRSS" all of it held in
// RAM, "RssAnon" its own allocations, "RssFile" mapped files such as the
// libraries' code); 0 when unknown.
inline double StatusMegabytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) {
            std::istringstream fields(line.substr(field.size() + 1));
            double kilobytes = 0;
            fields >> kilobytes;
            return kilobytes / 1024.0;
        }
    return 0.0;
}

// Megabytes of this process's memory held in RAM now.
inline double ResidentMegabytes()
{
    return StatusMegabytes("VmRSS");
}

} // namespace BenchSupport
