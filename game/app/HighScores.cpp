/*
 * Holds the high-score table in memory, best entry first, and mirrors it in one file that several
 * running games may share. The constructor reads that file, or writes a new one when it is missing
 * or could be moved aside. AddEntry reads it again, ranks the new score, cuts the table to its
 * capacity and saves. A file that can be neither read nor moved aside sets fileBlocked, after
 * which it is neither reread nor overwritten. AddEntry holds the UserDataLock while Save takes it
 * again, so the lock has to allow nesting.
 */
#include "game/app/HighScores.h"

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/FileHeader.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "game/app/UserDataLock.h"
#include "gametools/CheckedFile.h"
#include "platform/folders/HostPath.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace Corvalid {

using VantorEngine::FileBinary;
using VantorEngine::FileError;

namespace {

// The smallest entry the file can hold: a name's count byte, score and serial.
constexpr int32_t smallestEntry = 1 + 4 + 4;

// The size of T is the size in the file, so changing the type of a stored field changes the file
// format, and smallestEntry with it.
template <typename T>
void ReadValue(FileBinary& file, T& value)
{
    file.Read(static_cast<int32_t>(sizeof value), &value);
}

template <typename T>
void WriteValue(FileBinary& file, const T& value)
{
    file.Write(&value, static_cast<int32_t>(sizeof value));
}

// MoveAside works through std::filesystem, which needs the host's form of the path; the other file
// access goes through the file manager.
std::string HostPath(const VantorEngine::FileManager& fileManager, const std::string& path)
{
    return platform::ToHostPath(VantorEngine::MakeAbsolutePath(fileManager.FullPath(path)));
}

// What of the name the file keeps: up to a zero unit, at most longestName
// units, and no high surrogate left without its partner at the cut.
std::u16string StoredName(const std::u16string& name)
{
    // Without a zero unit, find gives npos and substr keeps the whole name.
    std::u16string stored = name.substr(0, name.find(u'\0'));
    if (stored.size() > HighScores::longestName) {
        stored.resize(HighScores::longestName);
        if (stored.back() >= 0xD800 && stored.back() <= 0xDBFF)
            stored.pop_back();
    }
    return stored;
}

} // namespace

HighScores::HighScores(const std::string& userDataFolder, VantorEngine::Log* log,
                       VantorEngine::FileManager* fileManager)
    : log(log), fileManager(fileManager), UserDataFolder(userDataFolder)
{
    // Held from the read to the write, so that a table another game writes in between is not
    // replaced by an empty one.
    UserDataLock lock(UserDataFolder);
    StoredTable stored;
    std::string problem;
    switch (ReadFile(stored, problem)) {
    case ReadResult::Read:
        Take(stored);
        break;
    case ReadResult::Missing:
        WriteFile();
        break;
    case ReadResult::Unreadable:
        // If the file could not be moved, it stays untouched and this run keeps its table in
        // memory only.
        if (MoveAside(problem))
            WriteFile();
        break;
    }
}

HighScores::~HighScores() = default;

std::string HighScores::FilePath() const
{
    return UserDataLock::UsersDataFolder(UserDataFolder) + "\\highscores.hsf";
}

// Higher scores come first; equal scores keep the order in which they were added, as the lower
// serial wins.
bool HighScores::Precedes(const HighScoreEntry& a, const HighScoreEntry& b)
{
    if (a.score != b.score)
        return a.score > b.score;
    return a.serial < b.serial;
}

void HighScores::AddRecord(const std::u16string& name, uint32_t score, uint32_t serial)
{
    auto entry = std::make_unique<HighScoreEntry>();
    entry->name = StoredName(name);
    entry->score = score;
    entry->serial = serial;
    entries.push_back(std::move(entry));
}

// Returns the new entry, or null when it did not make the table. With a capacity of 3 and 500,
// 300, 300 stored, another 300 has the highest serial, sorts last and is dropped. The entry
// belongs to the table: the next AddEntry or Clear may delete it.
const HighScoreEntry* HighScores::AddEntry(uint32_t score, const std::u16string& name)
{
    UserDataLock lock(UserDataFolder);
    // Another running game may have added scores since we read the file.
    if (!fileBlocked) {
        StoredTable stored;
        std::string problem;
        switch (ReadFile(stored, problem)) {
        case ReadResult::Read:
            Take(stored);
            break;
        case ReadResult::Missing:
            break;
        case ReadResult::Unreadable:
            // The result is not needed here: if the move fails, fileBlocked makes the Save below
            // refuse, and the score stays in memory.
            MoveAside(problem);
            break;
        }
    }

    AddRecord(name, score, nextSerial);
    // The sort moves only the unique_ptrs, not the entries, so this pointer stays good until its
    // entry is removed.
    const HighScoreEntry* added = entries.back().get();
    ++nextSerial;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const std::unique_ptr<HighScoreEntry>& a, const std::unique_ptr<HighScoreEntry>& b) {
                         return Precedes(*a, *b);
                     });
    // A negative capacity counts as 0; then even the new entry is dropped.
    const size_t kept = static_cast<size_t>(std::max<int32_t>(capacity, 0));
    while (entries.size() > kept) {
        // Compared before pop_back deletes the entry.
        if (entries.back().get() == added)
            added = nullptr;
        entries.pop_back();
    }
    Save();
    return added;
}

