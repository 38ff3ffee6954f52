#pragma once
// The ten best scores of the machine with the names of the profiles that made
// them, kept in "usersdata\highscores.hsf" ("CVHSF", version 102) below the
// user-data folder. Entries are sorted best first; equal scores are listed
// oldest first by their serial numbers.
//
// The file is written beside its target and put in place whole. Adding an
// entry takes the user-data lock and re-reads the file first, so a score
// another running game stored meanwhile is kept. A table that cannot be read
// (damaged, or written by a newer program) is never overwritten: it is moved
// aside under a name that says why (".damaged" or ".newer"), and when even
// that fails the table is kept in memory only. A failed save is logged and
// reported by its result and by saveError; the program goes on.
#include "game/session/HighScoreEntry.h"
#include "game/session/SharedUserFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VantorEngine {
class FileBinary;
class FileManager;
class Log;
} // namespace VantorEngine

namespace Corvalid {

class HighScores {
public:
    static constexpr const char* Magic = "CVHSF";
    static constexpr int32_t Version = 102;
    // The record's count byte holds the name's UTF-16 units and the closing zero.
    static constexpr size_t LongestName = 254;
    // The largest score a run can make: what a saved game's score holds.
    static constexpr uint32_t MostScore = 2147483647u;

    // Loads the table; a missing or unreadable file leaves it empty and a new
    // file is written.
    HighScores(const std::string& userDataFolder, VantorEngine::Log* log, VantorEngine::FileManager* fileManager);
    virtual ~HighScores();
    HighScores(const HighScores&) = delete;
    HighScores& operator=(const HighScores&) = delete;

    // Adds the score with the next serial number and saves the table. The new
    // entry, or null when it did not stay among the best. The table is read
    // anew first, so entries returned before are gone after the next call.
    const HighScoreEntry* AddEntry(uint32_t score, const std::u16string& name);
    // Appends an entry as it stands, without sorting. A name is cut at a zero
    // unit and to what the file can hold, never inside a surrogate pair.
    void AddRecord(const std::u16string& name, uint32_t score, uint32_t serial);
    // Writes the file; false (and saveError set) when that failed.
    bool Save();
    void Clear();

    // The table's order: the higher score first, on equal scores the smaller serial.
    static bool Precedes(const HighScoreEntry& a, const HighScoreEntry& b);
    std::string FilePath() const;

    VantorEngine::Log* log;
    VantorEngine::FileManager* fileManager;
    int32_t capacity = 10;
    // Best first; read directly by the high-score window.
    std::vector<std::unique_ptr<HighScoreEntry>> entries;
    std::string UserDataFolder;
    uint32_t nextSerial = 0;
    // Why the last save failed; empty after one that succeeded.
    std::string saveError;
    // Set when an unreadable file could not be moved aside: it is then left
    // alone and the table lives in memory only.
    bool fileBlocked = false;

private:
    struct StoredTable {
        uint32_t nextSerial = 0;
        std::vector<HighScoreEntry> entries;
    };
    using ReadResult = SharedUserFile::ReadResult;

    ReadResult ReadFile(StoredTable& stored, SharedUserFile::Problem& problem) const;
    void ReadEntries(VantorEngine::FileBinary& file, StoredTable& stored) const;
    // Scores outside 0 to MostScore become 0 (and the table is put back in
    // order), a next serial not above the entries' follows them; each change
    // is logged.
    void CheckNumbers(StoredTable& stored) const;
    void Take(StoredTable& stored);
    bool MoveAside(const SharedUserFile::Problem& problem);
    bool WriteFile();
};

} // namespace Corvalid
