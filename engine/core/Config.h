#pragma once
// The table of console variables and commands. Variables are named values of
// a fixed type kept in their owner's storage; commands are issued by one part
// of the program and handled by another. The configuration interprets console
// lines (name and value), loads the settings file at start-up and writes it
// back. The engine's own 24 variables live in engineVariables.
//
// Names are looked up in lower case.
#include "engine/core/ConfigVariable.h"
#include "engine/core/ConfigVariableFlags.h"
#include "engine/core/EngineVariables.h"
#include "engine/core/ExecuteResult.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace VantorEngine {

class FileManager;
class Log;
class MemoryManager;

class Config {
public:
    // A settings file or a line longer than these is not read: a line that
    // long holds no value of ours, and reading a huge file would stall the
    // start. A file that large is not written over either.
    static constexpr size_t MaxLineLength = 4096;
    static constexpr int32_t MaxFileSize = 4 * 1024 * 1024;

    // The settings file is configFolder\configName.ini ("Vantor Engine.ini"
    // when the name is empty; the bare file name, below the file manager's
    // base folder, when the folder is empty). An empty default video mode means
    // "800x600x32" and clears forceDefaultVideoMode. Registers the engine's
    // variables with their defaults; the file is read by Load.
    Config(const std::string& defaultVideoMode, const std::string& configName, Log* log, MemoryManager* memoryManager,
           FileManager* fileManager, const std::string& configFolder, bool forceDefaultVideoMode,
           bool forceDefaultFullscreen, bool defaultFullscreen);
    ~Config();
    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

    // Adds a variable set to its default (then applies a settings line that was
    // waiting for the name), or re-attaches a detached one to new storage with
    // the value it had. A name already attached keeps its first registration.
    void Register(const std::string& name, const std::string& defaultText, ConfigVariableType type,
                  ConfigVariableFlags flags, void* storage);
    // The owner is going away: the value is kept as text from now on.
    void Unregister(const std::string& name);
    // Keeps an int or float variable within [minimum, maximum] from now on,
    // its current value included; a value outside is clamped and logged. A
    // name not registered yet takes the range at its registration, before the
    // settings file's line for it is applied: a bad value is then said once,
    // with the value in use within the range.
    void SetRange(const std::string& name, float minimum, float maximum);
    // An int variable that names one of count choices, 0 to count - 1: a
    // value outside takes the default rather than the nearer end, which
    // would name another choice. Set before or after registration, as SetRange.
    void SetChoices(const std::string& name, int32_t count);

    // Interprets one console line: a name, then a value for variables.
    ExecuteResult ExecuteLine(const std::string& line);

    // False issues the command, true marks it handled. The name as stored.
    void SetCommandIdle(const std::string& name, bool idle);
    bool IsCommandIdle(const std::string& name) const;

    // Converts the text by the variable's type into its storage, read-only or not.
    void SetValue(const std::string& name, const std::string& text);
    void ResetToDefault(const std::string& name);
    // Every variable that is not read-only back to its default, in name order.
    void ResetAll();
    // Once per frame: handles "reset_config".
    void Update();

    // Reads the settings file; the last line of a name counts, earlier ones
    // are passed over. Lines of names not registered yet wait for their
    // registration, where their value is checked as any other. A name with no
    // value keeps its default, said and written back. A line holding a
    // control character (a zero byte, say; not a blank) is not read: it is
    // said and the next save leaves it out, as it does a line longer than
    // MaxLineLength. A missing file leaves every default. A saved variable
    // that is read-only takes its value from the file too: only console
    // lines may not set it. A file that is there but cannot be read (no
    // permission, a folder in its place, a read error, larger than
    // MaxFileSize) leaves every default too, is said once, and is not
    // written over in this run.
    void Load();
    // Writes the saved variables in name order. Another program may have
    // written the file since this one read it: the file is read again (under
    // saveLock when set) and only the values this program changed since it
    // read them replace their lines; the other lines of names stay (the last
    // line of each name), comment and blank lines and the lines Load does not
    // read are dropped, and a saved variable the file lacks is added. The
    // new file is written beside the old one and replaces it only once it is
    // on the disk, so a failed save leaves the previous settings; a settings
    // file that may not be written, or that is there but cannot be read (at
    // Load or now), is left alone. Failures are logged; a file that cannot
    // be read is said once a run.
    void Save();

