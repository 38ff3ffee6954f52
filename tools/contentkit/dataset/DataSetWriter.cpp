#include "tools/contentkit/dataset/DataSetWriter.h"

#include "tools/contentkit/dataset/ParallelJobs.h"
#include "tools/contentkit/writers/PackWriter.h"

#include <stdexcept>

namespace ContentKit {

namespace fs = std::filesystem;

namespace {

void WriteArea(const DataSetArea& area, const fs::path& installRoot, bool pack)
{
    if (!pack || !area.packed) {
        area.write(installRoot);
        return;
    }
    // Written into a staging folder beside the packs, packed with names
    // relative to it ("data\sounds\..."), then removed.
    const fs::path staging = installRoot / "Data" / ("." + area.name + ".staging");
    fs::remove_all(staging);
    area.write(staging);
    const fs::path packPath = installRoot / "Data" / (area.name + ".pak");
    if (PackFolder(staging.string(), packPath.string()) < 0)
        throw std::runtime_error("cannot pack " + area.name + " into " + packPath.string());
    fs::remove_all(staging);
    fs::remove_all(installRoot / area.folder);
}

} // namespace

void WriteDataSet(const fs::path& installRoot, const std::vector<DataSetArea>& areas, bool pack)
{
    fs::create_directories(installRoot / "Data");
    std::vector<std::function<void()>> jobs;
    for (const DataSetArea& area : areas)
        jobs.push_back([&area, &installRoot, pack] { WriteArea(area, installRoot, pack); });
    RunInParallel(jobs);
}

} // namespace ContentKit
