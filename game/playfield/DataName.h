#pragma once
// Names read from data files (fields, environments, plants, lighting, models,
// textures) are joined into paths below the data folder. A name that could
// leave that folder is refused: one holding "..", a drive letter or a
// leading separator.
#include <string>

namespace Corvalid {

class DataName {
public:
    static bool IsSafe(const std::string& name);
    // Throws FileError "Incorrect name \"<name>\" in \"<file>\"" when not safe.
    static void Check(const std::string& name, const std::string& file);
};

} // namespace Corvalid
