// Start-up of the game program over the default data set in the build's
// installation folder, each start a process of its own: the time from the
// process start to the end of "LoadGameObjects" (the game object is made and
// its loader has ended; goal under 1.5 s) and to the first frame drawn and
// presented, and the time the program then takes to close. A first start has
// a user-data folder of its own with nothing in it; a later start finds the
// settings and profiles the first one wrote.
//
// The benchmark runs this program again for each start ("--start <record>
// <user folder>"), which builds and runs the game as its entry point does and
// writes the times it reached each step (steady clock) into the record. The
// start is counted from just before the command is run (a shell starts it, a
// millisecond or so).
#include "engine/Engine.h"
#include "engine/core/Window.h"
#include "game/app/Game.h"

#include "platform/folders/Folders.h"
#include "platform/seam/TestSeam.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// One start of the game, as its entry point runs it, with the user's folders
// below `user`. The window holds the focus: without it the game draws nothing.
int Start(const std::string& record, const std::string& user)
{
    platform::OverrideProgramFolder(SALTMERE_INSTALL_DIR);
    platform::OverrideCommonAppDataFolder(user + "/data");
    platform::OverrideUserConfigFolder(user + "/config");
    std::filesystem::create_directories(user + "/config");
    auto* game = new Corvalid::Game(Corvalid::GameModeGame);
    const int64_t loaded = Now();
    platform::TestSeam::HoldFocus(*game->engine->window->handle, true);
    game->Frame();
    const int64_t drawn = Now();
    game->engine->RequestExit();
    game->ShutDown();
    delete game;
    const int64_t closed = Now();
    std::ofstream(record) << "loaded " << loaded << "\ndrawn " << drawn << "\nclosed " << closed << "\n";
    return 0;
}

std::string self;

// Arg 1: a first start (an empty user-data folder each time); 0: later starts.
void StartUp(benchmark::State& state)
{
    const bool first = state.range(0) == 1;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("startup_bench_" + std::to_string(std::random_device{}()));
    const std::string record = (folder / "record.txt").string();
    const std::string user = (folder / "user").string();
    std::filesystem::create_directories(folder);
    const std::string command = "'" + self + "' --start '" + record + "' '" + user + "'";
    if (!first && std::system(command.c_str()) != 0) {
        state.SkipWithError("the game did not start");
        return;
    }
    double loadSum = 0, drawSum = 0, closeSum = 0;
    for (auto _ : state) {
        if (first)
            std::filesystem::remove_all(user);
        std::filesystem::remove(record);
        const int64_t started = Now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the game did not start");
            break;
        }
        std::map<std::string, int64_t> reached;
        std::ifstream in(record);
        std::string step;
        int64_t at = 0;
        while (in >> step >> at)
            reached[step] = at;
        if (reached.size() != 3) {
            state.SkipWithError("the game left no record");
            break;
        }
        const double load = double(reached["loaded"] - started) * 1e-9;
        const double draw = double(reached["drawn"] - started) * 1e-9;
        loadSum += load;
        drawSum += draw;
        closeSum += double(reached["closed"] - reached["drawn"]) * 1e-9;
        state.SetIterationTime(load);
    }
    std::filesystem::remove_all(folder);
    const double n = double(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["loaded_s"] = loadSum / n;
    state.counters["first_frame_s"] = drawSum / n;
    state.counters["close_s"] = closeSum / n;
}
BENCHMARK(StartUp)->ArgName("first")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--start")
        return Start(argv[2], argv[3]);
    self = std::filesystem::canonical("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
