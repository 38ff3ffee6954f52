#pragma once
// What /proc/<id>/stat says of a process: its state, its parent and its start
// time, which tells it from a later process that got the same id.
#include <fstream>
#include <sstream>
#include <string>

namespace TestSupport {

struct ProcessStat {
    // The state letter ('Z' once it has exited and waits to be reaped); 0
    // when there is no such process.
    char state = 0;
    long parent = 0;
    // In clock ticks since the system started.
    unsigned long long started = 0;

    bool Exists() const { return state != 0; }
    // Neither gone nor exited.
    bool Live() const { return state != 0 && state != 'Z' && state != 'X'; }
};

// The name in the line may hold spaces and parentheses of its own; the fields
// start after its last ')'. Read as a line: reading the file of a process
// that is ending at that moment fails, which a line read takes as the end.
inline ProcessStat ReadProcessStat(long id)
{
    std::ifstream file("/proc/" + std::to_string(id) + "/stat");
    std::string line;
    std::getline(file, line);
    const std::string::size_type nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 2 >= line.size())
        return {};
    std::istringstream fields(line.substr(nameEnd + 2));
    ProcessStat stat;
    char state = 0;
    // State, parent, then 17 more fields before the start time.
    fields >> state >> stat.parent;
    std::string skipped;
    for (int i = 0; i < 17; ++i)
        fields >> skipped;
    fields >> stat.started;
    if (!fields)
        return {};
    stat.state = state;
    return stat;
}

} // namespace TestSupport
