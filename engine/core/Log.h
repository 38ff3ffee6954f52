#pragma once
// The program's log, written as one HTML page: a start banner, one coloured
// entry per message and an end banner. It also keeps the current frame's
// messages, which the engine empties once per frame.
//
// The loader thread and the main thread both write to the log, so every write
// and every use of the frame's messages takes the log's lock.
#include "engine/core/LogMessage.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace VantorEngine {

class Log {
public:
    // The file is folder\baseName.html; an empty folder means the program's
    // folder and a relative one lies below it. An empty base name means the
    // program name.
    Log(const std::string& folder, const std::string& baseName, const std::string& programName, bool enabled,
        bool closeAfterEachWrite);
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Message(const std::string& text);
    void Warning(const std::string& text);
    void Error(const std::string& text);
    // Logs "PROGRAM ABORTING: " and the text, then throws FatalError.
    [[noreturn]] void Fatal(const std::string& text);
    // A file the user keeps could not be saved: logged as an error each time,
    // and said on standard error (after the program's name) the first time
    // for that file, since a full disk or a read-only file hides no other way.
    void SaveError(const std::string& file, const std::string& text);
    // Writes one entry and records it in frameMessages.
    void Write(LogMessageType type, const std::string& text);

    // Writes the end banner and closes the file, once: later messages are
    // only recorded. The destructor closes a log still open.
    void Close();
    // Closes every log still open, from any thread: for a program that ends
    // without taking itself apart. A log being destroyed meanwhile is closed
    // by its destructor first.
    static void CloseEveryLog();

    // Empties the frame's messages under the lock (the engine's per-frame call).
    void ClearFrameMessages();
    // A copy of the frame's messages taken under the lock.
    std::vector<LogMessage> FrameMessagesCopy() const;

    std::string name;
    // While set, messages, warnings and errors are set apart by blank lines.
    std::atomic<bool> blankLines{true};
    bool enabled;
    bool closeAfterEachWrite;
    std::string path;
    std::FILE* file = nullptr;
    std::vector<LogMessage> frameMessages;

private:
    void Create();
    // Says on standard error that this run keeps no log, and why, unless the
    // log's folder is missing (no log is wanted there).
    void SayNotKept(const std::string& why) const;
    void OpenForAppending();
    void CloseIfReopened();
    void WriteHtml(const std::string& text);
    void WriteColoured(const std::string& colour, const std::string& text);

    mutable std::mutex mutex;
    std::set<std::string> saveErrorsSaid;
    // Set by Close: the end banner is written.
    bool closed = false;
};

} // namespace VantorEngine
