// The game's pointer: the system cursor's display counter driven to the
// wanted side of 0 and kept within 10 of it, and the custom pointer drawn at
// the mouse while shown, with the system cursor hidden throughout.
#include "game/widgets/GUIGameCursor.h"

#include "engine/gui/GUICursor.h"
#include "engine/render/AnimationController.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "platform/window/Cursor.h"
#include "tests/gametools/GUIHelperFixture.h"
#include "tools/contentkit/dataset/WidgetsData.h"

#include <gtest/gtest.h>

#include <memory>

namespace MenusTest {

using Corvalid::GUIGameCursor;

namespace {

// Moves the system cursor's display counter to a value.
void SetCounter(int value)
{
    while (platform::Cursor::DisplayCounter() < value)
        platform::Cursor::Show(true);
    while (platform::Cursor::DisplayCounter() > value)
        platform::Cursor::Show(false);
}

bool ModelShown(const GUIGameCursor& pointer)
{
    return (pointer.cursor->model->flags & VantorEngine::ModelFlags::Visible) != 0;
}

} // namespace

class GUIGameCursorTest : public GameToolsTests::GUIHelperFixture {};

TEST_F(GUIGameCursorTest, ConstructionHidesBothPointersAndSetsUpTheAnimation)
{
    for (bool custom : {false, true}) {
        SCOPED_TRACE(custom);
        for (int start : {0, 7, 15, -1, -5}) {
            SetCounter(start);
            engine->controls->cursorVisible = true;
            GUIGameCursor pointer(custom, engine.get(), helper.get());
            EXPECT_LT(platform::Cursor::DisplayCounter(), 0) << "from " << start;
            EXPECT_GE(platform::Cursor::DisplayCounter(), -10) << "from " << start;
            EXPECT_FALSE(engine->controls->cursorVisible);
            ASSERT_NE(pointer.cursor, nullptr);
            EXPECT_FALSE(ModelShown(pointer));
            ASSERT_NE(pointer.cursorAnimation, nullptr);
            EXPECT_EQ(pointer.cursorAnimation, pointer.cursor->model->animation.get());
            EXPECT_EQ(pointer.cursorAnimation->speed, 8.0f);
            EXPECT_TRUE(pointer.cursorAnimation->loop);
            EXPECT_TRUE(pointer.cursorAnimation->playing);
        }
    }
    // From far below the single step back keeps the counter at -10 at most.
    SetCounter(-12);
    GUIGameCursor pointer(false, engine.get(), helper.get());
    EXPECT_EQ(platform::Cursor::DisplayCounter(), -12);
    SetCounter(0);
}

TEST_F(GUIGameCursorTest, TheSystemCursorsCounterEndsOnTheWantedSideAndStopsAtTen)
{
    SetCounter(0);
    GUIGameCursor pointer(false, engine.get(), helper.get());
    ASSERT_EQ(platform::Cursor::DisplayCounter(), -1);

    // Each Show(true) from the hidden state: 0, then one more per call up to 10.
    const int shown[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10};
    for (int expected : shown) {
        pointer.Show(true);
        EXPECT_TRUE(engine->controls->cursorVisible);
        EXPECT_EQ(platform::Cursor::DisplayCounter(), expected);
    }
    // Hiding from anywhere ends at -1; further calls go down to -10 and stay.
    const int hidden[] = {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -10};
    for (int expected : hidden) {
        pointer.Show(false);
        EXPECT_FALSE(engine->controls->cursorVisible);
        EXPECT_EQ(platform::Cursor::DisplayCounter(), expected);
    }

    // Counters that other code pushed beyond the limits stay where they are.
    struct Case {
        int start;
        bool visible;
        int expected;
    };
    const Case cases[] = {{12, true, 12}, {-12, false, -12}, {12, false, -1}, {-12, true, 0}, {3, true, 4}};
    for (const Case& c : cases) {
        SetCounter(c.start);
        pointer.Show(c.visible);
        EXPECT_EQ(platform::Cursor::DisplayCounter(), c.expected) << c.start << (c.visible ? " shown" : " hidden");
    }
    // The custom pointer's model is never shown in this way.
    EXPECT_FALSE(ModelShown(pointer));
    SetCounter(0);
}

TEST_F(GUIGameCursorTest, TheCustomWayLeavesTheSystemCursorHidden)
{
    SetCounter(0);
    GUIGameCursor pointer(true, engine.get(), helper.get());
    for (bool visible : {true, true, false, true}) {
        pointer.Show(visible);
        EXPECT_EQ(ModelShown(pointer), visible);
        EXPECT_FALSE(engine->controls->cursorVisible);
        EXPECT_EQ(platform::Cursor::DisplayCounter(), -1);
    }
    SetCounter(0);
}

TEST_F(GUIGameCursorTest, DestructionFreesThePointer)
{
    const size_t before = gui->cursors.size();
    {
        GUIGameCursor pointer(true, engine.get(), helper.get());
        EXPECT_EQ(gui->cursors.size(), before + 1);
    }
    EXPECT_EQ(gui->cursors.size(), before);
    EXPECT_TRUE(helper->cursorHandles.empty());
    SetCounter(0);
}

// These move the X server's one mouse pointer and take turns with the other
// tests that do.
class CursorTest : public GameToolsTests::GUIHelperFixture {
protected:
    void SetUp() override
    {
        GUIHelperFixture::SetUp();
        if (engine)
            ContentKit::WriteWidgetsData(temp.Path());
    }

