#include "engine/core/Log.h"

#include "engine/core/FatalError.h"
#include "engine/core/StringUtils.h"
#include "platform/folders/Folders.h"
#include "platform/folders/ForeignLink.h"
#include "platform/folders/HostPath.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace VantorEngine {

namespace {

struct Colour {
    float r, g, b;
};

const Colour White{1.0f, 1.0f, 1.0f};
const Colour Black{0.0f, 0.0f, 0.0f};
const Colour Green{0.0f, 1.0f, 0.0f};
const Colour Grey{0.5f, 0.5f, 0.5f};
const Colour Red{1.0f, 0.0f, 0.0f};

// "#RRGGBB", each pair the integer part of the channel times 255.
std::string ColourCode(const Colour& colour)
{
    char code[8];
    std::snprintf(code, sizeof code, "#%02X%02X%02X", static_cast<unsigned>(colour.r * 255.0f),
                  static_cast<unsigned>(colour.g * 255.0f), static_cast<unsigned>(colour.b * 255.0f));
    return code;
}

Colour ColourOf(LogMessageType type)
{
    switch (type) {
    case LogMessageType::Warning:
        return Grey;
    case LogMessageType::Error:
    case LogMessageType::Fatal:
        return Red;
    default:
        return White;
    }
}

// Logged text may hold anything (paths, file contents): '<', '>' and '&' are
// escaped so that it cannot break the page, and line feeds become "<BR>", so
// the whole file stays one line.
std::string ToHtml(const std::string& text)
{
    std::string html;
    html.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '<':
            html += "&lt;";
            break;
        case '>':
            html += "&gt;";
            break;
        case '&':
            html += "&amp;";
            break;
        case '\n':
            html += "<BR>";
            break;
        case '\0':
            // Text read from a file may hold one; written as it is, it would
            // end the line there.
            html += "\\0";
            break;
        default:
            html += c;
            break;
        }
    }
    return html;
}

// The local date and time in the C library's ctime layout, without its newline.
std::string Now()
{
    const std::time_t now = std::time(nullptr);
    std::string date = std::ctime(&now);
    while (!date.empty() && (date.back() == '\n' || date.back() == '\r'))
        date.pop_back();
    return date;
}

// The logs that exist, for CloseEveryLog.
std::mutex& LogsMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::set<Log*>& Logs()
{
    static std::set<Log*> logs;
    return logs;
}

std::string LogFolder(const std::string& folder)
{
    if (folder.empty())
        return GetExecutableDirectory();
    if (platform::IsAbsolutePath(folder))
        return folder;
    return GetExecutableDirectory() + "\\" + folder;
}

} // namespace

Log::Log(const std::string& folder, const std::string& baseName, const std::string& programName, bool enabled,
         bool closeAfterEachWrite)
    : name(programName), enabled(enabled), closeAfterEachWrite(closeAfterEachWrite)
{
    path = LogFolder(folder) + "\\" + (baseName.empty() ? programName : baseName) + ".html";
    if (!enabled)
        return;

    Create();
    if (file && closeAfterEachWrite) {
        std::fclose(file);
        file = nullptr;
    }
    std::lock_guard<std::mutex> lock(LogsMutex());
    Logs().insert(this);
}

void Log::Create()
{
    // The new log starts beside the old one and takes its place only once
    // its banner is on the disk: on a full disk the last run's log stays as
    // it was instead of being emptied. A log that cannot be created stops
    // nothing: messages are then only recorded. Where its folder is there,
    // standard error says why, since what only the log would tell is lost
    // and the file there is an older run's.
    const std::string host = platform::ToHostPath(path);
    // Made afresh: whatever stands at the name (a link, a pipe, another's
    // file) is removed, never written through.
    const std::string fresh = host + ".new";
    // Where another user's link leads (in place of the log's folder, say)
    // nothing is removed, made or appended to: the run keeps no log at all.
    const std::string foreign = platform::ForeignLinkReason(fresh);
    if (!foreign.empty()) {
        enabled = false;
        const std::string line =
            name + ": No log is kept in this run: \"" + fresh + "\", where the new log is begun, is not made (" +
            foreign + ")";
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        return;
    }
    // Made in another user's folder (a run as root over the user's), the
    // log is that user's, as the platform gives it.
    std::string reason;
    file = platform::CreateFreshStream(fresh, reason);
    if (!file) {
        SayNotKept("\"" + fresh + "\", where the new log is begun, cannot be made (" + reason + ")");
        return;
    }
    WriteHtml("<HTML><HEAD><TITLE>" + ToHtml(name) + " Log</TITLE></HEAD>");
    WriteHtml("<BODY bgcolor=\"" + ColourCode(Black) + "\"><FONT color=\"" + ColourCode(White) + "\">");
    WriteColoured(ColourCode(White), ToHtml("======== "));
    WriteColoured(ColourCode(Green), ToHtml(name + " Log: " + Now()));
    WriteColoured(ColourCode(White), ToHtml(" ========\n\n"));
    if (std::ferror(file) || std::fflush(file) != 0 || std::rename(fresh.c_str(), host.c_str()) != 0) {
        const int code = errno;
        std::fclose(file);
        file = nullptr;
        std::remove(fresh.c_str());
        SayNotKept("\"" + fresh + "\", where the new log is begun, cannot be written or put in place (" +
                   std::string(code != 0 ? std::strerror(code) : "it cannot be written") + ")");
    }
}

