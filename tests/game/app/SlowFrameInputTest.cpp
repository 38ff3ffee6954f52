// What a player does at slow frames, by the real game: it runs windowed on an
// X server of the test's own with openbox managing its window, and the X
// server's own pointer and keyboard work it. A slow frame is made without the
// wall clock: the test stops the game (SIGTSTP, the terminal's stop, which
// the game makes once it does not hold the X server), sends its events, which the
// X server queues on the game's connection, and lets the game go (SIGCONT),
// so that the next frame reads every one of them, as a frame of a quarter of
// a second on a busy machine does. Each gesture is also made without the stop,
// at whatever pace the game reads it: the outcome must be the same.
//
// - A click on the graphics quality's arrow, after 30 small moves of the
//   pointer onto it or with 10 small moves while the button is held,
//   steps the quality once; a press on the colour depth's arrow released on
//   the quality's steps the quality once and leaves the colour depth. Read
//   in the settings file that Done writes.
// - A name typed with Return at the first start, in one slow frame or over
//   several, makes the profile of the whole name.
// - Escape then Return in the question whether to leave: Escape answers it,
//   the main menu comes back, and Return, meant for the main menu, does not
//   end the game.
// - Escape then, 30 ms later, a click on the main menu's Exit in that
//   question: the click falls on the main menu Escape brought back, and
//   the question is asked again (Return then ends the game).
// - A click on the main menu's Exit then, 30 or 200 ms later, Return: the
//   question Exit opens takes Return, and the game ends.
// - The left button pressed in the game and let go while another window has
//   the focus: once the game's window is back, the first click counts.
// - Two Escapes 30 or 150 ms apart in a level in play: the game menu opens
//   and closes again.
//
// Each test leaves the screen it judged in the build folder.
#include "game/menus/GUIMainMenuWindow.h"
#include "game/widgets/MenuLayout.h"
#include "gametools/RegistryAccess.h"
#include "tests/support/GameWindowFixture.h"
#include "tests/support/PngPicture.h"
#include "tests/support/ProcessStat.h"
#include "tools/contentkit/writers/ProfileListWriter.h"
#include "tools/contentkit/writers/ProfileWriter.h"

#include "platform/folders/Folders.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

