#pragma once
// Writes the areas of the data set into an installation folder, all at once
// on the machine's cores: each area loose below the folder, or, when packing,
// the areas marked for it into Data/<area>.pak.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ContentKit {

struct DataSetArea {
    std::string name;
    std::function<void(const std::filesystem::path& installRoot)> write;
    // The folder below the installation folder that the area writes, with
    // slashes; a packed area must write nothing outside it.
    std::string folder;
    bool packed = false;
};

// Throws std::runtime_error (or what an area throws) on the first failure,
// and before anything is installed when two areas write the same file
// (names compared ignoring case, as the programs find them). A packed area's
// loose folder is removed, since a loose file would win over its pack.
void WriteDataSet(const std::filesystem::path& installRoot, const std::vector<DataSetArea>& areas, bool pack);

} // namespace ContentKit
