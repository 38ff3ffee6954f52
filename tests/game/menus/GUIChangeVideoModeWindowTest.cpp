// The notice over a video-mode switch: on screen with its text before the
// switch, opaque for a moment afterwards, gone 1.2 s after its fade starts;
// a second switch while a notice fades replaces it.
#include "game/menus/GUIChangeVideoModeWindow.h"

#include "engine/gui/GUIWindow.h"
#include "tests/game/menus/MenusFixture.h"

#include <gtest/gtest.h>

namespace MenusTest {

using Corvalid::GUIChangeVideoModeWindow;

class ChangeVideoModeTest : public MenusFixture {
protected:
    // One frame of 0.1 s on the manual clock, as the game runs it.
    void Step(GUIChangeVideoModeWindow& notice)
    {
        platform::AdvanceManualClock(100000000ull);
        notice.Update();
        GameFrame();
    }
};

TEST_F(ChangeVideoModeTest, TheNoticeCoversTheScreenThenFadesOutWithinAFifthAndASecond)
{
    GUIChangeVideoModeWindow notice(engine.get(), helper.get(), fonts.get(), texts.get());
    EXPECT_EQ(notice.notice, nullptr);
    const size_t windows = helper->windowHandles.size();

    notice.Show();
    ASSERT_NE(notice.notice, nullptr);
    EXPECT_EQ(helper->windowHandles.size(), windows + 1);
    // The frame the main thread shows again while the worker switches.
    GameFrame();
    SaveScreen("video_mode_notice");
    EXPECT_GT(CountBright(200, 290, 600, 320), 40) << "the notice's text in the middle";
    EXPECT_GT(CountDifferent(0, 0, 800, 600, GUITest::black, 20), 400000) << "the picture covers the screen";

    // Not fading until the owner says the switch is over.
    notice.Update();
    EXPECT_NE(notice.notice, nullptr);

    StartManualFrames();
    notice.elapsed = 0.0f;
    notice.fading = true;
    Step(notice);
    const GUITest::Rgb opaque = At(20, 20);
    Step(notice);
    EXPECT_TRUE(GUITest::Near(opaque, At(20, 20), 6)) << "opaque for 0.2 s";
    int frames = 2;
    while (notice.notice && frames < 30) {
        Step(notice);
        ++frames;
    }
    platform::SetManualClock(false);
    EXPECT_EQ(notice.notice, nullptr);
    EXPECT_FALSE(notice.fading);
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 13);
    EXPECT_EQ(helper->windowHandles.size(), windows);
    GameFrame();
    EXPECT_LT(CountDifferent(0, 0, 800, 600, GUITest::black, 20), 10) << "nothing left on screen";
}

TEST_F(ChangeVideoModeTest, ASecondSwitchWhileTheNoticeFadesReplacesTheOldNotice)
{
    const size_t windows = helper->windowHandles.size();
    {
        GUIChangeVideoModeWindow notice(engine.get(), helper.get(), fonts.get(), texts.get());
        notice.Show();
        notice.elapsed = 0.0f;
        notice.fading = true;
        StartManualFrames();
        for (int i = 0; i < 5; ++i)
            Step(notice);
        platform::SetManualClock(false);
        ASSERT_NE(notice.notice, nullptr) << "still fading";

        // The second switch: one notice, opaque again, not fading while the
        // worker runs.
        notice.Show();
        EXPECT_EQ(helper->windowHandles.size(), windows + 1);
        EXPECT_FALSE(notice.fading);
        GameFrame();
        EXPECT_GT(CountBright(200, 290, 600, 320), 40);
        notice.Update();
        EXPECT_NE(notice.notice, nullptr);
    }
    // Its destructor frees the notice that is left.
    EXPECT_EQ(helper->windowHandles.size(), windows);
}

} // namespace MenusTest