namespace {

using Corvalid::GUIMainMenuWindow;
using Corvalid::MenuLayout;

// The height of the window's client area, which the 800 x 600 interface
// fills.
constexpr int WindowHeight = 600;

// A rectangle of the interface: its bottom-left corner and size, y up.
struct Area {
    float left, bottom, width, height;
};

// The middle of a large button of the main menu: its edges let the aquarium
// show through, which never stands still.
Area LargeButtonMiddle(int index)
{
    const float width = GUIMainMenuWindow::ButtonWidth, height = GUIMainMenuWindow::ButtonHeight;
    return {GUIMainMenuWindow::ButtonX + width / 4, GUIMainMenuWindow::ButtonTops[index] + height / 4, width / 2,
            height / 2};
}
const Area StartGameButton = LargeButtonMiddle(0);
const Area SettingsButton = LargeButtonMiddle(2);
const Area ExitButton = LargeButtonMiddle(4);
// A place of the main menu where the aquarium shows between the greeting and
// the buttons.
const Area MenuBackground = {40.0f, 300.0f, 60.0f, 60.0f};

// A control standing on a frame at the frame's place.
Area OnFrame(float frameLeft, float frameBottom, VantorEngine::Vector2 place, VantorEngine::Vector2 size)
{
    return {frameLeft + place.x, frameBottom + place.y, size.x, size.y};
}
// The settings window: the left arrows of the colour depth and the graphics
// quality, one above the other, and Done.
const float SettingsLeft = MenuLayout::FramePlace.x, SettingsBottom = MenuLayout::FramePlace.y;
const Area ColourDepthLeft = OnFrame(SettingsLeft, SettingsBottom, {230.0f, 267.0f}, MenuLayout::CheckBoxSize);
const Area QualityLeft = OnFrame(SettingsLeft, SettingsBottom, {230.0f, 230.0f}, MenuLayout::CheckBoxSize);
const Area Done = OnFrame(SettingsLeft, SettingsBottom, {340.0f, MenuLayout::ButtonRow}, MenuLayout::SmallButtonSize);
// The question whether to leave the game, and its No.
const Area LeaveNo = OnFrame(MenuLayout::FrameLeft, 192.0f, MenuLayout::RightButtonPlace, MenuLayout::SmallButtonSize);
// The level map's Start, which starts the level chosen (the first one for a
// new profile).
const Area MapStart = OnFrame(0.0f, 0.0f, {625.0f, 16.0f}, MenuLayout::SmallButtonSize);
// The game menu over a level in play: the middle of its Return button.
const Area GameMenuReturn = {MenuLayout::FrameLeft + MenuLayout::LongButtonLeft + 150.0f,
                             115.0f + MenuLayout::ButtonRow, 170.0f, MenuLayout::LongButtonSize.y};
// The first start's welcome window, and its Exit.
const Area WelcomeExit =
    OnFrame(MenuLayout::FrameLeft, 160.0f, MenuLayout::LeftButtonPlace, MenuLayout::SmallButtonSize);

// The user-data folder's files below the test's user-data folder.
const std::string Settings = "Saltmere.ini";
const std::string Profiles = "usersdata/profiles";

class SlowFrameFixture : public TestSupport::GameWindowFixture {
protected:
    // Starts the game windowed at the graphics quality High, on its first
    // start (no profile) or with the profile Ann (who may have turned the
    // level tips off), and waits until the first window (the welcome window,
    // or the main menu) stands still over the aquarium.
    void StartGame(bool firstStart, bool showTips = true)
    {
        temp.Write(UserFile(Settings), "v_fullscreen 0\r\nv_mode 800x600x32\r\nr_graphics_auto_detected 1\r\n"
                                       "r_graphics_quality 2\r\n");
        if (!firstStart) {
            ContentKit::ProfileListRecord list;
            list.activeName = u"Ann";
            ContentKit::ProfileRecord ann;
            ann.name = u"Ann";
            ann.fullscreen = 0;
            ann.showTips = showTips ? 1 : 0;
            temp.Write(UserFile("usersdata/profiles.pmf"), ContentKit::WriteProfileList(list));
            temp.Write(UserFile(Profiles + "/ann_12345678.prf"), ContentKit::WriteProfile(ann));
        }
        ASSERT_NO_FATAL_FAILURE(LaunchGame());
        // The loading screen stands while the game loads; then it fades out
        // and the first window fades in where the loading screen was.
        const TestSupport::ScreenBox first = OnScreen(firstStart ? WelcomeExit : SettingsButton);
        uint64_t loading = 0;
        ASSERT_NO_FATAL_FAILURE(WaitUntilStill(first, 2, loading));
        ASSERT_NO_FATAL_FAILURE(WaitForAnotherStill(first, loading, firstWindow));
        ASSERT_TRUE(game->Running()) << Explain();
        // Keys go to the window with the focus.
        ASSERT_TRUE(WaitFor([&] { return desktop.FocusWindow() == window; })) << "the game's window has no focus";
    }

    // Waits until the box shows a picture other than the one it showed, and
    // that stands still; its digest.
    void WaitForAnotherStill(const TestSupport::ScreenBox& box, uint64_t before, uint64_t& after)
    {
        after = before;
        ASSERT_TRUE(WaitFor([&] {
            if (!game->Running())
                return true;
            WaitUntilStill(box, 3, after);
            return after != before;
        })) << "the picture did not change";
    }
    // Waits until the box shows that picture again, or the game has ended.
    ::testing::AssertionResult WaitForPicture(const TestSupport::ScreenBox& box, uint64_t picture)
    {
        return WaitFor([&] { return Look(box) == picture || !game->Running(); });
    }

    // Where an area of the interface is on the screen.
    TestSupport::ScreenBox OnScreen(const Area& area) const
    {
        return {left + int(area.left), top + WindowHeight - int(area.bottom + area.height), int(area.width),
                int(area.height)};
    }
    static void Middle(const TestSupport::ScreenBox& box, int& x, int& y)
    {
        x = box.left + box.width / 2;
        y = box.top + box.height / 2;
    }

    // Moves the pointer onto the control and waits until the control shows
    // it there and stands still; the picture it shows.
    void PointAt(const TestSupport::ScreenBox& box, uint64_t& hovered)
    {
        const uint64_t away = Look(box);
        Middle(box, pointerX, pointerY);
        pointer.MoveTo(pointerX, pointerY);
        ASSERT_NO_FATAL_FAILURE(WaitForAnotherStill(box, away, hovered)) << "the control does not show the pointer";
        ASSERT_TRUE(game->Running()) << Explain();
    }

