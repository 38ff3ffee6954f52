// The widget factory: shader descriptions by kind, each widget kind with its
// pictures, sounds and font, destruction by pointer, and double clicks.
#include "gametools/GUIHelper.h"

#include "tests/gametools/GUIHelperFixture.h"

#include "engine/audio/Sound.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUICursor.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUIWindowFlags.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/ShaderStage.h"
#include "tools/contentkit/dataset/ProfileWindowsData.h"
#include "tools/contentkit/dataset/WidgetsData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using GameToolsTests::GUIHelperFixture;
using VantorEngine::GUIWindow;
using VantorEngine::ShaderDescriptor;
using VantorEngine::ShaderStage;
using VantorEngine::Vector2;

class GUIHelperTest : public GUIHelperFixture {
protected:
    // Goes from the window to its model and the model's first surface with no check on the way, so
    // the window must not be null and its model needs at least one surface. The result is a
    // reference, not a copy, so it must not be kept past the widget's destruction.
    static const ShaderDescriptor& DescriptorOf(const GUIWindow* window)
    {
        return *window->model->surfaces[0]->descriptor;
    }
};

// Feeds SetupShader fresh descriptors and reads back what it filled in, first for a table of kinds
// with both names given, then for present and missing names. The kind decides the sheet's layout,
// the names decide the stage and the blending.
TEST_F(GUIHelperTest, ShaderKindsChooseTheSheetAndTheOpacityTheBlending)
{
    struct Case {
        int32_t kind;
        uint32_t type, columns, rows, frames;
    };
    // The frames do not always fill the cells: kind 3 has 2 x 2 = 4 cells but 3 frames, and kind 5
    // has 4 x 2 = 8 cells but 5. Kinds 0 and 1 both give a static picture of one cell, for which
    // the frame count is 0.
    const Case cases[] = {
        {0, ShaderStage::TypeStatic, 1, 1, 0},      {1, ShaderStage::TypeStatic, 1, 1, 0},
        {2, ShaderStage::TypeSpriteSheet, 2, 1, 2}, {3, ShaderStage::TypeSpriteSheet, 2, 2, 3},
        {4, ShaderStage::TypeSpriteSheet, 2, 2, 4}, {5, ShaderStage::TypeSpriteSheet, 4, 2, 5},
        {8, ShaderStage::TypeSpriteSheet, 4, 2, 8},
    };
    for (const Case& c : cases) {
        ShaderDescriptor descriptor;
        // The picture's name goes in with capitals, as Menus\Frame.jpg, and is expected back as
        // menus\frame.jpg, so the test also holds the factory to lower-case texture names.
        helper->SetupShader(c.kind, descriptor, "Menus\\Frame.jpg", "menus\\frame_alpha.jpg");
        ASSERT_EQ(descriptor.stageCount, 1u) << c.kind;
        const ShaderStage& stage = descriptor.stages[0];
        EXPECT_EQ(stage.type, c.type) << c.kind;
        EXPECT_EQ(stage.columns, c.columns) << c.kind;
        EXPECT_EQ(stage.rows, c.rows) << c.kind;
        EXPECT_EQ(stage.frameCount, c.frames) << c.kind;
        EXPECT_EQ(stage.speed, 0.0f) << c.kind;
        EXPECT_EQ(stage.flags, ShaderStage::MipMaps) << c.kind;
        EXPECT_EQ(stage.textureName, "menus\\frame.jpg") << c.kind;
        EXPECT_EQ(stage.opacityName, "menus\\frame_alpha.jpg") << c.kind;
        EXPECT_EQ(descriptor.flags & ShaderDescriptor::AlphaBlending, ShaderDescriptor::AlphaBlending) << c.kind;
        EXPECT_EQ(descriptor.sourceBlend, 4u) << c.kind;
        EXPECT_EQ(descriptor.destinationBlend, 5u) << c.kind;
    }

    // "32bit": blended with the picture's own alpha, no opacity picture.
    ShaderDescriptor ownAlpha;
    helper->SetupShader(4, ownAlpha, "interface\\empty_button.tga", "32bit");
    ASSERT_EQ(ownAlpha.stageCount, 1u);
    EXPECT_EQ(ownAlpha.stages[0].opacityName, "");
    EXPECT_TRUE(ownAlpha.flags & ShaderDescriptor::AlphaBlending);

    // No opacity picture: opaque. No picture: no stage, blended only when asked.
    ShaderDescriptor opaque;
    helper->SetupShader(1, opaque, "frame.jpg", "");
    EXPECT_EQ(opaque.stageCount, 1u);
    EXPECT_FALSE(opaque.flags & ShaderDescriptor::AlphaBlending);
    ShaderDescriptor plain;
    helper->SetupShader(1, plain, "", "");
    EXPECT_EQ(plain.stageCount, 0u);
    EXPECT_FALSE(plain.flags & ShaderDescriptor::AlphaBlending);
    ShaderDescriptor plainBlended;
    helper->SetupShader(3, plainBlended, "", "frame_alpha.jpg");
    EXPECT_EQ(plainBlended.stageCount, 0u);
    EXPECT_TRUE(plainBlended.flags & ShaderDescriptor::AlphaBlending);
}

