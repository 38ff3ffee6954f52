// contentkit_dataset OUTDIR [--pack]: writes the whole default data set into
// the installation folder OUTDIR, loose under OUTDIR/data. With --pack the
// areas marked for packing go into OUTDIR/Data/<area>.pak instead, so that
// the game reads some of its data loose and some from packs.
#include "tools/contentkit/dataset/ParallelJobs.h"
#include "tools/contentkit/dataset/SoundsData.h"
#include "tools/contentkit/dataset/TextsData.h"
#include "tools/contentkit/writers/PackWriter.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Area {
    const char* name;
    std::function<void(const fs::path&)> write;
    // The folder below the installation folder that the area writes (its
    // pack's entries are named from the installation folder).
    const char* folder;
    bool packed;
};

// Every area of the data set, each written by its own function. Areas that
// are packed with --pack must write only below their folder.
// ---- Areas: add each new area's Write<Area>Data here. ----
const std::vector<Area>& Areas()
{
    static const std::vector<Area> areas = {
        {"texts", ContentKit::WriteTextsData, "data", false},
        {"sounds", ContentKit::WriteSoundsData, "data/sounds", true},
    };
    return areas;
}
// ---- End of the areas. ----

void WriteArea(const Area& area, const fs::path& installRoot, bool pack)
{
    if (!pack || !area.packed) {
        area.write(installRoot);
        return;
    }
    // Written into a staging folder beside the packs, packed with names
    // relative to it ("data\sounds\..."), then removed, together with any
    // loose copy that would win over the pack.
    const fs::path staging = installRoot / "Data" / (std::string(".") + area.name + ".staging");
    fs::remove_all(staging);
    area.write(staging);
    const fs::path packPath = installRoot / "Data" / (std::string(area.name) + ".pak");
    if (ContentKit::PackFolder(staging.string(), packPath.string()) < 0)
        throw std::runtime_error("cannot pack " + std::string(area.name) + " into " + packPath.string());
    fs::remove_all(staging);
    fs::remove_all(installRoot / area.folder);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "--pack")) {
        std::fprintf(stderr, "usage: contentkit_dataset OUTDIR [--pack]\n");
        return 2;
    }
    const fs::path installRoot = argv[1];
    const bool pack = argc == 3;
    const auto started = std::chrono::steady_clock::now();
    try {
        fs::create_directories(installRoot / "Data");
        std::vector<std::function<void()>> jobs;
        for (const Area& area : Areas())
            jobs.push_back([&area, &installRoot, pack] { WriteArea(area, installRoot, pack); });
        ContentKit::RunInParallel(jobs);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "contentkit_dataset: %s\n", error.what());
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("data set written to %s in %.1f s\n", installRoot.string().c_str(), seconds);
    return 0;
}
