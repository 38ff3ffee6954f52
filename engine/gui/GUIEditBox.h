#pragma once
// A one-line text box of at most 10 characters. Unfocused it shows its whole
// text; focused (set and cleared by its owner) it shows the part that fits
// visibleWidth, a blinking caret, and takes every character and editing key
// typed in the frame, in order: characters (inserted, or replacing the one
// under the caret in overwrite mode), Backspace, Delete, Home, End, Left,
// Right and Insert. The text is drawn with a private copy of the font just in
// front of the box, faded with the box's own alpha.
#include "engine/core/Color.h"
#include "engine/gui/GUIWindow.h"

#include <string>

namespace VantorEngine {

class GUIFont;
class Sound;
class SoundManager;
class TimeManager;
class Window;

class GUIEditBox : public GUIWindow {
public:
    // Virtual-key codes of the editing keys.
    static constexpr uint16_t KeyBackspace = 0x08;
    static constexpr uint16_t KeyEnd = 0x23;
    static constexpr uint16_t KeyHome = 0x24;
    static constexpr uint16_t KeyLeft = 0x25;
    static constexpr uint16_t KeyRight = 0x27;
    static constexpr uint16_t KeyInsert = 0x2D;
    static constexpr uint16_t KeyDelete = 0x2E;
    // The caret is shown for this long, then hidden for as long.
    static constexpr float CaretBlink = 0.4f;

    GUIEditBox(ModelManager* modelManager, Log* log, MemoryManager* memoryManager, ShaderManager* shaderManager,
               Controls* controls, Camera* camera, SoundManager* soundManager, TimeManager* timeManager,
               const Vector2& position, const Vector2& size, const ShaderDescriptor& descriptor, GUIFont* font,
               const Vector2& textOffset, const Color& textColor, float textHeight, float visibleWidth,
               GUIWindow* parent, const std::string& editSoundName);
    ~GUIEditBox() override;

    void Update(const Vector2& cursor) override;
    // The private font copy follows the box's depth, 0.005 in front.
    void SetLayer(int32_t newLayer) override;
    // Clears the text, releases the font copy and the sound, then the window.
    void Release();
    // Fills the box; the caret goes to the end (at most the last position).
    void SetText(const std::u16string& newText);
    // Moves the first visible character forward until the caret fits.
    void ScrollToCaret();
    // One character or key as the focused box takes it; true when the text changed.
    bool TypeCharacter(char16_t character);
    bool PressKey(uint16_t key);

    SoundManager* soundManager = nullptr;
    TimeManager* timeManager = nullptr;
    GUIFont* textFont = nullptr;
    GUIFont* font = nullptr;
    Vector2 textOffset{0.0f, 0.0f};
    Color textColor;
    float textHeight = 0.0f;
    char16_t caretChar = u'_';
    std::u16string caretText = u"_";
    int32_t maxLength = 10;
    float visibleWidth = 0.0f;
    bool overwrite = false;
    int32_t caret = 0;
    int32_t firstVisible = 0;
    std::u16string text;
    Sound* editSound = nullptr;

private:
    int32_t Length() const { return static_cast<int32_t>(text.size()); }
    float WidthOf(int32_t first, int32_t count) const;
    // Moves the caret one place right, jumping the view 5 characters forward
    // when the caret would leave it.
    void StepCaretRight(int32_t old);
    // Moves the view 5 characters back when the caret reached its first one.
    void ScrollBackAtCaret();
};

} // namespace VantorEngine
