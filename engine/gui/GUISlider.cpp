/*
 * Turns presses, releases and the cursor's position into a value and a place for the thumb. Update
 * takes the frame's pointer changes first and the held button second, and sends each place through
 * ValueAt and then SetValue, which clamps and rounds. While grabbed tells that the track is held,
 * dragging trails it so that the start and the end of a drag can be noticed and sounded.
 */
#include "engine/gui/GUISlider.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Controls.h"
#include "engine/gui/GUIWindowFlags.h"
#include "engine/render/Model.h"
#include "engine/render/VertexBuffer.h"

#include <algorithm>
#include <cmath>

namespace VantorEngine {

GUISlider::GUISlider(ModelManager* modelManager, Log* log, MemoryManager* memoryManager, ShaderManager* shaderManager,
                     Controls* controls, Camera* camera, SoundManager* newSoundManager, const Vector2& position,
                     const Vector2& size, const ShaderDescriptor& trackDescriptor, const Vector2& newTrackStart,
                     const Vector2& newTrackEnd, const Vector2& newThumbSize, const ShaderDescriptor& thumbDescriptor,
                     GUIWindow* parent, const std::string& slideSoundName)
    : GUIWindow(modelManager, log, memoryManager, shaderManager, controls, camera, GUIWindowFlags::Visible, position,
                size, trackDescriptor, parent),
      soundManager(newSoundManager), trackStart(newTrackStart), trackEnd(newTrackEnd), thumbSize(newThumbSize)
{
    if (soundManager && !slideSoundName.empty())
        slideSound = soundManager->CreateSound(slideSoundName);
    thumb.Create(modelManager, log, memoryManager, shaderManager, controls, camera, GUIWindowFlags::Visible, trackStart,
                 thumbSize, thumbDescriptor, this);
    steps = 1000;
    horizontal = true;
    // Must follow thumb.Create, which sets the thumb's position itself.
    SetValue(0.0f);
    enabled = true;
    grabbed = false;
    dragging = false;
}

GUISlider::~GUISlider()
{
    Release();
}

void GUISlider::Release()
{
    if (released)
        return;
    thumb.Release();
    if (soundManager)
        soundManager->DeleteSound(slideSound);
    slideSound = nullptr;
    // The base goes last: it sets released, and the thumb has to detach from a track that still
    // exists.
    GUIWindow::Release();
}

void GUISlider::SetColor(const Color& color)
{
    GUIWindow::SetColor(color);
    thumb.SetColor(color);
}

void GUISlider::SetValue(float newValue)
{
    float v = std::min(newValue, 1.0f);
    // Written as a negated test so that NaN also becomes 0.
    if (!(v > 0.0f))
        v = 0.0f;
    value = v;
    if (steps > 1) {
        const float scaled = value * static_cast<float>(steps - 1);
        const float whole = std::floor(scaled);
        stepIndex = static_cast<int32_t>(whole) + (scaled - whole >= 0.5f ? 1 : 0);
        // The small addition keeps a value on its step when it is set again. With 1000 steps, 0.5
        // scales to 499.5 and rounds to step 500, stored as about 0.5006; that scales to about
        // 500.1 and stays step 500. Step 0 is thus stored as 0.0001, and step 999 is cut back to 1
        // below.
        value = static_cast<float>(stepIndex) / static_cast<float>(steps - 1) + 0.0001f;
    }
    value = std::min(value, 1.0f);
    if (!(value > 0.0f))
        value = 0.0f;
    thumb.position = trackStart + (trackEnd - trackStart) * value;
}

// Half the thumb is taken off because positions name its corner. With the window at x 100, a track
// from 10 to 210 and a thumb 20 wide, x 220 gives (220 - 10 - 100 - 10) / 200 = 0.5.
float GUISlider::ValueAt(const Vector2& point) const
{
    const Vector2 absolute = GetAbsolutePosition();
    return horizontal ? (point.x - thumbSize.x / 2.0f - absolute.x - trackStart.x) / (trackEnd.x - trackStart.x)
                      : (point.y - thumbSize.y / 2.0f - absolute.y - trackStart.y) / (trackEnd.y - trackStart.y);
}

void GUISlider::Update(const Vector2& cursor)
{
    GUIWindow::Update(cursor);
    thumb.Update(cursor);
    if (!IsShown() || !enabled)
        return;
    bool playSound = false;
    // Only a press that begins on the track grabs it; the thumb goes where
    // each press and release of the frame was made.
    bool moved = false;
    if (pointerChanges) {
        for (const GUIPointerChange& change : *pointerChanges) {
            if (change.down)
                grabbed = Contains(change.at);
            if (grabbed) {
                SetValue(ValueAt(change.at));
                moved = true;
            }
            // Cleared after the move above, so the thumb still goes to the place of the release.
            if (!change.down)
                grabbed = false;
        }
    }
    // The held state ends a grab even when no release was listed.
    const bool mouseDown = controls->IsKeyHeld("MOUSE1");
    if (!mouseDown)
        grabbed = false;
    if (grabbed) {
        SetValue(ValueAt(cursor));
        moved = true;
    }
    if (moved && !dragging) {
        dragging = true;
        playSound = true;
    }
    // A press and release read in one frame pass through both blocks, yet playSound queues the
    // sound once.
    if (!grabbed && dragging) {
        dragging = false;
        playSound = true;
    }
    // Applies changes made directly to value, steps or the track ends since the last call.
    SetValue(value);
    if (playSound && slideSound)
        soundManager->QueuePlay(slideSound);
}

} // namespace VantorEngine
