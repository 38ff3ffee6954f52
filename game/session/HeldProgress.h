#pragma once
// A profile's level-map positions fitted to the levels this run has
// installed, and what its file held for each position the installation
// lacks. The run plays with the fitted positions (the reached and the
// selected level are clamped, a saved game of a level that is not there is
// dropped); every save writes, for each position held, the further of the
// held one and the one played since, so a run with stages or levels missing
// never writes progress backwards, and once the levels are back the player
// stands where the file said. A position no installation can have (negative
// numbers, beyond the largest lists) is damage: it is put right for good,
// as the other values loading mends.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace VantorEngine {
class Log;
}

namespace Corvalid {

class LevelManager;
struct ProfileFields;

class HeldProgress {
public:
    using Position = std::pair<int32_t, int32_t>;
    // A saved game, compared by its level.
    struct SavedGame {
        uint8_t present = 0;
        int32_t stage = 0;
        int32_t level = 0;
        int32_t lives = 0;
        int32_t score = 0;
        float time = 0.0f;
        bool operator==(const SavedGame& other) const;
    };
    // The positions a save may write otherwise than the run plays them.
    struct Positions {
        Position reached;
        Position selected;
        SavedGame savedGame;
    };

    // Fits the fields' positions into the installed lists, each one moved
    // said in the log; the finish of a completed game, one stage past the
    // last at level 0, stays. What the fields held is kept for each position
    // the installation lacks, replacing what an earlier fitting kept. True
    // when anything changed.
    bool Fit(ProfileFields& fields, const LevelManager& levels, VantorEngine::Log* log, const std::string& fileName);

    // Puts what a save writes into the fields and returns what the run played.
    Positions Store(ProfileFields& fields) const;
    // After the save, written or not: what the fields hold now (the file's
    // own changes merged in) is held, and the run's positions go back into
    // them. A position the run played as far as what was written needs no
    // holding any more.
    void Resume(ProfileFields& fields, const Positions& played);

    // Whether any position is held.
    bool Holds() const;

    // Whether some installation could have the position: a level of lists of
    // the largest size, or the finish after them.
    static bool IsPossiblePosition(int32_t stage, int32_t level);

private:
    static Positions Read(const ProfileFields& fields);
    static void Write(ProfileFields& fields, const Positions& positions);
    // A saved game is further than none, and than one of an earlier level.
    static bool IsFurther(const SavedGame& a, const SavedGame& b);
    // Brings a position inside the lists (said in the log when it moved);
    // true when it did.
    static bool Clamp(const LevelManager& levels, Position& position, VantorEngine::Log* log, const std::string& what);

    std::optional<Position> reached;
    std::optional<Position> selected;
    std::optional<SavedGame> savedGame;
};

} // namespace Corvalid