    // Sends the events in one slow frame of the game: it is stopped while the
    // X server queues them on its connection, and goes on once they are all
    // there. Without the stop the game reads them at its own pace.
    void InOneFrame(bool slow, const std::function<void()>& send)
    {
        if (slow) {
            ASSERT_NO_FATAL_FAILURE(Stop());
        }
        send();
        if (slow) {
            ASSERT_NO_FATAL_FAILURE(Continue());
        }
    }
    void Stop()
    {
        ASSERT_EQ(kill(game->Id(), SIGTSTP), 0);
        held = true;
        // Every thread of it has stopped before the first event is sent.
        ASSERT_TRUE(WaitFor([&] {
            std::error_code error;
            for (std::filesystem::directory_iterator task("/proc/" + std::to_string(game->Id()) + "/task", error), end;
                 !error && task != end; task.increment(error)) {
                const char state = TestSupport::ReadProcessStat(std::stol(task->path().filename().string())).state;
                if (state != 'T' && state != 't' && state != 0)
                    return false;
            }
            return !error;
        })) << "the game did not stop";
    }
    // openbox takes each press in a client's window first (a click there
    // gives that window the focus): the X server holds the press's pointer
    // until openbox lets the press go on to the window, queueing the
    // pointer's events meanwhile, and merges the moves it queues into one.
    // So each move of a gesture waits until the server has the pointer
    // there: every event before it has gone to the game's connection, and
    // no two moves were merged.
    void HandTo(int x, int y)
    {
        pointer.MoveTo(x, y);
        ASSERT_TRUE(WaitFor([&] {
            int atX = 0, atY = 0;
            return pointer.Position(atX, atY) && atX == x && atY == y;
        })) << "the X server holds the pointer";
    }
    // Moves in even steps from where the pointer is.
    void HandInStepsTo(int x, int y, int steps)
    {
        int fromX = 0, fromY = 0;
        ASSERT_TRUE(pointer.Position(fromX, fromY));
        for (int i = 1; i <= steps; ++i)
            ASSERT_NO_FATAL_FAILURE(HandTo(fromX + (x - fromX) * i / steps, fromY + (y - fromY) * i / steps));
    }
    // The hand moves one pixel on from where the gesture ended: once the
    // server has the pointer there, so has the game the release before.
    void EndGesture(int x, int y) { HandTo(x + 1, y); }
    // The events were sent with a round trip each (the seam waits for the X
    // server): they are all queued for the game now.
    void Continue()
    {
        ASSERT_EQ(kill(game->Id(), SIGCONT), 0);
        held = false;
    }

    // Presses and lets go each key of the text, "\n" being Return.
    void Type(const std::string& text)
    {
        for (const char c : text)
            ASSERT_TRUE(keyboard.Tap(c == '\n' ? "Return" : std::string(1, c))) << c;
    }
    void Tap(const std::string& keyName) { ASSERT_TRUE(keyboard.Tap(keyName)) << keyName; }

    // The screen as it is, left in the build folder.
    static void SavePicture(const std::string& name)
    {
        std::vector<uint8_t> rgb;
        int width = 0, height = 0;
        if (platform::ScreenImage::Read(rgb, width, height))
            TestSupport::SaveScreenPng(platform::ProgramFolder() + "/slow_frame_" + name + ".png", rgb, width, height);
    }
    // The first window's picture where StartGame looked, once it stood still.
    uint64_t firstWindow = 0;
};

// Whether the game is stopped while the events are sent.
struct Pace {
    const char* name;
    bool slow;
};
const Pace Paces[] = {{"InOneSlowFrame", true}, {"AtFullSpeed", false}};

void PrintTo(const Pace& pace, std::ostream* out)
{
    *out << pace.name;
}

// A case's name, for the tests' names.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param)
{
    return param.param.name;
}

// A gesture on the settings window's arrows, sent in one go; each ends with
// the hand moving one pixel on (EndGesture).
enum class Gesture {
    // 30 moves of 3 pixels from the quality's label onto its left arrow,
    // then a press and a release there.
    ThirtyMovesThenClick,
    // A press on the quality's left arrow, 10 moves of one pixel right and
    // one down within it, as a hand shakes, and the release.
    TenMovesWhileHeld,
    // A press on the colour depth's left arrow, 4 moves onto the quality's
    // left arrow below it, and the release there.
    PressedOnOneArrowReleasedOnTheNext,
};

struct ArrowCase {
    const char* name;
    Gesture gesture;
    bool slow;
};

void PrintTo(const ArrowCase& arrowCase, std::ostream* out)
{
    *out << arrowCase.name;
}

const ArrowCase ArrowCases[] = {
    {"ThirtyMovesThenClickInOneSlowFrame", Gesture::ThirtyMovesThenClick, true},
    {"ThirtyMovesThenClickAtFullSpeed", Gesture::ThirtyMovesThenClick, false},
    {"TenMovesWhileHeldInOneSlowFrame", Gesture::TenMovesWhileHeld, true},
    {"TenMovesWhileHeldAtFullSpeed", Gesture::TenMovesWhileHeld, false},
    {"PressedOnOneArrowReleasedOnTheNextInOneSlowFrame", Gesture::PressedOnOneArrowReleasedOnTheNext, true},
    {"PressedOnOneArrowReleasedOnTheNextAtFullSpeed", Gesture::PressedOnOneArrowReleasedOnTheNext, false},
};

class SlowFrameArrowsTest : public SlowFrameFixture, public ::testing::WithParamInterface<ArrowCase> {};

// The value of a line of the settings file ("name value").
std::string SettingOf(const std::string& settings, const std::string& name)
{
    const std::string start = name + " ";
    for (size_t at = 0; at < settings.size();) {
        size_t end = settings.find('\n', at);
        if (end == std::string::npos)
            end = settings.size();
        std::string line = settings.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.compare(0, start.size(), start) == 0)
            return line.substr(start.size());
        at = end + 1;
    }
    return "";
}

