#include "game/menus/ScreensaverDefaultSetter.h"

#include "gametools/RegistryAccess.h"

#include "platform/folders/SafeFileWriter.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace Corvalid {

namespace {

const char* const HostProgram = "xscreensaver";
const char* const SaverProgram = "saltmere_saver";

std::string TrimLeft(const std::string& text)
{
    const size_t start = text.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : text.substr(start);
}

std::string Trim(const std::string& text)
{
    const std::string left = TrimLeft(text);
    const size_t end = left.find_last_not_of(" \t\r");
    return end == std::string::npos ? std::string() : left.substr(0, end + 1);
}

// A line without its end ("\n", and a "\r" before it).
std::string Content(const std::string& line)
{
    std::string content = line;
    while (!content.empty() && (content.back() == '\n' || content.back() == '\r'))
        content.pop_back();
    return content;
}

// The line's end as it was, so an edited line keeps the file's line ends.
std::string Ending(const std::string& line)
{
    return line.substr(Content(line).size());
}

bool IsKeyLine(const std::string& line, const std::string& key)
{
    return TrimLeft(line).compare(0, key.size() + 1, key + ":") == 0;
}

// The value continues on the next line while a line ends with a backslash.
bool Continues(const std::string& line)
{
    const std::string content = Content(line);
    return !content.empty() && content.back() == '\\';
}

// Entries of the list are separated by a backslash and an "n".
std::vector<std::string> ListEntries(const std::string& joined)
{
    std::vector<std::string> entries;
    size_t start = 0;
    for (;;) {
        const size_t end = joined.find("\\n", start);
        const std::string entry =
            Trim(joined.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (!entry.empty())
            entries.push_back(entry);
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return entries;
}

// The file a chain of symbolic links ends at (the path itself when it is no link).
std::string LinkTarget(const std::string& path)
{
    std::filesystem::path current(path);
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code code;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, code)) || code)
            break;
        const std::filesystem::path next = std::filesystem::read_symlink(current, code);
        if (code)
            break;
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    return current.string();
}

// The program's path as one word of a /bin/sh command line: in single quotes
// when it holds anything but letters, digits and a few safe marks. The host
// reads its settings file as X resources, where a backslash escapes the next
// character, so backslashes are doubled.
std::string ShellWord(const std::string& path)
{
    bool plain = !path.empty();
    for (const unsigned char c : path)
        if (!std::isalnum(c) && std::string("/._-+,:@%=").find(static_cast<char>(c)) == std::string::npos)
            plain = false;
    std::string word;
    if (plain) {
        word = path;
    } else {
        word = "'";
        for (const char c : path)
            // A single quote ends the quoted stretch, stands in double quotes, and the stretch goes on.
            word += c == '\'' ? std::string("'\"'\"'") : std::string(1, c);
        word += "'";
    }
    std::string escaped;
    for (const char c : word)
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return escaped;
}

} // namespace

ScreensaverDefaultSetter::ScreensaverDefaultSetter(const std::string& settingsPath, const std::string& saverCommand,
                                                   bool hostInstalled)
    : settingsPath(settingsPath), saverCommand(saverCommand), hostInstalled(hostInstalled)
{}

