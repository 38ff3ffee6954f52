#pragma once
// The layout and the common steps of the three windows that take a name (the
// welcome, new-profile and rename windows): a small window with an edit box
// of at most 10 characters in font 9, a left button (Exit or Cancel) and a
// four-frame OK button that is enabled only while the typed name, trimmed of
// white space at both ends, is not empty. The typed name is read from the
// edit box every frame; ENTER doubles OK (only while it is enabled), ESCAPE
// doubles the left button where the window reads it.
#include "engine/core/Vector2.h"
#include "game/widgets/GUIMenuWindow.h"

#include <cstdint>
#include <memory>
#include <string>

namespace VantorEngine {
class Controls;
class Engine;
class GUIButton;
class GUIEditBox;
class GUIManager;
class GUIWindow;
} // namespace VantorEngine

namespace GameTools {
class Fonts;
class GameTexts;
class GUIHelper;
} // namespace GameTools

namespace Corvalid {

class GUINameEntryWindow : public GUIMenuWindow {
public:
    static const VantorEngine::Vector2 Position;
    static const VantorEngine::Vector2 Size;

    // leftFirst: the left button is made (and kept, and faded) before OK.
    GUINameEntryWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                       GameTools::GameTexts* texts, VantorEngine::GUIWindow* parent, bool leftFirst);
    ~GUINameEntryWindow() override;

    // Starts or stops the fade, shows or hides the window, clears the result,
    // remembers the name and puts it in the edit box, which has the focus
    // exactly while the window is shown.
    void Show(bool visible, const std::u16string& shownName);

    VantorEngine::GUIEditBox* editBox = nullptr;
    VantorEngine::GUIButton* okButton = nullptr;
    VantorEngine::GUIButton* leftButton = nullptr;
    // The name the window was shown with, then the name confirmed.
    std::u16string name;

protected:
    // The edit box's text without white space at either end.
    std::u16string EnteredName() const;
    // Enables OK exactly when the name is not empty; true when it is enabled.
    bool EnableOk(const std::u16string& name);
    // OK clicked, or else ENTER pressed; only while OK is enabled.
    bool Confirmed() const;
    // The left button clicked, or else ESCAPE pressed.
    bool Cancelled() const;
    // The fade step, the title, the prompt line and the two button labels.
    void RenderTexts(const std::string& titleKey, const std::u16string& prompt, int32_t promptFont,
                     const std::string& leftKey);

private:
    bool leftFirst;
};

} // namespace Corvalid
