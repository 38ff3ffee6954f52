// The GUI manager's tables and handles, the per-window font copies and the
// text it draws into windows.
#include "engine/gui/GUIManager.h"

#include "engine/audio/SoundManager.h"

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUIWindowFlags.h"
#include "engine/render/Model.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ShaderManager.h"
#include "tests/engine/gui/GUIFontFixture.h"

using namespace VantorEngine;
using namespace GUITest;

namespace {

constexpr uint32_t Visible = GUIWindowFlags::Visible;

// The cases read the manager's tables directly (widgets, buttons, windowFonts) and check them
// against the handles its Create calls return, so a change to how a table is keyed or filled shows
// up here as well as in the pictures.
class GUIManagerTest : public GUIFontFixture {
protected:
    // The descriptor is freed when this returns while the window lives on in the manager, so
    // CreateWindow must have finished with it by then. Colour is set to opaque black, and cases
    // that need another call SetColor again.
    GUIWindow* Window(Vector2 position, Vector2 size, GUIWindow* parent = nullptr, uint32_t flags = Visible)
    {
        auto plain = Plain();
        GUIWindow* window = gui->widgets.at(gui->CreateWindow(flags, position, size, *plain, parent));
        window->SetColor(Color(0, 0, 0, 1));
        return window;
    }
};

TEST_F(GUIManagerTest, HandlesAreSharedByAllKindsAndReusedLastFreedFirst)
{
    auto plain = Plain();
    const int32_t window = gui->CreateWindow(Visible, {0, 0}, {10, 10}, *plain, nullptr);
    EXPECT_EQ(window, 1); // the default cursor holds 0
    gui->DestroyWindow(window);
    EXPECT_EQ(gui->CreateWindow(Visible, {0, 0}, {10, 10}, *plain, nullptr), 1);
    const int32_t button = gui->CreateButton(Visible, {0, 0}, {10, 10}, *plain, nullptr, "", "");
    const int32_t checkBox = gui->CreateCheckBox(Visible, {0, 0}, {10, 10}, *plain, nullptr, "", "");
    const int32_t slider = gui->CreateSlider({0, 0}, {10, 10}, *plain, {0, 0}, {1, 0}, {1, 1}, *plain, nullptr, "");
    EXPECT_EQ((std::vector<int32_t>{button, checkBox, slider}), (std::vector<int32_t>{2, 3, 4}));
    // A check box is entered in the buttons table too, under the same handle. Finding a handle
    // there is therefore not enough for DestroyButton to delete the object.
    EXPECT_EQ(gui->buttons.count(checkBox), 1u);
    // Window 1, button 2, check box 3 and slider 4; the cursor's handle 0 is not counted among the
    // widgets.
    EXPECT_EQ(gui->widgets.size(), 4u);
    // Destroying needs a handle of the object's own kind.
    gui->DestroyButton(checkBox);
    EXPECT_EQ(gui->checkBoxes.count(checkBox), 1u);
    // The order matters for the checks below: 3 is freed before 2, so 2 must come back first, then
    // 3, and with no freed handle left the next window gets the new number 5.
    gui->DestroyCheckBox(checkBox);
    gui->DestroyButton(button);
    EXPECT_EQ(gui->buttons.size(), 0u);
    EXPECT_EQ(gui->widgets.size(), 2u);
    // Last freed, first reused.
    EXPECT_EQ(gui->CreateWindow(Visible, {0, 0}, {10, 10}, *plain, nullptr), button);
    EXPECT_EQ(gui->CreateWindow(Visible, {0, 0}, {10, 10}, *plain, nullptr), checkBox);
    EXPECT_EQ(gui->CreateWindow(Visible, {0, 0}, {10, 10}, *plain, nullptr), 5);
    (void)slider;
}

TEST_F(GUIManagerTest, DestroyingEverythingReturnsEveryModelAndShader)
{
    // The baseline already includes the default cursor's model, which is why the count after the
    // teardown is one lower.
    const size_t models = engine->modelManager->models.liveIndices.size();
    const uint32_t descriptors = engine->shaderManager->LiveDescriptorCount();
    {
        auto plain = Plain();
        const int32_t font = MakeFont();
        GUIWindow* parent = Window({0, 0}, {100, 100});
        gui->CreateButton(Visible, {0, 0}, {10, 10}, *plain, parent, "a.wav", "b.wav");
        gui->CreateCheckBox(Visible, {0, 0}, {10, 10}, *plain, parent, "a.wav", "");
        gui->CreateEditBox({0, 0}, {10, 10}, *plain, gui->fonts.at(font), {0, 0}, Color(1, 1, 1, 1), 10, 50, parent,
                           "c.wav");
        gui->CreateSlider({0, 0}, {10, 10}, *plain, {0, 0}, {1, 0}, {1, 1}, *plain, parent, "d.wav");
        // Drawing into a window makes a window copy of the font, which is still alive after this
        // one frame, so the destructor has copies to release besides the widgets and the font.
        gui->DrawText(parent, gui->fonts.at(font), {0, 0}, Color(1, 1, 1, 1), u"A");
        Frame();
    }
    EXPECT_GT(engine->modelManager->models.liveIndices.size(), models);
    // The engine's own teardown runs the manager's destructor: nothing leaks
    // and nothing is deleted twice.
    engine->guiManager = nullptr;
    // The engine's pointer has to be cleared before this, or engine.reset() in TearDown would
    // reach a manager that is already gone.
    delete gui;
    gui = nullptr;
    EXPECT_EQ(engine->modelManager->models.liveIndices.size(), models - 1); // the default cursor went too
    EXPECT_LT(engine->shaderManager->LiveDescriptorCount(), descriptors);
    EXPECT_TRUE(engine->soundManager->LiveSounds().empty());
}

TEST_F(GUIManagerTest, WindowFontCopiesAreSharedByDepthAndDropAfterAFrameUnused)
{
    GUIFont* font = gui->fonts.at(MakeFont());
    GUIWindow* first = Window({0, 0}, {100, 100});
    GUIWindow* second = Window({200, 0}, {100, 100});
    const int32_t copy = gui->GetWindowFont(font, first);
    EXPECT_EQ(gui->GetWindowFont(font, second), copy);
    GUIFont* shared = gui->windowFonts.at(copy);
    EXPECT_EQ(shared->source, font);
    // The copy sorts by a key of its own, whereas the source font's model keeps -9.
    EXPECT_NEAR(shared->model->sortKey, -3.005f, 1e-5f);

    struct FrameCase {
        const char* what;
        bool drawFirst, drawSecond;
        size_t copiesAfter;
    };
    // The rows build on each other and cannot be reordered: the second window stays at its new
    // depth from the second row on, so the third row leaves just its copy and the fourth leaves
    // none.
    const FrameCase frames[] = {
        {"both draw: one copy", true, true, 1},
        {"the second moves to the front layer: a copy of its own", true, true, 2},
        {"the old depth unused in a frame: the frame's update deletes its copy", false, true, 1},
        {"nothing drawn: the last copy goes too", false, false, 0},
    };
    for (const FrameCase& f : frames) {
        SCOPED_TRACE(f.what);
        // The move is triggered by the words in the row's description. Rewording that text would
        // skip it, and the second row would then find one copy instead of two.
        if (std::string(f.what).find("front layer") != std::string::npos) {
            second->flags |= GUIWindowFlags::DepthFront;
            second->SetDepth(-10.0f);
        }
        if (f.drawFirst)
            gui->DrawText(first, font, {5, 5}, Color(1, 1, 1, 1), u"A");
        if (f.drawSecond)
            gui->DrawText(second, font, {5, 5}, Color(1, 1, 1, 1), u"A");
        Frame();
        EXPECT_EQ(gui->windowFonts.size(), f.copiesAfter);
    }
    // A hidden window gets no text and no copy.
    GUIWindow* hidden = Window({0, 0}, {100, 100}, nullptr, 0);
    // No frame runs between these calls and the check, so a copy made by mistake would still be in
    // the table.
    gui->DrawText(hidden, font, {0, 0}, Color(1, 1, 1, 1), u"A");
    gui->DrawTextCentered(hidden, font, true, true, {0, 0}, Color(1, 1, 1, 1), u"A");
    EXPECT_TRUE(gui->windowFonts.empty());
}

TEST_F(GUIManagerTest, TextIsDrawnInFrontOfItsWindowOffsetOrCentred)
{
    GUIFont* font = gui->fonts.at(MakeFont());
    font->height = 20.0f;
    GUIWindow* parent = Window({100, 100}, {400, 400});
    parent->SetColor(Color(0.2f, 0.2f, 0.2f, 1));
    GUIWindow* child = Window({50, 50}, {200, 100}, parent);
    child->SetColor(Color(0, 0, 0.5f, 1));
    struct Case {
        const char* what;
        bool centreX, centreY;
        Vector2 offset;
        // Centring takes half the space left: x = 150 + (200 - 20) / 2 = 240 and y = 150 + (100 -
        // 20) / 2 = 190. The 999 offsets sit on centred axes, where using them would push the text
        // out of the window.
        int x, y; // lower-left corner of "Аb" expected (A 10 wide, b 10 wide)
    };
    // The child's absolute corner is (150, 150); the text is 20 wide and 20 high.
    const Case cases[] = {
        {"offset", false, false, {10, 60}, 160, 210},
        {"centred along x, offset y", true, false, {999, 10}, 240, 160},
        {"centred along y, offset x", false, true, {20, 999}, 170, 190},
        {"centred both ways whatever the offset", true, true, {999, 999}, 240, 190},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int frameIndex = 0; frameIndex < 2; ++frameIndex) {
            // The text is queued again before each frame, because a flush that finds nothing
            // queued clears it.
            gui->DrawTextCentered(child, font, c.centreX, c.centreY, c.offset, Color(1, 1, 1, 1), u"Ab");
            Frame();
        }
        if (std::string(c.what) == "offset")
            SavePicture("window_text");
        // The probes hit the middle of each 10-pixel glyph, then points 3 pixels outside the 20 x
        // 20 text on all four sides. Those must show the child's blue; the parent's grey, about 51
        // per channel, is beyond the tolerance of 10.
        EXPECT_TRUE(Near(red, At(c.x + 5, c.y + 10)));
        EXPECT_TRUE(Near(white, At(c.x + 15, c.y + 10)));
        EXPECT_TRUE(Near({0, 0, 128}, At(c.x - 3, c.y + 10)));
        EXPECT_TRUE(Near({0, 0, 128}, At(c.x + 23, c.y + 10)));
        EXPECT_TRUE(Near({0, 0, 128}, At(c.x + 5, c.y - 3)));
        EXPECT_TRUE(Near({0, 0, 128}, At(c.x + 5, c.y + 23)));
    }
    // Plain DrawText puts the corner at the absolute position + offset.
    gui->DrawText(child, font, {100, 20}, Color(1, 1, 1, 1), u"A");
    Frame();
    // The corner is (150 + 100, 150 + 20) = (250, 170), so A covers x 250 to 260 and y 170 to 190,
    // and this is its centre.
    EXPECT_TRUE(Near(red, At(255, 180)));
}

} // namespace