// The graphics quality goes from High one step down to Medium; the colour
// depth stays 32 bits. Done writes both to the settings file.
TEST_P(SlowFrameArrowsTest, TheArrowReleasedOnStepsItsSettingOnce)
{
    const ArrowCase& arrowCase = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartGame(false));
    const TestSupport::ScreenBox quality = OnScreen(QualityLeft), colourDepth = OnScreen(ColourDepthLeft);
    const uint64_t menu = Look(quality);
    ASSERT_NO_FATAL_FAILURE(Click(OnScreen(SettingsButton), *game));
    uint64_t shown = 0;
    ASSERT_NO_FATAL_FAILURE(WaitForAnotherStill(quality, menu, shown)) << "the settings window did not come";
    ASSERT_TRUE(game->Running()) << Explain();
    // Done writes the file anew.
    std::filesystem::remove(temp.File(UserFile(Settings)));

    int x = 0, y = 0;
    Middle(quality, x, y);
    uint64_t hovered = 0;
    switch (arrowCase.gesture) {
    case Gesture::ThirtyMovesThenClick:
        pointer.MoveTo(x - 90, y);
        ASSERT_NO_FATAL_FAILURE(InOneFrame(arrowCase.slow, [&] {
            HandInStepsTo(x, y, 30);
            pointer.Press(1, true);
            pointer.Press(1, false);
            EndGesture(x, y);
        }));
        break;
    case Gesture::TenMovesWhileHeld:
        ASSERT_NO_FATAL_FAILURE(PointAt(quality, hovered));
        ASSERT_NO_FATAL_FAILURE(InOneFrame(arrowCase.slow, [&] {
            pointer.Press(1, true);
            for (int i = 1; i <= 10; ++i)
                HandTo(x + i, y + i);
            pointer.Press(1, false);
            EndGesture(x + 10, y + 10);
        }));
        break;
    case Gesture::PressedOnOneArrowReleasedOnTheNext:
        ASSERT_NO_FATAL_FAILURE(PointAt(colourDepth, hovered));
        ASSERT_NO_FATAL_FAILURE(InOneFrame(arrowCase.slow, [&] {
            pointer.Press(1, true);
            HandInStepsTo(x, y, 4);
            pointer.Press(1, false);
            EndGesture(x, y);
        }));
        break;
    }
    // Done's click comes after the gesture: once it is seen, so is the
    // gesture, and the window shows what it made of it.
    ASSERT_NO_FATAL_FAILURE(Click(OnScreen(Done), *game));
    SavePicture(std::string("arrows_") + arrowCase.name);
    ASSERT_TRUE(game->Running()) << Explain();
    std::string settings;
    ASSERT_TRUE(WaitFor([&] {
        settings = temp.Read(UserFile(Settings));
        return !SettingOf(settings, "r_graphics_quality").empty() || !game->Running();
    })) << "Done did not write the settings";
    EXPECT_EQ(SettingOf(settings, "r_graphics_quality"), "1") << "High is 2, each step down one less";
    EXPECT_EQ(SettingOf(settings, "v_mode"), "800x600x32");
}

INSTANTIATE_TEST_SUITE_P(Gestures, SlowFrameArrowsTest, ::testing::ValuesIn(ArrowCases), CaseName<ArrowCase>);

