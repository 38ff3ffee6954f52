#include "platform/signal/TerminationSignal.h"

#include <csignal>
#include <signal.h>

namespace platform {

namespace {

volatile std::sig_atomic_t received = 0;
bool installed = false;

extern "C" void RecordTermination(int)
{
    received = 1;
}

} // namespace

bool TerminationSignal::Install()
{
    received = 0;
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
    installed = false;
}

bool TerminationSignal::Received()
{
    return received != 0;
}

} // namespace platform
