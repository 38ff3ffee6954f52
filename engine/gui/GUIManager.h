#pragma once
// Owns every object of the engine's interface (cursors, fonts, per-window
// font copies, windows and widgets) under integer handles, owns the
// orthographic camera that defines GUI space, and runs the interface's part
// of every frame: cursors follow the mouse, every widget is updated with the
// default cursor's position (the controls also with the frame's presses and
// releases of the left button, each where it was made), and every font
// closes its frame's text queue before the scene is drawn. A click holds the
// keys pressed after it until the windows have read it in the next frame
// (Controls::HoldKeysAfterClick).
//
// Handles are shared by all kinds: a new object takes the most recently
// freed handle, otherwise the next number. The default cursor (handle 0) is
// hidden; its position is the one the widgets see.
#include "engine/core/Color.h"
#include "engine/core/KeyTransition.h"
#include "engine/core/Vector2.h"
#include "engine/gui/GUIPointerChange.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace VantorEngine {

class Camera;
class CameraManager;
class Controls;
class FileManager;
class GUIButton;
class GUICheckBox;
class GUICursor;
class GUIEditBox;
class GUIFont;
class GUISlider;
class GUIWindow;
class Log;
class MemoryManager;
class ModelManager;
class ShaderDescriptor;
class ShaderManager;
class SoundManager;
class TimeManager;
class Window;

class GUIManager {
public:
    GUIManager(Log* log, MemoryManager* memoryManager, FileManager* fileManager, Window* window,
               TimeManager* timeManager, CameraManager* cameraManager, ShaderManager* shaderManager,
               ModelManager* modelManager, Controls* controls, SoundManager* soundManager);
    ~GUIManager();
    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    int32_t CreateCursor(float size, const ShaderDescriptor& descriptor);
    void DestroyCursor(int32_t handle);
    int32_t CreateFont(const ShaderDescriptor& descriptor, const std::string& fileName);
    void DestroyFont(int32_t handle);
    int32_t CreateWindow(uint32_t flags, const Vector2& position, const Vector2& size,
                         const ShaderDescriptor& descriptor, GUIWindow* parent);
    void DestroyWindow(int32_t handle);
    int32_t CreateButton(uint32_t flags, const Vector2& position, const Vector2& size,
                         const ShaderDescriptor& descriptor, GUIWindow* parent, const std::string& selectSoundName,
                         const std::string& pressSoundName);
    void DestroyButton(int32_t handle);
    int32_t CreateCheckBox(uint32_t flags, const Vector2& position, const Vector2& size,
                           const ShaderDescriptor& descriptor, GUIWindow* parent, const std::string& selectSoundName,
                           const std::string& pressSoundName);
    void DestroyCheckBox(int32_t handle);
    int32_t CreateEditBox(const Vector2& position, const Vector2& size, const ShaderDescriptor& descriptor,
                          GUIFont* font, const Vector2& textOffset, const Color& textColor, float textHeight,
                          float visibleWidth, GUIWindow* parent, const std::string& editSoundName);
    void DestroyEditBox(int32_t handle);
    int32_t CreateSlider(const Vector2& position, const Vector2& size, const ShaderDescriptor& trackDescriptor,
                         const Vector2& trackStart, const Vector2& trackEnd, const Vector2& thumbSize,
                         const ShaderDescriptor& thumbDescriptor, GUIWindow* parent, const std::string& slideSoundName);
    void DestroySlider(int32_t handle);

    // Once per frame, before the scene is drawn.
    void Update();
    // The handle of the copy of the font that draws just in front of the
    // window (made when needed). Windows at one depth share the copies.
    int32_t GetWindowFont(GUIFont* font, GUIWindow* window);
    // Text at the window's absolute position + offset, nothing while the
    // window is hidden. The fade is the caller's, through the colour's alpha.
    void DrawText(GUIWindow* window, GUIFont* font, const Vector2& offset, const Color& color,
                  const std::u16string& text);
    // The same, centred in the window along x and/or y (the offset is then
    // ignored along that axis).
    void DrawTextCentered(GUIWindow* window, GUIFont* font, bool centreX, bool centreY, const Vector2& offset,
                          const Color& color, const std::u16string& text);
    Vector2 GetCursorPosition() const;
    // The default cursor taken to where the mouse is now, as the next update
    // takes it, and its position: for a press read before that update.
    Vector2 FollowMouse();
    // Where the pointer was in GUI space when a mouse button changed: its
    // event's place, or where the mouse is now (FollowMouse) for a change
    // read without one.
    Vector2 PointerAt(const KeyTransition& change);
    // The left button's presses and releases of this frame, in the order they
    // came, each placed by PointerAt.
    std::vector<GUIPointerChange> PointerChanges();

    Log* log;
    MemoryManager* memoryManager;
    FileManager* fileManager;
    Window* window;
    TimeManager* timeManager;
    CameraManager* cameraManager;
    ShaderManager* shaderManager;
    ModelManager* modelManager;
    SoundManager* soundManager;
    Controls* controls;
    Camera* camera = nullptr;
    int32_t nextHandle = 0;
    std::deque<int32_t> freeHandles;
    std::map<int32_t, GUICursor*> cursors;
    std::map<int32_t, GUIFont*> fonts;
    std::map<int32_t, GUIFont*> windowFonts;
    std::map<int32_t, GUIWindow*> widgets;
    std::map<int32_t, GUIButton*> buttons;
    std::map<int32_t, GUICheckBox*> checkBoxes;
    std::map<int32_t, GUIEditBox*> editBoxes;
    std::map<int32_t, GUISlider*> sliders;
    int32_t defaultCursor = 0;
    // This frame's PointerChanges, taken by Update for the controls.
    std::vector<GUIPointerChange> pointerChanges;

private:
    int32_t TakeHandle();
    void FreeHandle(int32_t handle);
    void DrawAt(GUIWindow* window, GUIFont* font, const Vector2& position, const Color& color,
                const std::u16string& text);
};

} // namespace VantorEngine
