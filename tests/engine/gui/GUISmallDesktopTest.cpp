// Full screen on a desktop smaller than the 800 x 600 interface and of
// another shape (800 x 450, on an X server of its own): the interface keeps
// its 4:3 shape, scaled down by 0.75 into the middle 600 columns with black
// bars at the sides, and the pointer lands on what is drawn under it.
#include "engine/core/Config.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindowFlags.h"
#include "tests/engine/gui/GUITestEngine.h"
#include "tests/support/PngPicture.h"

#include "platform/seam/ScreenImage.h"

#include <cstdlib>

using namespace VantorEngine;
using namespace GUITest;

namespace {

constexpr uint32_t Visible = GUIWindowFlags::Visible;

class GUISmallDesktopTest : public GUIEngineFixture {
protected:
    GUISmallDesktopTest() { fullScreen = true; }

    void SetUp() override
    {
        // Outside CTest the program runs on whatever display is at hand.
        if (!std::getenv("SALTMERE_OWN_X_SERVER"))
            GTEST_SKIP() << "needs the 800 x 450 X server CTest starts for it";
        GUIEngineFixture::SetUp();
    }

    // One frame of input and the GUI's update, without drawing.
    void Step()
    {
        Pump();
        engine->controls->Update();
        gui->Update();
        Next();
    }

    // What the X server shows, read from its root window.
    bool ReadScreen()
    {
        int screenWidth = 0, screenHeight = 0;
        if (!platform::ScreenImage::Read(screen, screenWidth, screenHeight))
            return false;
        return screenWidth == 800 && screenHeight == 450;
    }
    Rgb OnScreen(int x, int y) const
    {
        const uint8_t* pixel = screen.data() + (size_t(y) * 800 + size_t(x)) * 3;
        return {pixel[0], pixel[1], pixel[2]};
    }
    // The screen as a PNG in the build folder.
    void SaveScreen(const std::string& name) const { TestSupport::SaveScreenPng(name, screen, 800, 450); }

    std::vector<uint8_t> screen;
};

TEST_F(GUISmallDesktopTest, FullScreenKeepsTheInterfaceShapeWithBarsAndThePointerMatchesThePicture)
{
    int desktopWidth = 0, desktopHeight = 0;
    ASSERT_TRUE(platform::Window::GetDesktopSize(desktopWidth, desktopHeight));
    ASSERT_EQ(800, desktopWidth);
    ASSERT_EQ(450, desktopHeight);
    EXPECT_EQ("800x600x32", engine->config->engineVariables.v_mode);
    EXPECT_TRUE(engine->config->engineVariables.v_fullscreen);
    EXPECT_TRUE(engine->window->handle->IsFullScreen());

    // A blue interface behind a red button at (600, 450) to (700, 500): in
    // interface pixels from the top, columns 600 to 700 and rows 100 to 150,
    // which the screen shows at columns 550 to 625 and rows 75 to 112.
    auto plain = Plain();
    const int32_t background =
        gui->CreateWindow(Visible | GUIWindowFlags::DepthBack, {0, 0}, {800, 600}, *plain, nullptr);
    gui->widgets.at(background)->SetColor(Color(0, 0, 1, 1));
    GUIButton* button =
        gui->buttons.at(gui->CreateButton(Visible, {600, 450}, {100, 50}, *plain, nullptr, "select.wav", "press.wav"));
    button->SetColor(Color(1, 0, 0, 1));

    engine->window->handle->Show();
    Pump();
    platform::TestSeam::InjectFocus(*engine->window->handle, true);
    // The window takes the screen in the X server's own time.
    bool shown = false;
    for (int attempt = 0; attempt < 100 && !shown; ++attempt) {
        Frame();
        shown = ReadScreen() && Near(blue, OnScreen(400, 225)).operator bool();
    }
    ASSERT_TRUE(shown);
    SaveScreen("gui_small_desktop_full_screen.png");
    // The picture is the interface's own size.
    EXPECT_EQ(800u, width);
    EXPECT_EQ(600u, height);

    struct Spot {
        const char* what;
        int x, y;
        Rgb colour;
    };
    const Spot spots[] = {
        {"left bar", 50, 225, black},
        {"left bar's inner edge", 98, 225, black},
        {"picture's left edge", 102, 225, blue},
        {"picture's right edge", 697, 225, blue},
        {"right bar's inner edge", 701, 225, black},
        {"right bar", 750, 225, black},
        {"picture's top", 400, 1, blue},
        {"picture's bottom", 400, 448, blue},
        {"button's left", 556, 93, red},
        {"button's right", 620, 93, red},
        {"button's top", 587, 78, red},
        {"button's bottom", 587, 109, red},
        // Where a squashed interface would have drawn the button.
        {"squashed button's right part", 660, 93, blue},
        {"below the button", 587, 118, blue},
    };
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.what);
        EXPECT_TRUE(Near(spot.colour, OnScreen(spot.x, spot.y)));
    }

    // A click where the button is drawn clicks it, at the interface position
    // under the pointer; one where a squashed interface would have it does not.
    struct Click {
        const char* what;
        int x, y;
        float guiX, guiY;
        bool clicks;
    };
    const Click clicks[] = {
        {"on the drawn button", 587, 93, 650, 475, true},
        {"where the squashed button would be", 660, 93, 746, 475, false},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.what);
        platform::Cursor::SetScreenPosition(c.x, c.y);
        Step();
        Step();
        EXPECT_NEAR(gui->GetCursorPosition().x, c.guiX, 1.5f);
        EXPECT_NEAR(gui->GetCursorPosition().y, c.guiY, 1.5f);
        Button(true);
        Step();
        Button(false);
        Pump();
        engine->controls->Update();
        gui->Update();
        EXPECT_EQ(c.clicks, button->clicked);
        Next();
    }
}

} // namespace
