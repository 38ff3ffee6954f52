// The game's own save of its settings file reads back as what the run used.
// The file holds lines with control characters (a zero byte in a name, a
// line of zero bytes, an escape byte after a value, a vertical tab, a form
// feed), a line of a name not the game's that is not UTF-8 (after a UTF-8
// byte-order mark too), settings outside what they mean, a float beyond the
// float range and one that is no number. The first start says each once,
// with the value it uses, and saves those values, leaving the control lines
// out; the second start says nothing and saves the very same bytes. Run as
// root, the program runs as the unprivileged account "nobody".
#include "platform/folders/Folders.h"
#include "tests/support/ProgramLogs.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

size_t Count(const std::string& whole, const std::string& text)
{
    size_t count = 0;
    for (size_t at = whole.find(text); at != std::string::npos; at = whole.find(text, at + text.size()))
        ++count;
    return count;
}

// The game started twice over a settings file: the log of each start and
// the file each left.
struct TwoStarts {
    std::string firstLog, firstSaved, secondLog, secondSaved;
};

void StartTwice(const std::string& settingsBytes, TwoStarts& starts)
{
    const std::string program = platform::ProgramFolder() + "/../dist/saltmere";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    TestSupport::TempFolder home;
    const std::string settings = "data/Brindlecraft/Saltmere/Saltmere.ini";
    const std::string log = "data/Brindlecraft/Saltmere/Saltmere.html";
    home.Write(settings, settingsBytes);
    // The home, the program and the runner are $1 to $3. The game is asked
    // to close once its log shows the level lists read, which follows the
    // reading of its settings.
    home.Write("run.sh",
               "H=$1\n"
               "L=\"$H/" +
                   log +
                   "\"\n"
                   "rm -f \"$L\"\n"
                   "\"$3\" \"$H\" \"$2\" >\"$H/output.txt\" 2>&1 & p=$!\n"
                   "i=0; while ! grep -q 'Level Manager' \"$L\" 2>/dev/null && [ $i -lt 1200 ]; do sleep 0.05; "
                   "i=$((i+1)); done\n"
                   "kill -TERM $p; wait $p; echo $? > \"$H/rc.txt\"\n");
    const std::string run = "sh '" + home.File("run.sh") + "' '" + home.Path() + "' '" + program +
                            "' '" SALTMERE_TEST_SUPPORT_FOLDER "/run-unprivileged'";
    const auto explain = [&] {
        return TestSupport::ProgramLogs::Explain(home.File("data/Brindlecraft/Saltmere"), {home.File("output.txt")});
    };
    for (int start = 0; start < 2; ++start) {
        ASSERT_EQ(std::system(run.c_str()), 0);
        EXPECT_EQ(home.Read("rc.txt"), "0\n") << explain();
        (start == 0 ? starts.firstLog : starts.secondLog) = home.Read(log);
        (start == 0 ? starts.firstSaved : starts.secondSaved) = home.Read(settings);
        ASSERT_NE(home.Read(log).find("Level Manager: Found"), std::string::npos) << explain();
    }
}

// A fixed aquarium tank, so that no start advances the tank counter.
const std::string FirstLines = "v_fullscreen 0\r\nr_graphics_auto_detected 1\r\nss_aquarium_index 2\r\n";