void Log::SayNotKept(const std::string& why) const
{
    const std::string host = platform::ToHostPath(path);
    std::error_code code;
    if (!std::filesystem::is_directory(std::filesystem::path(host).parent_path(), code))
        return;
    const bool older = std::filesystem::exists(std::filesystem::symlink_status(host, code));
    std::string line = name + ": No log is kept in this run: " + why;
    if (older)
        line += "; \"" + host + "\" is an older run's log";
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

void Log::SaveError(const std::string& failedFile, const std::string& text)
{
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        first = saveErrorsSaid.insert(failedFile).second;
    }
    if (first) {
        std::string shown = text;
        for (size_t at = shown.find('\0'); at != std::string::npos; at = shown.find('\0', at + 2))
            shown.replace(at, 1, "\\0");
        std::fprintf(stderr, "%s: %s\n", name.c_str(), shown.c_str());
        std::fflush(stderr);
    }
    Error(text);
}

Log::~Log()
{
    // Closed before it leaves the set: CloseEveryLog, running meanwhile on
    // another thread, then finds it closed or waits for its closing line.
    Close();
    std::lock_guard<std::mutex> lock(LogsMutex());
    Logs().erase(this);
}

void Log::Close()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (!enabled || closed)
        return;
    closed = true;
    OpenForAppending();
    if (!file)
        return;
    WriteColoured(ColourCode(White), ToHtml("\n======== "));
    WriteColoured(ColourCode(Green), ToHtml(name + " Log end: " + Now()));
    WriteColoured(ColourCode(White), ToHtml(" ========\n"));
    WriteHtml("</FONT></BODY></HTML>");
    std::fclose(file);
    file = nullptr;
}

void Log::CloseEveryLog()
{
    std::lock_guard<std::mutex> lock(LogsMutex());
    for (Log* log : Logs())
        log->Close();
}

void Log::Message(const std::string& text)
{
    Write(LogMessageType::Message, blankLines ? text + "\n" : text);
}

void Log::Warning(const std::string& text)
{
    Write(LogMessageType::Warning, blankLines ? "\nWarning: " + text + "!\n\n" : "Warning: " + text + "!\n");
}

void Log::Error(const std::string& text)
{
    Write(LogMessageType::Error, blankLines ? "\nError: " + text + "!\n\n" : "Error: " + text + "!\n");
}

void Log::Fatal(const std::string& text)
{
    Write(LogMessageType::Fatal, "PROGRAM ABORTING: " + text + "\n");
    throw FatalError(text);
}

void Log::Write(LogMessageType type, const std::string& text)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (enabled && !closed) {
        OpenForAppending();
        if (file) {
            const Colour colour = ColourOf(type);
            if (colour.r == White.r && colour.g == White.g && colour.b == White.b)
                WriteHtml(ToHtml(text));
            else
                WriteColoured(ColourCode(colour), ToHtml(text));
        }
        CloseIfReopened();
    }
    frameMessages.push_back(LogMessage{type, text});
}

void Log::ClearFrameMessages()
{
    std::lock_guard<std::mutex> lock(mutex);
    frameMessages.clear();
}

std::vector<LogMessage> Log::FrameMessagesCopy() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return frameMessages;
}

void Log::OpenForAppending()
{
    if (closeAfterEachWrite)
        file = std::fopen(platform::ToHostPath(path).c_str(), "at");
}

void Log::CloseIfReopened()
{
    if (closeAfterEachWrite && file) {
        std::fclose(file);
        file = nullptr;
    }
}

void Log::WriteHtml(const std::string& html)
{
    std::fputs(html.c_str(), file);
    std::fflush(file);
}

void Log::WriteColoured(const std::string& colour, const std::string& html)
{
    WriteHtml("<FONT color=\"" + colour + "\">" + html + "</FONT>");
}

} // namespace VantorEngine