// The name typed and Return, split into the groups each slow frame reads
// (one group without a stop: the game reads them at its own pace).
struct Typing {
    const char* name;
    std::vector<std::string> frames;
    bool slow;
};

void PrintTo(const Typing& typing, std::ostream* out)
{
    *out << typing.name;
}

const Typing Typings[] = {
    {"InOneSlowFrame", {"abcdefgh\n"}, true},
    // About four keys a frame, as quick typing at four frames a second.
    {"OverThreeSlowFrames", {"abc", "defg", "h\n"}, true},
    {"AtFullSpeed", {"abcdefgh\n"}, false},
};

class SlowFrameNameTest : public SlowFrameFixture, public ::testing::WithParamInterface<Typing> {};

// The profile is made of the whole name: its file is named after it.
TEST_P(SlowFrameNameTest, ANameTypedWithReturnAtTheFirstStartMakesTheProfileOfTheWholeName)
{
    const Typing& typing = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartGame(true));
    const TestSupport::ScreenBox exit = OnScreen(WelcomeExit), settings = OnScreen(SettingsButton);
    uint64_t exitShown = firstWindow, welcome = 0;
    for (size_t i = 0; i < typing.frames.size(); ++i) {
        welcome = Look(settings);
        ASSERT_NO_FATAL_FAILURE(InOneFrame(typing.slow, [&] { Type(typing.frames[i]); }));
        if (i + 1 == typing.frames.size())
            break;
        // The pointer comes onto the welcome window's Exit or leaves it:
        // once Exit shows it, a frame has read the keys sent before.
        const uint64_t before = exitShown;
        if (i % 2 == 0) {
            ASSERT_NO_FATAL_FAILURE(PointAt(exit, exitShown));
        } else {
            pointer.MoveTo(exit.left + exit.width / 2, exit.top - 60);
            ASSERT_NO_FATAL_FAILURE(WaitForAnotherStill(exit, before, exitShown));
        }
    }

    const std::filesystem::path folder = temp.File(UserFile(Profiles));
    std::vector<std::string> files;
    const ::testing::AssertionResult made = WaitFor([&] {
        files.clear();
        std::error_code error;
        for (std::filesystem::directory_iterator file(folder, error), end; !error && file != end; file.increment(error))
            if (file->path().extension() == ".prf")
                files.push_back(file->path().filename().string());
        return !files.empty() || !game->Running();
    });
    // The main menu comes in place of the welcome window, greeting the
    // player.
    if (made && game->Running()) {
        uint64_t menu = 0;
        WaitForAnotherStill(settings, welcome, menu);
    }
    SavePicture(std::string("name_") + typing.name);
    ASSERT_TRUE(made) << "no profile was made";
    ASSERT_TRUE(game->Running()) << Explain();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].substr(0, files[0].find('_')), "abcdefgh") << files[0];
}

INSTANTIATE_TEST_SUITE_P(Paces, SlowFrameNameTest, ::testing::ValuesIn(Typings), CaseName<Typing>);

class SlowFrameExitTest : public SlowFrameFixture, public ::testing::WithParamInterface<Pace> {
protected:
    // The game started, the pointer on Exit, and its question to leave shown.
    void AskToLeave()
    {
        ASSERT_NO_FATAL_FAILURE(StartGame(false));
        exit = OnScreen(ExitButton);
        no = OnScreen(LeaveNo);
        ASSERT_NO_FATAL_FAILURE(PointAt(exit, menu));
        const uint64_t noBefore = Look(no);
        ASSERT_NO_FATAL_FAILURE(Click(exit, *game));
        ASSERT_NO_FATAL_FAILURE(WaitForAnotherStill(no, noBefore, question)) << "the question did not come";
        ASSERT_TRUE(game->Running()) << Explain();
    }

    // Exit in the main menu and No in the question, once the window is placed.
    TestSupport::ScreenBox exit{}, no{};
    // The main menu and the question as they were seen.
    uint64_t menu = 0;
    uint64_t question = 0;
};

