#pragma once
// A question or a message in a frame: a title, lines of text under it and a
// row of buttons, each answering with its own result when it is clicked or
// one of its keys is pressed. All keys are read before the key-release block
// is set, so two answers in one frame are both seen and the button listed
// last wins. The dialogs of the menus and of the game are configurations of
// this window; a dialog that does more than answer overrides Update or
// Render.
#include "engine/core/Vector2.h"
#include "game/widgets/GUIMenuWindow.h"

#include <string>
#include <vector>

namespace VantorEngine {
class GUIButton;
}

namespace Corvalid {

class GUIDialogWindow : public GUIMenuWindow {
public:
    enum class Frame { Small, Medium, Big };

    struct Button {
        // Bottom-left corner within the frame.
        VantorEngine::Vector2 position;
        // A long button across the frame, else a small one.
        bool wide = false;
        // The picture of a lone OK button has a fourth frame.
        bool fourFrames = false;
        std::string label;
        std::vector<std::string> keys;
        int32_t result = 0;
    };

    struct Layout {
        Frame frame = Frame::Small;
        VantorEngine::Vector2 position;
        std::string title;
        float titleHeight = 172.0f;
        // The texts numbered from 0 of this prefix, one at each height; with
        // numbered false, the one text of this key.
        std::string lines;
        std::vector<float> lineHeights;
        bool numbered = true;
        std::vector<Button> buttons;
        // An answer sets the key-release block: the press cannot act again in
        // the window shown next.
        bool blocksKeys = false;
    };

    GUIDialogWindow(VantorEngine::Engine* engine, GameTools::GUIHelper* helper, GameTools::Fonts* fonts,
                    GameTools::GameTexts* texts, VantorEngine::GUIWindow* parent, Layout layout);
    ~GUIDialogWindow() override;

    // Only while shown: result is this frame's answer, 0 for none.
    virtual void Update();
    // Only while shown: one fade step, then the title, the lines and the
    // buttons' labels in the fade's colour.
    virtual void Render();

    // The keys of the title and of the lines drawn now.
    virtual std::string TitleKey() const;
    virtual std::string LinesKey() const;

    Layout layout;
    // In the order of the layout's buttons.
    std::vector<VantorEngine::GUIButton*> buttons;

protected:
    // The result of the button answered this frame, 0 for none.
    int32_t Answer();
};

} // namespace Corvalid
