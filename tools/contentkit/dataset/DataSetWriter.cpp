#include "tools/contentkit/dataset/DataSetWriter.h"

#include "tools/contentkit/dataset/ParallelJobs.h"
#include "tools/contentkit/writers/PackWriter.h"

#include <cctype>
#include <map>
#include <stdexcept>

namespace ContentKit {

namespace fs = std::filesystem;

namespace {

// The files below a folder, relative to it.
std::vector<fs::path> FilesBelow(const fs::path& folder)
{
    std::vector<fs::path> files;
    if (!fs::exists(folder))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), folder));
    return files;
}

// The name the engine finds a file by: the programs look names up ignoring case.
std::string EngineKey(const fs::path& relative)
{
    std::string key = relative.generic_string();
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// Moves every staged file into its place below the installation folder.
void MoveInto(const fs::path& staged, const fs::path& installRoot)
{
    for (const fs::path& relative : FilesBelow(staged)) {
        const fs::path target = installRoot / relative;
        fs::create_directories(target.parent_path());
        fs::rename(staged / relative, target);
    }
}

} // namespace

void WriteDataSet(const fs::path& installRoot, const std::vector<DataSetArea>& areas, bool pack)
{
    // Each area writes into a staging folder of its own, so that a file two
    // areas write is found instead of one silently replacing the other (or
    // both writing it at the same moment).
    const fs::path staging = installRoot / "Data" / ".staging";
    fs::remove_all(staging);
    fs::create_directories(staging);
    std::vector<std::function<void()>> jobs;
    for (size_t i = 0; i < areas.size(); ++i)
        jobs.push_back([&areas, &staging, i] { areas[i].write(staging / std::to_string(i)); });
    RunInParallel(jobs);

    std::map<std::string, size_t> owners;
    for (size_t i = 0; i < areas.size(); ++i) {
        for (const fs::path& relative : FilesBelow(staging / std::to_string(i))) {
            const auto [owner, first] = owners.emplace(EngineKey(relative), i);
            if (!first) {
                throw std::runtime_error(relative.generic_string() + " is written by both the " +
                                         areas[owner->second].name + " and the " + areas[i].name + " areas");
            }
        }
    }

    for (size_t i = 0; i < areas.size(); ++i) {
        const DataSetArea& area = areas[i];
        const fs::path staged = staging / std::to_string(i);
        if (!pack || !area.packed) {
            MoveInto(staged, installRoot);
            continue;
        }
        // Packed with names relative to the staging folder ("data\sounds\...").
        const fs::path packPath = installRoot / "Data" / (area.name + ".pak");
        if (PackFolder(staged.string(), packPath.string()) < 0)
            throw std::runtime_error("cannot pack " + area.name + " into " + packPath.string());
        // A loose copy left by an earlier run would win over the pack.
        fs::remove_all(installRoot / area.folder);
    }
    fs::remove_all(staging);
}

} // namespace ContentKit
