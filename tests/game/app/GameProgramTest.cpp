// The program's run as the entry point runs it, when the game cannot start:
// a fatal error on the loader takes apart what was made, shows the error in a
// "Fatal Error" box and gives the exit code 1. (The normal run, to the exit
// code 0, is played from the menus in the menus' tests.)
#include "game/app/GameProgram.h"

#include "platform/time/Time.h"
#include "platform/window/MessageBox.h"
#include "tests/support/InstalledGame.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TickingClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(GameProgramTest, AFatalErrorAtTheStartIsShownInABoxAndEndsWithOne)
{
    TestSupport::TempFolder temp;
    TestSupport::InstalledGame installed(temp);
    // The game's fonts and one text, but no level lists: the loader fails.
    std::string fonts = "13 2\r\n";
    for (int i = 0; i < 13; ++i)
        fonts +=
            "data\\fonts\\none.fnt fonts\\none.tga fonts\\none_alpha.tga " + std::to_string(10 + i) + " 0.3 1 0\r\n";
    temp.Write("program/data/fonts_en.ini", fonts);
    temp.Write("program/data/texts_en.ini", "\xEF\xBB\xBF[TITLE]\r\nTitle\r\n");
    installed.WriteSettings("v_fullscreen 0\r\n");

    struct Box {
        std::string title, text;
    };
    std::vector<Box> boxes;
    platform::MessageBox::SetSink(
        [&boxes](const std::string& title, const std::string& text, platform::MessageBoxIcon) {
            boxes.push_back({title, text});
        });
    // The logos run on a clock ten times the real pace.
    platform::SetManualClock(true);
    Corvalid::GameProgram program;
    bool started = false;
    {
        TestSupport::TickingClock ticking(10);
        started = program.Start();
    }
    platform::SetManualClock(false);
    EXPECT_FALSE(started);
    EXPECT_EQ(program.game, nullptr);
    EXPECT_FALSE(program.Step());
    EXPECT_EQ(program.End(), Corvalid::GameProgram::ExitFailure);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Fatal Error");
    EXPECT_EQ(boxes[0].text, "Failed to open \"" + temp.Path() + "/program/data/levels/stages.ini\" file");
    EXPECT_NE(temp.Read("data/Brindlecraft/Saltmere/Saltmere.html").find("PROGRAM ABORTING"), std::string::npos);

    platform::MessageBox::SetSink(nullptr);
}

} // namespace
