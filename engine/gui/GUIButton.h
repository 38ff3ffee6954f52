#pragma once
// A push button: one quad whose sprite-sheet frame (texture stage 0 of its
// descriptor) shows its state: 0 normal, 1 the cursor over it, 2 held down.
// A click is a release of the left mouse button over the button while it
// was held, tested where the release was made, whatever the pointer did
// afterwards: the press may have been on the button, on another control or
// on nothing, in the same frame or an earlier one, so a button held down
// elsewhere and dragged onto this one is clicked when let go over it. A
// press on the button let go elsewhere is no click. Owners read clicked,
// set for the one update that read the release, and clicks, the number of
// clicks that update completed (a slow frame may read more than one).
#include "engine/gui/GUIWindow.h"

#include <string>

namespace VantorEngine {

class Sound;
class SoundManager;

class GUIButton : public GUIWindow {
public:
    static constexpr float FrameNormal = 0.0f;
    static constexpr float FrameHovered = 1.0f;
    static constexpr float FramePressed = 2.0f;

    // The sounds are made only when named and when there is a sound manager.
    GUIButton(ModelManager* modelManager, Log* log, MemoryManager* memoryManager, ShaderManager* shaderManager,
              Controls* controls, Camera* camera, SoundManager* soundManager, uint32_t flags, const Vector2& position,
              const Vector2& size, const ShaderDescriptor& descriptor, GUIWindow* parent,
              const std::string& selectSoundName, const std::string& pressSoundName);
    ~GUIButton() override;

    void Update(const Vector2& cursor) override;
    // Deletes the sounds, then releases the window; only the first call acts.
    void Release();

    // The clicks the last update completed; clicked set by an owner without
    // clicks counts as one.
    int32_t ClickCount() const { return clicks > 0 ? clicks : (clicked ? 1 : 0); }

    // The current frame of the quad's first texture stage.
    float GetFrame() const;
    void SetFrame(float frame);

    SoundManager* soundManager = nullptr;
    bool enabled = true;
    Sound* selectSound = nullptr;
    Sound* pressSound = nullptr;
    bool pressed = false;
    bool clicked = false;
    int32_t clicks = 0;
    bool armed = false;
    // The left button was down when the last update ran (not while the
    // controls block the keys).
    bool mouseHeld = false;
};

} // namespace VantorEngine
