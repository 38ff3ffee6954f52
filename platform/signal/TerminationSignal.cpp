#include "platform/signal/TerminationSignal.h"

#include "platform/process/ChildProcesses.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <mutex>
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
// Set once a watcher runs: it then ends the process also for a signal that
// comes while EndAtOnce is on.
volatile std::sig_atomic_t watched = 0;
// Such a signal, and the status it ends the process with: kept apart from
// the recorded one, which a later Install forgets, so that the end the
// signal asked for is never dropped before the watcher acts on it.
volatile std::sig_atomic_t endAsked = 0;
volatile std::sig_atomic_t endAskedStatus = 0;
std::atomic<void (*)()> closingBeforeEnd{nullptr};

// Saves under way, and whether the watcher has begun to end the process.
std::mutex& SaveMutex()
{
    static std::mutex mutex;
    return mutex;
}
int savesUnderWay = 0;
bool endingNow = false;

// The watcher's end: it lets a save under way finish (bounded), keeps any
// other from beginning, runs the closing and ends the process.
[[noreturn]] void EndFromWatcher(int status)
{
    const auto limit =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(TerminationSignal::LongestSaveWaitMs);
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(SaveMutex());
            if (savesUnderWay == 0 || std::chrono::steady_clock::now() >= limit) {
                endingNow = true;
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (void (*closing)() = closingBeforeEnd.load())
        closing();
    ChildProcesses::EndAll();
    _exit(status);
}

// Set by InstallAtProcessStart: the first Install keeps what was recorded.
bool installedAtStart = false;

extern "C" void RecordTermination(int)
{
    if (endAtOnce && watched) {
        // The watcher ends it, with the closing the handler cannot run.
        endAskedStatus = endStatus;
        endAsked = 1;
        received = 1;
        return;
    }
    if (endAtOnce) {
        ChildProcesses::EndAll();
        _exit(endStatus);
    }
    received = 1;
}

// The signal mask is inherited through the start of a program: a starter
// that blocked the signal would otherwise keep every request from arriving.
// Threads started later inherit the calling thread's mask.
void UnblockTermination()
{
    sigset_t termination;
    sigemptyset(&termination);
    sigaddset(&termination, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &termination, nullptr);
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
    UnblockTermination();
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
    // A request that waited while whatever started the program kept the
    // signal blocked is taken now, and every later one.
    UnblockTermination();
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
    endAsked = 0;
    endAskedStatus = 0;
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
    watched = 1;
    std::thread([milliseconds] {
        while (!received && !ending && !endAsked)
            std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
        if (endAsked)
            EndFromWatcher(endAskedStatus);
        if (received && endAtOnce)
            EndFromWatcher(endStatus);
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds > PollMs ? milliseconds - PollMs : 0));
        EndFromWatcher(0);
    }).detach();
}

void TerminationSignal::SaveBegins()
{
    {
        std::lock_guard<std::mutex> lock(SaveMutex());
        if (!endingNow) {
            ++savesUnderWay;
            return;
        }
    }
    // The process is being ended: this save must not begin.
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

void TerminationSignal::SaveEnds()
{
    std::lock_guard<std::mutex> lock(SaveMutex());
    if (savesUnderWay > 0)
        --savesUnderWay;
}

void TerminationSignal::BeforeEnding(void (*closing)())
{
    closingBeforeEnd = closing;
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
