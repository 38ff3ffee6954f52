// Enabling the menus' buttons: the disabled look of four-frame buttons and
// no click from a disabled button, driven with the mouse through the seam.
#include "game/widgets/GUIMenuButton.h"

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindow.h"
#include "tests/gametools/GUIHelperFixture.h"
#include "tools/contentkit/dataset/WidgetsData.h"

#include <gtest/gtest.h>

namespace MenusTest {

using Corvalid::GUIMenuButton;
using VantorEngine::GUIButton;
using VantorEngine::GUIWindow;
using VantorEngine::Vector2;

class GUIMenuButtonTest : public GameToolsTests::GUIHelperFixture {
protected:
    GUIButton* MakeButton(bool fourFrames, const Vector2& position)
    {
        return helper->CreateButton(fourFrames, 1, position, Vector2(152, 51), "interface\\mainmenu\\button_small.jpg",
                                    "interface\\mainmenu\\button_small_alpha.jpg", root);
    }
    void SetUp() override
    {
        GUIHelperFixture::SetUp();
        if (!engine)
            return;
        ContentKit::WriteWidgetsData(temp.Path());
        root = helper->CreateWindow(1, Vector2(144, 160), Vector2(512, 256),
                                    "interface\\mainmenu\\window_small_background.jpg",
                                    "interface\\mainmenu\\window_small_background_alpha.jpg", nullptr);
    }
    GUIWindow* root = nullptr;
};

TEST_F(GUIMenuButtonTest, OnlyFourFrameButtonsShowTheDisabledFrameAndOnlyOnAChange)
{
    GUIButton* four = MakeButton(true, Vector2(97, 23));
    GUIButton* three = MakeButton(false, Vector2(263, 23));
    ASSERT_EQ(GUIMenuButton::FrameCount(four), 4u);
    ASSERT_EQ(GUIMenuButton::FrameCount(three), 3u);

    GUIMenuButton::SetEnabled(four, false);
    EXPECT_FALSE(four->enabled);
    EXPECT_EQ(four->GetFrame(), 3.0f);
    // Disabled again: no change, the frame is left alone.
    four->SetFrame(1.0f);
    GUIMenuButton::SetEnabled(four, false);
    EXPECT_EQ(four->GetFrame(), 1.0f);
    GUIMenuButton::SetEnabled(four, true);
    EXPECT_TRUE(four->enabled);
    EXPECT_EQ(four->GetFrame(), 0.0f);
    // Enabled again: no change.
    four->SetFrame(2.0f);
    GUIMenuButton::SetEnabled(four, true);
    EXPECT_EQ(four->GetFrame(), 2.0f);

    three->SetFrame(1.0f);
    GUIMenuButton::SetEnabled(three, false);
    EXPECT_FALSE(three->enabled);
    EXPECT_EQ(three->GetFrame(), 1.0f);
    GUIMenuButton::SetEnabled(three, true);
    EXPECT_EQ(three->GetFrame(), 1.0f);
}

class GUIPointerTest : public GUIMenuButtonTest {};

TEST_F(GUIPointerTest, ADisabledButtonKeepsItsFrameAndReportsNoClick)
{
    GUIButton* ok = MakeButton(true, Vector2(97, 23));
    GUIMenuButton::SetEnabled(ok, false);
    // The middle of the button in interface space.
    const Vector2 centre(144 + 97 + 76, 160 + 23 + 25);
    PointAt(centre.x, centre.y);
    GameFrame();
    GameFrame();
    SavePicture("menus_button_disabled");
    const GUITest::Rgb disabledLook = At(int(centre.x), int(centre.y));
    bool clicked = false;
    for (bool down : {true, false}) {
        Button(down);
        GameFrame();
        clicked = clicked || ok->clicked;
        EXPECT_EQ(ok->GetFrame(), 3.0f);
    }
    EXPECT_FALSE(clicked);
    EXPECT_TRUE(GUITest::Near(disabledLook, At(int(centre.x), int(centre.y)), 2));

    // Enabled, the same press and release is a click.
    GUIMenuButton::SetEnabled(ok, true);
    GameFrame();
    SavePicture("menus_button_enabled");
    // Hovered now, in the sheet's colours rather than the grey disabled look.
    EXPECT_FALSE(GUITest::Near(disabledLook, At(int(centre.x), int(centre.y)), 10));
    for (bool down : {true, false}) {
        Button(down);
        GameFrame();
        clicked = clicked || ok->clicked;
    }
    EXPECT_TRUE(clicked);
}

} // namespace MenusTest
