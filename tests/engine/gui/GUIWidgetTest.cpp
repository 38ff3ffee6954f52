// The widgets driven as a player drives them, through the platform's input
// seam: the pointer put over a widget, the left button pressed, dragged and
// released, text typed and editing keys pressed. Their state, the sounds
// they queue and the frames they draw. These tests move the X server's one
// pointer, so they take turns with every other such test.
#include "engine/audio/SoundManager.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUICursor.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUIWindowFlags.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "tests/engine/gui/GUIFontFixture.h"

using namespace VantorEngine;
using namespace GUITest;

namespace {

constexpr uint32_t Visible = GUIWindowFlags::Visible;

class GUIPointerTest : public GUIFontFixture {
protected:
    // One frame of input and the GUI's update, without drawing; Next ends it.
    void Step()
    {
        Pump();
        engine->controls->Update();
        engine->soundManager->commands.clear();
        gui->Update();
    }
    // The sounds queued in the step, in order.
    std::vector<Sound*> Queued() const
    {
        std::vector<Sound*> sounds;
        for (const SoundCommand& command : engine->soundManager->commands)
            sounds.push_back(command.sound);
        return sounds;
    }
    // A 2 x 2 sheet: frame 0 red (top-left), 1 green, 2 blue, 3 yellow.
    std::unique_ptr<ShaderDescriptor> Sheet()
    {
        ContentKit::Picture picture(32, 32, 3);
        for (uint32_t y = 0; y < 32; ++y)
            for (uint32_t x = 0; x < 32; ++x)
                picture.Set(x, y,
                            y >= 16 ? (x < 16 ? ContentKit::Rgba{255, 0, 0, 255} : ContentKit::Rgba{0, 255, 0, 255})
                                    : (x < 16 ? ContentKit::Rgba{0, 0, 255, 255} : ContentKit::Rgba{255, 255, 0, 255}));
        return Textured("sheet.tga", picture, 1, 2, 2, 4);
    }
    GUIButton* MakeButton(uint32_t flags, Vector2 position, bool checkBox = false)
    {
        auto sheet = Sheet();
        const int32_t handle =
            checkBox ? gui->CreateCheckBox(flags, position, {100, 50}, *sheet, nullptr, "select.wav", "press.wav")
                     : gui->CreateButton(flags, position, {100, 50}, *sheet, nullptr, "select.wav", "press.wav");
        GUIButton* button = gui->buttons.at(handle);
        button->SetColor(Color(1, 1, 1, 1));
        return button;
    }
};

TEST_F(GUIPointerTest, CursorMapsClientPixelsOntoGuiSpace)
{
    struct Case {
        float extentX, extentY;
        int pixelX, pixelY;
        float x, y;
    };
    for (const Case& c :
         {Case{800, 600, 0, 0, 0, 599}, Case{800, 600, 799, 599, 799, 0}, Case{800, 600, 400, 300, 400, 299},
          Case{400, 300, 400, 299, 200, 150}, Case{800, 600, -10, 610, -10, -11}}) {
        SCOPED_TRACE(testing::Message() << c.pixelX << ", " << c.pixelY);
        gui->camera->width = c.extentX;
        gui->camera->height = c.extentY;
        PointAt(float(c.pixelX), float(599 - c.pixelY));
        Step();
        EXPECT_FLOAT_EQ(gui->GetCursorPosition().x, c.x);
        EXPECT_FLOAT_EQ(gui->GetCursorPosition().y, c.y);
        Next();
    }
    // A visible cursor hangs its picture below and right of the hot spot.
    gui->camera->width = 800;
    gui->camera->height = 600;
    auto plain = Plain();
    const int32_t handle = gui->CreateCursor(32.0f, *plain);
    EXPECT_EQ(handle, 1);
    EXPECT_FLOAT_EQ(gui->cursors.at(handle)->model->sortKey, -10.0f);
    PointAt(300, 300);
    Frame();
    SavePicture("cursor");
    EXPECT_TRUE(Near(white, At(310, 290)));
    EXPECT_TRUE(Near(black, At(310, 310)));
    EXPECT_TRUE(Near(black, At(290, 290)));
    // The default cursor is never drawn.
    EXPECT_FALSE(gui->cursors.at(0)->model->flags & ModelFlags::Visible);
}

TEST_F(GUIPointerTest, ButtonPressesClicksAndSoundsAsTheMouseGoes)
{
    GUIButton* button = MakeButton(Visible, {200, 200});
    // Pointer positions: on the button and off it.
    const Vector2 on{250, 225}, off{500, 500};
    struct Move {
        const char* what;
        Vector2 pointer;
        int buttonChange; // 1 press, -1 release, 0 none
        bool pressed, clicked;
        float frame;
        int select, press; // sounds queued
    };
    const Move moves[] = {
        {"first update under the cursor: no select sound", on, 0, false, false, 1, 0, 0},
        {"leave", off, 0, false, false, 0, 0, 0},
        {"enter: select sound", on, 0, false, false, 1, 1, 0},
        {"press on it", on, 1, true, false, 2, 0, 0},
        {"drag off while held", off, 0, true, false, 0, 0, 0},
        {"back on while held", on, 0, true, false, 2, 0, 0},
        {"release over it: click and press sound, no select sound", on, -1, false, true, 1, 0, 1},
        {"click lasts one update", on, 0, false, false, 1, 0, 0},
        {"press off the button", off, 1, false, false, 0, 0, 0},
        {"move on while held", on, 0, true, false, 2, 0, 0},
        {"release there: a click", on, -1, false, true, 1, 0, 1},
        {"press on it again", on, 1, true, false, 2, 0, 0},
        {"release elsewhere: no click", off, -1, false, false, 0, 0, 0},
    };
    for (const Move& s : moves) {
        SCOPED_TRACE(s.what);
        PointAt(s.pointer.x, s.pointer.y);
        if (s.buttonChange)
            Button(s.buttonChange > 0);
        Step();
        EXPECT_EQ(button->pressed, s.pressed);
        EXPECT_EQ(button->clicked, s.clicked);
        EXPECT_FLOAT_EQ(button->GetFrame(), s.frame);
        const auto queued = Queued();
        EXPECT_EQ(std::count(queued.begin(), queued.end(), button->selectSound), s.select);
        EXPECT_EQ(std::count(queued.begin(), queued.end(), button->pressSound), s.press);
        Next();
    }
    // A disabled button ignores the mouse and keeps its frame.
    button->enabled = false;
    PointAt(on.x, on.y);
    Button(true);
    Step();
    EXPECT_FALSE(button->pressed);
    EXPECT_FLOAT_EQ(button->GetFrame(), 0.0f);
    Next();
    Button(false);
    Step();
    Next();
}

TEST_F(GUIPointerTest, ButtonAndCheckBoxDrawTheirFrames)
{
    GUIButton* button = MakeButton(Visible, {100, 100});
    auto* checkBox = static_cast<GUICheckBox*>(MakeButton(Visible, {400, 100}, true));
    struct Shot {
        const char* what;
        Vector2 pointer;
        int buttonChange;
        Rgb buttonColour, checkColour;
    };
    const Shot shots[] = {
        {"idle", {700, 500}, 0, red, red},
        {"over the button", {150, 125}, 0, green, red},
        {"button held", {150, 125}, 1, blue, red},
        {"released", {150, 125}, -1, green, red},
        {"over the check box", {450, 125}, 0, red, green},
        {"check box held: no held frame", {450, 125}, 1, red, green},
        {"checked with the cursor over it", {450, 125}, -1, red, yellow},
        {"checked", {700, 500}, 0, red, blue},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.what);
        PointAt(shot.pointer.x, shot.pointer.y);
        if (shot.buttonChange)
            Button(shot.buttonChange > 0);
        Frame();
        if (std::string(shot.what) == "button held")
            SavePicture("button_held");
        EXPECT_TRUE(Near(shot.buttonColour, At(150, 125)));
        EXPECT_TRUE(Near(shot.checkColour, At(450, 125)));
    }
    SavePicture("check_box_checked");
    EXPECT_TRUE(checkBox->checked);
    (void)button;
}