// Creates a window with the other widgets in it, then checks sheets, sounds and volume together.
// The sound volume is set before the first widget is made, so a volume of 0.5 on a widget's sound
// shows that it was taken over at creation and not by a later change.
TEST_F(GUIHelperTest, EachWidgetKindGetsItsSheetItsMenuSoundsAndTheGamesSoundVolume)
{
    ASSERT_NE(engine->soundManager, nullptr);
    // The player turned the sounds down: new widgets follow.
    sounds->SetSoundVolume(0.5f);
    GUIWindow* root =
        helper->CreateWindow(1, Vector2(10, 20), Vector2(512, 256), "frame.jpg", "frame_alpha.jpg", nullptr);
    // The first argument chooses the sheet: false gives three frames, true gives four. Apart from
    // that and the position, the two buttons are created alike.
    auto* threeFrames =
        helper->CreateButton(false, 1, Vector2(97, 23), Vector2(152, 51), "button.jpg", "button_alpha.jpg", root);
    auto* fourFrames =
        helper->CreateButton(true, 1, Vector2(263, 23), Vector2(152, 51), "button.jpg", "button_alpha.jpg", root);
    auto* checkBox = helper->CreateCheckBox(1, Vector2(31, 31), Vector2(32, 32), "box.jpg", "box_alpha.jpg", root);
    MakeFont();
    VantorEngine::GUIFont* font = helper->CreateFont("data\\fonts\\test.fnt", "glyphs.tga", "32bit");
    auto* editBox =
        helper->CreateEditBox(Vector2(0, 90), Vector2(512, 64), font, Vector2(115, 7), VantorEngine::Color(1, 1, 1, 1),
                              16.0f, 285.0f, "edit.jpg", "edit_alpha.jpg", root);
    auto* slider =
        helper->CreateSlider(Vector2(230, 191), Vector2(256, 32), "track.jpg", "track_alpha.jpg", Vector2(0, 0),
                             Vector2(226, 0), Vector2(32, 32), "thumb.jpg", "thumb_alpha.jpg", root);
    VantorEngine::GUICursor* cursor = helper->CreateCursor("cursor.tga", "32bit", 10.0f);

    ASSERT_TRUE(root && threeFrames && fourFrames && checkBox && font && editBox && slider && cursor);
    EXPECT_EQ(root->position.x, 10.0f);
    EXPECT_EQ(threeFrames->parent, root);
    EXPECT_EQ(DescriptorOf(root).stages[0].type, ShaderStage::TypeStatic);
    EXPECT_EQ(DescriptorOf(root).stages[0].textureName, "frame.jpg");
    EXPECT_EQ(DescriptorOf(threeFrames).stages[0].frameCount, 3u);
    EXPECT_EQ(DescriptorOf(threeFrames).stages[0].columns, 2u);
    EXPECT_EQ(DescriptorOf(threeFrames).stages[0].rows, 2u);
    EXPECT_EQ(DescriptorOf(fourFrames).stages[0].frameCount, 4u);
    EXPECT_EQ(DescriptorOf(checkBox).stages[0].frameCount, 4u);
    EXPECT_EQ(DescriptorOf(editBox).stages[0].textureName, "edit.jpg");
    EXPECT_EQ(DescriptorOf(slider).stages[0].textureName, "track.jpg");
    // The thumb is a member of the slider, so its address is passed. It has a model of its own and
    // must carry the thumb picture on a static shader, not the track's picture.
    EXPECT_EQ(DescriptorOf(&slider->thumb).stages[0].textureName, "thumb.jpg");
    EXPECT_EQ(DescriptorOf(&slider->thumb).stages[0].type, ShaderStage::TypeStatic);
    EXPECT_EQ(editBox->font, font);
    EXPECT_TRUE(font->HasGlyph(u'A'));

    // The menu sounds by their fixed names and the factory's extension.
    for (VantorEngine::GUIButton* button : {threeFrames, fourFrames, static_cast<VantorEngine::GUIButton*>(checkBox)}) {
        ASSERT_NE(button->selectSound, nullptr);
        ASSERT_NE(button->pressSound, nullptr);
        EXPECT_EQ(button->selectSound->name, "menusounds\\button_select.ogg");
        EXPECT_EQ(button->pressSound->name, "menusounds\\button_press.ogg");
    }
    ASSERT_NE(editBox->editSound, nullptr);
    EXPECT_EQ(editBox->editSound->name, "menusounds\\edit.ogg");
    ASSERT_NE(slider->slideSound, nullptr);
    // The slider has no sound file under its own name: it uses the same file as a button's press.
    EXPECT_EQ(slider->slideSound->name, "menusounds\\button_press.ogg");
    for (VantorEngine::Sound* sound :
         {threeFrames->selectSound, checkBox->pressSound, editBox->editSound, slider->slideSound})
        EXPECT_FLOAT_EQ(sound->volume, 0.5f) << sound->name;
}