std::string ScreensaverDefaultSetter::Edit(const std::string& settings, const std::string& command, int& index)
{
    std::vector<std::string> lines;
    std::istringstream in(settings);
    for (std::string line; std::getline(in, line);)
        lines.push_back(in.eof() ? line : line + "\n");
    // A file whose last line has no end gets one before anything follows it.
    if (!lines.empty() && Ending(lines.back()).empty())
        lines.back() += "\n";
    const std::string newLine = lines.empty() ? std::string("\n") : Ending(lines.front());
    const std::string entry = "\"" + std::string(GameTools::ProductName) + "\"  " + command;

    size_t first = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (IsKeyLine(lines[i], "programs")) {
            first = i;
            break;
        }
    if (first == lines.size()) {
        lines.push_back("programs:\t\t\\" + newLine);
        lines.push_back("\t\t\t\t" + entry + "\t\\n" + newLine);
        index = 0;
    } else {
        size_t last = first;
        while (last + 1 < lines.size() && Continues(lines[last]))
            ++last;
        std::string joined;
        for (size_t i = first; i <= last; ++i) {
            std::string content = Content(lines[i]);
            if (i == first)
                content = TrimLeft(content).substr(std::string("programs:").size());
            if (!content.empty() && content.back() == '\\')
                content.pop_back();
            joined += content;
        }
        const std::vector<std::string> entries = ListEntries(joined);
        index = -1;
        for (size_t i = 0; i < entries.size() && index < 0; ++i)
            if (entries[i].find(SaverProgram) != std::string::npos)
                index = static_cast<int>(i);
        if (index >= 0 && entries[static_cast<size_t>(index)] != entry) {
            // Listed with another command (another installation's program,
            // switched off, or another visual): this installation's takes its
            // place, on the line where it stands.
            const std::string& old = entries[static_cast<size_t>(index)];
            for (size_t i = first; i <= last; ++i) {
                const size_t at = lines[i].find(old);
                if (at != std::string::npos) {
                    lines[i].replace(at, old.size(), entry);
                    break;
                }
            }
        }
        if (index < 0) {
            index = static_cast<int>(entries.size());
            const std::string added = "\t\t\t\t" + entry + "\t\\n";
            std::string lastContent = Content(lines[last]);
            if (Trim(lastContent).empty() && last > first) {
                // The list ends on an empty line: ours goes before it.
                lines.insert(lines.begin() + static_cast<long>(last), added + "\\" + newLine);
            } else {
                const std::string end = Ending(lines[last]);
                lastContent = lastContent.substr(0, lastContent.find_last_not_of(" \t") + 1);
                if (lastContent.size() < 2 || lastContent.compare(lastContent.size() - 2, 2, "\\n") != 0)
                    lastContent += " \\n";
                lines[last] = lastContent + " \\" + newLine;
                lines.insert(lines.begin() + static_cast<long>(last) + 1, added + (end.empty() ? newLine : end));
            }
        }
    }

    bool modeSet = false, selectedSet = false;
    for (std::string& line : lines) {
        if (!modeSet && IsKeyLine(line, "mode")) {
            line = "mode:\t\tone" + Ending(line);
            modeSet = true;
        } else if (!selectedSet && IsKeyLine(line, "selected")) {
            line = "selected:\t" + std::to_string(index) + Ending(line);
            selectedSet = true;
        }
    }
    if (!modeSet)
        lines.push_back("mode:\t\tone" + newLine);
    if (!selectedSet)
        lines.push_back("selected:\t" + std::to_string(index) + newLine);

    std::string out;
    for (const std::string& line : lines)
        out += line;
    return out;
}

ScreensaverDefaultSetter::Result ScreensaverDefaultSetter::SetAsDefault()
{
    error.clear();
    if (!hostInstalled || settingsPath.empty()) {
        error = "No X11 screensaver host is installed";
        return NoHost;
    }
    std::string settings;
    std::error_code code;
    if (std::filesystem::exists(settingsPath, code)) {
        std::ifstream file(settingsPath, std::ios::binary);
        std::ostringstream text;
        if (file)
            text << file.rdbuf();
        if (!file || file.bad()) {
            error = "\"" + settingsPath + "\" cannot be read";
            return ReadFailed;
        }
        settings = text.str();
    }
    int index = 0;
    const std::string edited = Edit(settings, saverCommand, index);
    // A settings file that is a link to another (kept with the user's other
    // settings) is written where the link leads, and the link stays.
    const std::string target = LinkTarget(settingsPath);
    platform::SafeFileWriter writer(target);
    if (!writer.Begin() || !writer.Write(edited.data(), edited.size())) {
        error = writer.Error();
        return WriteFailed;
    }
    // The new file takes the old one's permissions (a file only its owner may read stays so).
    const std::filesystem::file_status old = std::filesystem::status(target, code);
    if (!code && std::filesystem::exists(old))
        std::filesystem::permissions(writer.TemporaryPath(), old.permissions(), code);
    if (!writer.Commit()) {
        error = writer.Error();
        return RenameFailed;
    }
    return Done;
}

std::string ScreensaverDefaultSetter::UserSettingsPath()
{
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return std::string();
    return std::string(home) + "/.xscreensaver";
}

bool ScreensaverDefaultSetter::IsHostInstalled()
{
    const char* path = std::getenv("PATH");
    return path && IsHostInstalled(path);
}

bool ScreensaverDefaultSetter::IsHostInstalled(const std::string& searchPath)
{
    std::istringstream folders(searchPath);
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (folder.empty())
            continue;
        std::error_code code;
        if (std::filesystem::is_regular_file(std::filesystem::path(folder) / HostProgram, code))
            return true;
    }
    return false;
}

std::string ScreensaverDefaultSetter::SaverCommand(const std::string& programFolder)
{
    return ShellWord(programFolder + "/" + SaverProgram) + " -root";
}

std::string ScreensaverDefaultSetter::ResultTextKey(Result result)
{
    switch (result) {
    case Done:
        return std::string();
    case NoHost:
        return "SCREENSAVER_DEFAULT_NO_HOST_";
    default:
        return "SCREENSAVER_DEFAULT_FAILED_";
    }
}

} // namespace Corvalid
