/*
 * Tests the start of a name for a separator or drive colon, then searches it for "..", and turns a
 * refusal into a FileError.
 */
#include "game/playfield/DataName.h"

#include "engine/core/FileError.h"
#include "platform/folders/HostPath.h"

namespace Corvalid {

bool DataName::IsSafe(const std::string& name)
{
    if (!name.empty() && (name[0] == '\\' || name[0] == '/'))
        return false;
    if (name.size() >= 2 && name[1] == ':')
        return false;
    // Matches anywhere, so "a..b" is refused too; an empty name passes.
    return name.find("..") == std::string::npos;
}

void DataName::Check(const std::string& name, const std::string& file)
{
    if (!IsSafe(name))
        throw VantorEngine::FileError("Incorrect name \"" + name + "\" in \"" + platform::ToShownPath(file) + "\"");
}

} // namespace Corvalid
