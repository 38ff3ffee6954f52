#include "game/session/HighScores.h"

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileError.h"
#include "engine/core/FileHeader.h"
#include "engine/core/FileManager.h"
#include "engine/core/Log.h"
#include "engine/core/ValueCheck.h"
#include "game/session/UserDataLock.h"
#include "gametools/CheckedFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace Corvalid {

using VantorEngine::FileBinary;
using VantorEngine::FileError;

namespace {

// The smallest entry the file can hold: a name's count byte, score and serial.
constexpr int32_t SmallestEntry = 1 + 4 + 4;

// What of the name the file keeps: up to a zero unit, at most LongestName
// units, and no high surrogate left without its partner at the cut.
std::u16string StoredName(const std::u16string& name)
{
    std::u16string stored = name.substr(0, name.find(u'\0'));
    if (stored.size() > HighScores::LongestName) {
        stored.resize(HighScores::LongestName);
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
    UserDataLock lock(log, UserDataFolder);
    StoredTable stored;
    SharedUserFile::Problem problem;
    switch (ReadFile(stored, problem)) {
    case ReadResult::Read:
        Take(stored);
        break;
    case ReadResult::Missing:
        WriteFile();
        break;
    case ReadResult::Unreadable:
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

const HighScoreEntry* HighScores::AddEntry(uint32_t score, const std::u16string& name)
{
    UserDataLock lock(log, UserDataFolder);
    // Another running game may have added scores since we read the file.
    if (!fileBlocked) {
        StoredTable stored;
        SharedUserFile::Problem problem;
        switch (ReadFile(stored, problem)) {
        case ReadResult::Read:
            Take(stored);
            break;
        case ReadResult::Missing:
            break;
        case ReadResult::Unreadable:
            MoveAside(problem);
            break;
        }
    }

    // A score beyond what a run can make is kept as the largest the file holds.
    AddRecord(name, std::min(score, MostScore), nextSerial);
    const HighScoreEntry* added = entries.back().get();
    ++nextSerial;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const std::unique_ptr<HighScoreEntry>& a, const std::unique_ptr<HighScoreEntry>& b) {
                         return Precedes(*a, *b);
                     });
    const size_t kept = static_cast<size_t>(std::max<int32_t>(capacity, 0));
    while (entries.size() > kept) {
        if (entries.back().get() == added)
            added = nullptr;
        entries.pop_back();
    }
    Save();
    return added;
}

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

HighScores::ReadResult HighScores::ReadFile(StoredTable& stored, SharedUserFile::Problem& problem) const
{
    const ReadResult result = SharedUserFile::Read(
        log, fileManager, FilePath(), Magic, Version, [&](FileBinary& file) { ReadEntries(file, stored); }, problem);
    if (result == ReadResult::Read)
        CheckNumbers(stored);
    return result;
}

void HighScores::CheckNumbers(StoredTable& stored) const
{
    uint32_t largestSerial = 0;
    bool mended = false;
    for (size_t i = 0; i < stored.entries.size(); ++i) {
        HighScoreEntry& entry = stored.entries[i];
        // The file holds scores as int32: one above MostScore is a negative
        // number there, which no run makes.
        int32_t score = static_cast<int32_t>(entry.score);
        mended = VantorEngine::ValueCheck::Int(score, 0, static_cast<int32_t>(MostScore), log,
                                               "High scores: the score of entry " + std::to_string(i + 1)) ||
                 mended;
        entry.score = static_cast<uint32_t>(score);
        largestSerial = std::max(largestSerial, entry.serial);
    }
    // A mended score may have left its place in the order.
    if (mended)
        std::stable_sort(stored.entries.begin(), stored.entries.end(), Precedes);
    // The next serial must follow every entry's, or a new score would sort
    // before an older equal one. At the largest serial there is none to take.
    if (!stored.entries.empty() && stored.nextSerial <= largestSerial && largestSerial < UINT32_MAX) {
        log->Warning("High scores: the next serial number " + std::to_string(stored.nextSerial) +
                     " is not above the entries' " + std::to_string(largestSerial) + ", " +
                     std::to_string(largestSerial + 1) + " is used");
        stored.nextSerial = largestSerial + 1;
    }
}

void HighScores::ReadEntries(FileBinary& file, StoredTable& stored) const
{
    int32_t serial = 0;
    file.Read(serial);
    stored.nextSerial = static_cast<uint32_t>(serial);
    int32_t count = 0;
    file.Read(count);
    if (count < 0 || count > (file.size - file.position) / SmallestEntry)
        throw FileError("Damaged \"" + file.path + "\" file: " + std::to_string(count) + " high scores");
    // Entries past the table's size are not read.
    const int32_t wanted = std::min(count, std::max<int32_t>(capacity, 0));
    stored.entries.resize(static_cast<size_t>(wanted));
    for (HighScoreEntry& entry : stored.entries) {
        file.ReadWString(entry.name);
        file.Read(entry.score);
        file.Read(entry.serial);
    }
}

bool HighScores::MoveAside(const SharedUserFile::Problem& problem)
{
    if (SharedUserFile::KeepAside(log, fileManager, FilePath(), problem, "High-score table", "a new table is written",
                                  "the table is not saved"))
        return true;
    fileBlocked = true;
    return false;
}

bool HighScores::WriteFile()
{
    const std::string path = FilePath();
    if (fileBlocked) {
        saveError = "The unreadable high-score table \"" + SharedUserFile::HostPath(*fileManager, path) + "\" is kept";
        log->Error(saveError);
        return false;
    }
    return SharedUserFile::Write(
        log, fileManager, path, Magic, Version,
        [&](FileBinary& file) {
            file.Write(static_cast<int32_t>(nextSerial));
            file.Write(static_cast<int32_t>(entries.size()));
            for (const auto& entry : entries) {
                file.WriteWString(entry->name);
                file.Write(entry->score);
                file.Write(entry->serial);
            }
        },
        "high scores", saveError);
}

bool HighScores::Save()
{
    UserDataLock lock(log, UserDataFolder);
    return WriteFile();
}

} // namespace Corvalid