TEST_F(GUIPointerTest, CheckBoxTogglesUnlessFlipUKeepsItChecked)
{
    auto* toggling = static_cast<GUICheckBox*>(MakeButton(Visible, {100, 100}, true));
    auto* sticky = static_cast<GUICheckBox*>(MakeButton(Visible | GUIWindowFlags::FlipU, {400, 100}, true));
    struct Case {
        GUICheckBox* box;
        Vector2 at;
        bool afterClicks[3];
    };
    for (const Case& c :
         {Case{toggling, {150, 125}, {true, false, true}}, Case{sticky, {450, 125}, {true, true, true}}}) {
        for (bool expected : c.afterClicks) {
            PointAt(c.at.x, c.at.y);
            Button(true);
            Step();
            Next();
            Button(false);
            Step();
            EXPECT_EQ(c.box->checked, expected);
            Next();
        }
    }
    // Entering a checked box plays no select sound: its frame is 2 already.
    PointAt(700, 500);
    Step();
    Next();
    PointAt(150, 125);
    Step();
    const auto queued = Queued();
    EXPECT_EQ(std::count(queued.begin(), queued.end(), toggling->selectSound), 0);
    EXPECT_FLOAT_EQ(toggling->GetFrame(), 3.0f);
    Next();
}

TEST_F(GUIPointerTest, SliderFollowsADragThatBeganOnItsTrack)
{
    auto track = Plain();
    // Track 20..420 along x inside a parent at x 100; thumb 20 wide.
    const int32_t parentHandle = gui->CreateWindow(Visible, {100, 0}, {600, 600}, *track, nullptr);
    GUIWindow* parent = gui->widgets.at(parentHandle);
    parent->SetColor(Color(0, 0, 0, 1));
    const int32_t handle =
        gui->CreateSlider({0, 100}, {440, 20}, *track, {0, 0}, {400, 0}, {20, 20}, *track, parent, "slide.wav");
    GUISlider* slider = gui->sliders.at(handle);
    slider->SetColor(Color(0, 0, 1, 1));
    slider->thumb.SetColor(Color(1, 1, 0, 1));
    EXPECT_FLOAT_EQ(slider->value, 0.0001f);
    struct Move {
        const char* what;
        float x;
        int buttonChange;
        float value;
        int sounds;
    };
    const Move moves[] = {
        {"press on the track", 310, 1, 200.0f / 400.0f, 1},
        {"drag", 210, 0, 100.0f / 400.0f, 0},
        {"drag past the end", 700, 0, 1.0f, 0},
        {"drag past the start", 0, 0, 0.0001f, 0},
        {"release", 0, -1, 0.0001f, 1},
        {"press off the track", 700, 1, 0.0001f, 0},
        {"move across the track while held", 310, 0, 0.0001f, 0},
        {"release", 310, -1, 0.0001f, 0},
    };
    for (const Move& s : moves) {
        SCOPED_TRACE(s.what);
        PointAt(s.x, 110);
        if (s.buttonChange)
            Button(s.buttonChange > 0);
        Step();
        EXPECT_NEAR(slider->value, s.value, 0.0012f);
        EXPECT_EQ(int(Queued().size()), s.sounds);
        Next();
    }
    // The thumb is drawn where the value puts it: at 0.5, x 100 + 200.
    slider->SetValue(0.5f);
    Frame();
    SavePicture("slider");
    EXPECT_TRUE(Near(yellow, At(310, 110)));
    EXPECT_TRUE(Near(blue, At(290, 110)));
    EXPECT_TRUE(Near(blue, At(330, 110)));
}

