#pragma once
// Small pictures for the fuzz targets of the image readers: one file per
// variant the readers know.
#include <string>
#include <utility>
#include <vector>

namespace ContentKit {

std::vector<std::pair<std::string, std::string>> TgaSeeds();
std::vector<std::pair<std::string, std::string>> JpegSeeds();

} // namespace ContentKit
