#include "engine/core/Config.h"

#include "engine/core/ControlCharacters.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TextEncoding.h"
#include "engine/core/ValueCheck.h"
#include "platform/folders/Folders.h"
#include "platform/folders/SafeFileWriter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace VantorEngine {

namespace {

// The blanks of a line are a space and a tab. Any other byte below 32 (a
// vertical tab, a form feed) is a control character: a settings line holding
// one is not read at all.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Every run of spaces loses pairs of spaces until at most one is left: an even
// run disappears, an odd run leaves one space.
std::string DropSpacePairs(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != ' ') {
            result += text[i++];
            continue;
        }
        size_t run = 0;
        while (i < text.size() && text[i] == ' ') {
            ++run;
            ++i;
        }
        if (run % 2 == 1)
            result += ' ';
    }
    return result;
}

// A console line as it is read: trimmed, past its leading backslashes, with
// its runs of spaces thinned. The name starts after any further blanks and
// backslashes and ends at the next blank or backslash, where the value starts.
struct ParsedLine {
    std::string text;
    std::string name; // in lower case; empty when the line names nothing
    size_t valueStart = 0;
};

ParsedLine ParseLine(const std::string& line)
{
    ParsedLine parsed;
    parsed.text = line;
    TrimLeft(parsed.text);
    TrimRight(parsed.text);
    TrimLeadingBackslashes(parsed.text);
    parsed.text = DropSpacePairs(parsed.text);
    const std::string& text = parsed.text;
    size_t at = 0;
    while (at < text.size() && (IsBlank(text[at]) || text[at] == '\\'))
        ++at;
    const size_t nameStart = at;
    while (at < text.size() && !IsBlank(text[at]) && text[at] != '\\')
        ++at;
    parsed.name = ToLowerCopy(text.substr(nameStart, at - nameStart));
    parsed.valueStart = at;
    return parsed;
}

// A decimal number as atoi reads it, but one beyond the 32-bit range is
// clamped rather than left to overflow; clamped tells.
int32_t ToInt32(const std::string& text, bool& clamped)
{
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    const long long limited =
        std::clamp<long long>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    clamped = errno == ERANGE || limited != value;
    return static_cast<int32_t>(limited);
}

// Whether the text is wholly a number of the type: a sign and digits for an
// int, a decimal number (or inf or nan, which the range check refuses) for a
// float. The conversion reads the start of any text and makes 0 of a word.
bool IsPlainNumber(const std::string& text, ConfigVariableType type)
{
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    if (begin < end && (text[begin] == '+' || text[begin] == '-'))
        ++begin;
    // One sign at most: the float reader would take a second one itself.
    if (begin == end || text[begin] == '+' || text[begin] == '-')
        return false;
    if (type == ConfigVariableType::Int)
        return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(begin),
                           text.begin() + static_cast<std::ptrdiff_t>(end),
                           [](char c) { return c >= '0' && c <= '9'; });
    double value = 0.0;
    const auto result = std::from_chars(text.data() + begin, text.data() + end, value, std::chars_format::general);
    return result.ec != std::errc::invalid_argument && result.ptr == text.data() + end;
}

