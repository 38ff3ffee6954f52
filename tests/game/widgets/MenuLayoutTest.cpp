// Every shared picture of the menus' layout is one the data set holds, with
// its opacity picture: a name written wrong would leave a frame or a button
// blank in every window that uses it.
#include "game/widgets/MenuLayout.h"

#include "tests/game/menus/MenuWindowFixture.h"

#include <filesystem>

namespace MenusTest {

using Corvalid::MenuLayout;

class MenuLayoutTest : public MenuWindowFixture {};

TEST_F(MenuLayoutTest, EverySharedPictureIsInTheDataSet)
{
    const struct {
        const char* name;
        MenuLayout::Picture picture;
    } pictures[] = {
        {"frame", MenuLayout::Frame},
        {"medium frame", MenuLayout::MediumFrame},
        {"small frame", MenuLayout::SmallFrame},
        {"small button", MenuLayout::SmallButton},
        {"long button", MenuLayout::LongButton},
        {"large button", MenuLayout::LargeButton},
        {"screensaver button", MenuLayout::ScreensaverButton},
        {"hot spot", MenuLayout::HotSpot},
        {"check box", MenuLayout::CheckBox},
        {"slider", MenuLayout::Slider},
        {"slider thumb", MenuLayout::SliderThumb},
        {"left arrow", MenuLayout::LeftArrow},
        {"right arrow", MenuLayout::RightArrow},
        {"edit box", MenuLayout::EditBox},
        {"high scores row", MenuLayout::HighScoresRow},
        {"active profile row", MenuLayout::ActiveProfileRow},
    };
    auto file = [](std::string name) {
        for (char& c : name)
            if (c == '\\')
                c = '/';
        return DataSet() + "/data/textures/" + name;
    };
    for (const auto& entry : pictures) {
        SCOPED_TRACE(entry.name);
        EXPECT_TRUE(std::filesystem::is_regular_file(file(entry.picture.picture))) << entry.picture.picture;
        // "32bit": the picture carries its own opacity.
        if (std::string(entry.picture.opacity) != "32bit") {
            EXPECT_TRUE(std::filesystem::is_regular_file(file(entry.picture.opacity))) << entry.picture.opacity;
        }
    }
}

} // namespace MenusTest
