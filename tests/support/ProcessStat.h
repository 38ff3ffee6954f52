#pragma once
// What /proc/<id>/stat says of a process: its state, its parent and its start
// time, which tells it from a later process that got the same id; and a
// process's running descendants, told so from later processes.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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

// Every running descendant of a process, with its start time.
inline std::map<long, unsigned long long> RunningDescendants(long root)
{
    std::map<long, ProcessStat> all;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const ProcessStat facts = ReadProcessStat(std::stol(name));
        if (facts.Live())
            all[std::stol(name)] = facts;
    }
    std::map<long, unsigned long long> tree;
    std::vector<long> parents{root};
    while (!parents.empty()) {
        const long parent = parents.back();
        parents.pop_back();
        for (const auto& [id, facts] : all)
            if (facts.parent == parent && tree.emplace(id, facts.started).second)
                parents.push_back(id);
    }
    return tree;
}

// Those of the processes that still run as the same process.
inline std::vector<long> StillRunning(const std::map<long, unsigned long long>& processes)
{
    std::vector<long> running;
    for (const auto& [id, started] : processes) {
        const ProcessStat facts = ReadProcessStat(id);
        if (facts.Live() && facts.started == started)
            running.push_back(id);
    }
    return running;
}

} // namespace TestSupport
