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

extern "C" void RecordTermination(int)
{
    if (endAtOnce) {
        ChildProcesses::EndAll();
        _exit(endStatus);
    }
    received = 1;
}

} // namespace

bool TerminationSignal::Install()
{
    received = 0;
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
