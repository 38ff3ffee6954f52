// The edit box and the slider's value, driven through the keyboard seam:
// every character and editing key of a frame reaches a focused box in order;
// the caret, the view and the text follow; the box draws its visible text and
// its caret in front of itself.
#include "engine/gui/GUIEditBox.h"
#include "engine/audio/SoundManager.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUIWindowFlags.h"
#include "engine/render/Model.h"
#include "tests/engine/gui/GUIFontFixture.h"

using namespace VantorEngine;
using namespace GUITest;

namespace {

class GUIEditBoxTest : public GUIFontFixture {
protected:
    void SetUp() override
    {
        GUIFontFixture::SetUp();
        font = gui->fonts.at(MakeFont());
    }
    GUIEditBox* MakeBox(Vector2 position, float visibleWidth, bool focused = true)
    {
        auto plain = Plain();
        const int32_t handle = gui->CreateEditBox(position, {300, 40}, *plain, font, {5, 10}, Color(1, 1, 1, 1), 20.0f,
                                                  visibleWidth, nullptr, "edit.wav");
        GUIEditBox* box = gui->editBoxes.at(handle);
        box->SetColor(Color(0.2f, 0.2f, 0.2f, 1));
        box->focused = focused;
        return box;
    }
    // One frame of input and the GUI's update; the edit sounds it queued.
    int Step()
    {
        Pump();
        engine->controls->Update();
        engine->soundManager->commands.clear();
        gui->Update();
        const int sounds = int(engine->soundManager->commands.size());
        engine->controls->EndFrame();
        return sounds;
    }
    // The frames a slow frame's input takes: each key press acts in a frame
    // of its own, with the text typed after it; the frames that queued an
    // edit sound.
    int StepThrough()
    {
        int soundFrames = Step() > 0 ? 1 : 0;
        while (!engine->window->heldInput.empty())
            soundFrames += Step() > 0 ? 1 : 0;
        return soundFrames;
    }
    // Inputs of one frame: text as typed, keys by name.
    void Input(const std::string& inputs)
    {
        std::string text;
        auto flushText = [&] {
            if (!text.empty())
                Type(text);
            text.clear();
        };
        for (size_t at = 0; at < inputs.size();) {
            if (inputs[at] == '<') {
                flushText();
                const size_t end = inputs.find('>', at);
                const std::string key = inputs.substr(at + 1, end - at - 1);
                const int code = key == "BS"     ? DeviceKey::Backspace
                                 : key == "DEL"  ? DeviceKey::Delete
                                 : key == "L"    ? DeviceKey::Left
                                 : key == "R"    ? DeviceKey::Right
                                 : key == "HOME" ? DeviceKey::Home
                                 : key == "END"  ? DeviceKey::End
                                                 : DeviceKey::Insert;
                Key(code);
                at = end + 1;
            } else {
                text.push_back(inputs[at++]);
            }
        }
        flushText();
    }

