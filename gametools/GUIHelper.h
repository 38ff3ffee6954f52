#pragma once
// The game's front end to the GUI manager: turns a picture and an opacity
// picture into a shader description, gives buttons, check boxes, edit boxes
// and sliders the menu sounds (at the game's sound volume), hands back
// objects instead of handles and destroys them by pointer, and detects
// double clicks on a list of windows. The objects it makes belong to the GUI
// manager, which destroys whatever is left when the engine shuts down.
#include "engine/core/Color.h"
#include "engine/core/KeyTransition.h"
#include "engine/core/Vector2.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace VantorEngine {
class Controls;
class Engine;
class GUIButton;
class GUICheckBox;
class GUICursor;
class GUIEditBox;
class GUIFont;
class GUIManager;
class GUISlider;
class GUIWindow;
class Log;
class ShaderDescriptor;
class ShaderManager;
class TimeManager;
} // namespace VantorEngine

namespace GameTools {

class GameSounds;

class GUIHelper {
public:
    // Two clicks (press and release) on one target whose presses come within
    // this many seconds of each other are a double click; it completes with
    // the second release.
    static constexpr float DoubleClickSeconds = 0.6f;

    GUIHelper(VantorEngine::Engine* engine, GameSounds* gameSounds, const std::string& soundExtension);
    virtual ~GUIHelper();
    GUIHelper(const GUIHelper&) = delete;
    GUIHelper& operator=(const GUIHelper&) = delete;

    // Kind 0 and 1: one still picture; 2 a 2 x 1 sheet; 3 and 4 a 2 x 2 sheet
    // of that many frames; 5 and more a 4 x 2 sheet. An opacity name holding
    // "32bit" blends with the picture's own alpha channel.
    void SetupShader(int32_t kind, VantorEngine::ShaderDescriptor& descriptor, const std::string& picture,
                     const std::string& opacityPicture);

    VantorEngine::GUICursor* CreateCursor(const std::string& picture, const std::string& opacityPicture, float size);
    VantorEngine::GUIFont* CreateFont(const std::string& fontFile, const std::string& picture,
                                      const std::string& opacityPicture);
    VantorEngine::GUIWindow* CreateWindow(uint32_t flags, const VantorEngine::Vector2& position,
                                          const VantorEngine::Vector2& size, const std::string& picture,
                                          const std::string& opacityPicture, VantorEngine::GUIWindow* parent);
    VantorEngine::GUIButton* CreateButton(bool fourFrames, uint32_t flags, const VantorEngine::Vector2& position,
                                          const VantorEngine::Vector2& size, const std::string& picture,
                                          const std::string& opacityPicture, VantorEngine::GUIWindow* parent);
    VantorEngine::GUICheckBox* CreateCheckBox(uint32_t flags, const VantorEngine::Vector2& position,
                                              const VantorEngine::Vector2& size, const std::string& picture,
                                              const std::string& opacityPicture, VantorEngine::GUIWindow* parent);
    VantorEngine::GUIEditBox* CreateEditBox(const VantorEngine::Vector2& position, const VantorEngine::Vector2& size,
                                            VantorEngine::GUIFont* font, const VantorEngine::Vector2& textOffset,
                                            const VantorEngine::Color& textColor, float textHeight, float visibleWidth,
                                            const std::string& picture, const std::string& opacityPicture,
                                            VantorEngine::GUIWindow* parent);
    VantorEngine::GUISlider* CreateSlider(const VantorEngine::Vector2& position, const VantorEngine::Vector2& size,
                                          const std::string& trackPicture, const std::string& trackOpacityPicture,
                                          const VantorEngine::Vector2& trackStart,
                                          const VantorEngine::Vector2& trackEnd, const VantorEngine::Vector2& thumbSize,
                                          const std::string& thumbPicture, const std::string& thumbOpacityPicture,
                                          VantorEngine::GUIWindow* parent);

    // Each takes an object this factory made with the matching create; null
    // is ignored.
    void DestroyCursor(VantorEngine::GUICursor* cursor);
    void DestroyFont(VantorEngine::GUIFont* font);
    void DestroyWindow(VantorEngine::GUIWindow* window);
    void DestroyButton(VantorEngine::GUIButton* button);
    void DestroyCheckBox(VantorEngine::GUICheckBox* checkBox);
    void DestroyEditBox(VantorEngine::GUIEditBox* editBox);
    void DestroySlider(VantorEngine::GUISlider* slider);

    // Once per frame, before the windows' updates: double-click detection on
    // doubleClickTargets, from each press and release of the frame in the
    // order they came, each timed and placed by its event where the event
    // carries a time and a place (otherwise by the frame and where the
    // pointer is now).
    void Update();
    // Removes the window's first occurrence; null or a window not listed is ignored.
    void RemoveDoubleClickTarget(VantorEngine::GUIWindow* window);

    // The menu sounds' file names: the fixed prefix and the extension.
    std::string SelectSoundName() const;
    std::string PressSoundName() const;
    std::string EditSoundName() const;

    VantorEngine::Engine* engine;
    VantorEngine::Log* log;
    VantorEngine::TimeManager* timeManager;
    VantorEngine::ShaderManager* shaderManager;
    VantorEngine::Controls* controls;
    VantorEngine::GUIManager* guiManager;
    GameSounds* gameSounds;
    std::string soundExtension;
    // Windows that can be double-clicked; their owners append to it.
    std::vector<VantorEngine::GUIWindow*> doubleClickTargets;
    // The attempt at a double click on clickTarget: when its first press
    // came, the button as the last update left it, the clicks completed
    // (pressed and let go), and whether a press of it waits for its release.
    float firstClickTime = -1.0f;
    // The first press's own time, when its event gave one (timed).
    VantorEngine::KeyTransition firstPress;
    bool mouseWasDown = false;
    int32_t clickCount = 0;
    bool releasePending = false;
    // Set for the one update in which a double click completed on clickTarget.
    bool doubleClicked = false;
    VantorEngine::GUIWindow* clickTarget = nullptr;
    std::map<VantorEngine::GUICursor*, int32_t> cursorHandles;
    std::map<VantorEngine::GUIFont*, int32_t> fontHandles;
    std::map<VantorEngine::GUIWindow*, int32_t> windowHandles;
    std::map<VantorEngine::GUIButton*, int32_t> buttonHandles;
    std::map<VantorEngine::GUICheckBox*, int32_t> checkBoxHandles;
    std::map<VantorEngine::GUIEditBox*, int32_t> editBoxHandles;
    std::map<VantorEngine::GUISlider*, int32_t> sliderHandles;

private:
    // The first target whose model is visible and which lies under the
    // pointer where the press was made; null when none does.
    VantorEngine::GUIWindow* TargetUnderPointer(const VantorEngine::KeyTransition& press);
    // Seconds from the first press to the change: by the events' own times
    // when both carry one on the same clock, otherwise by the frames that
    // read them.
    float SinceFirstPress(const VantorEngine::KeyTransition& change, float now) const;
    void PressTarget(const VantorEngine::KeyTransition& press, float now);
    void ReleaseTarget();
    void ApplySoundVolume();
};

} // namespace GameTools
