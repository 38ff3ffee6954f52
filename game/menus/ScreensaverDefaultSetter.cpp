#include "game/menus/ScreensaverDefaultSetter.h"

#include "gametools/RegistryAccess.h"

#include "platform/folders/Folders.h"
#include "platform/folders/SafeFileWriter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

namespace Corvalid {

namespace {

const char* const HostProgram = "xscreensaver";
const char* const SaverProgram = "saltmere_saver";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Trim(const std::string& text)
{
    size_t start = 0, end = text.size();
    while (start < end && IsBlank(text[start]))
        ++start;
    while (end > start && IsBlank(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

// A line of the file as the host reads it: physical lines joined while one
// ends with a backslash. [begin, end) holds its text without the last line
// end.
struct LogicalLine {
    size_t begin = 0;
    size_t end = 0;
};

std::vector<LogicalLine> LogicalLines(const std::string& text)
{
    std::vector<LogicalLine> lines;
    size_t start = 0;
    while (start < text.size()) {
        LogicalLine line;
        line.begin = start;
        size_t at = start;
        for (;;) {
            const size_t newLine = text.find('\n', at);
            size_t contentEnd = newLine == std::string::npos ? text.size() : newLine;
            if (contentEnd > at && text[contentEnd - 1] == '\r')
                --contentEnd;
            const bool continues = newLine != std::string::npos && contentEnd > at && text[contentEnd - 1] == '\\';
            if (!continues) {
                line.end = contentEnd;
                start = newLine == std::string::npos ? text.size() : newLine + 1;
                break;
            }
            at = newLine + 1;
        }
        lines.push_back(line);
    }
    return lines;
}

// The line's key ("programs" of "programs: ..."), empty for any other line.
std::string Key(const std::string& text, const LogicalLine& line)
{
    size_t start = line.begin;
    while (start < line.end && IsBlank(text[start]))
        ++start;
    const size_t colon = text.find(':', start);
    if (colon == std::string::npos || colon >= line.end)
        return std::string();
    const std::string key = text.substr(start, colon - start);
    for (const char c : key)
        if (IsBlank(c))
            return std::string();
    return key;
}

// A value as the host reads it, the backslash-newline joins taken out, and
// where each of its characters stands in the file.
struct JoinedValue {
    std::string text;
    std::vector<size_t> at;
};

JoinedValue Join(const std::string& text, size_t begin, size_t end)
{
    JoinedValue value;
    for (size_t i = begin; i < end; ++i) {
        if (text[i] == '\\' && i + 1 < end && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (text[i] == '\\' && i + 2 < end && text[i + 1] == '\r' && text[i + 2] == '\n') {
            i += 2;
            continue;
        }
        value.text += text[i];
        value.at.push_back(i);
    }
    return value;
}

// One entry of the list of display programs: its text (a backslash and an
// "n" end it) and where it stands in the file.
struct ListEntry {
    std::string text;
    size_t begin = 0;
    size_t end = 0;
};

std::vector<ListEntry> ListEntries(const JoinedValue& value)
{
    std::vector<ListEntry> entries;
    size_t start = 0;
    for (;;) {
        const size_t stop = value.text.find("\\n", start);
        size_t first = start, last = stop == std::string::npos ? value.text.size() : stop;
        while (first < last && IsBlank(value.text[first]))
            ++first;
        while (last > first && IsBlank(value.text[last - 1]))
            --last;
        if (first < last)
            entries.push_back({value.text.substr(first, last - first), value.at[first], value.at[last - 1] + 1});
        if (stop == std::string::npos)
            break;
        start = stop + 2;
    }
    return entries;
}

// The command the host runs for an entry: "-" switches an entry off, a word
// ending in a colon names a visual, and a name in double quotes comes before
// the command. The host reads a backslash as taking the next character as
// it is. Empty for an entry switched off.
std::string HostCommand(const std::string& entry)
{
    std::string read;
    for (size_t i = 0; i < entry.size(); ++i) {
        if (entry[i] == '\\' && i + 1 < entry.size())
            ++i;
        read += entry[i];
    }
    read = Trim(read);
    if (read.empty() || read[0] == '-')
        return std::string();
    size_t word = 0;
    while (word < read.size() && !IsBlank(read[word]))
        ++word;
    if (word > 0 && read[word - 1] == ':')
        read = Trim(read.substr(word));
    if (!read.empty() && read[0] == '"') {
        const size_t close = read.find('"', 1);
        read = close == std::string::npos ? std::string() : Trim(read.substr(close + 1));
    }
    return read;
}

// The words /bin/sh makes of a command line, for the forms this setter
// writes and plain ones: blanks between words, single and double quotes,
// backslashes, and "${IFS%??}" (a space) inside double quotes. False for
// anything else the shell would expand or treat specially.
bool ShellWords(const std::string& line, std::vector<std::string>& words)
{
    const std::string space = "${IFS%??}";
    words.clear();
    std::string word;
    bool inWord = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (IsBlank(c)) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '\'') {
            const size_t close = line.find('\'', i + 1);
            if (close == std::string::npos)
                return false;
            word += line.substr(i + 1, close - i - 1);
            i = close;
        } else if (c == '"') {
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\' && i + 1 < line.size() &&
                    std::string("$`\"\\").find(line[i + 1]) != std::string::npos) {
                    word += line[++i];
                } else if (line.compare(i, space.size(), space) == 0) {
                    word += ' ';
                    i += space.size() - 1;
                } else if (line[i] == '$' || line[i] == '`') {
                    return false;
                } else {
                    word += line[i];
                }
            }
            if (i >= line.size())
                return false;
        } else if (c == '\\') {
            if (i + 1 < line.size())
                word += line[++i];
        } else if (std::string("$`;&|<>()*?[]~#").find(c) != std::string::npos) {
            return false;
        } else {
            word += c;
        }
    }
    if (inWord)
        words.push_back(word);
    return true;
}

bool IsPlainPathCharacter(unsigned char c)
{
    return std::isalnum(c) || std::string("/._-+,:@%=").find(static_cast<char>(c)) != std::string::npos;
}

// The whole file, read from the one handle whose type was checked: a pipe or
// a device in the file's place is said, never waited on.
bool ReadFile(const std::string& path, std::string& text, std::string& reason)
{
    std::FILE* file = platform::OpenFileToRead(path, reason);
    if (!file) {
        if (reason.empty())
            reason = "it is not there";
        return false;
    }
    std::string read;
    char block[4096];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        read.append(block, got);
    const bool failed = std::ferror(file) != 0;
    const int code = errno;
    std::fclose(file);
    if (failed) {
        reason = std::strerror(code);
        return false;
    }
    text = std::move(read);
    return true;
}

} // namespace

ScreensaverDefaultSetter::ScreensaverDefaultSetter(const std::string& settingsPath, const std::string& saverCommand,
                                                   bool hostInstalled)
    : settingsPath(settingsPath), saverCommand(saverCommand), hostInstalled(hostInstalled)
{}

std::string ScreensaverDefaultSetter::Edit(const std::string& settings, const std::string& command, int& index)
{
    std::string out = settings;
    // A file whose last line has no end gets one before anything follows it.
    if (!out.empty() && out.back() != '\n')
        out += "\n";
    const size_t firstEnd = out.find('\n');
    const std::string newLine =
        firstEnd != std::string::npos && firstEnd > 0 && out[firstEnd - 1] == '\r' ? "\r\n" : "\n";
    const std::string entry = "\"" + std::string(GameTools::ProductName) + "\"  " + command;

    std::vector<LogicalLine> lines = LogicalLines(out);
    const LogicalLine* list = nullptr;
    for (const LogicalLine& line : lines)
        if (Key(out, line) == "programs") {
            list = &line;
            break;
        }
    if (!list) {
        out += "programs:\t\t\\" + newLine + "\t\t\t\t" + entry + "\t\\n" + newLine;
        index = 0;
    } else {
        const size_t valueBegin = out.find(':', list->begin) + 1;
        const JoinedValue value = Join(out, valueBegin, list->end);
        const std::vector<ListEntry> entries = ListEntries(value);
        index = -1;
        for (size_t i = 0; i < entries.size() && index < 0; ++i)
            if (entries[i].text.find(SaverProgram) != std::string::npos)
                index = static_cast<int>(i);
        if (index >= 0) {
            // Listed with another command (another installation's program,
            // switched off, or written over several lines by the host's own
            // settings program): this installation's takes its place, whole.
            const ListEntry& old = entries[static_cast<size_t>(index)];
            if (out.compare(old.begin, old.end - old.begin, entry) != 0)
                out.replace(old.begin, old.end - old.begin, entry);
        } else {
            index = static_cast<int>(entries.size());
            // After the list's last entry, on a line of its own.
            const std::string trimmed = Trim(value.text);
            const bool separated =
                trimmed.empty() || trimmed.compare(trimmed.size() - std::min<size_t>(2, trimmed.size()), 2, "\\n") == 0;
            size_t last = value.text.size();
            while (last > 0 && IsBlank(value.text[last - 1]))
                --last;
            const size_t insertAt = last == 0 ? valueBegin : value.at[last - 1] + 1;
            out.insert(insertAt, std::string(separated ? "" : " \\n ") + "\\" + newLine + "\t\t\t\t" + entry + "\t\\n");
        }
    }

    bool modeSet = false, selectedSet = false;
    lines = LogicalLines(out);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        // From the end, so that the places of the lines before stay as they are.
        const std::string key = Key(out, *line);
        if (key != "mode" && key != "selected")
            continue;
        bool& set = key == "mode" ? modeSet : selectedSet;
        // Only the first such line counts; the ones after it stay.
        bool first = true;
        for (auto before = line + 1; before != lines.rend(); ++before)
            if (Key(out, *before) == key)
                first = false;
        if (!first)
            continue;
        out.replace(line->begin, line->end - line->begin,
                    key == "mode" ? std::string("mode:\t\tone") : "selected:\t" + std::to_string(index));
        set = true;
    }
    if (!modeSet)
        out += "mode:\t\tone" + newLine;
    if (!selectedSet)
        out += "selected:\t" + std::to_string(index) + newLine;
    return out;
}

