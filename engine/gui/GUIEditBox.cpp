/*
 * Edits and draws one line of text. Update first draws the whole text; a focused box then hands
 * the frame's input to TypeCharacter and PressKey, and replaces that drawing with the part from
 * firstVisible on that fits, plus the caret. Both caret and firstVisible are indices into text,
 * and the scrolling methods adjust the view by measuring with textFont. That private copy rereads
 * its height from the shared font on each DrawText, so the shared font must stay alive as long as
 * the box is updated.
 */
#include "engine/gui/GUIEditBox.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Controls.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Timer.h"
#include "engine/core/Window.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIWindowFlags.h"
#include "engine/render/Model.h"
#include "engine/render/VertexBuffer.h"

#include <algorithm>
#include <cmath>

namespace VantorEngine {

GUIEditBox::GUIEditBox(ModelManager* modelManager, Log* log, MemoryManager* memoryManager, ShaderManager* shaderManager,
                       Controls* controls, Camera* camera, SoundManager* newSoundManager, TimeManager* newTimeManager,
                       const Vector2& position, const Vector2& size, const ShaderDescriptor& descriptor,
                       GUIFont* newFont, const Vector2& newTextOffset, const Color& newTextColor, float newTextHeight,
                       float newVisibleWidth, GUIWindow* parent, const std::string& editSoundName)
    : GUIWindow(modelManager, log, memoryManager, shaderManager, controls, camera, GUIWindowFlags::Visible, position,
                size, descriptor, parent),
      soundManager(newSoundManager), timeManager(newTimeManager)
{
    if (soundManager && !editSoundName.empty())
        editSound = soundManager->CreateSound(editSoundName);
    textFont = new GUIFont();
    textFont->CopyFrom(newFont);
    // CopyFrom gives the copy a default sort key, and textFont was null when the base constructor
    // ran, so the layer is applied again now that there is a model to place.
    SetLayer(layer);
    font = newFont;
    textOffset = newTextOffset;
    textColor = newTextColor;
    textHeight = newTextHeight;
    visibleWidth = newVisibleWidth;
}

GUIEditBox::~GUIEditBox()
{
    Release();
}

void GUIEditBox::Release()
{
    if (released)
        return;
    text.clear();
    caretText.clear();
    delete textFont;
    textFont = nullptr;
    if (soundManager)
        soundManager->DeleteSound(editSound);
    editSound = nullptr;
    GUIWindow::Release();
}

void GUIEditBox::SetLayer(int32_t newLayer)
{
    GUIWindow::SetLayer(newLayer);
    if (textFont && textFont->model)
        textFont->model->sortKey = GetDepth() - TextInFront;
}

void GUIEditBox::SetText(const std::u16string& newText)
{
    text = newText;
    // The caret stops at index maxLength - 1: with 4 characters it stands at 4, after the last
    // one, but with 10 it stands at 9, on the last one.
    caret = std::min(Length(), maxLength - 1);
    firstVisible = 0;
    ScrollToCaret();
}

float GUIEditBox::WidthOf(int32_t first, int32_t count) const
{
    // Ranges reaching past the end are cut, since StepCaretRight may ask for one character more
    // than there is.
    first = std::clamp(first, 0, Length());
    count = std::clamp(count, 0, Length() - first);
    return textFont->GetTextWidth(text.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

// The view only moves forward here, so callers that need it further back lower firstVisible first.
void GUIEditBox::ScrollToCaret()
{
    const float caretWidth = textFont->GetTextWidth(caretText);
    // The view never starts past the caret, even when not even the caret fits.
    while (firstVisible < caret && WidthOf(firstVisible, caret - firstVisible) + caretWidth > visibleWidth)
        ++firstVisible;
}

// Finds where the view would start with the caret at the end, and uses that as the limit for the
// jump. With glyphs and caret 10 wide, visibleWidth 60, 9 characters, old = 5 and the view at 0,
// the limit is 4; the caret moves to 6, the width is 70 + 10, and the view goes to min(5, 4) = 4.
void GUIEditBox::StepCaretRight(int32_t old)
{
    const int32_t oldFirst = firstVisible;
    caret = std::min(Length(), maxLength - 1);
    firstVisible = 0;
    ScrollToCaret();
    const int32_t endFirst = firstVisible;
    caret = std::min(old + 1, maxLength - 1);
    const float width = WidthOf(oldFirst, caret - oldFirst + 1) + textFont->GetTextWidth(caretText);
    firstVisible = width > visibleWidth ? std::min(oldFirst + 5, endFirst) : oldFirst;
}

void GUIEditBox::ScrollBackAtCaret()
{
    if (caret != firstVisible)
        return;
    firstVisible -= std::min(firstVisible, 5);
    ScrollToCaret();
}

bool GUIEditBox::TypeCharacter(char16_t character)
{
    // A space is accepted even when the font has no glyph for it; it then takes the default
    // advance.
    if (!textFont->HasGlyph(character) && character != u' ')
        return false;
    const size_t at = static_cast<size_t>(caret);
    if (overwrite) {
        if (caret == Length()) {
            if (Length() >= maxLength)
                return false;
            text.push_back(character);
        } else {
            // Replacing does not lengthen the text, so a full box can still be overwritten.
            text[at] = character;
        }
    } else {
        if (Length() >= maxLength)
            return false;
        if (caret == Length())
            text.push_back(character);
        else
            text.insert(at, 1, character);
    }
    StepCaretRight(caret);
    return true;
}

// The result tells whether the text changed, not whether the key was used: caret moves and Insert
// return false and so cause no edit sound.
bool GUIEditBox::PressKey(uint16_t key)
{
    switch (key) {
    case KeyBackspace:
        if (caret == 0)
            return false;
        // Only a full box keeps its caret on the last character, so only there
        // does Backspace take the character under the caret.
        if (caret + 1 == Length() && Length() >= maxLength) {
            // With 10 characters and the caret at 9, index 9 is erased and the caret stays at 9,
            // now just past the end.
            text.erase(static_cast<size_t>(caret), 1);
        } else {
            text.erase(static_cast<size_t>(caret - 1), 1);
            --caret;
            ScrollBackAtCaret();
        }
        return true;
    case KeyEnd:
        caret = std::min(Length(), maxLength - 1);
        ScrollToCaret();
        return false;
    case KeyHome:
        caret = 0;
        firstVisible = 0;
        return false;
    case KeyLeft:
        if (caret > 0) {
            --caret;
            ScrollBackAtCaret();
        }
        return false;
    case KeyRight:
        if (caret < Length())
            StepCaretRight(caret);
        return false;
    case KeyInsert:
        overwrite = !overwrite;
        return false;
    case KeyDelete:
        if (caret >= Length())
            return false;
        // The caret stays where it is and the following characters move up under it.
        text.erase(static_cast<size_t>(caret), 1);
        return true;
    default:
        return false;
    }
}

void GUIEditBox::Update(const Vector2& cursor)
{
    GUIWindow::Update(cursor);
    if (released)
        return;
    Color drawColor = textColor;
    drawColor.w = model->vertexBuffer->GetColor().w;
    // DrawText copies the height from the shared font, so it is set there and not on textFont.
    // This first draw also gives textFont the height that the key handling below measures with.
    font->height = textHeight;
    const Vector2 textPosition = GetAbsolutePosition() + textOffset;
    textFont->DrawText(textPosition, drawColor, text);
    textFont->Flush();
    if (!IsShown()) {
        // The batch is already empty, so this second Flush sets the index count to 0 and hides the
        // text.
        textFont->Flush();
        return;
    }
    if (!focused)
        return;

    bool changed = false;
    Window* window = controls->window;
    if (!controls->AllKeysBlocked() && window && window->inputPending) {
        for (const WindowInput& input : window->frameInput) {
            // The call stands before the || so that it runs for each input; the other way round,
            // the first change would make the rest of the frame's typing be skipped.
            if (input.isChar)
                changed = TypeCharacter(static_cast<char16_t>(input.code)) || changed;
            else
                changed = PressKey(input.code) || changed;
        }
    }

    textFont->Flush();
    // The start is limited to the length because substr throws when it begins past the end.
    std::u16string visible = text.substr(static_cast<size_t>(std::min(firstVisible, Length())));
    if (textFont->GetTextWidth(visible) > visibleWidth) {
        size_t fits = 0;
        while (fits < visible.size() && textFont->GetTextWidth(visible.substr(0, fits + 1)) <= visibleWidth)
            ++fits;
        visible.resize(fits);
    }
    font->height = textHeight;
    textFont->DrawText(textPosition, drawColor, visible);

    const float t = timeManager->defaultTimer->GetTime();
    // With CaretBlink at 0.4, t = 0.3 gives 0 and shows the caret, t = 0.5 gives 1 and hides it,
    // and t = 0.9 gives 2 and shows it again.
    if (static_cast<int64_t>(std::floor(t / CaretBlink)) % 2 == 0) {
        // Clamped so that a caret outside the part that fits is drawn at its nearest edge.
        const int32_t before = std::clamp(caret - firstVisible, 0, static_cast<int32_t>(visible.size()));
        const float x = textFont->GetTextWidth(visible.substr(0, static_cast<size_t>(before)));
        textFont->DrawText(textPosition + Vector2(x, 0.0f), drawColor, caretText);
    }
    // Played once per update, however many characters were typed in it.
    if (changed && editSound)
        soundManager->QueuePlay(editSound);
    textFont->Flush();
}

} // namespace VantorEngine