// Escape answers No and closes the question; Return then falls on the main
// menu, which takes no key. The game runs on, and Exit asks again.
TEST_P(SlowFrameExitTest, EscapeThenReturnInTheQuestionToLeaveClosesItAndTheGameRunsOn)
{
    ASSERT_NO_FATAL_FAILURE(AskToLeave());

    ASSERT_NO_FATAL_FAILURE(InOneFrame(GetParam().slow, [&] {
        Tap("Escape");
        Tap("Return");
    }));
    ASSERT_TRUE(WaitForPicture(exit, menu)) << "the main menu did not come back";
    SavePicture(std::string("exit_") + GetParam().name);
    ASSERT_TRUE(game->Running()) << "the game ended: Return answered the question Escape had closed\n" << Explain();

    // Exit's click comes after the keys: the game that asks again has read
    // them all and runs on.
    ASSERT_NO_FATAL_FAILURE(Click(exit, *game));
    EXPECT_TRUE(WaitForPicture(no, question)) << "the question did not come again";
    ASSERT_TRUE(game->Running()) << "the game ended\n" << Explain();
    game->Terminate();
    int status = -1;
    EXPECT_TRUE(game->WaitForEnd(int(std::chrono::milliseconds(HangLimit).count()), status));
    EXPECT_EQ(status, 0) << Explain();
}

// Escape answers No and closes the question; the click on Exit 30 ms later,
// made after it, falls on the main menu in front then, and Exit asks again:
// Return then answers Yes and the game ends.
TEST_P(SlowFrameExitTest, EscapeThenAClickOnExitInTheQuestionToLeaveAsksAgain)
{
    ASSERT_NO_FATAL_FAILURE(AskToLeave());

    ASSERT_NO_FATAL_FAILURE(InOneFrame(GetParam().slow, [&] {
        Tap("Escape");
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        pointer.Press(1, true);
        pointer.Press(1, false);
        EndGesture(pointerX, pointerY);
    }));
    // The question as it came (not asserted: the verdict is Return's).
    WaitForPicture(no, question);
    SavePicture(std::string("exit_click_") + GetParam().name);
    ASSERT_TRUE(game->Running()) << Explain();
    Tap("Return");
    int status = -1;
    EXPECT_TRUE(game->WaitForEnd(int(std::chrono::milliseconds(HangLimit).count()), status))
        << "Return found no question: the click on Exit was lost\n"
        << Explain();
    EXPECT_EQ(status, 0) << Explain();
}

INSTANTIATE_TEST_SUITE_P(Paces, SlowFrameExitTest, ::testing::ValuesIn(Paces), CaseName<Pace>);

// A click and, some milliseconds after it, a key.
struct ClickThenKey {
    const char* name;
    bool slow;
    int ms;
};

void PrintTo(const ClickThenKey& gesture, std::ostream* out)
{
    *out << gesture.name;
}

const ClickThenKey ClicksThenKeys[] = {
    {"After30msInOneSlowFrame", true, 30},
    {"After30msAtFullSpeed", false, 30},
    {"After200msInOneSlowFrame", true, 200},
    {"After200msAtFullSpeed", false, 200},
};

class SlowFrameClickThenKeyTest : public SlowFrameFixture, public ::testing::WithParamInterface<ClickThenKey> {};

// A click on Exit opens the question to leave; Return, pressed after it,
// answers the question and the game ends with 0, as Return pressed once the
// question shows does.
TEST_P(SlowFrameClickThenKeyTest, AClickOnExitThenReturnEndsTheGame)
{
    const ClickThenKey& gesture = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartGame(false));
    const TestSupport::ScreenBox exit = OnScreen(ExitButton), no = OnScreen(LeaveNo);
    uint64_t menu = 0;
    ASSERT_NO_FATAL_FAILURE(PointAt(exit, menu));
    const uint64_t noBefore = Look(no);

    ASSERT_NO_FATAL_FAILURE(InOneFrame(gesture.slow, [&] {
        pointer.Press(1, true);
        pointer.Press(1, false);
        EndGesture(pointerX, pointerY);
        std::this_thread::sleep_for(std::chrono::milliseconds(gesture.ms));
        Tap("Return");
    }));
    // The question as it came, unless the game has ended already (not
    // asserted: the verdict is Return's).
    uint64_t question = noBefore;
    WaitForAnotherStill(no, noBefore, question);
    SavePicture(std::string("click_then_key_") + gesture.name);
    int status = -1;
    EXPECT_TRUE(game->WaitForEnd(int(std::chrono::milliseconds(HangLimit).count()), status))
        << "Return was lost: the question to leave stays\n"
        << Explain();
    EXPECT_EQ(status, 0) << Explain();
}

INSTANTIATE_TEST_SUITE_P(Paces, SlowFrameClickThenKeyTest, ::testing::ValuesIn(ClicksThenKeys), CaseName<ClickThenKey>);