TEST(GameProgram, ItsSettingsFileReadsBackAsTheRunUsedItAndTheSecondStartSaysNothing)
{
    using namespace std::string_literals;
    TwoStarts starts;
    StartTwice(FirstLines + "c_bat_speed 0.75\r\nc_bat_speed\0 0.1\r\n\0\0\0\0\r\nr_fish 0\x1b\r\n"
                            "zz_other \xff\xfe 1\r\nr_texture_anisotropy 99\r\nsc_take_screenshot_format 7\r\n"
                            "r_environment_detail -7\r\nr_geometry_detail 5\r\ni_aquarium_index -3\r\n"
                            "r_shadows\v0\r\n\fr_plankton 0\r\ns_volume 1e39\r\nt_engine_speed nan\r\n"s,
               starts);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    for (const char* said :
         {"line 5 holds a control character (c_bat_speed\\x00 0.1)",
          "line 6 holds a control character (\\x00\\x00\\x00\\x00)", "line 7 holds a control character (r_fish 0\\x1B)",
          "line 14 holds a control character (r_shadows\\x0B0)",
          "line 15 holds a control character (\\x0Cr_plankton 0)",
          "Console variable \"r_texture_anisotropy\" 99 is out of range, 16 is used",
          "Console variable \"sc_take_screenshot_format\" 7 is out of range, 0 is used",
          "Console variable \"r_environment_detail\" -7 is out of range, 0 is used",
          "Console variable \"r_geometry_detail\" 5 is out of range, 1 is used",
          "Console variable \"i_aquarium_index\" -3 is out of range, 0 is used",
          "Console variable \"s_volume\" 1e39 is out of range, 1 is used",
          "Console variable \"t_engine_speed\" nan is not a number, 1 is used"})
        EXPECT_EQ(Count(starts.firstLog, said), 1u) << said;
    EXPECT_EQ(Count(starts.firstLog, "holds a control character"), 5u);
    EXPECT_EQ(Count(starts.firstLog, "Console variable"), 7u);
    const std::string& saved = starts.firstSaved;
    for (const std::string& line :
         {"c_bat_speed 0.75\r\n"s, "r_fish 1\r\n"s, "zz_other \xff\xfe 1\r\n"s, "r_texture_anisotropy 16\r\n"s,
          "sc_take_screenshot_format 0\r\n"s, "r_environment_detail 0\r\n"s, "r_geometry_detail 1\r\n"s,
          "i_aquarium_index 0\r\n"s, "r_shadows 1\r\n"s, "r_plankton 1\r\n"s, "s_volume 1.000000\r\n"s,
          "t_engine_speed 1.000000\r\n"s})
        EXPECT_EQ(Count(saved, line), 1u) << ::testing::PrintToString(line) << " in\n" << saved;
    EXPECT_EQ(saved.find_first_of("\0\x0b\x0c\x1b"s), std::string::npos) << ::testing::PrintToString(saved);
    EXPECT_EQ(("\n" + saved).find("\n\r\n"), std::string::npos) << ::testing::PrintToString(saved);
    for (const char* name : {"\nc_bat_speed", "\nr_shadows", "\nr_plankton", "\ns_volume", "\nt_engine_speed"})
        EXPECT_EQ(Count("\n" + saved, name), 1u) << name << " in\n" << saved;

    EXPECT_EQ(Count(starts.secondLog, "Console variable"), 0u) << starts.secondLog;
    EXPECT_EQ(Count(starts.secondLog, "control character"), 0u) << starts.secondLog;
    EXPECT_TRUE(starts.secondSaved == saved) << ::testing::PrintToString(starts.secondSaved);
}

// After a UTF-8 byte-order mark, the line of a name not the game's keeps its
// bytes, UTF-8 or not, as it does without the mark.
TEST(GameProgram, ItsSettingsFileAfterAUtf8MarkKeepsTheBytesOfLinesNotItsOwn)
{
    using namespace std::string_literals;
    TwoStarts starts;
    StartTwice("\xEF\xBB\xBF"s + FirstLines + "zz_other \xff\xfe\xc3 1\r\nzz_fish caf\xc3\xa9 \xf0\x9f\x90\x9f\r\n",
               starts);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    for (const std::string& line : {"zz_other \xff\xfe\xc3 1\r\n"s, "zz_fish caf\xc3\xa9 \xf0\x9f\x90\x9f\r\n"s})
        EXPECT_EQ(Count(starts.firstSaved, line), 1u) << ::testing::PrintToString(line) << " in\n"
                                                      << ::testing::PrintToString(starts.firstSaved);
    EXPECT_EQ(Count(starts.firstLog, "Console variable"), 0u) << starts.firstLog;
    EXPECT_EQ(Count(starts.secondLog, "Console variable"), 0u) << starts.secondLog;
    EXPECT_TRUE(starts.secondSaved == starts.firstSaved) << ::testing::PrintToString(starts.secondSaved);
}

} // namespace
