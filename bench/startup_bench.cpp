// Start-up of the game program over the default data set in the build's
// installation folder, each start a process of its own, taken apart into
// what is loading and what is a wait of fixed length:
// - first_frame_s: process start to the first frame presented (the first
//   logo appears);
// - logo_wait_s: from that frame to the start of the loader
//   "LoadGameObjects": the logos fading in and out one after another and the
//   loading screen fading in (a wait of fixed length, not loading);
// - loading_s: the loader "LoadGameObjects" from its start to its end (goal
//   under 1.5 s); this is the benchmark's time;
//   loading_cpu_s is the processor time the loader thread had, and
//   loading_ready_wait_s the time it was ready to run but waited for a
//   processor (on a machine busy with other programs, much of loading_s);
// - first_frame_cpu_s and first_frame_ready_wait_s: the same two for the
//   main thread from the process start to the first frame;
// - detection_s (first start only): the graphics-quality detection behind
//   the loading screen, from the end of the loader until its preset is
//   applied (a measurement of fixed length, about 16 s);
// - main_menu_s: process start to the first frame that shows the main menu;
//   main_menu_less_waits_s is the same less the logo wait and the detection;
// - rss_main_menu_mb: resident memory once the main menu stands alone (the
//   loading screen has faded out);
// - close_s: from the request to exit to the end of the program's clean-up.
// A first start has a user-data folder of its own with nothing in it; a
// later start finds the settings and profiles the first one wrote.
//
// The benchmark runs this program again for each start ("--start <record>
// <user folder>"), which builds and runs the game as its entry point does and
// writes the times it reached each step (steady clock) into the record. The
// start is counted from just before the command is run (a shell starts it, a
// millisecond or so). The loader's start and end are seen from outside the
// game: a watcher thread looks for the thread named "LoadGameObjects" in
// the process's list of threads every millisecond and reads the scheduler's
// times of it, and of the main thread when the first frame is presented.
#include "bench/ResidentMemory.h"

#include "engine/Engine.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIWindow.h"
#include "game/app/Game.h"
#include "game/menus/GUIFirstScreenWindow.h"
#include "game/menus/MainMenu.h"

#include "platform/folders/Folders.h"
#include "platform/graphics/GraphicsDevice.h"
#include "platform/seam/TestSeam.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// What the scheduler has counted for a thread: nanoseconds on a processor
// and nanoseconds waiting for one while ready to run.
struct SchedulerTimes {
    int64_t running = 0;
    int64_t waiting = 0;
};

bool ReadSchedulerTimes(const std::filesystem::path& task, SchedulerTimes& times)
{
    std::ifstream in(task / "schedstat");
    return static_cast<bool>(in >> times.running >> times.waiting);
}

// The folder of the thread of this process that carries the name; empty
// when none does.
std::filesystem::path FindThread(const std::string& name)
{
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        if (std::getline(comm, line) && line == name)
            return task.path();
    }
    return {};
}

