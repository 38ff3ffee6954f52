#pragma once
// The step script of the level-, stage- and game-complete tallies. A tally
// is replayed from scratch every frame as a function of the seconds since
// its window opened: each step waits its time, then draws what it shows;
// bonuses count up as far as the time left allows and pay what they newly
// counted into the running score. A script lives for one frame's replay; the
// window keeps what lasts (the amounts counted so far, whether a count is
// under way).
#include "game/ingame/TallyPainter.h"

#include <cstdint>
#include <functional>
#include <string>

namespace VantorEngine {
class GUIHelper;
class GUIWindow;
} // namespace VantorEngine
namespace GameTools {
class GameSounds;
class GUIHelper;
class ScoreKeeper;
} // namespace GameTools

namespace Corvalid {

class TallyScript {
public:
    // A line of a column of bonuses: its label's key, its whole amount and
    // where its count is kept (negative: counted but not paid).
    struct Line {
        const char* key;
        uint32_t value;
        int32_t bonus;
    };
    // Where a column stands: its first line's label, the amounts' distance
    // from the labels and the distance between lines.
    struct Column {
        VantorEngine::Vector2 at;
        float valueOffset;
        float step;
    };

    // Space between a column's labels and its amounts, and between lines.
    static constexpr float ColumnGap = 30.0f;
    static constexpr float LineStep = 22.0f;

    // Replays from that many seconds after opening; counts run at rate
    // points a second. counted holds each bonus's amount counted so far.
    TallyScript(const TallyPainter& painter, float seconds, float rate, GameTools::ScoreKeeper* scoreKeeper,
                uint32_t* counted, uint8_t& charging);

    // Moves on by that many seconds; false while the tally has not come so far.
    bool Wait(float seconds);
    // The part of the whole amount counted by now; marks whether the count
    // is under way and uses up its time.
    uint32_t Count(uint32_t whole);
    // Counts, and adds what was newly counted of that bonus to the score.
    uint32_t CountAndPay(int32_t bonus, uint32_t whole);

    // The player's and the ace time on the left, labels and values in two
    // columns (the labels of prefix + "YOUR_TIME", "ACE_TIME", "BEST_TIME").
    void DrawTimes(VantorEngine::GUIWindow* panel, const std::string& prefix, float your, float ace) const;
    // Finds the best time kept and its holder; false when none is kept.
    using BestTimeLookUp = std::function<bool(float& best, std::u16string& holder)>;
    // 0.4 s after the times: the best time and its holder on the right (0 and
    // no holder when none is kept). False while the tally has not come so far.
    bool BestTimeStep(VantorEngine::GUIWindow* panel, const std::string& prefix, const BestTimeLookUp& lookUp);
    // 0.4 s later: the time bonus for each whole second under the ace time,
    // counted and paid into that bonus, or the no-bonus line. False while the
    // tally has not come so far.
    bool TimeBonusStep(VantorEngine::GUIWindow* panel, const std::string& prefix, int32_t bonus, int64_t yourSeconds,
                       int64_t aceSeconds);

    // A column centred on the screen: as wide as the widest label of a line
    // with an amount (of every line when allLabels), the gap and the widest
    // amount with its sign.
    Column LayOutColumn(const Line* lines, int32_t count, float y, const std::u16string& sign, bool allLabels = false,
                        float step = LineStep) const;
    // Counts, pays and draws one line of the column ("+amount"); a line
    // whose amount is 0 is left out. False while the tally has not come past it.
    bool CountLine(VantorEngine::GUIWindow* panel, Column& column, const Line& line);

    // After the tally: the press-any-key line fading in over a second until
    // a key is pressed, then the loading line when the next level follows.
    static void DrawContinueLine(const TallyPainter& painter, VantorEngine::GUIWindow* panel,
                                 VantorEngine::GUIWindow* root, float y, float sinceTally, bool keyPressed,
                                 bool nextLevelFollows);
    // Starts and ends the looping charge sound with the counts: a pass under
    // way plays to its end.
    static void UpdateChargeSound(GameTools::GameSounds* gameSounds, bool charging);
    // An animated model on a window of its own under parent, placed by the
    // tally itself.
    static VantorEngine::GUIWindow* CreateModelWindow(GameTools::GUIHelper* guiHelper, const std::string& fileName,
                                                      VantorEngine::GUIWindow* parent, uint32_t flags);
    // Puts a model window at that place of the panel.
    static void PlaceModel(VantorEngine::GUIWindow* window, VantorEngine::GUIWindow* panel, float x, float y);

    const TallyPainter& painter;
    float time;
    float rate;
    GameTools::ScoreKeeper* scoreKeeper;
    uint32_t* counted;
    uint8_t& charging;
};

} // namespace Corvalid