// A float text that names a number (it holds a digit, which "inf" and "nan"
// do not) but was read as infinite: beyond the float range.
bool IsOverflow(const std::string& text, float value)
{
    return std::isinf(value) && std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A float text that names a number other than 0 (a digit other than 0 before
// its exponent) but was read as 0: too small for a float.
bool IsUnderflow(const std::string& text, float value)
{
    if (value != 0.0f)
        return false;
    for (const char c : text) {
        if (c == 'e' || c == 'E')
            break;
        if (c >= '1' && c <= '9')
            return true;
    }
    return false;
}

// The range a number of the variable is kept to: the whole float range when
// it is not limited, the whole numbers within it for an int.
float LowestValue(const ConfigVariable& variable)
{
    return variable.limited ? variable.minimum : std::numeric_limits<float>::lowest();
}

float HighestValue(const ConfigVariable& variable)
{
    return variable.limited ? variable.maximum : std::numeric_limits<float>::max();
}

// A whole number as an int, stopping at the ends of the 32-bit range: a float
// cannot hold the largest int, and a range may reach it.
int32_t SaturatedInt(double value)
{
    return static_cast<int32_t>(std::clamp<double>(value, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
}

int32_t LowestInt(const ConfigVariable& variable)
{
    return SaturatedInt(std::ceil(static_cast<double>(LowestValue(variable))));
}

int32_t HighestInt(const ConfigVariable& variable)
{
    return SaturatedInt(std::floor(static_cast<double>(HighestValue(variable))));
}

// The default of a float as it is stored: 0 when its text is not a finite
// number, within the range.
float DefaultFloat(const ConfigVariable& variable)
{
    float value = StringToFloat(variable.defaultText);
    if (!std::isfinite(value))
        value = 0.0f;
    return std::clamp(value, LowestValue(variable), HighestValue(variable));
}

// The default of an int as it is stored: within the range.
int32_t DefaultInt(const ConfigVariable& variable)
{
    bool clamped = false;
    int32_t value = ToInt32(variable.defaultText, clamped);
    if (variable.limited)
        ValueCheck::Int(value, LowestInt(variable), HighestInt(variable), nullptr, std::string());
    return value;
}

// The settings file opened for reading. UTF-8 after a byte-order mark is
// read byte for byte, as a file without the mark is: the program's text is
// UTF-8 already, and bytes that are not UTF-8 (in the line of a name the
// program does not know) are kept as they are rather than replaced.
FileTextual* OpenSettingsFile(FileManager* fileManager, const std::string& path)
{
    FileTextual* file = fileManager->OpenTextual(path, false);
    if (file->encoding == TextEncoding::Utf8)
        file->encoding = TextEncoding::Ansi;
    return file;
}

// A bool is written "1" or "0", and only those are read without a word.
bool IsPlainBool(const std::string& text)
{
    return text == "0" || text == "1";
}

} // namespace

Config::Config(const std::string& defaultVideoMode, const std::string& configName, Log* log,
               MemoryManager* memoryManager, FileManager* fileManager, const std::string& configFolder,
               bool forceDefaultVideoMode, bool forceDefaultFullscreen, bool defaultFullscreen)
    : log(log), memoryManager(memoryManager), fileManager(fileManager), forceDefaultVideoMode(forceDefaultVideoMode),
      forceDefaultFullscreen(forceDefaultFullscreen)
{
    const std::string fileName = (configName.empty() ? std::string("Vantor Engine") : configName) + ".ini";
    iniPath = configFolder.empty() ? fileName : configFolder + "\\" + fileName;

    std::string videoMode = defaultVideoMode;
    if (videoMode.empty()) {
        videoMode = "800x600x32";
        this->forceDefaultVideoMode = false;
    }
    RegisterEngineVariables(videoMode, defaultFullscreen);
}

Config::~Config() = default;

void Config::RegisterEngineVariables(const std::string& defaultVideoMode, bool defaultFullscreen)
{
    using Type = ConfigVariableType;
    EngineVariables& v = engineVariables;
    Register("reset_config", "", Type::Command, ConfigVariableFlags::None, nullptr);
    Register("s_stop_engine", "0", Type::Bool, ConfigVariableFlags::ReadOnly, &v.s_stop_engine);
    Register("v_mode", defaultVideoMode, Type::String, ConfigVariableFlags::Saved, &v.v_mode);
    Register("v_fullscreen", defaultFullscreen ? "1" : "0", Type::Bool, ConfigVariableFlags::Saved, &v.v_fullscreen);
    Register("v_vsync", "1", Type::Bool, ConfigVariableFlags::Saved, &v.v_vsync);
    Register("v_brightness", "1.0", Type::Float, ConfigVariableFlags::Saved, &v.v_brightness);
    Register("v_contrast", "1.0", Type::Float, ConfigVariableFlags::Saved, &v.v_contrast);
    Register("v_gamma", "1.0", Type::Float, ConfigVariableFlags::Saved, &v.v_gamma);
    Register("r_use_mip_mapping", "1", Type::Bool, ConfigVariableFlags::Saved, &v.r_use_mip_mapping);
    Register("r_show_octree_nodes", "0", Type::Bool, ConfigVariableFlags::Saved, &v.r_show_octree_nodes);
    Register("r_show_faces_edges", "0", Type::Bool, ConfigVariableFlags::Saved, &v.r_show_faces_edges);
    Register("r_show_faces_normals", "0", Type::Bool, ConfigVariableFlags::Saved, &v.r_show_faces_normals);
    Register("r_show_mip_maps", "0", Type::Bool, ConfigVariableFlags::Saved, &v.r_show_mip_maps);
    // Anisotropic filtering goes from 1 (none) to 16, the most any display
    // device offers; the render system lowers it further to its device's.
    SetRange("r_texture_anisotropy", 1.0f, 16.0f);
    Register("r_texture_anisotropy", "1", Type::Int, ConfigVariableFlags::Saved, &v.r_texture_anisotropy);
    Register("c_invert_mouse", "0", Type::Bool, ConfigVariableFlags::Saved, &v.c_invert_mouse);
    Register("sc_take_screenshot", "", Type::Command, ConfigVariableFlags::None, nullptr);
    Register("sc_take_screenshot_tga", "", Type::Command, ConfigVariableFlags::None, nullptr);
    Register("sc_take_screenshot_jpg", "", Type::Command, ConfigVariableFlags::None, nullptr);
    // 0 TGA, 1 JPEG: no other value writes a picture.
    SetChoices("sc_take_screenshot_format", 2);
    Register("sc_take_screenshot_format", "0", Type::Int, ConfigVariableFlags::Saved, &v.sc_take_screenshot_format);
    Register("sc_start_movie_record", "", Type::Command, ConfigVariableFlags::None, nullptr);
    Register("sc_stop_movie_record", "", Type::Command, ConfigVariableFlags::None, nullptr);
    Register("t_engine_speed", "1.0", Type::Float, ConfigVariableFlags::None, &v.t_engine_speed);
    Register("exit", "", Type::Command, ConfigVariableFlags::None, nullptr);
    // The sound system keeps the master volume within [0, 1]: a value the
    // settings file holds beyond it is put right, and said, as it is read.
    SetRange("s_volume", 0.0f, 1.0f);
    Register("s_volume", "1.0", Type::Float, ConfigVariableFlags::Saved, &v.s_volume);
}

ConfigVariable* Config::FindAttached(const std::string& lowerName)
{
    const auto found = variables.find(lowerName);
    return found == variables.end() || found->second.detached ? nullptr : &found->second;
}

const ConfigVariable* Config::FindAttached(const std::string& lowerName) const
{
    const auto found = variables.find(lowerName);
    return found == variables.end() || found->second.detached ? nullptr : &found->second;
}

void Config::Register(const std::string& name, const std::string& defaultText, ConfigVariableType type,
                      ConfigVariableFlags flags, void* storage)
{
    const std::string key = ToLowerCopy(name);
    const auto known = variables.find(key);
    if (known == variables.end()) {
        ConfigVariable variable;
        variable.type = type;
        variable.readOnly = HasFlag(flags, ConfigVariableFlags::ReadOnly);
        variable.saved = HasFlag(flags, ConfigVariableFlags::Saved);
        variable.storage = type == ConfigVariableType::Command ? nullptr : storage;
        variable.defaultText = defaultText;
        variable.idle = true;
        // A range set before the registration holds for the default and the
        // settings file's line alike.
        const auto range = pendingRanges.find(key);
        if (range != pendingRanges.end()) {
            if (type == ConfigVariableType::Int || type == ConfigVariableType::Float) {
                variable.limited = true;
                variable.minimum = range->second.minimum;
                variable.maximum = range->second.maximum;
                variable.outsideTakesDefault = range->second.outsideTakesDefault && type == ConfigVariableType::Int;
            }
            pendingRanges.erase(range);
        }
        variables.emplace(key, variable);
        ResetToDefault(key);
        const auto pending = pendingLines.find(key);
        if (pending != pendingLines.end()) {
            const std::string line = pending->second;
            pendingLines.erase(pending);
            ApplyFileLine(line);
        }
        RememberValue(key);
        return;
    }
    ConfigVariable& variable = known->second;
    if (!variable.detached)
        return;
    variable.storage = variable.type == ConfigVariableType::Command ? nullptr : storage;
    variable.detached = false;
    Store(key, variable, variable.keptText);
}

void Config::Unregister(const std::string& name)
{
    const std::string key = ToLowerCopy(name);
    ConfigVariable* variable = FindAttached(key);
    if (!variable)
        return;
    variable->keptText = GetValueString(key);
    variable->detached = true;
    variable->storage = nullptr;
}

ExecuteResult Config::ExecuteLine(const std::string& line)
{
    const ParsedLine parsed = ParseLine(line);
    const std::string& text = parsed.text;

    ExecuteResult result;
    if (text.empty()) {
        result.code = ExecuteResult::Empty;
        return result;
    }
    result.name = parsed.name;
    const size_t at = parsed.valueStart;

    ConfigVariable* variable = FindAttached(result.name);
    if (!variable) {
        result.code = ExecuteResult::Unknown;
        return result;
    }
    if (variable->type == ConfigVariableType::Command) {
        variable->idle = false;
        result.code = ExecuteResult::Done;
        return result;
    }

    const size_t comment = text.find("\\\\", at);
    std::string value = text.substr(at, comment == std::string::npos ? std::string::npos : comment - at);
    TrimLeft(value);
    TrimRight(value);
    if (value.empty()) {
        result.code = ExecuteResult::NoValue;
        return result;
    }
    // A read-only variable is set by its program alone; one that is saved
    // still takes its value back from the settings file.
    if (variable->readOnly && !(readingFile && variable->saved)) {
        result.code = ExecuteResult::ReadOnly;
        return result;
    }
    Store(result.name, *variable, value);
    result.code = ExecuteResult::Done;
    return result;
}

void Config::Store(const std::string& name, ConfigVariable& variable, const std::string& text)
{
    if (!variable.storage)
        return;
    const bool number = variable.type == ConfigVariableType::Int || variable.type == ConfigVariableType::Float;
    // A text that is not wholly a number still converts as far as it reads
    // (a word to 0), but is said once, here, with the value used.
    bool unusable = number && !IsPlainNumber(text, variable.type);
    const char* why = " is not a plain number, ";
    Log* report = unusable ? nullptr : log;
    bool beyond = false;
    switch (variable.type) {
    case ConfigVariableType::Int: {
        // A number beyond 32 bits is said as it was written, not as the
        // 32-bit value it stops at, which the range check then takes in.
        bool clamped = false;
        *static_cast<int32_t*>(variable.storage) = ToInt32(text, clamped);
        if (clamped && !unusable) {
            unusable = true;
            why = " is out of range, ";
            report = nullptr;
        }
        break;
    }
    case ConfigVariableType::Float: {
        float& value = *static_cast<float*>(variable.storage);
        value = StringToFloat(text);
        if (IsOverflow(text, value)) {
            // A number too large for a float is out of range, as any other
            // beyond the variable's range: it takes the nearer end, said as
            // written (or, after a word, with the word).
            beyond = ValueCheck::Beyond(value, LowestValue(variable), HighestValue(variable), report,
                                        "Console variable \"" + name + "\"", ControlCharacters::Shown(text, 32));
        } else if (!unusable && IsUnderflow(text, value)) {
            unusable = true;
            why = " is too small to tell from 0, ";
            report = nullptr;
        }
        break;
    }
    case ConfigVariableType::Bool:
        // Any other text keeps the value it always gave (a number other than
        // 0 is on, a word is off), and is said and written back as 0 or 1.
        *static_cast<bool*>(variable.storage) = std::atoi(text.c_str()) != 0;
        if (!IsPlainBool(text)) {
            unusable = true;
            why = " is not 0 or 1, ";
        }
        break;
    case ConfigVariableType::String:
        // A video mode the window and the render system cannot read (they
        // would take 640 x 480 x 16 or a size of 0) gives way to the default.
        if (name == "v_mode" && text != variable.defaultText && !IsVideoModeText(text)) {
            *static_cast<std::string*>(variable.storage) = variable.defaultText;
            unusable = true;
            why = " is not a video mode (width x height x depth), ";
            break;
        }
        *static_cast<std::string*>(variable.storage) = text;
        break;
    case ConfigVariableType::Command:
        break;
    }
    const bool limited = CheckStoredNumber(name, variable, report);
    if (unusable && log)
        log->Warning("Console variable \"" + name + "\" " + ControlCharacters::Shown(text, 32) + why +
                     GetValueString(name) + " is used");
    if (unusable || limited || beyond)
        NoteCorrection(name, variable);
}

void Config::NoteCorrection(const std::string& name, const ConfigVariable& variable)
{
    correctedValues.insert(name);
    // A variable the file does not keep still has its line there put right,
    // with the value used when the line was read, so that the next start
    // reads it without a word.
    if (readingFile && !IsSavedVariable(variable))
        correctedLines[name] = GetValueString(name);
}

bool Config::CheckStoredNumber(const std::string& name, ConfigVariable& variable, Log* report)
{
    if (!variable.storage)
        return false;
    const std::string what = "Console variable \"" + name + "\"";
    bool changed = false;
    if (variable.type == ConfigVariableType::Float) {
        changed = ValueCheck::Float(*static_cast<float*>(variable.storage), LowestValue(variable),
                                    HighestValue(variable), DefaultFloat(variable), report, what);
    } else if (variable.type == ConfigVariableType::Int && variable.limited) {
        int32_t& value = *static_cast<int32_t*>(variable.storage);
        changed = variable.outsideTakesDefault
                      ? ValueCheck::Choice(value, LowestInt(variable), HighestInt(variable), DefaultInt(variable),
                                           report, what)
                      : ValueCheck::Int(value, LowestInt(variable), HighestInt(variable), report, what);
    }
    if (changed)
        NoteCorrection(name, variable);
    return changed;
}

void Config::SetRange(const std::string& name, float minimum, float maximum)
{
    Limit(name, PendingRange{minimum, maximum, false});
}

void Config::SetChoices(const std::string& name, int32_t count)
{
    Limit(name, PendingRange{0.0f, static_cast<float>(count - 1), true});
}

void Config::Limit(const std::string& name, const PendingRange& range)
{
    const std::string key = ToLowerCopy(name);
    const auto found = variables.find(key);
    if (found == variables.end()) {
        pendingRanges[key] = range;
        return;
    }
    ConfigVariable& variable = found->second;
    if (variable.type != ConfigVariableType::Int && variable.type != ConfigVariableType::Float)
        return;
    variable.limited = true;
    variable.minimum = range.minimum;
    variable.maximum = range.maximum;
    variable.outsideTakesDefault = range.outsideTakesDefault && variable.type == ConfigVariableType::Int;
    // A detached variable is checked when it is attached again.
    CheckStoredNumber(key, variable, log);
}

void Config::SetCommandIdle(const std::string& name, bool idle)
{
    ConfigVariable* variable = FindAttached(name);
    if (variable && variable->type == ConfigVariableType::Command)
        variable->idle = idle;
}

bool Config::IsCommandIdle(const std::string& name) const
{
    const ConfigVariable* variable = FindAttached(ToLowerCopy(name));
    return variable && variable->idle;
}

void Config::SetValue(const std::string& name, const std::string& text)
{
    const std::string key = ToLowerCopy(name);
    ConfigVariable* variable = FindAttached(key);
    if (variable)
        Store(key, *variable, text);
}

void Config::ResetToDefault(const std::string& name)
{
    const std::string key = ToLowerCopy(name);
    ConfigVariable* variable = FindAttached(key);
    if (!variable)
        return;
    Store(key, *variable, variable->defaultText);
    if (variable->type == ConfigVariableType::Command)
        variable->idle = true;
}

void Config::ResetAll()
{
    for (auto& [name, variable] : variables)
        if (!variable.readOnly)
            ResetToDefault(name);
}

void Config::Update()
{
    if (IsCommandIdle("reset_config"))
        return;
    SetCommandIdle("reset_config", true);
    ResetAll();
}

void Config::Load()
{
    ResetAll();
    pendingLines.clear();
    correctedLines.clear();
    fileUnreadable = false;

    // No settings file yet: every variable keeps its default. One that is
    // there but cannot be read keeps the user's settings all the same.
    std::unique_ptr<FileTextual> file;
    std::string unreadable = UnreadableReason();
    if (unreadable.empty()) {
        try {
            file.reset(OpenSettingsFile(fileManager, iniPath));
        } catch (const FileError& error) {
            if (FileExists(fileManager->FullPath(iniPath)))
                unreadable = error.message;
        }
    }
    if (!file) {
        if (!unreadable.empty()) {
            fileUnreadable = true;
            log->SaveError(fileManager->HostPath(iniPath), "Settings file \"" + ShownPath() + "\" cannot be read (" +
                                                               unreadable +
                                                               "): the defaults are used and it is not written over");
        }
        for (const auto& [name, variable] : variables)
            RememberValue(name);
        return;
    }
    // Whatever a file this large holds, writing the defaults over it would
    // lose it: it is left as it is, as an unreadable one is.
    if (file->rawFile->size > MaxFileSize) {
        fileUnreadable = true;
        log->SaveError(fileManager->HostPath(iniPath),
                       "Settings file \"" + ShownPath() + "\" is " + std::to_string(file->rawFile->size) +
                           " bytes, more than " + std::to_string(MaxFileSize) +
                           ": it is not read and the defaults stand; it is not written over");
        file.reset();
    }
    // The last line of a name counts, whether the name is registered now or
    // later; the earlier ones are passed over unread, as a save drops them.
    std::vector<std::pair<std::string, std::string>> lines;
    std::map<std::string, size_t> lastOfName;
    std::string line;
    int32_t longLines = 0;
    while (file && file->ReadLine(line, true, false)) {
        if (line.size() > MaxLineLength) {
            ++longLines;
            continue;
        }
        // A control character (a zero byte most often) makes a line that is
        // no name and value as the user meant them, and that could not be
        // written back as it stands: it is said here, once, and the next
        // save leaves it out, so its name keeps the value of its other line.
        if (ControlCharacters::In(line)) {
            log->Warning("Settings file \"" + ShownPath() + "\" line " + std::to_string(file->line) +
                         " holds a control character (" + ControlCharacters::Shown(line, 48) +
                         "): it is not read and is left out of the file");
            continue;
        }
        std::string name = ParseLine(line).name;
        if (name.empty())
            continue;
        lastOfName[name] = lines.size();
        lines.emplace_back(std::move(name), line);
    }
    file.reset();
    for (size_t at = 0; at < lines.size(); ++at) {
        const auto& [name, text] = lines[at];
        if (lastOfName[name] == at && ApplyFileLine(text).code == ExecuteResult::Unknown)
            pendingLines[name] = text;
    }
    if (longLines > 0)
        log->Error("Settings file \"" + ShownPath() + "\": " + std::to_string(longLines) + " line(s) longer than " +
                   std::to_string(MaxLineLength) + " characters not read");

    // A forced default holds for this run only: the file keeps its line.
    if (forceDefaultVideoMode)
        ResetToDefault("v_mode");
    if (forceDefaultFullscreen)
        ResetToDefault("v_fullscreen");
    for (const auto& [name, variable] : variables)
        RememberValue(name);
}

std::string Config::UnreadableReason() const
{
    return platform::UnreadableReason(fileManager->HostPath(iniPath));
}

std::string Config::ShownPath() const
{
    return fileManager->HostPath(iniPath);
}

ExecuteResult Config::ApplyFileLine(const std::string& line)
{
    readingFile = true;
    const ExecuteResult result = ExecuteLine(line);
    // A name with nothing after it keeps the value it has (its default), and
    // is said and written back as an unusable value is. A read-only variable
    // that is not saved takes nothing from the file anyway.
    if (result.code == ExecuteResult::NoValue) {
        const ConfigVariable* variable = FindAttached(result.name);
        if (variable && variable->storage && (!variable->readOnly || variable->saved)) {
            if (log)
                log->Warning("Console variable \"" + result.name + "\" has no value, " + GetValueString(result.name) +
                             " is used");
            NoteCorrection(result.name, *variable);
        }
    }
    readingFile = false;
    return result;
}

bool Config::IsSavedVariable(const ConfigVariable& variable) const
{
    return variable.saved && variable.type != ConfigVariableType::Command;
}

void Config::RememberValue(const std::string& name)
{
    const auto found = variables.find(name);
    if (found != variables.end() && IsSavedVariable(found->second))
        knownValues[name] = GetValueString(name);
}

std::map<std::string, std::string> Config::ReadFileLines(std::string& unreadable) const
{
    std::map<std::string, std::string> lines;
    // A file that is there but cannot be read is told from a missing one:
    // the first must not be taken for an empty file and written over.
    unreadable = UnreadableReason();
    if (!unreadable.empty())
        return lines;
    std::unique_ptr<FileTextual> file;
    try {
        file.reset(OpenSettingsFile(fileManager, iniPath));
    } catch (const FileError& error) {
        if (FileExists(fileManager->FullPath(iniPath)))
            unreadable = error.message;
        return lines;
    }
    // Too large to read, as Load refuses it: not to be written over either.
    if (file->rawFile->size > MaxFileSize) {
        unreadable =
            "it is " + std::to_string(file->rawFile->size) + " bytes, more than " + std::to_string(MaxFileSize);
        return lines;
    }
    std::string line;
    while (file->ReadLine(line, true, false)) {
        // The lines Load does not read are left out.
        if (line.size() > MaxLineLength || ControlCharacters::In(line))
            continue;
        // Keyed by the name Load reads from the line, so that the line kept
        // for a name is the one whose value is in use.
        const std::string name = ParseLine(line).name;
        if (name.empty())
            continue;
        // Kept as written from its name on.
        std::string text = line;
        TrimRight(text);
        size_t start = 0;
        while (start < text.size() && (IsBlank(text[start]) || text[start] == '\\'))
            ++start;
        lines[name] = text.substr(start);
    }
    return lines;
}

std::map<std::string, std::string> Config::MergedLines(std::map<std::string, std::string> lines) const
{
    for (const auto& [name, variable] : variables) {
        if (!IsSavedVariable(variable))
            continue;
        const std::string value = GetValueString(name);
        const auto known = knownValues.find(name);
        // A value put right when it was read replaces the file's unusable line.
        const bool changedHere =
            known == knownValues.end() || known->second != value || correctedValues.count(name) > 0;
        if (changedHere || lines.find(name) == lines.end())
            lines[name] = name + " " + value;
    }
    for (const auto& [name, value] : correctedLines) {
        const auto line = lines.find(name);
        if (line != lines.end())
            line->second = name + " " + value;
    }
    return lines;
}

void Config::Save()
{
    // The file is read again and written under one lock, so that nothing
    // another program writes in between is lost.
    // A file that could not be read is left as it is: it was said at Load.
    if (fileUnreadable)
        return;
    const std::shared_ptr<void> lock = saveLock ? saveLock() : nullptr;
    std::string unreadable;
    std::map<std::string, std::string> fileLines = ReadFileLines(unreadable);
    // Made unreadable since Load: writing it now would lose every line this
    // program does not know. It is left as it is, and said once.
    if (!unreadable.empty()) {
        if (!saveUnreadableSaid)
            log->SaveError(fileManager->HostPath(iniPath), "Settings file \"" + ShownPath() + "\" cannot be read (" +
                                                               unreadable + "): it is not written over");
        saveUnreadableSaid = true;
        return;
    }
    const std::map<std::string, std::string> lines = MergedLines(std::move(fileLines));
    // The new settings are written beside the old file, synced to the disk
    // and only then renamed over it: a full disk, a crash or a killed program
    // leaves the previous file as it was. A settings file the user made
    // read-only is left alone.
    platform::SafeFileWriter writer(fileManager->HostPath(iniPath));
    if (!writer.Begin()) {
        log->SaveError(writer.TargetPath(), "Failed to open \"" + ShownPath() + "\" file: " + writer.Error());
        return;
    }
    // One line a name, each ended by CR LF.
    std::string text;
    for (const auto& [name, line] : lines)
        text += line + "\r\n";
    if (!writer.Write(text.data(), text.size())) {
        log->SaveError(writer.TargetPath(), "Failed to save settings \"" + ShownPath() + "\": " + writer.Error());
        return;
    }
    if (!writer.Commit()) {
        log->SaveError(writer.TargetPath(), "Failed to replace \"" + ShownPath() + "\" file: " + writer.Error());
        return;
    }
    for (const auto& [name, variable] : variables)
        RememberValue(name);
    correctedValues.clear();
    correctedLines.clear();
}

std::string Config::GetValueString(const std::string& name) const
{
    const auto found = variables.find(ToLowerCopy(name));
    if (found == variables.end())
        return std::string();
    const ConfigVariable& variable = found->second;
    if (variable.detached)
        return variable.keptText;
    if (!variable.storage)
        return std::string();
    switch (variable.type) {
    case ConfigVariableType::Int:
        return std::to_string(*static_cast<const int32_t*>(variable.storage));
    case ConfigVariableType::Float:
        return FloatToString(*static_cast<const float*>(variable.storage), 6);
    case ConfigVariableType::Bool:
        return *static_cast<const bool*>(variable.storage) ? "1" : "0";
    case ConfigVariableType::String:
        return *static_cast<const std::string*>(variable.storage);
    case ConfigVariableType::Command:
        break;
    }
    return std::string();
}

std::string Config::GetDefaultString(const std::string& name) const
{
    const auto found = variables.find(ToLowerCopy(name));
    return found == variables.end() ? std::string() : found->second.defaultText;
}

int32_t Config::GetInt(const std::string& name) const
{
    return static_cast<int32_t>(std::atoi(GetValueString(name).c_str()));
}

bool Config::GetBool(const std::string& name) const
{
    return GetInt(name) != 0;
}

float Config::GetFloat(const std::string& name) const
{
    const ConfigVariable* variable = FindAttached(ToLowerCopy(name));
    if (variable && variable->storage && variable->type == ConfigVariableType::Float)
        return *static_cast<const float*>(variable->storage);
    return StringToFloat(GetValueString(name));
}

int32_t Config::GetDefaultInt(const std::string& name) const
{
    const auto found = variables.find(ToLowerCopy(name));
    if (found == variables.end())
        return 0;
    return DefaultInt(found->second);
}

float Config::GetDefaultFloat(const std::string& name) const
{
    const auto found = variables.find(ToLowerCopy(name));
    return found == variables.end() ? 0.0f : DefaultFloat(found->second);
}

bool Config::GetDefaultBool(const std::string& name) const
{
    return std::atoi(GetDefaultString(name).c_str()) != 0;
}

void Config::GetVideoMode(int32_t* width, int32_t* height, int32_t* bits) const
{
    ParseVideoMode(engineVariables.v_mode, width, height, bits);
}

void Config::GetDefaultVideoMode(int32_t* width, int32_t* height, int32_t* bits) const
{
    ParseVideoMode(GetDefaultString("v_mode"), width, height, bits);
}

std::string Config::GetVariableName(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= variables.size())
        return std::string();
    return std::next(variables.begin(), index)->first;
}

bool IsVideoModeText(const std::string& text)
{
    if (ToLowerCopy(text) == "desktop")
        return true;
    int32_t numbers = 0;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t end = std::min(text.find_first_of("xX", at), text.size());
        const std::string digits = text.substr(at, end - at);
        if (digits.empty() || digits.size() > 5 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            std::atoi(digits.c_str()) == 0)
            return false;
        ++numbers;
        at = end + 1;
    }
    return numbers == 3;
}

void ParseVideoMode(const std::string& text, int32_t* width, int32_t* height, int32_t* bits)
{
    int32_t w = 640, h = 480, b = 16;
    const size_t first = text.find_first_of("xX");
    const size_t second = first == std::string::npos ? first : text.find_first_of("xX", first + 1);
    if (second != std::string::npos) {
        const auto number = [](const std::string& digits) {
            return static_cast<int32_t>(std::strtoul(digits.c_str(), nullptr, 10));
        };
        w = number(text.substr(0, first));
        h = number(text.substr(first + 1, second - first - 1));
        b = number(text.substr(second + 1));
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
    if (bits)
        *bits = b;
}

} // namespace VantorEngine
