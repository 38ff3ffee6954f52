#include "engine/gui/GUIButton.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Controls.h"
#include "engine/render/Model.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/ShaderDescriptor.h"

#include <cmath>

namespace VantorEngine {

GUIButton::GUIButton(ModelManager* modelManager, Log* log, MemoryManager* memoryManager, ShaderManager* shaderManager,
                     Controls* controls, Camera* camera, SoundManager* newSoundManager, uint32_t flags,
                     const Vector2& position, const Vector2& size, const ShaderDescriptor& descriptor,
                     GUIWindow* parent, const std::string& selectSoundName, const std::string& pressSoundName)
    : GUIWindow(modelManager, log, memoryManager, shaderManager, controls, camera, flags, position, size, descriptor,
                parent),
      soundManager(newSoundManager)
{
    if (soundManager && !selectSoundName.empty())
        selectSound = soundManager->CreateSound(selectSoundName);
    if (soundManager && !pressSoundName.empty())
        pressSound = soundManager->CreateSound(pressSoundName);
}

GUIButton::~GUIButton()
{
    Release();
}

void GUIButton::Release()
{
    if (released)
        return;
    if (soundManager) {
        soundManager->DeleteSound(pressSound);
        soundManager->DeleteSound(selectSound);
    }
    pressSound = nullptr;
    selectSound = nullptr;
    GUIWindow::Release();
}

float GUIButton::GetFrame() const
{
    if (!model || model->surfaces.empty() || !model->surfaces[0])
        return 0.0f;
    return model->surfaces[0]->descriptor->stages[0].currentFrame;
}

void GUIButton::SetFrame(float frame)
{
    if (!model || model->surfaces.empty() || !model->surfaces[0])
        return;
    model->surfaces[0]->descriptor->stages[0].currentFrame = frame;
}

void GUIButton::Update(const Vector2& cursor)
{
    GUIWindow::Update(cursor);
    clicked = false;
    clicks = 0;
    const bool mouseDown = controls->IsKeyHeld("MOUSE1");
    // Whether the left button was down before this frame's changes: kept
    // while the button is hidden or disabled too, so that one shown while
    // the mouse is held knows it is held.
    bool held = mouseHeld;
    mouseHeld = mouseDown;
    if (!IsShown() || !enabled)
        return;
    // Every press and release the frame read, where each was made: a slow
    // frame may hold whole clicks, and the pointer may have left since. A
    // release over the button while the left button was held clicks it,
    // wherever the press was made (on it, on another control or on
    // nothing), in this frame or an earlier one: a drag released over the
    // button presses it. A press on it let go elsewhere does not.
    if (pointerChanges) {
        for (const GUIPointerChange& change : *pointerChanges) {
            if (change.down) {
                pressed = Contains(change.at);
                held = true;
            } else {
                if (held && Contains(change.at))
                    ++clicks;
                pressed = false;
                held = false;
            }
        }
    }
    // A button held down elsewhere and dragged onto this one shows it held.
    if (hovered && mouseDown)
        pressed = true;
    // Let go without a release read (input held back after a window closed
    // on a key): the pointer now tells whether it was over the button.
    if (pressed && !mouseDown) {
        if (hovered)
            ++clicks;
        pressed = false;
    }
    clicked = clicks > 0;
    if (clicked && pressSound)
        soundManager->QueuePlay(pressSound);
    if (pressed) {
        SetFrame(hovered ? FramePressed : FrameNormal);
        armed = true;
        return;
    }
    if (hovered) {
        // The select sound marks the cursor's arrival: not on the first
        // update, and not when the frame already shows the cursor over it.
        const float frame = GetFrame();
        const bool entering =
            std::fabs(frame - 1.0f) > 0.0001f && std::fabs(frame - 2.0f) > 0.0001f && std::fabs(frame - 3.0f) > 0.0001f;
        if (selectSound && armed && entering)
            soundManager->QueuePlay(selectSound);
        SetFrame(FrameHovered);
    } else {
        SetFrame(FrameNormal);
    }
    armed = true;
}

} // namespace VantorEngine
