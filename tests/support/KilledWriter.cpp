#include "tests/support/KilledWriter.h"
#include "tests/support/ProgramLogs.h"

#include "platform/folders/Folders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <utility>

namespace TestSupport {

namespace {

// The writer learns its folder, and the file it leaves once both states are
// on disk, from its environment.
const char* const FolderVariable = "KILLED_WRITER_FOLDER";
const char* const MarkerVariable = "KILLED_WRITER_MARKER";
// The most rounds a writer saves: it is killed long before.
constexpr int MostRounds = 1000000;

} // namespace

KilledWriter::KilledWriter(std::string writerTest, std::string folder, unsigned seed)
    : writerTest(std::move(writerTest)), folder(std::move(folder)), random(seed)
{}

bool KilledWriter::RunAndKill()
{
    const std::string marker = markerFolder.File("writing");
    std::filesystem::remove(marker);
    // Thousandths of a second the writer goes on once it has saved both states.
    const int delay = std::uniform_int_distribution<int>(0, 99)(random);
    const std::string writer = std::string(FolderVariable) + "='" + folder + "' " + MarkerVariable + "='" + marker +
                               "' '" + platform::ProgramPath() +
                               "' --gtest_also_run_disabled_tests --gtest_filter=" + writerTest + " >'" +
                               markerFolder.File("writer.txt") + "' 2>&1";
    // The marker is waited for 30 s at most: a writer that never saves ends
    // the round all the same.
    const std::string command = writer + " & pid=$!; i=0; while [ ! -e '" + marker +
                                "' ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done; sleep 0.0" +
                                std::to_string(delay / 10) + std::to_string(delay % 10) + "; kill -9 $pid; wait";
    std::system(command.c_str());
    if (std::filesystem::exists(marker))
        return true;
    // What the writer said explains why it never saved.
    std::cerr << ProgramLogs::Tail(markerFolder.File("writer.txt"));
    return false;
}

const char* KilledWriter::WriterFolder()
{
    return std::getenv(FolderVariable);
}

void KilledWriter::SaveUntilKilled(const std::function<void(int round)>& save)
{
    const char* marker = std::getenv(MarkerVariable);
    for (int round = 0; round < MostRounds; ++round) {
        save(round);
        // Both states are on disk: the killer may start its clock.
        if (round == 1 && marker)
            std::ofstream{marker};
    }
}

} // namespace TestSupport