// Creates one object of each kind, hands null to each destroy method, then destroys the real
// objects. Both sides are watched, the interface's lists and the factory's lists of handles, since
// a method that cleaned up only one of them would leave the two out of step.
TEST_F(GUIHelperTest, ObjectsAreDestroyedByPointerAndNullIsIgnored)
{
    const size_t widgetsBefore = gui->widgets.size(), cursorsBefore = gui->cursors.size();
    GUIWindow* window = helper->CreateWindow(1, Vector2(0, 0), Vector2(64, 64), "", "", nullptr);
    auto* button = helper->CreateButton(true, 1, Vector2(0, 0), Vector2(32, 32), "", "", window);
    auto* checkBox = helper->CreateCheckBox(1, Vector2(0, 0), Vector2(32, 32), "", "", window);
    auto* slider = helper->CreateSlider(Vector2(0, 0), Vector2(64, 16), "", "", Vector2(0, 0), Vector2(48, 0),
                                        Vector2(16, 16), "", "", window);
    MakeFont();
    // Taken after MakeFont and not with the other counts: MakeFont yields an index into this same
    // list, and a font it puts there must not be counted as the factory's.
    const size_t fontsBefore = gui->fonts.size();
    VantorEngine::GUIFont* font = helper->CreateFont("data\\fonts\\test.fnt", "", "");
    auto* editBox = helper->CreateEditBox(Vector2(0, 0), Vector2(64, 16), font, Vector2(0, 0),
                                          VantorEngine::Color(1, 1, 1, 1), 16.0f, 64.0f, "", "", window);
    VantorEngine::GUICursor* cursor = helper->CreateCursor("", "", 10.0f);
    // Five: the window, the button, the check box, the slider and the edit box. The slider's thumb
    // is not listed as a widget of its own, or the count would be six.
    EXPECT_EQ(gui->widgets.size(), widgetsBefore + 5);
    EXPECT_EQ(gui->fonts.size(), fontsBefore + 1);
    EXPECT_EQ(gui->cursors.size(), cursorsBefore + 1);

    helper->DestroyCursor(nullptr);
    helper->DestroyFont(nullptr);
    helper->DestroyWindow(nullptr);
    helper->DestroyButton(nullptr);
    helper->DestroyCheckBox(nullptr);
    helper->DestroyEditBox(nullptr);
    helper->DestroySlider(nullptr);
    EXPECT_EQ(gui->widgets.size(), widgetsBefore + 5);

    // Destroyed from the inside out: the four widgets inside the window go before it, and the edit
    // box goes before the font it uses. Keep this order, so that no widget is left pointing to
    // something already destroyed.
    helper->DestroyEditBox(editBox);
    helper->DestroySlider(slider);
    helper->DestroyCheckBox(checkBox);
    helper->DestroyButton(button);
    helper->DestroyWindow(window);
    helper->DestroyFont(font);
    helper->DestroyCursor(cursor);
    EXPECT_EQ(gui->widgets.size(), widgetsBefore);
    EXPECT_EQ(gui->fonts.size(), fontsBefore);
    EXPECT_EQ(gui->cursors.size(), cursorsBefore);
    // The interface's lists only go back to their earlier counts, but the factory's must be
    // entirely empty. The test therefore also relies on the fixture leaving no object made through
    // the factory.
    EXPECT_TRUE(helper->windowHandles.empty());
    EXPECT_TRUE(helper->buttonHandles.empty());
    EXPECT_TRUE(helper->checkBoxHandles.empty());
    EXPECT_TRUE(helper->editBoxHandles.empty());
    EXPECT_TRUE(helper->sliderHandles.empty());
    EXPECT_TRUE(helper->fontHandles.empty());
    EXPECT_TRUE(helper->cursorHandles.empty());
}