// Notes when the first frame is presented, with the main thread's times so
// far, and when the loader thread appears and when it is gone again, with
// its times as last read.
class LoaderWatch {
public:
    LoaderWatch() : watcher([this] { Watch(); }) {}
    ~LoaderWatch()
    {
        stop = true;
        watcher.join();
    }
    std::atomic<int64_t> started{0};
    std::atomic<int64_t> ended{0};
    std::atomic<bool> firstFrameSeen{false};
    // Read by the owner once `ended` is set or the watcher has stopped.
    SchedulerTimes loaderTimes;
    SchedulerTimes mainToFirstFrame;

private:
    void Watch()
    {
        std::filesystem::path loader;
        while (!stop) {
            if (!firstFrameSeen && platform::GraphicsDevice::FirstPresentTime() != 0) {
                ReadSchedulerTimes("/proc/self", mainToFirstFrame);
                firstFrameSeen = true;
            }
            if (loader.empty()) {
                loader = FindThread("LoadGameObjects");
                if (!loader.empty())
                    started = Now();
            }
            if (!loader.empty()) {
                SchedulerTimes times;
                if (!ReadSchedulerTimes(loader, times)) {
                    ended = Now();
                    return;
                }
                loaderTimes = times;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::atomic<bool> stop{false};
    std::thread watcher;
};

// One start of the game, as its entry point runs it, with the user's folders
// below `user`. The window holds the focus: without it the game draws nothing.
int Start(const std::string& record, const std::string& user)
{
    platform::OverrideProgramFolder(SALTMERE_INSTALL_DIR);
    platform::OverrideCommonAppDataFolder(user + "/data");
    platform::OverrideUserConfigFolder(user + "/config");
    std::filesystem::create_directories(user + "/config");
    std::map<std::string, int64_t> reached;
    Corvalid::Game* game = nullptr;
    {
        LoaderWatch loader;
        game = new Corvalid::Game(Corvalid::GameModeGame);
        reached["constructed"] = Now();
        // The watcher may not have seen the thread's end yet.
        for (int i = 0; i < 1000 && loader.ended == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        reached["loader_started"] = loader.started;
        reached["loader_ended"] = loader.ended;
        if (loader.ended != 0) {
            reached["loader_cpu"] = loader.loaderTimes.running;
            reached["loader_ready_wait"] = loader.loaderTimes.waiting;
        }
        if (loader.firstFrameSeen) {
            reached["first_frame_cpu"] = loader.mainToFirstFrame.running;
            reached["first_frame_ready_wait"] = loader.mainToFirstFrame.waiting;
        }
    }
    reached["first_frame"] = platform::GraphicsDevice::FirstPresentTime();
    platform::TestSeam::HoldFocus(*game->engine->window->handle, true);
    const bool detecting = game->firstScreen && game->firstScreen->detector;
    // Frames until the main menu shows, then until the loading screen has
    // faded out; at most two minutes.
    const int64_t limit = Now() + int64_t(120e9);
    while (Now() < limit && (!game->mainMenu->root->IsShown() || game->firstScreen)) {
        game->Frame();
        if (detecting && !reached.count("detected") && (!game->firstScreen || !game->firstScreen->detector))
            reached["detected"] = Now();
        if (!reached.count("main_menu") && game->mainMenu->root->IsShown())
            reached["main_menu"] = Now();
    }
    const double rss = BenchSupport::ResidentMegabytes();
    const int64_t closing = Now();
    game->engine->RequestExit();
    game->ShutDown();
    delete game;
    reached["closing"] = closing;
    reached["closed"] = Now();
    std::ofstream out(record);
    for (const auto& [step, at] : reached)
        out << step << " " << at << "\n";
    out << "rss_kb " << int64_t(rss * 1024.0) << "\n";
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
    std::map<std::string, double> sums;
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
        const char* const needed[] = {"first_frame", "loader_started", "loader_ended", "main_menu", "closed"};
        bool whole = true;
        for (const char* name : needed)
            whole = whole && reached.count(name) && reached[name] != 0;
        if (!whole || (first && !reached.count("detected"))) {
            state.SkipWithError("the game left an incomplete record");
            break;
        }
        const auto seconds = [](int64_t from, int64_t to) { return double(to - from) * 1e-9; };
        const double loading = seconds(reached["loader_started"], reached["loader_ended"]);
        const double logos = seconds(reached["first_frame"], reached["loader_started"]);
        const double detection = first ? seconds(reached["loader_ended"], reached["detected"]) : 0.0;
        const double menu = seconds(started, reached["main_menu"]);
        sums["first_frame_s"] += seconds(started, reached["first_frame"]);
        sums["first_frame_cpu_s"] += double(reached["first_frame_cpu"]) * 1e-9;
        sums["first_frame_ready_wait_s"] += double(reached["first_frame_ready_wait"]) * 1e-9;
        sums["loading_cpu_s"] += double(reached["loader_cpu"]) * 1e-9;
        sums["loading_ready_wait_s"] += double(reached["loader_ready_wait"]) * 1e-9;
        sums["logo_wait_s"] += logos;
        sums["loading_s"] += loading;
        if (first)
            sums["detection_s"] += detection;
        sums["main_menu_s"] += menu;
        sums["main_menu_less_waits_s"] += menu - logos - detection;
        sums["rss_main_menu_mb"] += double(reached["rss_kb"]) / 1024.0;
        sums["close_s"] += seconds(reached["closing"], reached["closed"]);
        state.SetIterationTime(loading);
    }
    std::filesystem::remove_all(folder);
    const double n = double(state.iterations() > 0 ? state.iterations() : 1);
    for (const auto& [name, sum] : sums)
        state.counters[name] = sum / n;
}
BENCHMARK(StartUp)->ArgName("first")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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
