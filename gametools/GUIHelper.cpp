/*
 * Turns picture names into shader descriptions, has the GUI manager build widgets from them, and
 * remembers the handle of each object so that it can be destroyed by pointer. A create method runs
 * SetupShader, calls the manager, then passes the handle through Register; the matching destroy
 * method takes the handle back with TakeHandle. Double clicks are a separate path: Update hands
 * the frame's button changes to PressTarget and ReleaseTarget, which share clickTarget,
 * firstClickTime, clickCount and releasePending. The result in doubleClicked lasts until the next
 * Update, so readers must look at it in between.
 */
#include "gametools/GUIHelper.h"

#include "engine/Engine.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/TimeManager.h"
#include "engine/core/Timer.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUICursor.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/ShaderStage.h"
#include "gametools/GameSounds.h"

#include <algorithm>

namespace GameTools {

using VantorEngine::GUIWindow;
using VantorEngine::ShaderDescriptor;
using VantorEngine::Vector2;

namespace {

// The engine's blend factors: source alpha and inverse source alpha.
constexpr uint32_t BlendSourceAlpha = 4;
constexpr uint32_t BlendInverseSourceAlpha = 5;

// Sheet layout by kind: columns and rows.
void SheetOf(int32_t kind, uint32_t& columns, uint32_t& rows)
{
    // Negative kinds end up here too, so they are laid out like a still picture.
    if (kind <= 1) {
        columns = rows = 1;
    } else if (kind == 2) {
        columns = 2;
        rows = 1;
    } else if (kind <= 4) {
        // Kinds 3 and 4 share this layout; for 3 the fourth cell stays unused, because SetupShader
        // passes the frame count separately.
        columns = rows = 2;
    } else {
        // Eight cells, enough for kinds 5 to 8.
        columns = 4;
        rows = 2;
    }
}

// Looks the new object up in the manager's table and enters it in ours.
template <typename Object>
Object* Register(const std::map<int32_t, Object*>& table, int32_t handle, std::map<Object*, int32_t>& handles)
{
    // A handle that is not in the manager's table, such as one from a failed creation, gives null
    // and leaves our table unchanged.
    auto found = table.find(handle);
    if (found == table.end())
        return nullptr;
    // Assignment, not insert: if a new object lands at the address of one the manager removed by
    // itself, its handle replaces the stale one.
    handles[found->second] = handle;
    return found->second;
}

// The handle of an object made here, removed from our table; -1 when unknown.
template <typename Object>
int32_t TakeHandle(Object* object, std::map<Object*, int32_t>& handles)
{
    // The pointer is only compared, not followed, so an object unknown here does no harm to the
    // lookup.
    auto found = handles.find(object);
    if (found == handles.end())
        return -1;
    // Copied before the erase, which invalidates the iterator. With the entry gone, a second
    // destroy of the same pointer gets -1 and does not reach the manager.
    const int32_t handle = found->second;
    handles.erase(found);
    return handle;
}

} // namespace

// Copies the engine's subsystem pointers once, so they must be set before this object is made, and
// a later replacement in the engine is not noticed here. gameSounds may be null; the controls then
// keep the volume they were created with.
GUIHelper::GUIHelper(VantorEngine::Engine* engine, GameSounds* gameSounds, const std::string& soundExtension)
    : engine(engine), log(engine->log), timeManager(engine->timeManager), shaderManager(engine->shaderManager),
      controls(engine->controls), guiManager(engine->guiManager), gameSounds(gameSounds), soundExtension(soundExtension)
{}

// Only forgets the pointers and handles. No widget is destroyed, and those still alive can no
// longer be destroyed by pointer through this object.
GUIHelper::~GUIHelper()
{
    doubleClickTargets.clear();
    cursorHandles.clear();
    fontHandles.clear();
    windowHandles.clear();
    buttonHandles.clear();
    checkBoxHandles.clear();
    editBoxHandles.clear();
    sliderHandles.clear();
}

std::string GUIHelper::SelectSoundName() const
{
    // The dot is part of the fixed prefix, so the extension comes without one: "ogg" gives
    // "menusounds\button_select.ogg".
    return "menusounds\\button_select." + soundExtension;
}

std::string GUIHelper::PressSoundName() const
{
    return "menusounds\\button_press." + soundExtension;
}

std::string GUIHelper::EditSoundName() const
{
    return "menusounds\\edit." + soundExtension;
}

void GUIHelper::SetupShader(int32_t kind, ShaderDescriptor& descriptor, const std::string& picture,
                            const std::string& opacityPicture)
{
    // Must come first: the blending flag below is or-ed into the defaults, and the stage is added
    // to them.
    descriptor.SetDefault(shaderManager->log, shaderManager->memoryManager, shaderManager->fileManager,
                          shaderManager->timeManager, 0);
    // The opacity name alone decides on blending, before the picture is looked at. A description
    // without a picture can therefore be blended and still have no stage.
    if (!opacityPicture.empty()) {
        descriptor.flags |= ShaderDescriptor::AlphaBlending;
        descriptor.sourceBlend = BlendSourceAlpha;
        descriptor.destinationBlend = BlendInverseSourceAlpha;
    }
    if (picture.empty())
        return;
    uint32_t columns = 1, rows = 1;
    SheetOf(kind, columns, rows);
    // Same boundary as in SheetOf: what is laid out as a single cell is static, everything larger
    // is a sprite sheet.
    const uint32_t type = kind > 1 ? VantorEngine::ShaderStage::TypeSpriteSheet : VantorEngine::ShaderStage::TypeStatic;
    // "32bit": the picture carries its own alpha channel.
    const std::string opacity = opacityPicture.find("32bit") != std::string::npos ? std::string() : opacityPicture;
    // The kind doubles as the frame count: kind 3 passes 2 columns, 2 rows and 3 frames. The lower
    // bound of 0 keeps a negative kind from turning into a huge unsigned count.
    descriptor.AddStage(type, VantorEngine::ShaderStage::MipMaps, columns, rows, uint32_t(std::max(kind, 0)), 0.0f,
                        picture, opacity, 0);
}

VantorEngine::GUICursor* GUIHelper::CreateCursor(const std::string& picture, const std::string& opacityPicture,
                                                 float size)
{
    ShaderDescriptor descriptor;
    SetupShader(1, descriptor, picture, opacityPicture);
    // Register searches the table only after the manager has made the cursor. The table goes in by
    // reference, so the order in which the arguments are evaluated does not matter.
    return Register(guiManager->cursors, guiManager->CreateCursor(size, descriptor), cursorHandles);
}

VantorEngine::GUIFont* GUIHelper::CreateFont(const std::string& fontFile, const std::string& picture,
                                             const std::string& opacityPicture)
{
    ShaderDescriptor descriptor;
    SetupShader(1, descriptor, picture, opacityPicture);
    return Register(guiManager->fonts, guiManager->CreateFont(descriptor, fontFile), fontHandles);
}

GUIWindow* GUIHelper::CreateWindow(uint32_t flags, const Vector2& position, const Vector2& size,
                                   const std::string& picture, const std::string& opacityPicture, GUIWindow* parent)
{
    ShaderDescriptor descriptor;
    SetupShader(1, descriptor, picture, opacityPicture);
    // Windows are looked up in the manager's widgets table; the other kinds made here each use a
    // table of their own.
    return Register(guiManager->widgets, guiManager->CreateWindow(flags, position, size, descriptor, parent),
                    windowHandles);
}

VantorEngine::GUIButton* GUIHelper::CreateButton(bool fourFrames, uint32_t flags, const Vector2& position,
                                                 const Vector2& size, const std::string& picture,
                                                 const std::string& opacityPicture, GUIWindow* parent)
{
    ShaderDescriptor descriptor;
    // Both kinds use a 2 x 2 sheet, so fourFrames changes only the number of frames, not where
    // they lie in the picture.
    SetupShader(fourFrames ? 4 : 3, descriptor, picture, opacityPicture);
    const int32_t handle =
        guiManager->CreateButton(flags, position, size, descriptor, parent, SelectSoundName(), PressSoundName());
    VantorEngine::GUIButton* button = Register(guiManager->buttons, handle, buttonHandles);
    // Has to follow the creation, since the new button's sounds do not exist before it.
    ApplySoundVolume();
    return button;
}

VantorEngine::GUICheckBox* GUIHelper::CreateCheckBox(uint32_t flags, const Vector2& position, const Vector2& size,
                                                     const std::string& picture, const std::string& opacityPicture,
                                                     GUIWindow* parent)
{
    ShaderDescriptor descriptor;
    // Check boxes have no three-frame variant: their picture is a full 2 x 2 sheet.
    SetupShader(4, descriptor, picture, opacityPicture);
    const int32_t handle =
        guiManager->CreateCheckBox(flags, position, size, descriptor, parent, SelectSoundName(), PressSoundName());
    VantorEngine::GUICheckBox* checkBox = Register(guiManager->checkBoxes, handle, checkBoxHandles);
    ApplySoundVolume();
    return checkBox;
}

VantorEngine::GUIEditBox* GUIHelper::CreateEditBox(const Vector2& position, const Vector2& size,
                                                   VantorEngine::GUIFont* font, const Vector2& textOffset,
                                                   const VantorEngine::Color& textColor, float textHeight,
                                                   float visibleWidth, const std::string& picture,
                                                   const std::string& opacityPicture, GUIWindow* parent)
{
    ShaderDescriptor descriptor;
    SetupShader(1, descriptor, picture, opacityPicture);
    const int32_t handle = guiManager->CreateEditBox(position, size, descriptor, font, textOffset, textColor,
                                                     textHeight, visibleWidth, parent, EditSoundName());
    VantorEngine::GUIEditBox* editBox = Register(guiManager->editBoxes, handle, editBoxHandles);
    ApplySoundVolume();
    return editBox;
}

VantorEngine::GUISlider* GUIHelper::CreateSlider(const Vector2& position, const Vector2& size,
                                                 const std::string& trackPicture,
                                                 const std::string& trackOpacityPicture, const Vector2& trackStart,
                                                 const Vector2& trackEnd, const Vector2& thumbSize,
                                                 const std::string& thumbPicture,
                                                 const std::string& thumbOpacityPicture, GUIWindow* parent)
{
    ShaderDescriptor track;
    SetupShader(1, track, trackPicture, trackOpacityPicture);
    // Track and thumb need separate descriptions because the manager takes both in one call;
    // either may be blended without the other.
    ShaderDescriptor thumb;
    SetupShader(1, thumb, thumbPicture, thumbOpacityPicture);
    const int32_t handle = guiManager->CreateSlider(position, size, track, trackStart, trackEnd, thumbSize, thumb,
                                                    parent, PressSoundName());
    VantorEngine::GUISlider* slider = Register(guiManager->sliders, handle, sliderHandles);
    ApplySoundVolume();
    return slider;
}

// Sets the volume to its current value again, which passes it on to the sounds of a control just
// created. Each create method that names a sound ends with this call.
void GUIHelper::ApplySoundVolume()
{
    if (gameSounds)
        gameSounds->SetSoundVolume(gameSounds->soundVolume);
}

// The pattern of all the destroy methods: the entry leaves our table first, and the manager is
// called only if there was one. The test is >= 0 because 0 counts as a handle and only -1 means
// unknown.
void GUIHelper::DestroyCursor(VantorEngine::GUICursor* cursor)
{
    if (!cursor)
        return;
    const int32_t handle = TakeHandle(cursor, cursorHandles);
    if (handle >= 0)
        guiManager->DestroyCursor(handle);
}

void GUIHelper::DestroyFont(VantorEngine::GUIFont* font)
{
    if (!font)
        return;
    const int32_t handle = TakeHandle(font, fontHandles);
    if (handle >= 0)
        guiManager->DestroyFont(handle);
}

void GUIHelper::DestroyWindow(GUIWindow* window)
{
    if (!window)
        return;
    // doubleClickTargets is not touched here. A window listed there must be taken out with
    // RemoveDoubleClickTarget as well, because TargetUnderPointer follows each listed pointer.
    const int32_t handle = TakeHandle(window, windowHandles);
    if (handle >= 0)
        guiManager->DestroyWindow(handle);
}

void GUIHelper::DestroyButton(VantorEngine::GUIButton* button)
{
    if (!button)
        return;
    const int32_t handle = TakeHandle(button, buttonHandles);
    if (handle >= 0)
        guiManager->DestroyButton(handle);
}

void GUIHelper::DestroyCheckBox(VantorEngine::GUICheckBox* checkBox)
{
    if (!checkBox)
        return;
    const int32_t handle = TakeHandle(checkBox, checkBoxHandles);
    if (handle >= 0)
        guiManager->DestroyCheckBox(handle);
}

void GUIHelper::DestroyEditBox(VantorEngine::GUIEditBox* editBox)
{
    if (!editBox)
        return;
    const int32_t handle = TakeHandle(editBox, editBoxHandles);
    if (handle >= 0)
        guiManager->DestroyEditBox(handle);
}

void GUIHelper::DestroySlider(VantorEngine::GUISlider* slider)
{
    if (!slider)
        return;
    const int32_t handle = TakeHandle(slider, sliderHandles);
    if (handle >= 0)
        guiManager->DestroySlider(handle);
}

GUIWindow* GUIHelper::TargetUnderPointer(const VantorEngine::KeyTransition& press)
{
    // Where the press was made, not where the hover flags of the last update
    // have the pointer: a press that comes with the pointer's move onto a
    // target (a quick hand, a slow frame) is on that target, and one whose
    // pointer has left since is still on it.
    const VantorEngine::Vector2 pointer = guiManager->PointerAt(press);
    // Where targets overlap, the one appended first wins, whatever is drawn on top. Null entries
    // and windows without a model are skipped.
    for (GUIWindow* window : doubleClickTargets) {
        if (window && window->model && (window->model->flags & VantorEngine::ModelFlags::Visible) &&
            window->Contains(pointer))
            return window;
    }
    return nullptr;
}

void GUIHelper::Update()
{
    doubleClicked = false;
    // One time serves the whole frame, so two presses without times of their own in one frame
    // count as 0 seconds apart.
    const float now = timeManager->defaultTimer->GetTime();
    // The button is read once a frame, and a frame may hold a whole click or
    // more, or the end of one and the start of the next: each press and
    // release it held counts, in the order they came.
    const std::vector<VantorEngine::KeyTransition> changes = controls->KeyTransitions("MOUSE1");
    // Down, up, down, up on one target within a single frame is a full double click: clickCount
    // goes 0, 1, then 2 at the last release, which sets doubleClicked.
    for (const VantorEngine::KeyTransition& change : changes) {
        if (change.down)
            PressTarget(change, now);
        else
            ReleaseTarget();
    }
    const bool held = controls->IsKeyHeld("MOUSE1");
    // A button no longer reported down without a release read (the input
    // held back after a window closed on a key) counts as let go now.
    if (changes.empty() && mouseWasDown && !held)
        ReleaseTarget();
    // Stored last, because the test above needs the state left by the previous update.
    mouseWasDown = held;
}

float GUIHelper::SinceFirstPress(const VantorEngine::KeyTransition& change, float now) const
{
    // Times on different clocks cannot be subtracted, hence the comparison of clocks. Stamps of
    // 10000 and 10400 ms give 0.4 seconds. The signed conversion lets a change stamped before the
    // first press come out negative.
    if (change.timed && firstPress.timed && change.clock == firstPress.clock)
        return float(int32_t(change.timeMs - firstPress.timeMs)) / 1000.0f;
    // Only as fine as the frames: both times are those of the updates that read the changes.
    return now - firstClickTime;
}

void GUIHelper::PressTarget(const VantorEngine::KeyTransition& press, float now)
{
    GUIWindow* target = TargetUnderPointer(press);
    if (!target) {
        // A press beside all targets ends the attempt. Clearing releasePending makes its release
        // count for nothing, so clicks before and after it cannot pair up.
        clickTarget = nullptr;
        firstClickTime = -1.0f;
        clickCount = 0;
        releasePending = false;
        return;
    }
    // The first click must be complete and on the same target. With the first press at 10.0, one
    // at 10.5 is the second; one at 10.7 is too late and opens a new attempt, which a press at
    // 11.0 can still complete.
    const bool second = target == clickTarget && clickCount == 1 && firstClickTime >= 0.0f &&
                        SinceFirstPress(press, now) < DoubleClickSeconds;
    if (!second) {
        clickTarget = target;
        firstClickTime = now;
        firstPress = press;
        clickCount = 0;
    }
    // Set for first and second presses alike, since both need a release to count.
    releasePending = true;
}

// Counts one click when a press on a target is let go. Where the pointer is by then is not
// checked, so dragging off the target before the release still counts.
void GUIHelper::ReleaseTarget()
{
    if (!releasePending)
        return;
    releasePending = false;
    // The time ran from press to press: however long the second press is
    // held, its release completes the double click.
    if (firstClickTime < 0.0f)
        return;
    // The first release stops here with a count of 1 and leaves firstClickTime running for the
    // second press.
    if (++clickCount < 2)
        return;
    clickCount = 0;
    doubleClicked = true;
    // Ends the attempt, so a third quick press starts a new one instead of pairing with the
    // second. clickTarget is kept, to tell the reader of doubleClicked which window was meant.
    firstClickTime = -1.0f;
}

void GUIHelper::RemoveDoubleClickTarget(GUIWindow* window)
{
    if (!window)
        return;
    // A window appended twice needs two calls. The erase keeps the order of the rest, on which the
    // choice between overlapping targets depends.
    auto found = std::find(doubleClickTargets.begin(), doubleClickTargets.end(), window);
    if (found != doubleClickTargets.end())
        doubleClickTargets.erase(found);
}

} // namespace GameTools