// Through the mouse: the system pointer moved over the windows, the button
// pressed and let go.
class GUIPointerTest : public GUIHelperFixture {};

// Mouse steps on two targets A and B, which overlap, with the default timer
// held at each step's time; at each step the pointer is put where it is when
// the button is read, over the targets or beside them, before the hover flags
// of any update know it.
TEST_F(GUIPointerTest, ADoubleClickIsTwoClicksOnOneTargetWithinTheTime)
{
    // A spans x 300 to 400 and B 350 to 450, both y 250 to 350, so they share the strip from 350
    // to 400. The third window, x 500 to 600, can be pressed like the others but is not in the
    // target list.
    GUIWindow* a = helper->CreateWindow(1, Vector2(300, 250), Vector2(100, 100), "", "", nullptr);
    GUIWindow* b = helper->CreateWindow(1, Vector2(350, 250), Vector2(100, 100), "", "", nullptr);
    GUIWindow* notATarget = helper->CreateWindow(1, Vector2(500, 250), Vector2(100, 100), "", "", nullptr);
    helper->doubleClickTargets = {a, b};

    // The values index pointerAt, so the two must stay in the same order. Both is 3, for example,
    // and picks (375, 300) in the strip A and B share; Other is 4 and picks (550, 300) in the
    // third window.
    enum Over { None, A, B, Both, Other };
    const Vector2 pointerAt[] = {{200, 100}, {320, 300}, {430, 300}, {375, 300}, {550, 300}};
    // The button's presses (D) and releases (U) that reach one update, in
    // their order.
    struct Step {
        float time;
        // Read letter by letter: UD is a release followed by a press within one update, and an
        // empty string is an update in which the button does not change.
        const char* buttons;
        Over over;
        // Expected of this step's update alone: the flag is up for one update and must be down
        // again at the next.
        bool doubleClick;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        GUIWindow* target; // clickTarget after the last step
        bool aHidden = false;
    };
    // The time runs from the first press to the second, not to the last release. Presses at 0 and
    // 0.59 count although the release comes at 0.602, and a second press held until 2.0 still
    // counts; presses at 0 and 0.61 do not. A press on a target that comes too late, or on another
    // target, becomes the first of a new attempt, so presses at 0.7 and 0.9 make a double click.
    // The report comes with the second release, even if the pointer has left the target by then.
    const Case cases[] = {
        {"two clicks on A",
         {{0.0f, "D", A, false},
          {0.1f, "U", A, false},
          {0.2f, "D", A, false},
          {0.3f, "U", A, true},
          {0.35f, "U", A, false}},
         a},
        {"the last release just within 0.6 s of the first press",
         {{1.0f, "D", A, false}, {1.2f, "U", None, false}, {1.4f, "D", A, false}, {1.55f, "U", None, true}},
         a},
        {"presses 0.59 s apart, each held 12 ms",
         {{0.0f, "D", A, false}, {0.012f, "U", A, false}, {0.59f, "D", A, false}, {0.602f, "U", A, true}},
         a},
        {"presses 0.61 s apart, each held 12 ms",
         {{0.0f, "D", A, false}, {0.012f, "U", A, false}, {0.61f, "D", A, false}, {0.622f, "U", A, false}},
         a},
        {"the second press held long after the time",
         {{0.0f, "D", A, false}, {0.1f, "U", A, false}, {0.5f, "D", A, false}, {2.0f, "U", A, true}},
         a},
        {"second press after 0.7 s starts a new attempt",
         {{0.0f, "D", A, false},
          {0.1f, "U", A, false},
          {0.7f, "D", A, false},
          {0.8f, "U", A, false},
          {0.9f, "D", A, false},
          {1.0f, "U", A, true}},
         a},
        {"clicks on two targets",
         {{0.0f, "D", A, false},
          {0.1f, "U", A, false},
          {0.2f, "D", B, false},
          {0.3f, "U", B, false},
          {0.35f, "U", B, false}},
         b},
        {"a press beside every target ends the attempt",
         {{0.0f, "D", A, false}, {0.1f, "U", A, false}, {0.2f, "D", Other, false}, {0.3f, "U", A, false}},
         nullptr},
        {"with both hovered the first in the list wins",
         {{0.0f, "D", Both, false}, {0.1f, "U", Both, false}, {0.2f, "D", Both, false}, {0.3f, "U", Both, true}},
         a},
        {"a hidden target is passed over",
         {{0.0f, "D", Both, false}, {0.1f, "U", Both, false}, {0.2f, "D", Both, false}, {0.3f, "U", Both, true}},
         b,
         true},
        {"each click pressed and let go within one frame", {{0.0f, "DU", A, false}, {0.1f, "DU", A, true}}, a},
        {"the first click let go and the second pressed within one frame",
         {{0.0f, "D", A, false}, {0.1f, "UD", A, false}, {0.2f, "U", A, true}},
         a},
        {"a click within one frame after one held over two",
         {{0.0f, "D", A, false}, {0.1f, "U", A, false}, {0.2f, "DU", A, true}, {0.3f, "", A, false}},
         a},
        {"no press on a target, no attempt",
         {{0.0f, "D", None, false}, {0.1f, "U", None, false}, {0.2f, "D", Other, false}, {0.3f, "U", None, false}},
         nullptr},
    };
    auto& timer = *engine->timeManager->defaultTimer;
    for (const Case& c : cases) {
        // All cases share one helper, so its click state is put back by hand before each. A first
        // click or a held button left over from one case would otherwise count in the next. The
        // start time of -1 lies before the earliest step, at 0.
        helper->firstClickTime = -1.0f;
        helper->clickCount = 0;
        helper->clickTarget = nullptr;
        helper->mouseWasDown = false;
        helper->releasePending = false;
        // The flag is written both ways because the window is shared: the case that hides A is
        // followed by others that need it visible.
        if (c.aHidden)
            a->model->flags &= ~VantorEngine::ModelFlags::Visible;
        else
            a->model->flags |= VantorEngine::ModelFlags::Visible;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            // The timer reads exactly the step's time when Update asks for it, so presses 0.59 and
            // 0.61 s apart can be told from each other however long the test itself takes.
            timer.Reset(step.time);
            timer.Pause(true);
            PointAt(pointerAt[step.over].x, pointerAt[step.over].y);
            for (const char* button = step.buttons; *button; ++button)
                engine->controls->SetKeyState("MOUSE1", *button == 'D');
            helper->Update();
            engine->controls->EndFrame();
            EXPECT_EQ(helper->doubleClicked, step.doubleClick) << c.name << ", step " << i;
        }
        EXPECT_EQ(helper->clickTarget, c.target) << c.name;
    }

    // Removing a target: the first occurrence only; null and strangers are ignored.
    helper->doubleClickTargets = {a, b, a};
    helper->RemoveDoubleClickTarget(nullptr);
    helper->RemoveDoubleClickTarget(notATarget);
    helper->RemoveDoubleClickTarget(a);
    // With A in the list twice, removing it must take the leading entry and leave the other: {a,
    // b, a} becomes {b, a}, not {b}.
    EXPECT_EQ(helper->doubleClickTargets, (std::vector<GUIWindow*>{b, a}));
}