// Slow frames: one frame reads several presses and releases, each made
// where the pointer was then, and the pointer may have left before the
// frame. Every click counts where it was made, and the same whether press
// and release come in one frame or many: a release over a button while the
// left button was held clicks it, wherever the press was; a press on it let
// go elsewhere does not; a slider is grabbed only by a press on its track
// and ends where it was let go.
TEST_F(GUIPointerTest, EveryClickCountsWhereItWasMadeWhateverTheFrames)
{
    GUIButton* arrow = MakeButton(Visible, {100, 100});
    auto* box = static_cast<GUICheckBox*>(MakeButton(Visible, {300, 100}, true));
    GUIButton* otherArrow = MakeButton(Visible, {500, 100});
    auto track = Plain();
    // Track 20..420 along x from x 100; thumb 20 wide: value (x - 110) / 400.
    const int32_t handle =
        gui->CreateSlider({100, 300}, {440, 20}, *track, {0, 0}, {400, 0}, {20, 20}, *track, nullptr, "slide.wav");
    GUISlider* slider = gui->sliders.at(handle);
    // Where the pointer goes: o off every control, a the arrow, b the box,
    // c the other arrow, h the slider's middle, q a quarter along it.
    const auto place = [](char c) {
        switch (c) {
        case 'a':
            return Vector2(150, 125);
        case 'b':
            return Vector2(350, 125);
        case 'c':
            return Vector2(550, 125);
        case 'h':
            return Vector2(310, 310);
        case 'q':
            return Vector2(210, 310);
        default:
            return Vector2(700, 500);
        }
    };
    struct Case {
        const char* name;
        // Per frame, in order: a letter moves the pointer, D presses, U releases.
        std::vector<std::string> frames;
        int arrowClicks, otherClicks;
        bool checked;
        float value;
    };
    const Case cases[] = {
        {"two clicks on the arrow in one frame, the pointer gone at once", {"aDUDUo"}, 2, 0, false, 0.0001f},
        {"two clicks on the arrow read by two frames", {"aDUD", "Uo"}, 2, 0, false, 0.0001f},
        {"a click held over frames", {"aD", "", "Uo"}, 1, 0, false, 0.0001f},
        {"pressed on one arrow, let go on the other, in one frame", {"aDcUo"}, 0, 1, false, 0.0001f},
        {"pressed on one arrow, let go on the other in the next frame", {"aD", "cUo"}, 0, 1, false, 0.0001f},
        {"pressed on one arrow, dragged to the other over frames", {"aD", "c", "Uo"}, 0, 1, false, 0.0001f},
        {"pressed beside the arrow, let go on it, in one frame", {"oDaUo"}, 1, 0, false, 0.0001f},
        {"pressed beside the arrow, let go on it in the next frame", {"oD", "aUo"}, 1, 0, false, 0.0001f},
        {"pressed beside the arrow, dragged onto it over frames", {"oD", "a", "Uo"}, 1, 0, false, 0.0001f},
        {"pressed on the arrow, let go beside it, in one frame", {"aDoU"}, 0, 0, false, 0.0001f},
        {"pressed on the arrow, let go beside it in the next frame", {"aD", "oU"}, 0, 0, false, 0.0001f},
        {"pressed on the arrow, dragged off it over frames", {"aD", "o", "U"}, 0, 0, false, 0.0001f},
        {"pressed on the arrow, dragged off and back, in one frame", {"aDoaUo"}, 1, 0, false, 0.0001f},
        {"pressed on the arrow, dragged off and back over frames", {"aD", "o", "aUo"}, 1, 0, false, 0.0001f},
        {"three clicks on the box in one frame", {"bDUDUDUo"}, 0, 0, true, 0.0001f},
        {"two clicks on the box in one frame", {"bDUDUo"}, 0, 0, false, 0.0001f},
        {"a click on the box over two frames", {"bD", "Uo"}, 0, 0, true, 0.0001f},
        {"pressed beside the box, let go on it, in one frame", {"oDbUo"}, 0, 0, true, 0.0001f},
        {"pressed beside the box, let go on it in the next frame", {"oD", "bUo"}, 0, 0, true, 0.0001f},
        {"pressed beside the box, dragged onto it over frames", {"oD", "b", "Uo"}, 0, 0, true, 0.0001f},
        {"pressed on the box, let go beside it, in one frame", {"bDoU"}, 0, 0, false, 0.0001f},
        {"pressed on the box, dragged off it over frames", {"bD", "o", "U"}, 0, 0, false, 0.0001f},
        {"the slider clicked at its middle, the pointer gone at once", {"hDUo"}, 0, 0, false, 0.5f},
        {"the slider pressed at its middle and let go a quarter along", {"hDqUo"}, 0, 0, false, 0.25f},
        {"the slider pressed at its middle, let go a quarter along next frame", {"hD", "qUo"}, 0, 0, false, 0.25f},
        {"the slider dragged from its middle a quarter along over frames", {"hD", "q", "Uo"}, 0, 0, false, 0.25f},
        {"a press beside the slider let go on it", {"oDhUo"}, 0, 0, false, 0.0001f},
        {"a press beside the slider dragged onto it over frames", {"oD", "h", "Uo"}, 0, 0, false, 0.0001f},
        // The thumb ends where the button was let go, (150 - 110) / 400,
        // and the release over the arrow clicks it.
        {"the slider pressed at its middle, let go on the arrow", {"hDaUo"}, 1, 0, false, 0.1f},
        {"the slider pressed at its middle, let go on the arrow next frame", {"hD", "aUo"}, 1, 0, false, 0.1f},
        {"the slider dragged from its middle onto the arrow over frames", {"hD", "a", "Uo"}, 1, 0, false, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->checked = false;
        slider->SetValue(0.0f);
        PointAt(700, 500);
        Step();
        Next();
        int arrowClicks = 0, otherClicks = 0;
        for (size_t frame = 0; frame < c.frames.size() + 2; ++frame) {
            const std::string events = frame < c.frames.size() ? c.frames[frame] : "";
            for (char event : events) {
                if (event == 'D' || event == 'U') {
                    Button(event == 'D');
                } else {
                    const Vector2 at = place(event);
                    PointAt(at.x, at.y);
                }
            }
            Step();
            arrowClicks += arrow->clicks;
            otherClicks += otherArrow->clicks;
            EXPECT_EQ(arrow->clicked, arrow->clicks > 0);
            EXPECT_EQ(otherArrow->clicked, otherArrow->clicks > 0);
            Next();
        }
        EXPECT_EQ(arrowClicks, c.arrowClicks);
        EXPECT_EQ(otherClicks, c.otherClicks);
        EXPECT_EQ(box->checked, c.checked);
        EXPECT_NEAR(slider->value, c.value, 0.0012f);
        EXPECT_FALSE(slider->dragging);
        EXPECT_FALSE(arrow->pressed);
        EXPECT_FALSE(otherArrow->pressed);
    }
}

// A window opened by a press shows its buttons before the GUI reads the
// press, as the game's windows do: the release over one of them clicks it,
// in the same frame or a later one. A window that opens, or closes on a key,
// with the keys blocked takes nothing more from the mouse until it is let
// go: a button held down when the block comes counts as let go then, once,
// and the release read after the block is no second click.
TEST_F(GUIPointerTest, ABlockOrAWindowOpenedByAPressGivesTheOutcomeOfFullSpeed)
{
    GUIButton* button = MakeButton(Visible, {100, 100});
    const auto show = [&](bool shown) {
        button->flags = shown ? (button->flags | Visible) : (button->flags & ~Visible);
        button->UpdateVisibility();
    };
    struct Case {
        const char* name;
        bool shownFirst;
        // Per frame: a moves the pointer onto the button, o off it, D
        // presses, U releases; after the input is read, S shows the button
        // and B blocks the keys, as a window's update does before the GUI's.
        std::vector<std::string> frames;
        int clicks;
    };
    const Case cases[] = {
        {"shown by a press on it, let go in the same frame", false, {"aDUS"}, 1},
        {"shown by a press on it, let go in the next frame", false, {"aDS", "U"}, 1},
        {"shown by a press on it, let go frames later", false, {"aDS", "", "U"}, 1},
        {"shown by a press beside it, let go on it in the same frame", false, {"oDaUS"}, 1},
        {"shown by a press beside it, let go on it in the next frame", false, {"oDS", "aU"}, 1},
        {"shown by a press beside it, dragged onto it over frames", false, {"oDS", "a", "U"}, 1},
        {"shown with the keys blocked, let go in the same frame", false, {"aDUSB"}, 0},
        {"shown with the keys blocked, let go in the next frame", false, {"aDSB", "U"}, 0},
        {"shown with the keys blocked, let go frames later", false, {"aDSB", "", "U"}, 0},
        {"held on it when a key blocks, let go on it next frame", true, {"aD", "B", "U"}, 1},
        {"held on it when a key blocks, let go on it in that frame", true, {"aD", "UB"}, 1},
        {"held on it when a key blocks, let go frames later", true, {"aD", "B", "", "U"}, 1},
        {"held beside it when a key blocks, let go on it", true, {"oD", "B", "aU"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.shownFirst);
        PointAt(700, 500);
        Step();
        Next();
        int clicks = 0;
        for (size_t frame = 0; frame < c.frames.size() + 2; ++frame) {
            const std::string events = frame < c.frames.size() ? c.frames[frame] : "";
            for (char event : events) {
                if (event == 'D' || event == 'U')
                    Button(event == 'D');
                else if (event == 'a' || event == 'o')
                    event == 'a' ? PointAt(150, 125) : PointAt(700, 500);
            }
            Pump();
            engine->controls->Update();
            if (events.find('S') != std::string::npos)
                show(true);
            if (events.find('B') != std::string::npos)
                engine->controls->BlockKeys();
            gui->Update();
            clicks += button->clicks;
            Next();
        }
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(engine->controls->KeysBlocked());
        EXPECT_FALSE(button->pressed);
    }
}

} // namespace
