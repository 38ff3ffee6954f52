// The windows' fade-in: its timing from the engine's frame time, its states,
// and what the faded windows show on the screen.
#include "game/widgets/GUIAnimationControl.h"

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindow.h"
#include "tests/gametools/GUIHelperFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace MenusTest {

using Corvalid::GUIAnimationControl;
using GUITest::Rgb;
using VantorEngine::Color;
using VantorEngine::GUIWindow;
using VantorEngine::Vector2;

::testing::AssertionResult IsWhiteWithAlpha(const Color& colour, float alpha)
{
    if (colour.x == 1.0f && colour.y == 1.0f && colour.z == 1.0f && colour.w == alpha)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour (" << colour.x << ", " << colour.y << ", " << colour.z << ", "
                                         << colour.w << "), wanted white with alpha " << alpha;
}

class GUIAnimationControlTest : public GameToolsTests::GUIHelperFixture {
protected:
    // One fade step with the given frame time.
    void Step(GUIAnimationControl& control, float frameTime)
    {
        engine->timeManager->frameTime = frameTime;
        control.Update();
    }
};

TEST_F(GUIAnimationControlTest, ANewControlIsInactiveAndTransparent)
{
    GUIAnimationControl control(engine.get(), GUIAnimationControl::WindowSpeed);
    EXPECT_FALSE(control.active);
    EXPECT_FALSE(control.done);
    EXPECT_EQ(control.elapsed, 0.0f);
    EXPECT_EQ(control.alpha, 0.0f);
    EXPECT_EQ(control.speed, 3.0f);
    EXPECT_TRUE(IsWhiteWithAlpha(control.colour, 0.0f));
    EXPECT_TRUE(control.windows.empty());

    // Not started: no step runs.
    Step(control, 0.1f);
    EXPECT_EQ(control.elapsed, 0.0f);
    EXPECT_EQ(control.alpha, 0.0f);
}

// Alpha after each step and whether the step saw alpha already at 1.
TEST_F(GUIAnimationControlTest, AlphaGrowsBySpeedTimesFrameTimeUntilOneAndDoneFollowsAStepLater)
{
    struct Case {
        const char* name;
        float speed;
        float frameTime;
        std::vector<float> alphas;
        int firstDoneStep; // 1-based
    };
    const Case cases[] = {
        {"window fade, slow frames", 3.0f, 0.1f, {0.3f, 0.6f, 0.9f, 1.0f, 1.0f}, 5},
        {"tips fade", 1.5f, 0.1f, {0.15f, 0.3f, 0.45f, 0.6f, 0.75f, 0.9f, 1.0f, 1.0f}, 8},
        {"one long frame reaches 1 at once", 20.0f, 0.1f, {1.0f, 1.0f}, 2},
        {"fast frames", 3.0f, 0.05f, {0.15f, 0.3f, 0.45f, 0.6f, 0.75f, 0.9f, 1.0f, 1.0f}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GUIAnimationControl control(engine.get(), c.speed);
        control.Start(true);
        for (size_t i = 0; i < c.alphas.size(); ++i) {
            Step(control, c.frameTime);
            EXPECT_NEAR(control.alpha, c.alphas[i], 1e-5f) << "step " << i + 1;
            EXPECT_LE(control.alpha, 1.0f);
            EXPECT_TRUE(IsWhiteWithAlpha(control.colour, control.alpha));
            EXPECT_EQ(control.done, int(i) + 1 >= c.firstDoneStep) << "step " << i + 1;
        }
    }
}

TEST_F(GUIAnimationControlTest, StartRestartsTheFadeAndStartFalseStopsIt)
{
    GUIAnimationControl control(engine.get(), 3.0f);
    control.Start(true);
    for (int i = 0; i < 6; ++i)
        Step(control, 0.1f);
    ASSERT_TRUE(control.done);

    control.Start(true);
    EXPECT_FALSE(control.done);
    EXPECT_EQ(control.alpha, 0.0f);
    EXPECT_EQ(control.elapsed, 0.0f);
    EXPECT_TRUE(IsWhiteWithAlpha(control.colour, 0.0f));
    Step(control, 0.1f);
    EXPECT_NEAR(control.alpha, 0.3f, 1e-5f);

    control.Start(false);
    Step(control, 0.1f);
    EXPECT_EQ(control.alpha, 0.0f);
    EXPECT_FALSE(control.active);
}

// The listed windows take the colour only when alpha changed: once the fade
// is complete a colour set by someone else stays.
TEST_F(GUIAnimationControlTest, TheColourIsSentOnlyWhileAlphaChanges)
{
    GUIWindow* root = helper->CreateWindow(1, Vector2(100, 100), Vector2(200, 100), "", "32bit", nullptr);
    ASSERT_NE(root, nullptr);
    GUIAnimationControl control(engine.get(), 3.0f);
    control.AddWindow(root);
    control.Start(true);
    for (int i = 0; i < 4; ++i)
        Step(control, 0.1f);
    ASSERT_EQ(control.alpha, 1.0f);
    root->SetColor(Color(1, 0, 0, 1));
    Step(control, 0.1f);
    GameFrame();
    EXPECT_TRUE(GUITest::Near(GUITest::red, At(200, 150)));
    helper->DestroyWindow(root);
}

// A root with a button inside, both listed, fading in over black: each frame
// shows the step's alpha on both, and the windows that are not listed stay
// as they were.
TEST_F(GUIAnimationControlTest, TheListedWindowsFadeInOnTheScreen)
{
    GUIWindow* root = helper->CreateWindow(1, Vector2(100, 100), Vector2(300, 200), "", "32bit", nullptr);
    auto* button = helper->CreateButton(false, 1, Vector2(20, 20), Vector2(100, 50), "", "32bit", root);
    GUIWindow* other = helper->CreateWindow(1, Vector2(500, 100), Vector2(100, 100), "", "32bit", nullptr);
    ASSERT_TRUE(root && button && other);
    // The button in front of the root, tinted so that it can be told apart.
    GUIAnimationControl control(engine.get(), GUIAnimationControl::WindowSpeed);
    control.AddWindow(root);
    control.AddWindow(button);
    control.Start(true);
    other->SetColor(Color(0, 1, 0, 1));

    const float expected[] = {0.3f, 0.6f, 0.9f, 1.0f};
    for (int step = 0; step < 4; ++step) {
        Step(control, 0.1f);
        GameFrame();
        SavePicture("menus_fade_step" + std::to_string(step + 1));
        const int grey = int(expected[step] * 255.0f + 0.5f);
        SCOPED_TRACE(step + 1);
        EXPECT_TRUE(GUITest::Near(Rgb{grey, grey, grey}, At(300, 250), 4)) << "root";
        // The button blends over the root: a + (1 - a) * a.
        const float a = expected[step];
        const int over = int((a + (1 - a) * a) * 255.0f + 0.5f);
        EXPECT_TRUE(GUITest::Near(Rgb{over, over, over}, At(170, 145), 4)) << "button";
        EXPECT_TRUE(GUITest::Near(GUITest::green, At(550, 150)));
    }
    helper->DestroyButton(button);
    helper->DestroyWindow(root);
    helper->DestroyWindow(other);
}

} // namespace MenusTest