std::string ScreensaverDefaultSetter::SelectedCommand(const std::string& settings)
{
    std::string mode;
    int selected = -1;
    std::vector<ListEntry> entries;
    bool modeSeen = false, selectedSeen = false;
    for (const LogicalLine& line : LogicalLines(settings)) {
        const std::string key = Key(settings, line);
        const size_t valueBegin = key.empty() ? line.begin : settings.find(':', line.begin) + 1;
        const JoinedValue value = Join(settings, valueBegin, line.end);
        if (key == "mode" && !modeSeen) {
            mode = Trim(value.text);
            modeSeen = true;
        } else if (key == "selected" && !selectedSeen) {
            selected = std::atoi(Trim(value.text).c_str());
            selectedSeen = true;
        } else if (key == "programs" && entries.empty()) {
            entries = ListEntries(value);
        }
    }
    if (mode != "one" || selected < 0 || static_cast<size_t>(selected) >= entries.size())
        return std::string();
    return HostCommand(entries[static_cast<size_t>(selected)].text);
}

std::string ScreensaverDefaultSetter::ProgramRun(const std::string& command)
{
    std::vector<std::string> words;
    if (!ShellWords(command, words))
        return std::string();
    size_t program = 0;
    // "env" and the variables it sets come before the program it runs.
    if (program < words.size() && words[program] == "env")
        for (++program; program < words.size() && words[program].find('=') != std::string::npos;)
            ++program;
    return program < words.size() ? words[program] : std::string();
}

