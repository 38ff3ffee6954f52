/*
 * Starts a program with fork and execv and follows it by polling. WaitForEnd reaps the child and
 * sets ended, exitStatus and endedPeakKb together; Running and HasExited go through it. Once ended
 * is set the pid may belong to another process, so no signal is sent and nothing is read under
 * /proc from then on.
 */
#include "platform/seam/ChildProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace platform {

ChildProgram::ChildProgram(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& outputFile)
{
    // Built before the fork, so the child has nothing to allocate between fork and execv.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid = fork();
    if (pid == 0) {
        const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (output >= 0) {
            dup2(output, 1);
            dup2(output, 2);
        }
        execv(program.c_str(), argv.data());
        // Leaves without the exit handlers and buffered output copied from the parent; a program
        // that cannot be executed shows up as exit status 127.
        _exit(127);
    }
}

ChildProgram::~ChildProgram()
{
    if (pid > 0 && !ended) {
        kill(pid, SIGKILL);
        // Reaps the killed child, which would otherwise stay a zombie.
        waitpid(pid, nullptr, 0);
    }
}

bool ChildProgram::Running()
{
    int status = 0;
    return pid > 0 && !WaitForEnd(0, status);
}

void ChildProgram::Terminate()
{
    if (pid > 0 && !ended)
        kill(pid, SIGTERM);
}

bool ChildProgram::WaitForEnd(int milliseconds, int& status)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (pid > 0 && !ended) {
        int raw = 0;
        rusage usage{};
        // Asked before the deadline is looked at, so a wait of 0 still reaps a child that has
        // ended.
        if (wait4(pid, &raw, WNOHANG, &usage) == pid) {
            ended = true;
            // The system's own account of the ended child, in kilobytes.
            endedPeakKb = usage.ru_maxrss;
            exitStatus = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            break;
        }
        if (std::chrono::steady_clock::now() >= until)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Also -1 while the child has not ended: the status counts only with a true result.
    status = exitStatus;
    return ended;
}

bool ChildProgram::HasExited()
{
    int status = 0;
    if (pid <= 0 || WaitForEnd(0, status))
        return true;
    // The main thread is a zombie from the moment the process exited; the
    // state follows the name, which ends in the last ')'.
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // In "42 (a) b) Z 1" the last ')' is at index 8 and the state at 10.
    const std::string::size_type nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 2 >= stat.size())
        return true;
    const char state = stat[nameEnd + 2];
    return state == 'Z' || state == 'X';
}

long ChildProgram::PeakMemoryKb() const
{
    if (pid <= 0)
        return 0;
    if (ended)
        return endedPeakKb;
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // "VmHWM:   5120 kB" gives 5120: stol skips the blanks and stops before the unit.
    while (std::getline(file, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    // An exited child not yet reaped has no such line and ends up here.
    return 0;
}

} // namespace platform