// The default data set's widget pictures through the factory, as the menus
// will use them, drawn in a real window; the picture is left in the build
// folder.
TEST_F(GUIHelperTest, TheDataSetsWidgetPicturesDrawAsShadedUnderWaterWidgets)
{
    ContentKit::WriteWidgetsData(temp.Path());
    ContentKit::WriteProfileWindowsData(temp.Path());
    // The names are written with backslashes, which are turned into slashes to find the files on
    // the host: a name such as a\b.jpg is looked for as data/textures/a/b.jpg.
    for (const std::string& name : ContentKit::WidgetPictureNames()) {
        std::string host = "data/textures/" + name;
        for (char& c : host)
            if (c == '\\')
                c = '/';
        EXPECT_TRUE(std::filesystem::exists(temp.File(host))) << name;
    }
    const std::string menu = "interface\\mainmenu\\";
    GUIWindow* root = helper->CreateWindow(1, Vector2(144, 27), Vector2(512, 512), menu + "window_background.jpg",
                                           menu + "window_background_alpha.jpg", nullptr);
    helper->CreateButton(false, 1, Vector2(21, 23), Vector2(470, 51), menu + "button_long.jpg",
                         menu + "button_long_alpha.jpg", root);
    helper->CreateButton(true, 1, Vector2(180, 90), Vector2(152, 51), menu + "button_small.jpg",
                         menu + "button_small_alpha.jpg", root);
    auto* box = helper->CreateCheckBox(1, Vector2(230, 162), Vector2(32, 32), menu + "options_check_box.jpg",
                                       menu + "options_check_box_alpha.jpg", root);
    box->checked = true;
    helper->CreateCheckBox(1, Vector2(280, 162), Vector2(32, 32), menu + "options_check_box.jpg",
                           menu + "options_check_box_alpha.jpg", root);
    helper->CreateSlider(Vector2(230, 280), Vector2(256, 32), menu + "options_slider.jpg",
                         menu + "options_slider_alpha.jpg", Vector2(0, 0), Vector2(226, 0), Vector2(32, 32),
                         menu + "options_slider_toddler.jpg", menu + "options_slider_toddler_alpha.jpg", root);
    helper->CreateButton(false, 1, Vector2(190, 330), Vector2(32, 32), menu + "options_arrow_left.jpg",
                         menu + "options_arrow_left_alpha.jpg", root);
    helper->CreateButton(false, 1, Vector2(400, 330), Vector2(32, 32), menu + "options_arrow_right.jpg",
                         menu + "options_arrow_right_alpha.jpg", root);
    MakeFont();
    VantorEngine::GUIFont* font = helper->CreateFont("data\\fonts\\test.fnt", "glyphs.tga", "32bit");
    helper->CreateEditBox(Vector2(0, 400), Vector2(512, 64), font, Vector2(115, 7), VantorEngine::Color(1, 1, 1, 1),
                          16.0f, 285.0f, menu + "edit_box.jpg", menu + "edit_box_alpha.jpg", root);
    helper->CreateWindow(1, Vector2(0, 200), Vector2(512, 32), menu + "high_scores_frame.jpg",
                         menu + "high_scores_frame_alpha.jpg", root);
    helper->CreateButton(true, 1, Vector2(31, 240), Vector2(450, 24), "interface\\empty_button.tga", "32bit", root);
    // Away from the pointer, whatever the other tests do with it.
    root->position = Vector2(144, 27);
    GameFrame();
    SavePicture("widgets_data_set");

    // The frame's water is a deep blue-green; the long button's lagoon teal
    // is brighter; the invisible hot spot leaves the frame as it was.
    const GUITest::Rgb frameWater = At(144 + 256, 27 + 180);
    EXPECT_GT(frameWater.b, frameWater.r + 20) << frameWater;
    EXPECT_GT(frameWater.g, frameWater.r) << frameWater;
    // Each position is the root's corner at (144, 27), plus the widget's place in it, plus a point
    // in the widget. Here x is 144 + 21 + 235 = 400, the middle of the 470 wide button, and y is
    // 27 + 23 + 20 = 70.
    const GUITest::Rgb buttonBody = At(144 + 21 + 235, 27 + 23 + 20);
    EXPECT_GT(buttonBody.g, frameWater.g + 20) << buttonBody;
    EXPECT_GT(buttonBody.b, buttonBody.r + 40) << buttonBody;
    // The first point is halfway down the hot spot, 252 between 240 and 264; the second is four
    // rows above its upper edge. Close colours at the two mean that the hot spot drew nothing
    // visible.
    const GUITest::Rgb underHotSpot = At(144 + 256, 27 + 252);
    const GUITest::Rgb besideHotSpot = At(144 + 256, 27 + 236);
    EXPECT_TRUE(GUITest::Near(besideHotSpot, underHotSpot, 24));
    // Outside the frame's rounded corner the backdrop shows.
    EXPECT_TRUE(GUITest::Near(GUITest::black, At(145, 27 + 510), 12));
    // The checked box carries a pale pearl.
    const GUITest::Rgb pearl = At(144 + 230 + 16, 27 + 162 + 16);
    EXPECT_GT(pearl.r, 170) << pearl;
}