class SlowFrameComeBackTest : public SlowFrameFixture, public ::testing::WithParamInterface<Pace> {
protected:
    // The other window has the focus and the game's window has minimised.
    void WaitUntilMinimised()
    {
        ASSERT_TRUE(WaitFor([&] {
            return !game->Running() ||
                   (desktop.FocusWindow() == other->Id() && desktop.FindWindow(GameTools::ProductName) == 0);
        })) << "the game's window did not minimise";
        ASSERT_TRUE(game->Running()) << Explain();
    }
    // The window manager brings the game's window back and gives it the
    // focus, as a task bar does; the game shows the box as it did before.
    void ComeBack(const TestSupport::ScreenBox& box, uint64_t before)
    {
        desktop.Activate(window);
        focusElsewhere = false;
        const ::testing::AssertionResult back =
            WaitFor([&] { return !game->Running() || (desktop.FocusWindow() == window && Look(box) == before); });
        if (!back)
            SavePicture(std::string("come_back_not_back_") + GetParam().name);
        ASSERT_TRUE(back) << "the game's window did not come back: the focus is on " << desktop.FocusWindow()
                          << " (the game's window " << window << "), the box shows "
                          << (Look(box) == before ? "" : "not ") << "what it showed";
        ASSERT_TRUE(game->Running()) << Explain();
    }
};

// The left button is pressed in the game's window, another window takes the
// focus (as a task bar or a window manager's key gives it) and the game's
// window minimises; the button is let go there. Brought back with the focus,
// the game counts the first click: on Exit, which asks whether to leave.
TEST_P(SlowFrameComeBackTest, AfterAReleaseInAnotherWindowTheFirstClickCounts)
{
    ASSERT_NO_FATAL_FAILURE(StartGame(false));
    const TestSupport::ScreenBox exit = OnScreen(ExitButton), no = OnScreen(LeaveNo);
    // The question once, for its picture; Escape closes it.
    uint64_t menu = 0;
    ASSERT_NO_FATAL_FAILURE(PointAt(exit, menu));
    const uint64_t noBefore = Look(no);
    ASSERT_NO_FATAL_FAILURE(Click(exit, *game));
    uint64_t question = 0;
    ASSERT_NO_FATAL_FAILURE(WaitForAnotherStill(no, noBefore, question)) << "the question did not come";
    Tap("Escape");
    ASSERT_TRUE(WaitForPicture(exit, menu)) << "the main menu did not come back";
    ASSERT_TRUE(game->Running()) << Explain();
    // Exit without the pointer, as the game shows it when it comes back.
    int x = 0, y = 0;
    Middle(OnScreen(MenuBackground), x, y);
    ASSERT_NO_FATAL_FAILURE(HandTo(x, y));
    uint64_t exitAway = 0;
    ASSERT_NO_FATAL_FAILURE(WaitUntilStill(exit, 3, exitAway));
    // The other window is made and takes the focus once.
    ASSERT_NO_FATAL_FAILURE(FocusAnotherWindow({left, top, 800, WindowHeight}));
    ASSERT_NO_FATAL_FAILURE(WaitUntilMinimised());
    ASSERT_NO_FATAL_FAILURE(ComeBack(exit, exitAway));

    ASSERT_NO_FATAL_FAILURE(HandTo(x, y));
    pointer.Press(1, true);
    // Once the X server has the pointer one pixel on, openbox has let the
    // press go on to the game.
    ASSERT_NO_FATAL_FAILURE(EndGesture(x, y));
    desktop.Activate(other->Id());
    ASSERT_NO_FATAL_FAILURE(WaitUntilMinimised());
    pointer.Press(1, false);
    ASSERT_NO_FATAL_FAILURE(EndGesture(x + 1, y));
    ASSERT_NO_FATAL_FAILURE(ComeBack(exit, exitAway));

    uint64_t hovered = 0;
    ASSERT_NO_FATAL_FAILURE(PointAt(exit, hovered));
    ASSERT_NO_FATAL_FAILURE(InOneFrame(GetParam().slow, [&] {
        pointer.Press(1, true);
        pointer.Press(1, false);
        EndGesture(pointerX, pointerY);
    }));
    const ::testing::AssertionResult asked = WaitForPicture(no, question);
    SavePicture(std::string("come_back_") + GetParam().name);
    ASSERT_TRUE(asked) << "the first click after coming back was lost: Exit did not ask";
    ASSERT_TRUE(game->Running()) << Explain();
}

INSTANTIATE_TEST_SUITE_P(Paces, SlowFrameComeBackTest, ::testing::ValuesIn(Paces), CaseName<Pace>);

