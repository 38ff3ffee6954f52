/*
 * Turns engine paths, which may use backslashes and the wrong letter case, into host paths that
 * match what is on disk. Separators are made uniform first, then the path is split into names and
 * rebuilt from the left, each name looked up in the folder already resolved before it. No state is
 * kept, so the answer follows the disk as it is at the time of the call.
 */
#include "platform/folders/HostPath.h"

#include <filesystem>
#include <vector>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Folds only A to Z, whatever the locale; bytes of accented letters must match exactly.
bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Does not follow a link at the path itself, so a link whose target is missing still counts as
// existing.
bool Exists(const std::string& hostPath)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(hostPath, error));
}

// The entry of the folder whose name equals the given one ignoring case; when
// several do, the smallest name, so that the answer does not depend on the
// order of the listing. Empty when there is none.
std::string FindIgnoringCase(const std::string& folder, const std::string& name)
{
    std::error_code error;
    // A folder that cannot be listed sets error, which skips the loop and gives an empty answer.
    fs::directory_iterator it(folder.empty() ? "." : folder, error);
    std::string best;
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string candidate = it->path().filename().string();
        if (EqualIgnoringCase(candidate, name) && (best.empty() || candidate < best))
            best = candidate;
    }
    return best;
}

} // namespace

bool IsAbsolutePath(const std::string& enginePath)
{
    if (enginePath.empty())
        return false;
    if (enginePath[0] == '/' || enginePath[0] == '\\')
        return true;
    return enginePath.size() >= 2 && enginePath[1] == ':';
}

// Empty names are dropped: "/a//b/" gives "a" and "b", while "/" and "" give none, so a caller
// must check for the leading slash itself.
std::vector<std::string> PathNames(const std::string& hostPath)
{
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= hostPath.size()) {
        size_t end = hostPath.find('/', start);
        if (end == std::string::npos)
            end = hostPath.size();
        if (end > start)
            names.push_back(hostPath.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

std::string ToHostPath(const std::string& enginePath)
{
    std::string path = enginePath;
    for (char& c : path)
        if (c == '\\')
            c = '/';

    const std::vector<std::string> components = PathNames(path);

    std::string result = (!path.empty() && path[0] == '/') ? "/" : "";
    bool lookingUp = true;
    for (size_t i = 0; i < components.size(); ++i) {
        std::string component = components[i];
        if (lookingUp && component != "." && component != "..") {
            // An exact match wins over other spellings and spares listing the folder. With
            // "data/map.txt" on disk, "Data\MAP.txt" becomes "data/map.txt".
            if (!Exists(result + component)) {
                const std::string found = FindIgnoringCase(result, component);
                if (found.empty())
                    lookingUp = false; // nothing below a missing folder can exist
                else
                    component = found;
            }
        }
        result += component;
        if (i + 1 < components.size())
            result += '/';
    }
    // A closing slash is kept, but not for "//", whose result is already "/".
    if (path.size() > 1 && path.back() == '/' && !components.empty())
        result += '/';
    return result;
}

std::string ToShownPath(const std::string& enginePath)
{
    if (!enginePath.empty() && (enginePath[0] == '/' || enginePath[0] == '\\'))
        return ToHostPath(enginePath);
    std::string shown = enginePath;
    for (char& c : shown)
        if (c == '\\')
            c = '/';
    return shown;
}

} // namespace platform
