#include "platform/window/Cursor.h"

#include "platform/window/MessagePump.h"
#include "tests/platform/window/WindowFixture.h"

#include <thread>

using namespace platform;

namespace {

class CursorTest : public PlatformTest::WindowFixture {
protected:
    void TearDown() override {
        // Leave the counter where the next test expects it.
        while (Cursor::DisplayCounter() < 0) Cursor::Show(true);
        while (Cursor::DisplayCounter() > 0) Cursor::Show(false);
    }
};

TEST_F(CursorTest, DisplayCounterCountsLikeTheSystems) {
    ASSERT_EQ(Cursor::DisplayCounter(), 0);
    EXPECT_TRUE(Cursor::IsShown());
    EXPECT_EQ(Cursor::Show(false), -1);
    EXPECT_FALSE(Cursor::IsShown());
    EXPECT_EQ(Cursor::Show(false), -2);
    EXPECT_EQ(Cursor::Show(true), -1);
    EXPECT_FALSE(Cursor::IsShown());
    EXPECT_EQ(Cursor::Show(true), 0);
    EXPECT_TRUE(Cursor::IsShown());
    EXPECT_EQ(Cursor::Show(true), 1);
    EXPECT_TRUE(Cursor::IsShown());
}

TEST_F(CursorTest, HidingFromAnotherThreadTakesEffectAtTheNextPump) {
    int counter = 0;
    std::thread([&] { counter = Cursor::Show(false); }).join();
    EXPECT_EQ(counter, -1);
    EXPECT_TRUE(Cursor::IsShown());
    PlatformTest::DrainMessages();
    EXPECT_FALSE(Cursor::IsShown());
}

TEST_F(CursorTest, ScreenPositionIsWhereTheCursorWasPut) {
    Cursor::SetScreenPosition(321, 234);
    int x = 0, y = 0;
    ASSERT_TRUE(Cursor::GetScreenPosition(x, y));
    EXPECT_EQ(x, 321);
    EXPECT_EQ(y, 234);
}

} // namespace