class SlowFrameGameMenuTest : public SlowFrameFixture, public ::testing::WithParamInterface<Pace> {
protected:
    // Starts the game with the level tips off and starts the first level
    // from the level map's Start; waits until the level is loaded.
    void StartLevel()
    {
        ASSERT_NO_FATAL_FAILURE(StartGame(false, false));
        // The pointer starts anywhere, maybe on Start Game.
        int x = 0, y = 0;
        Middle(OnScreen(MenuBackground), x, y);
        ASSERT_NO_FATAL_FAILURE(HandTo(x, y));
        const TestSupport::ScreenBox start = OnScreen(MapStart);
        const uint64_t menu = Look(start);
        ASSERT_NO_FATAL_FAILURE(Click(OnScreen(StartGameButton), *game));
        uint64_t map = 0;
        ASSERT_NO_FATAL_FAILURE(WaitForAnotherStill(start, menu, map)) << "the level map did not come";
        ASSERT_TRUE(game->Running()) << Explain();
        ASSERT_NO_FATAL_FAILURE(Click(start, *game));
        const std::string log = UserFile("Saltmere.html");
        ASSERT_TRUE(WaitFor([&] {
            return !game->Running() || temp.Read(log).find("...Load time:") != std::string::npos;
        })) << "the level did not load";
        ASSERT_TRUE(game->Running()) << Explain();
    }

    // Whether the game menu is open, once the game has shown it: its Return
    // button's place shows the button as it stands while the menu is open,
    // or the level in motion (ten looks in a row, each other than the one
    // before and none the menu's; a menu fading in changes for a third of a
    // second at most). The game menu is not shown when this starts.
    ::testing::AssertionResult GameMenuOpen(const TestSupport::ScreenBox& box, uint64_t open, bool& isOpen)
    {
        uint64_t last = Look(box);
        int changes = 0;
        return WaitFor([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const uint64_t now = Look(box);
            isOpen = now == open;
            changes = now != last ? changes + 1 : 0;
            last = now;
            return isOpen || changes >= 10 || !game->Running();
        });
    }
    // Escape closes the game menu: the level moves again where it stood.
    void CloseGameMenu(const TestSupport::ScreenBox& box, uint64_t open)
    {
        Tap("Escape");
        ASSERT_TRUE(WaitFor([&] { return Look(box) != open || !game->Running(); })) << "the game menu stays";
        bool isOpen = true;
        ASSERT_TRUE(GameMenuOpen(box, open, isOpen));
        ASSERT_FALSE(isOpen) << "Escape did not close the game menu";
        ASSERT_TRUE(game->Running()) << Explain();
    }
};

// In a level in play, Escape opens the game menu and a second Escape 30 or
// 150 ms later closes it, as the same keys a moment apart at full speed do.
TEST_P(SlowFrameGameMenuTest, TwoEscapesInALevelOpenTheGameMenuAndCloseIt)
{
    ASSERT_NO_FATAL_FAILURE(StartLevel());
    const TestSupport::ScreenBox menuReturn = OnScreen(GameMenuReturn);
    // The game menu once on its own, for its picture; closed again.
    const uint64_t level = Look(menuReturn);
    Tap("Escape");
    uint64_t open = 0;
    ASSERT_NO_FATAL_FAILURE(WaitForAnotherStill(menuReturn, level, open)) << "Escape did not open the game menu";
    ASSERT_TRUE(game->Running()) << Explain();
    ASSERT_NO_FATAL_FAILURE(CloseGameMenu(menuReturn, open));

    for (const int ms : {30, 150}) {
        SCOPED_TRACE(::testing::Message() << "Escapes " << ms << " ms apart");
        ASSERT_NO_FATAL_FAILURE(InOneFrame(GetParam().slow, [&] {
            Tap("Escape");
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            Tap("Escape");
        }));
        bool isOpen = false;
        ASSERT_TRUE(GameMenuOpen(menuReturn, open, isOpen));
        SavePicture(std::string("game_menu_") + std::to_string(ms) + "ms_" + GetParam().name);
        ASSERT_TRUE(game->Running()) << Explain();
        EXPECT_FALSE(isOpen) << "the second Escape was lost: the game menu stays open";
        if (isOpen) {
            ASSERT_NO_FATAL_FAILURE(CloseGameMenu(menuReturn, open));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paces, SlowFrameGameMenuTest, ::testing::ValuesIn(Paces), CaseName<Pace>);

} // namespace