// Two clicks of the mouse on a target, the pointer resting there first,
// brought there with the first press in the frame that reads it (a quick
// hand, a slow frame: the hover flags still have it beside the target), or
// gone from the target before a slow frame reads both clicks: the presses
// are on the target all the same. The X server gives the clicks times within
// the double-click time, however slowly the frames come.
TEST_F(GUIPointerTest, TwoClicksOfTheMouseOnATargetAreADoubleClick)
{
    GUIWindow* target = helper->CreateWindow(1, Vector2(300, 250), Vector2(200, 100), "", "", nullptr);
    helper->doubleClickTargets.push_back(target);
    enum Way { Resting, Brought, Left };
    for (const Way way : {Resting, Brought, Left}) {
        SCOPED_TRACE(way == Resting   ? "resting on the target"
                     : way == Brought ? "brought with the first press"
                                      : "gone before the frame");
        PointAt(100, 100);
        GameFrame();
        GameFrame();
        ASSERT_FALSE(target->hovered);
        PointAt(400, 300);
        // Only the resting way gets frames here. In the other two the hover flag is still down
        // when the button is pressed, which is the situation they are for.
        if (way == Resting) {
            GameFrame();
            GameFrame();
            ASSERT_TRUE(target->hovered);
        }
        int doubleClicks = 0;
        // Times in milliseconds: the presses come 0 and 300 after the first, each held for 60, so
        // the second press is well within the double-click time of 0.6 s.
        const uint32_t first = serverTime + 1000;
        const uint32_t times[] = {first, first + 60, first + 300, first + 360};
        for (int i = 0; i < 4; ++i) {
            Button(i % 2 == 0, times[i]);
            // For the last way the first three events are only queued; after the fourth the
            // pointer leaves, and then a single frame reads all four. The other ways get a frame
            // after each event.
            if (way == Left && i < 3)
                continue;
            if (way == Left)
                PointAt(100, 100);
            GameFrame();
            doubleClicks += helper->doubleClicked ? 1 : 0;
        }
        // One more frame catches a report that comes late and would also show a second one. The
        // flag lasts for one update, so it has to be added up frame by frame.
        GameFrame();
        doubleClicks += helper->doubleClicked ? 1 : 0;
        EXPECT_EQ(doubleClicks, 1);
        EXPECT_EQ(helper->clickTarget, target);
    }
}

} // namespace