    GUIFont* font = nullptr;
};

// What one slow frame took in is typed in order, a key at a time: the
// frames that follow take each key press with the characters typed after it.
TEST_F(GUIEditBoxTest, EveryCharacterAndKeyOfASlowFrameEditsInOrder)
{
    struct Case {
        const char* what;
        std::u16string start; // SetText, caret at the end (at most 9)
        std::vector<std::string> frames;
        std::u16string text;
        int caret;
        bool overwrite;
        int sounds; // frames that queued the edit sound
    };
    const Case cases[] = {
        {"fast typing within one frame", u"", {"AbtA"}, u"AbtA", 4, false, 1},
        {"keys and characters mixed in one frame", u"AAAA", {"<HOME><R>b<END>t"}, u"AbAAAt", 6, false, 2},
        {"Cyrillic and accented letters", u"", {"Мир", " été"}, u"Мир été", 7, false, 2},
        {"no glyph: ignored; a space is always accepted", u"", {"Z A"}, u" A", 2, false, 1},
        {"full box ignores characters in insert mode", u"AAAAAAAAAA", {"b"}, u"AAAAAAAAAA", 9, false, 0},
        {"overwrite replaces under the caret, which stays on the last place",
         u"AAAAAAAAAA",
         {"<INS>b", "t"},
         u"AAAAAAAAAt",
         9,
         true,
         2},
        {"overwrite at the end of a short text appends", u"Ab", {"<INS>t"}, u"Abt", 3, true, 1},
        {"Backspace on a full box takes the last character, then the one before the caret",
         u"AAAAAAAAbt",
         {"<BS>", "<BS>"},
         u"AAAAAAAA",
         8,
         false,
         2},
        {"Backspace on the last character of a short box takes the one before the caret",
         u"Abt",
         {"<L><BS>"},
         u"At",
         1,
         false,
         1},
        {"Backspace at the start does nothing", u"Abt", {"<HOME><BS>"}, u"Abt", 0, false, 0},
        {"Delete takes the character under the caret", u"Abt", {"<HOME><DEL>"}, u"bt", 0, false, 1},
        {"Delete at the end does nothing and plays nothing", u"Ab", {"<DEL>"}, u"Ab", 2, false, 0},
        {"Left and Right stop at the ends", u"Ab", {"<L><L><L>", "<R><R><R>"}, u"Ab", 2, false, 0},
        {"End stops on the last place of a full box", u"AAAAAAAAAA", {"<HOME><END>"}, u"AAAAAAAAAA", 9, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GUIEditBox* box = MakeBox({100, 100}, 1000.0f);
        box->SetText(c.start);
        int soundFrames = 0;
        for (const std::string& frameInputs : c.frames) {
            Input(frameInputs);
            soundFrames += StepThrough();
        }
        EXPECT_EQ(box->text, c.text);
        EXPECT_EQ(box->caret, c.caret);
        EXPECT_EQ(box->overwrite, c.overwrite);
        EXPECT_EQ(soundFrames, c.sounds);
        gui->DestroyEditBox(gui->editBoxes.begin()->first);
    }
}

TEST_F(GUIEditBoxTest, OnlyAFocusedBoxWithUnblockedKeysTakesInput)
{
    GUIEditBox* box = MakeBox({100, 100}, 1000.0f, false);
    Input("Ab");
    Step();
    EXPECT_EQ(box->text, u"");
    box->focused = true;
    engine->controls->BlockKeys();
    engine->controls->blockTime = 100.0f;
    Input("Ab");
    Pump();
    engine->controls->BlockKeys();
    gui->Update();
    engine->controls->EndFrame();
    EXPECT_EQ(box->text, u"");
}

TEST_F(GUIEditBoxTest, TheViewFollowsTheCaretFiveCharactersAtATime)
{
    // Every glyph is 10 units wide and the caret 10: 50 units show four
    // characters and the caret.
    GUIEditBox* box = MakeBox({100, 100}, 50.0f);
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        Input("A");
        Step();
        EXPECT_EQ(box->caret, n);
        EXPECT_EQ(box->firstVisible, std::max(0, n - 4));
    }
    struct Case {
        const char* keys;
        int caret, firstVisible;
    };
    for (const Case& c : {Case{"<HOME>", 0, 0}, Case{"<END>", 9, 5}, Case{"<L><L><L>", 6, 5}, Case{"<L>", 5, 1},
                          Case{"<R><R><R><R>", 9, 5}}) {
        SCOPED_TRACE(c.keys);
        Input(c.keys);
        StepThrough();
        EXPECT_EQ(box->caret, c.caret);
        EXPECT_EQ(box->firstVisible, c.firstVisible);
    }
}

TEST_F(GUIEditBoxTest, BoxDrawsItsVisibleTextAndCaretInFront)
{
    // Focused: the view from firstVisible, cut to the visible width, and the
    // caret after the caret's character. Unfocused: the whole text.
    GUIEditBox* focused = MakeBox({100, 300}, 60.0f);
    GUIEditBox* unfocused = MakeBox({100, 100}, 20.0f, false);
    unfocused->SetText(u"AbtAbt");
    EXPECT_NEAR(focused->textFont->model->sortKey, focused->GetDepth() - 0.005f, 1e-6f);
    Input("Abt");
    Step();
    Input("<L><L>");
    StepThrough();
    Frame();
    SavePicture("edit_boxes");
    EXPECT_EQ(focused->caret, 1);
    // Text from x 105, y 310..330: A 105..115, b 115..125, t 125..135; the
    // caret under b, on top of it.
    struct Probe {
        int x, y;
        Rgb colour;
    };
    const Rgb box{51, 51, 51}, orange{255, 128, 0};
    for (const Probe& p :
         {Probe{110, 320, red}, Probe{120, 320, orange}, Probe{130, 320, {255, 0, 255}}, Probe{140, 320, box},
          Probe{110, 120, red}, Probe{120, 120, white}, Probe{130, 120, {255, 0, 255}}, Probe{140, 120, red},
          Probe{150, 120, white}, Probe{160, 120, {255, 0, 255}}, Probe{170, 120, box}}) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        EXPECT_TRUE(Near(p.colour, At(p.x, p.y)));
    }
    // A hidden box draws no text.
    focused->flags &= ~GUIWindowFlags::Visible;
    focused->UpdateVisibility();
    Frame();
    EXPECT_TRUE(Near(black, At(110, 320)));
}

TEST_F(GUIEditBoxTest, SliderValuesAreQuantisedAndClamped)
{
    auto plain = Plain();
    GUISlider* slider = gui->sliders.at(
        gui->CreateSlider({100, 100}, {440, 20}, *plain, {10, 0}, {410, 0}, {20, 20}, *plain, nullptr, ""));
    struct Case {
        float given, value;
        int step;
    };
    for (const Case& c :
         {Case{0.0f, 0.0001f, 0}, Case{1.0f, 1.0f, 999}, Case{0.5f, 500.0f / 999.0f + 0.0001f, 500},
          Case{-3.0f, 0.0001f, 0}, Case{7.0f, 1.0f, 999}, Case{0.25f, 250.0f / 999.0f + 0.0001f, 250}}) {
        SCOPED_TRACE(c.given);
        slider->SetValue(c.given);
        EXPECT_EQ(slider->stepIndex, c.step);
        EXPECT_NEAR(slider->value, c.value, 1e-6f);
        EXPECT_NEAR(slider->thumb.position.x, 10.0f + 400.0f * c.value, 1e-3f);
    }
}

} // namespace
