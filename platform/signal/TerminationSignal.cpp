#include "platform/signal/TerminationSignal.h"

#include "platform/process/ChildProcesses.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <signal.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

volatile std::sig_atomic_t received = 0;
volatile std::sig_atomic_t endAtOnce = 0;
volatile std::sig_atomic_t endStatus = 0;
std::atomic<bool> ending{false};
bool installed = false;
// Set by InstallAtProcessStart: the first Install keeps what was recorded.
bool installedAtStart = false;

extern "C" void RecordTermination(int)
{
    if (endAtOnce) {
        ChildProcesses::EndAll();
        _exit(endStatus);
    }
    received = 1;
}

} // namespace

void TerminationSignal::InstallAtProcessStart()
{
    struct sigaction action {};
    action.sa_handler = RecordTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGTERM, &action, nullptr) != 0)
        return;
    installed = true;
    installedAtStart = true;
    // A request that came before (while the signal was blocked by whatever
    // started the program) is taken now.
    sigset_t termination;
    sigemptyset(&termination);
    sigaddset(&termination, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &termination, nullptr);
}

bool TerminationSignal::Install()
{
    if (!installedAtStart)
        received = 0;
    installedAtStart = false;
    // The processes it started end with the program also where it has used
    // up its descriptors.
    ChildProcesses::KeepDescriptorsInReserve();
    if (installed)
        return true;
    struct sigaction action {};
    action.sa_handler = RecordTermination;
    sigemptyset(&action.sa_mask);
    // Blocking calls (a sleep, a wait for the X server) go on after it.
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGTERM, &action, nullptr) != 0)
        return false;
    installed = true;
    return true;
}

void TerminationSignal::Uninstall()
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    received = 0;
    endAtOnce = 0;
    endStatus = 0;
    ending = false;
    installed = false;
    installedAtStart = false;
}

bool TerminationSignal::Received()
{
    return received != 0;
}

void TerminationSignal::EndWithin(int milliseconds)
{
    std::thread([milliseconds] {
        constexpr int PollMs = 10;
        while (!received && !ending)
            std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds > PollMs ? milliseconds - PollMs : 0));
        ChildProcesses::EndAll();
        _exit(0);
    }).detach();
}

void TerminationSignal::EndingAsRequested()
{
    ending = true;
}

void TerminationSignal::EndAtOnce(bool on, int status)
{
    // The status first: a signal between the two ends with the one given.
    endStatus = status;
    endAtOnce = on ? 1 : 0;
}

} // namespace platform