    // The value as text (floats with six decimals, bools "1" or "0").
    std::string GetValueString(const std::string& name) const;
    std::string GetDefaultString(const std::string& name) const;
    int32_t GetInt(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    // The float as it is stored, not rounded to the six decimals of its text.
    float GetFloat(const std::string& name) const;
    // The default as ResetToDefault stores it: within the variable's range, and
    // 0 for a float whose default text is not a finite number.
    int32_t GetDefaultInt(const std::string& name) const;
    float GetDefaultFloat(const std::string& name) const;
    bool GetDefaultBool(const std::string& name) const;
    // "v_mode" and its default as ParseVideoMode reads them; each output may be null.
    void GetVideoMode(int32_t* width, int32_t* height, int32_t* bits) const;
    void GetDefaultVideoMode(int32_t* width, int32_t* height, int32_t* bits) const;
    // The name at that position in name order; index below the variable count.
    std::string GetVariableName(int32_t index) const;

    Log* log;
    MemoryManager* memoryManager;
    FileManager* fileManager;
    std::string iniPath;
    std::map<std::string, ConfigVariable> variables;
    std::map<std::string, std::string> pendingLines;
    bool forceDefaultVideoMode;
    bool forceDefaultFullscreen;
    EngineVariables engineVariables;
    // Taken around the read and the write of Save when set: the programs that
    // share the settings file hold the same lock for it.
    std::function<std::shared_ptr<void>()> saveLock;
    // Each saved variable's value as this program last read or wrote it: a
    // value that differs at Save was changed here.
    std::map<std::string, std::string> knownValues;
    // Saved variables whose value read from the file was unusable and put
    // right: the next Save writes them even though this program set nothing.
    std::set<std::string> correctedValues;
    // Variables the settings file does not keep, whose line there was
    // unusable: the value used when it was read, which the next Save writes
    // in that line's place.
    std::map<std::string, std::string> correctedLines;
    // Set by Load when the settings file exists but could not be read: every
    // Save of the run leaves it as it is, since writing it would lose all the
    // user's lines.
    bool fileUnreadable = false;
    // A range set for a name not registered yet, applied at its registration.
    struct PendingRange {
        float minimum = 0.0f;
        float maximum = 0.0f;
        bool outsideTakesDefault = false;
    };
    std::map<std::string, PendingRange> pendingRanges;

private:
    ConfigVariable* FindAttached(const std::string& lowerName);
    const ConfigVariable* FindAttached(const std::string& lowerName) const;
    // Converts and stores the text; a number that is not finite takes the
    // default and one outside the variable's range is clamped, with a warning.
    void Store(const std::string& name, ConfigVariable& variable, const std::string& text);
    // Keeps a stored number finite and within range; a change is logged to
    // report when given and marked to be written back. True when it changed.
    bool CheckStoredNumber(const std::string& name, ConfigVariable& variable, Log* report);
    // Marks a value put right to be written back at the next Save.
    void NoteCorrection(const std::string& name, const ConfigVariable& variable);
    // Limits a variable (or the one registered later under the name).
    void Limit(const std::string& name, const PendingRange& range);
    // Why the settings file that stands at iniPath cannot be read; empty when
    // it is missing or readable.
    std::string UnreadableReason() const;
    // A line of the settings file: a saved variable takes it even when
    // read-only; a name without a value is said and marked to be written back.
    ExecuteResult ApplyFileLine(const std::string& line);
    void RememberValue(const std::string& name);
    // The file's lines by lower-case name (the last of a name), each as
    // written. A file that is there but cannot be read gives no lines and
    // its reason in unreadable; a missing one gives no lines and no reason.
    std::map<std::string, std::string> ReadFileLines(std::string& unreadable) const;
    // What Save writes: the file's lines with this program's changes over them.
    std::map<std::string, std::string> MergedLines(std::map<std::string, std::string> lines) const;
    // The settings file's name as the user's system writes it, for messages.
    std::string ShownPath() const;
    bool IsSavedVariable(const ConfigVariable& variable) const;

    // Set while a line of the settings file is applied.
    bool readingFile = false;
    // Set once a save has said that the settings file cannot be read: later
    // saves of the run try again but say it no more.
    bool saveUnreadableSaid = false;
    void RegisterEngineVariables(const std::string& defaultVideoMode, bool defaultFullscreen);
};

// Whether the text names a video mode: "desktop" in any case, or width,
// height and colour depth as whole numbers from 1 to 99999 joined by x (either
// case), as the program writes them.
bool IsVideoModeText(const std::string& text);

// Reads "WIDTHxHEIGHTxBITS" (either case of x); 640, 480 and 16 when the text
// has fewer than two separators. Each output may be null.
void ParseVideoMode(const std::string& text, int32_t* width = nullptr, int32_t* height = nullptr,
                    int32_t* bits = nullptr);

} // namespace VantorEngine