bool ScreensaverDefaultSetter::Runs(const std::string& settings, const std::string& saverCommand)
{
    const std::string program = ProgramRun(saverCommand);
    return !program.empty() && ProgramRun(SelectedCommand(settings)) == program;
}

ScreensaverDefaultSetter::Result ScreensaverDefaultSetter::SetAsDefault()
{
    error.clear();
    if (!hostInstalled || settingsPath.empty()) {
        error = "No X11 screensaver host is installed";
        return NoHost;
    }
    if (saverCommand.empty()) {
        error = "The program's folder has a name that no entry of the host's list keeps";
        return PathUnusable;
    }
    std::string settings;
    std::error_code code;
    std::string reason;
    if (std::filesystem::exists(settingsPath, code) && !ReadFile(settingsPath, settings, reason)) {
        error = "\"" + settingsPath + "\" cannot be read (" + reason + ")";
        return ReadFailed;
    }
    int index = 0;
    const std::string edited = Edit(settings, saverCommand, index);
    // A settings file that is a link to another (kept with the user's other
    // settings) is written where the link leads, and the link stays; the
    // file keeps its permissions (one only its owner may read stays so).
    platform::SafeFileWriter writer(settingsPath);
    if (!writer.Begin() || !writer.Write(edited.data(), edited.size())) {
        error = writer.Error();
        return WriteFailed;
    }
    if (!writer.Commit()) {
        error = writer.Error();
        return RenameFailed;
    }
    // Done only when the file, read as the host reads it, selects an entry
    // that runs this program.
    std::string written;
    if (!ReadFile(settingsPath, written, reason) || !Runs(written, saverCommand)) {
        error = "\"" + settingsPath + "\" does not select \"" + ProgramRun(saverCommand) + "\" when read back";
        return NotConfirmed;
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
    const std::string path = programFolder + "/" + SaverProgram;
    bool plain = true;
    for (const unsigned char c : path) {
        // The host's settings program writes a backslash back as a bare one,
        // which the host then takes as an escape; nor does it keep a control
        // character. No entry can name such a folder.
        if (c == '\\' || c < 0x20 || c == 0x7f)
            return std::string();
        plain = plain && IsPlainPathCharacter(c);
    }
    if (plain)
        return path + " -root";
    // The host's settings program rewraps long lines at any blank, also
    // inside quotes, and shows an entry as installed only when its first
    // word is a program it finds. So the path goes in double quotes behind
    // "env", with every space written as "${IFS%??}" (the shell's space) and
    // every character that double quotes do not keep in single quotes: the
    // entry holds no blank the host could break at, and no backslash.
    std::string word = "env \"";
    for (const char c : path) {
        if (c == ' ')
            word += "${IFS%??}";
        else if (c == '"' || c == '$' || c == '`')
            word += std::string("\"'") + c + "'\"";
        else
            word += c;
    }
    return word + "\" -root";
}

std::string ScreensaverDefaultSetter::ResultTextKey(Result result)
{
    switch (result) {
    case Done:
        return std::string();
    case NoHost:
        return "SCREENSAVER_DEFAULT_NO_HOST_";
    case PathUnusable:
        return "SCREENSAVER_DEFAULT_PATH_";
    case NotConfirmed:
        return "SCREENSAVER_DEFAULT_UNCHECKED_";
    default:
        return "SCREENSAVER_DEFAULT_FAILED_";
    }
}

} // namespace Corvalid
