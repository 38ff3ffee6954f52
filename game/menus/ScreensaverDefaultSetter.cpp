#include "game/menus/ScreensaverDefaultSetter.h"

#include "gametools/RegistryAccess.h"

#include "platform/folders/SafeFileWriter.h"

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
    platform::SafeFileWriter writer(settingsPath);
    if (!writer.Begin() || !writer.Write(edited.data(), edited.size())) {
        error = writer.Error();
        return WriteFailed;
    }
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
    if (!path)
        return false;
    std::istringstream folders(path);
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
    return programFolder + "/" + SaverProgram + " -root";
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
