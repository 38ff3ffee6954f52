#pragma once
// A slider: the window itself is the track, and a child window, the thumb,
// moves between trackStart (value 0) and trackEnd (value 1). Pressing the
// left mouse button on the track grabs it; while held, the thumb's centre
// follows the cursor, and it ends where the button was let go. Presses and
// releases count where they were made, also when a slow frame reads them
// after the pointer has moved on. The value is quantised to 999 steps.
#include "engine/gui/GUIWindow.h"

#include <string>

namespace VantorEngine {

class Sound;
class SoundManager;

class GUISlider : public GUIWindow {
public:
    GUISlider(ModelManager* modelManager, Log* log, MemoryManager* memoryManager, ShaderManager* shaderManager,
              Controls* controls, Camera* camera, SoundManager* soundManager, const Vector2& position,
              const Vector2& size, const ShaderDescriptor& trackDescriptor, const Vector2& trackStart,
              const Vector2& trackEnd, const Vector2& thumbSize, const ShaderDescriptor& thumbDescriptor,
              GUIWindow* parent, const std::string& slideSoundName);
    ~GUISlider() override;

    void Update(const Vector2& cursor) override;
    // The track's colour, then the thumb's.
    void SetColor(const Color& color) override;
    // The thumb, the slide sound, then the track; only the first call acts.
    void Release();
    // Clamps to 0..1, quantises, and places the thumb.
    void SetValue(float newValue);
    // The value that puts the thumb's centre at the point (GUI space), not clamped.
    float ValueAt(const Vector2& point) const;

    SoundManager* soundManager = nullptr;
    bool enabled = true;
    GUIWindow thumb;
    Vector2 trackStart{0.0f, 0.0f};
    Vector2 trackEnd{0.0f, 0.0f};
    Vector2 thumbSize{0.0f, 0.0f};
    int32_t steps = 1000;
    int32_t stepIndex = 0;
    float value = 0.0f;
    bool horizontal = true;
    bool grabbed = false;
    bool dragging = false;
    Sound* slideSound = nullptr;
};

} // namespace VantorEngine
