// The tool tip types its line out at its speed while active, centred as a
// whole in its window, and starts again after being deactivated.
#include "gametools/GUITip.h"

#include "tests/gametools/GUIHelperFixture.h"

#include "engine/core/TimeManager.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"

#include <gtest/gtest.h>

namespace {

using GameTools::GUITip;
using GUITest::Near;
using GUITest::Rgb;
using VantorEngine::Vector2;

class GUITipTest : public GameToolsTests::GUIHelperFixture {
protected:
    void SetUp() override
    {
        GUIHelperFixture::SetUp();
        font = gui->fonts[MakeFont()];
        font->height = 16.0f;
        // A dark window of 400 x 100 at (100, 100).
        parent = helper->CreateWindow(1, Vector2(100, 100), Vector2(400, 100), "", "", nullptr);
        parent->SetColor(VantorEngine::Color(0.0f, 0.0f, 0.25f, 1.0f));
    }

    // One frame of the owner: activity, the frame time, update, render.
    void TipFrame(GUITip& tip, bool active, float frameTime = 0.02f)
    {
        tip.active = active;
        engine->timeManager->frameTime = frameTime;
        tip.Update();
        tip.Render();
        Frame();
    }

    VantorEngine::GUIFont* font = nullptr;
    VantorEngine::GUIWindow* parent = nullptr;
};

TEST_F(GUITipTest, TheHintTypesOutAtItsSpeedAndStartsAgainAfterADeactivation)
{
    // "AМир": 8 + 12 + 16 + 8 = 44 units wide, so its left end is at
    // (400 - 44) / 2 = 178 in the window.
    GUITip tip(engine.get(), parent, font, Vector2(0, 72), 100.0f, u"AМир");
    EXPECT_FLOAT_EQ(tip.position.x, 178.0f);
    EXPECT_FLOAT_EQ(tip.position.y, 72.0f);
    EXPECT_TRUE(tip.centred);
    EXPECT_FALSE(tip.centreY);
    EXPECT_FALSE(tip.active);
    EXPECT_EQ(tip.shown, 0.0f);

    const Rgb water{0, 0, 64};
    const int y = 100 + 72 + 8;
    const int centres[] = {100 + 178 + 4, 100 + 186 + 6, 100 + 198 + 8, 100 + 214 + 4};
    const Rgb colours[] = {GUITest::red, GUITest::green, GUITest::blue, GUITest::yellow};
    // How many of the four characters show after each frame.
    auto expectShown = [&](int count, const char* when) {
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(Near(i < count ? colours[i] : water, At(centres[i], y))) << when << ", character " << i;
    };

    TipFrame(tip, false);
    expectShown(0, "inactive");
    // 100 characters per second at 0.02 s a frame: two per frame.
    TipFrame(tip, true);
    EXPECT_FLOAT_EQ(tip.shown, 2.0f);
    expectShown(2, "one frame");
    SavePicture("tip_typing");
    TipFrame(tip, true);
    expectShown(4, "two frames");
    // Still active: shown keeps growing, the whole text is drawn.
    for (int i = 0; i < 5; ++i)
        TipFrame(tip, true);
    EXPECT_FLOAT_EQ(tip.shown, 14.0f);
    expectShown(4, "long active");

    // One frame inactive: gone, then typed from the first character again.
    TipFrame(tip, false);
    EXPECT_EQ(tip.shown, 0.0f);
    expectShown(0, "deactivated");
    TipFrame(tip, true, 0.015f);
    expectShown(1, "again, 1.5 characters");
}

TEST_F(GUITipTest, ThirtyCharactersAreCompleteAfterAThirdOfASecondAndAWideHintRunsPastTheWindow)
{
    GUITip tip(engine.get(), parent, font, Vector2(0, 0), 100.0f, std::u16string(30, u'A'));
    tip.active = true;
    engine->timeManager->frameTime = 0.02f;
    for (int frame = 0; frame < 14; ++frame)
        tip.Update();
    EXPECT_LT(tip.shown, 30.0f);
    tip.Update();
    EXPECT_GE(tip.shown, 30.0f);

    // 60 characters of 8 units: 480 wide in a window of 400.
    GUITip wide(engine.get(), parent, font, Vector2(5, 0), 100.0f, std::u16string(60, u'A'));
    EXPECT_FLOAT_EQ(wide.position.x, -40.0f);
}

} // namespace
