#pragma once
// A writer of files killed at random moments, to show that whatever moment
// it dies, the next reader finds the old file or the new one, whole. The
// writer is the test program itself, started again to run one disabled test
// of its own that saves two recognisable states in turn without end; the
// killing test starts it in the background, waits until it has saved both
// states once, lets it go on for a random 0 to 99 ms and kills it without
// warning.
#include "tests/support/TempFolder.h"

#include <functional>
#include <random>
#include <string>

namespace TestSupport {

class KilledWriter {
public:
    // writerTest: the writer's full test name ("Suite.DISABLED_Name");
    // folder: what the writer saves into, handed to it as WriterFolder gives
    // it back; seed: the random moments, the same in every run.
    KilledWriter(std::string writerTest, std::string folder, unsigned seed);

    // Starts the writer and kills it at its random moment. False when the
    // writer never got to save both states.
    bool RunAndKill();

    // In the writer: the folder it was given, null when this run is no writer.
    static const char* WriterFolder();
    // In the writer: saves round after round, 0, 1, 2, ..., until it is
    // killed; once round 1 is saved the killer's clock starts.
    static void SaveUntilKilled(const std::function<void(int round)>& save);

private:
    std::string writerTest;
    std::string folder;
    std::mt19937 random;
    TempFolder markerFolder;
};

} // namespace TestSupport
