#pragma once
// From its making on, no file of this process grows past the room given, as
// on a disk that has filled up: a write beyond fails with "File too large"
// (the signal the system would send is ignored meanwhile). Room enough for
// what a test reads back meanwhile (captured standard error is a file too).
// Undone when it goes.
#include <csignal>

#include <sys/resource.h>

namespace TestSupport {

class FullDisk {
public:
    explicit FullDisk(rlim_t room) : previous(std::signal(SIGXFSZ, SIG_IGN))
    {
        if (getrlimit(RLIMIT_FSIZE, &before) != 0)
            return;
        rlimit full = before;
        full.rlim_cur = room;
        set = setrlimit(RLIMIT_FSIZE, &full) == 0;
    }
    ~FullDisk()
    {
        if (set)
            setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previous);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool set = false;

private:
    void (*previous)(int);
    rlimit before{};
};

} // namespace TestSupport