    // Pixels that are not background black in the pointer's 10 x 10 square
    // below and to the right of the GUI position.
    int DrawnAt(int x, int y) const
    {
        int drawn = 0;
        for (int dy = 0; dy < 10; ++dy)
            for (int dx = 0; dx < 10; ++dx) {
                const GUITest::Rgb c = At(x + dx, y - dy);
                if (c.r + c.g + c.b > 30)
                    ++drawn;
            }
        return drawn;
    }
    int DrawnAnywhere() const
    {
        int drawn = 0;
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                const GUITest::Rgb c = At(int(x), int(y));
                if (c.r + c.g + c.b > 30)
                    ++drawn;
            }
        return drawn;
    }
};

TEST_F(CursorTest, TheCustomPointerFollowsTheMouseWhileShown)
{
    SetCounter(0);
    GUIGameCursor pointer(true, engine.get(), helper.get());

    // Hidden after construction: nothing on the screen.
    PointAt(400, 300);
    GameFrame();
    GameFrame();
    EXPECT_EQ(DrawnAnywhere(), 0);

    pointer.Show(true);
    GameFrame();
    GameFrame();
    SavePicture("menus_cursor_shown");
    EXPECT_GT(DrawnAt(400, 300), 15);
    // Drawn only there.
    EXPECT_EQ(DrawnAnywhere(), DrawnAt(400, 300));
    EXPECT_FALSE(platform::Cursor::IsShown());

    PointAt(120, 90);
    GameFrame();
    GameFrame();
    SavePicture("menus_cursor_moved");
    EXPECT_GT(DrawnAt(120, 90), 15);
    EXPECT_EQ(DrawnAt(400, 300), 0);
    EXPECT_FALSE(platform::Cursor::IsShown());

    pointer.Show(false);
    GameFrame();
    EXPECT_EQ(DrawnAnywhere(), 0);
    SetCounter(0);
}

TEST_F(CursorTest, TheSystemWayDrawsNoPointerOfItsOwn)
{
    SetCounter(0);
    GUIGameCursor pointer(false, engine.get(), helper.get());
    pointer.Show(true);
    PointAt(400, 300);
    GameFrame();
    GameFrame();
    EXPECT_EQ(DrawnAnywhere(), 0);
    EXPECT_GE(platform::Cursor::DisplayCounter(), 0);
    pointer.Show(false);
    GameFrame();
    EXPECT_LT(platform::Cursor::DisplayCounter(), 0);
    SetCounter(0);
}

} // namespace MenusTest