// Empties the memory only: without a Save, the next AddEntry takes the entries of a readable file
// back.
void HighScores::Clear()
{
    entries.clear();
}

void HighScores::Take(StoredTable& stored)
{
    entries.clear();
    for (const HighScoreEntry& entry : stored.entries)
        AddRecord(entry.name, entry.score, entry.serial);
    // Serials stay unique even if the file was replaced by an older one.
    nextSerial = std::max(nextSerial, stored.nextSerial);
}

// After Unreadable, stored may be partly filled, so callers use it only after Read; problem is set
// only for Unreadable and becomes part of the name of the copy kept aside.
HighScores::ReadResult HighScores::ReadFile(StoredTable& stored, std::string& problem) const
{
    const std::string path = FilePath();
    if (!VantorEngine::FileExists(fileManager->FullPath(path)))
        return ReadResult::Missing;
    GameTools::CheckedFile checked(fileManager, magic, version);
    try {
        checked.Open(0, path);
        ReadEntries(*checked.File(), stored);
        checked.Close();
        return ReadResult::Read;
    } catch (const FileError& error) {
        checked.Close();
        log->Error(error.message);
    }

    // A file of our own format with a higher version comes from a newer
    // program: it is told apart so that nobody mistakes it for damage.
    problem = "damaged";
    try {
        std::unique_ptr<FileBinary> raw(fileManager->OpenBinary(path, false, false));
        VantorEngine::FileHeader header{};
        int32_t got = 0;
        raw->Read(static_cast<int32_t>(sizeof header), &header, &got);
        // A file shorter than the header cannot be told to be newer and stays "damaged".
        if (got == static_cast<int32_t>(sizeof header) && std::memcmp(header.magic, magic, 5) == 0 &&
            header.version > version)
            problem = "newer";
    } catch (const FileError&) {
    }
    return ReadResult::Unreadable;
}

void HighScores::ReadEntries(FileBinary& file, StoredTable& stored) const
{
    int32_t serial = 0;
    ReadValue(file, serial);
    stored.nextSerial = static_cast<uint32_t>(serial);
    int32_t count = 0;
    ReadValue(file, count);
    // Dividing avoids the overflow that count * smallestEntry could bring: with 90 bytes left, 90
    // / 9 allows 10 entries and a count of 11 is refused.
    if (count < 0 || count > (file.size - file.position) / smallestEntry)
        throw FileError("Damaged \"" + file.path + "\" file: " + std::to_string(count) + " high scores");
    // Entries past the table's size are not read.
    const int32_t wanted = std::min(count, std::max<int32_t>(capacity, 0));
    stored.entries.resize(static_cast<size_t>(wanted));
    for (HighScoreEntry& entry : stored.entries) {
        file.ReadWString(entry.name);
        ReadValue(file, entry.score);
        ReadValue(file, entry.serial);
    }
}

// The names tried for a damaged file are highscores.hsf.damaged, then .damaged.2, up to
// .damaged.999. True means the old path is free for a new table.
bool HighScores::MoveAside(const std::string& problem)
{
    namespace fs = std::filesystem;
    const std::string path = FilePath();
    const std::string host = HostPath(*fileManager, path);
    // Earlier copies kept aside stay: the first free name is taken.
    std::string suffix = "." + problem;
    std::error_code error;
    for (int number = 2; fs::exists(host + suffix, error) && number < 1000; ++number)
        suffix = "." + problem + "." + std::to_string(number);
    // The loop also stops when the numbers run out, with its last name perhaps taken.
    if (!fs::exists(host + suffix, error)) {
        fs::rename(host, host + suffix, error);
        if (!error) {
            log->Warning("High-score table \"" + path + "\" could not be read (" + problem + "); kept as \"" +
                         path + suffix + "\", a new table is written");
            return true;
        }
    }
    log->Error("High-score table \"" + path + "\" could not be read (" + problem +
               ") nor moved aside; it is left as it is and the table is not saved");
    fileBlocked = true;
    return false;
}

// The caller holds the lock. On failure saveError keeps the reason until a later write succeeds.
bool HighScores::WriteFile()
{
    const std::string path = FilePath();
    if (fileBlocked) {
        saveError = "The unreadable high-score table \"" + path + "\" is kept";
        log->Error(saveError);
        return false;
    }
    GameTools::CheckedFile checked(fileManager, magic, version);
    try {
        checked.Open(1, path);
        FileBinary& file = *checked.File();
        // The order has to match ReadEntries: next serial, count, then name, score and serial for
        // each entry.
        WriteValue(file, static_cast<int32_t>(nextSerial));
        WriteValue(file, static_cast<int32_t>(entries.size()));
        for (const auto& entry : entries) {
            file.WriteWString(entry->name);
            WriteValue(file, entry->score);
            WriteValue(file, entry->serial);
        }
        checked.Close();
    } catch (const VantorEngine::Error& error) {
        // Closing may fail again; that second error is swallowed so that the first one is
        // reported.
        try {
            checked.Close();
        } catch (const VantorEngine::Error&) {
        }
        saveError = error.message;
        log->Error("Failed to save high scores \"" + path + "\": " + error.message);
        return false;
    }
    saveError.clear();
    return true;
}

bool HighScores::Save()
{
    UserDataLock lock(UserDataFolder);
    return WriteFile();
}

} // namespace Corvalid
