/*
 * Creates and destroys the interface's objects and drives them through a frame. All kinds draw
 * handles from one pool, and a control is entered under the same handle in widgets and in the maps
 * of its own kinds, so creation, destruction and the destructor must keep those maps in step.
 * Update runs the cursors, the left button's changes, the widgets and the font flushes, in that
 * order. Window text goes through font copies picked by depth, which Update removes once they go
 * unused.
 */
#include "engine/gui/GUIManager.h"

#include "engine/core/Controls.h"
#include "engine/gui/GUIButton.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUICursor.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIFont.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ShaderDescriptor.h"

#include <cmath>

namespace VantorEngine {

GUIManager::GUIManager(Log* log, MemoryManager* memoryManager, FileManager* fileManager, Window* window,
                       TimeManager* timeManager, CameraManager* cameraManager, ShaderManager* shaderManager,
                       ModelManager* modelManager, Controls* controls, SoundManager* soundManager)
    : log(log), memoryManager(memoryManager), fileManager(fileManager), window(window), timeManager(timeManager),
      cameraManager(cameraManager), shaderManager(shaderManager), modelManager(modelManager),
      soundManager(soundManager), controls(controls)
{
    // The camera is made first because the cursor below, and later the fonts and widgets, are
    // handed its pointer.
    camera = cameraManager->CreateCamera(true);
    camera->nearPlane = 500.0f;
    camera->farPlane = -500.0f;
    // The application sets the extent of GUI space; until it does, the
    // interface space is the standard 800 x 600.
    camera->width = 800.0f;
    camera->height = 600.0f;
    // With no freed handles and the count at 0, the cursor created below gets handle 0.
    nextHandle = 0;
    ShaderDescriptor descriptor;
    descriptor.SetDefault(log, memoryManager, fileManager, timeManager, 0);
    defaultCursor = CreateCursor(1.0f, descriptor);
    // Hiding touches the model's flag alone: the cursor stays in the map, so Update still moves it
    // and the widgets still get its position.
    cursors[defaultCursor]->model->flags &= ~ModelFlags::Visible;
}

// An object that sits in several maps is deleted through its most specific map, which first takes
// it out of the broader ones. Otherwise a check box would be deleted three times: as check box, as
// button and as widget.
GUIManager::~GUIManager()
{
    for (auto& [handle, cursor] : cursors)
        delete cursor;
    cursors.clear();
    for (auto& [handle, font] : fonts)
        delete font;
    fonts.clear();
    for (auto& [handle, font] : windowFonts)
        delete font;
    windowFonts.clear();
    for (auto& [handle, checkBox] : checkBoxes) {
        widgets.erase(handle);
        buttons.erase(handle);
        delete checkBox;
    }
    checkBoxes.clear();
    for (auto& [handle, button] : buttons) {
        widgets.erase(handle);
        delete button;
    }
    buttons.clear();
    for (auto& [handle, editBox] : editBoxes) {
        widgets.erase(handle);
        delete editBox;
    }
    editBoxes.clear();
    for (auto& [handle, slider] : sliders) {
        widgets.erase(handle);
        delete slider;
    }
    sliders.clear();
    // Only plain windows are left by now. Parents and children may go in either order, since
    // GUIWindow::Release unlinks both sides.
    for (auto& [handle, widget] : widgets)
        delete widget;
    widgets.clear();
    // The camera goes last, after the objects that were given its pointer.
    cameraManager->DestroyCamera(camera);
}

// Last freed, first reused: after handles 1 and then 2 are freed, the next objects get 2, then 1,
// and then nextHandle counts on. A handle kept after its object is gone may therefore name a new
// object, even one of another kind.
int32_t GUIManager::TakeHandle()
{
    if (!freeHandles.empty()) {
        const int32_t handle = freeHandles.back();
        freeHandles.pop_back();
        return handle;
    }
    return nextHandle++;
}

// Must run once per destroyed object: a handle put back twice would be given to two objects.
void GUIManager::FreeHandle(int32_t handle)
{
    freeHandles.push_back(handle);
}

int32_t GUIManager::CreateCursor(float size, const ShaderDescriptor& descriptor)
{
    const int32_t handle = TakeHandle();
    auto* cursor =
        new GUICursor(log, memoryManager, window, cameraManager, shaderManager, modelManager, controls, camera);
    cursor->Init(size, descriptor);
    cursors[handle] = cursor;
    return handle;
}

// A handle that belongs to another kind is not found here, so nothing is deleted and the handle
// does not go back to the pool.
void GUIManager::DestroyCursor(int32_t handle)
{
    const auto found = cursors.find(handle);
    if (found == cursors.end())
        return;
    delete found->second;
    cursors.erase(found);
    FreeHandle(handle);
}

// A font whose file cannot be read still gets a handle, because Load logs the failure instead of
// throwing.
int32_t GUIManager::CreateFont(const ShaderDescriptor& descriptor, const std::string& fileName)
{
    const int32_t handle = TakeHandle();
    auto* font = new GUIFont(log, memoryManager, fileManager, modelManager, shaderManager, camera);
    font->Load(fileName, descriptor);
    fonts[handle] = font;
    return handle;
}

void GUIManager::DestroyFont(int32_t handle)
{
    const auto found = fonts.find(handle);
    if (found == fonts.end())
        return;
    delete found->second;
    fonts.erase(found);
    FreeHandle(handle);
}

// The new window enters itself in the parent's child list, but the widgets map owns it. Destroying
// the parent leaves it alive under its handle, as a window without parent.
int32_t GUIManager::CreateWindow(uint32_t flags, const Vector2& position, const Vector2& size,
                                 const ShaderDescriptor& descriptor, GUIWindow* parent)
{
    const int32_t handle = TakeHandle();
    widgets[handle] = new GUIWindow(modelManager, log, memoryManager, shaderManager, controls, camera, flags, position,
                                    size, descriptor, parent);
    return handle;
}

void GUIManager::DestroyWindow(int32_t handle)
{
    const auto found = widgets.find(handle);
    if (found == widgets.end())
        return;
    delete found->second;
    widgets.erase(found);
    FreeHandle(handle);
}

int32_t GUIManager::CreateButton(uint32_t flags, const Vector2& position, const Vector2& size,
                                 const ShaderDescriptor& descriptor, GUIWindow* parent,
                                 const std::string& selectSoundName, const std::string& pressSoundName)
{
    const int32_t handle = TakeHandle();
    auto* button = new GUIButton(modelManager, log, memoryManager, shaderManager, controls, camera, soundManager, flags,
                                 position, size, descriptor, parent, selectSoundName, pressSoundName);
    // This points at the member itself, which Update refills in place, so the address stays good
    // as long as the manager lives.
    button->pointerChanges = &pointerChanges;
    widgets[handle] = button;
    buttons[handle] = button;
    return handle;
}

void GUIManager::DestroyButton(int32_t handle)
{
    const auto found = buttons.find(handle);
    // A check box is found in buttons too, but deleting it here would leave its checkBoxes entry
    // pointing at freed memory. DestroyCheckBox clears all three maps.
    if (found == buttons.end() || checkBoxes.count(handle))
        return;
    delete found->second;
    buttons.erase(found);
    widgets.erase(handle);
    FreeHandle(handle);
}

int32_t GUIManager::CreateCheckBox(uint32_t flags, const Vector2& position, const Vector2& size,
                                   const ShaderDescriptor& descriptor, GUIWindow* parent,
                                   const std::string& selectSoundName, const std::string& pressSoundName)
{
    const int32_t handle = TakeHandle();
    auto* checkBox = new GUICheckBox(modelManager, log, memoryManager, shaderManager, controls, camera, soundManager,
                                     flags, position, size, descriptor, parent, selectSoundName, pressSoundName);
    checkBox->pointerChanges = &pointerChanges;
    // One object, three entries: widgets brings it the frame update, buttons includes it in
    // Update's click test, and checkBoxes tells it from a plain button when it is destroyed.
    widgets[handle] = checkBox;
    buttons[handle] = checkBox;
    checkBoxes[handle] = checkBox;
    return handle;
}

void GUIManager::DestroyCheckBox(int32_t handle)
{
    const auto found = checkBoxes.find(handle);
    if (found == checkBoxes.end())
        return;
    delete found->second;
    checkBoxes.erase(found);
    buttons.erase(handle);
    widgets.erase(handle);
    FreeHandle(handle);
}

int32_t GUIManager::CreateEditBox(const Vector2& position, const Vector2& size, const ShaderDescriptor& descriptor,
                                  GUIFont* font, const Vector2& textOffset, const Color& textColor, float textHeight,
                                  float visibleWidth, GUIWindow* parent, const std::string& editSoundName)
{
    const int32_t handle = TakeHandle();
    auto* editBox = new GUIEditBox(modelManager, log, memoryManager, shaderManager, controls, camera, soundManager,
                                   timeManager, position, size, descriptor, font, textOffset, textColor, textHeight,
                                   visibleWidth, parent, editSoundName);
    widgets[handle] = editBox;
    editBoxes[handle] = editBox;
    return handle;
}

void GUIManager::DestroyEditBox(int32_t handle)
{
    const auto found = editBoxes.find(handle);
    if (found == editBoxes.end())
        return;
    delete found->second;
    editBoxes.erase(found);
    widgets.erase(handle);
    FreeHandle(handle);
}

int32_t GUIManager::CreateSlider(const Vector2& position, const Vector2& size, const ShaderDescriptor& trackDescriptor,
                                 const Vector2& trackStart, const Vector2& trackEnd, const Vector2& thumbSize,
                                 const ShaderDescriptor& thumbDescriptor, GUIWindow* parent,
                                 const std::string& slideSoundName)
{
    const int32_t handle = TakeHandle();
    auto* slider =
        new GUISlider(modelManager, log, memoryManager, shaderManager, controls, camera, soundManager, position, size,
                      trackDescriptor, trackStart, trackEnd, thumbSize, thumbDescriptor, parent, slideSoundName);
    slider->pointerChanges = &pointerChanges;
    widgets[handle] = slider;
    sliders[handle] = slider;
    return handle;
}

void GUIManager::DestroySlider(int32_t handle)
{
    const auto found = sliders.find(handle);
    if (found == sliders.end())
        return;
    delete found->second;
    sliders.erase(found);
    widgets.erase(handle);
    FreeHandle(handle);
}

void GUIManager::Update()
{
    // A copy nobody drew with since the last flush has had its last frame.
    for (auto it = windowFonts.begin(); it != windowFonts.end();) {
        // Because of this pruning, a handle from GetWindowFont may be gone after the next Update
        // and should be asked for again every frame.
        if (it->second->count == 0) {
            delete it->second;
            // The handle is read before erase, which invalidates the iterator and returns the next
            // entry to visit.
            FreeHandle(it->first);
            it = windowFonts.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [handle, cursor] : cursors)
        cursor->Update();
    // Comes after the cursors have moved and before the position is read: a change without a place
    // moves the default cursor again through FollowMouse, and the widgets should see that latest
    // position. The list must also be filled before the controls that point to it are updated.
    pointerChanges = PointerChanges();
    const Vector2 cursorPosition = GetCursorPosition();
    for (auto& [handle, widget] : widgets)
        widget->Update(cursorPosition);
    // The windows read a click in the next frame and open or close what it
    // asks then: the keys pressed after it wait until that is in front.
    for (const auto& [handle, button] : buttons)
        if (button->clicks > 0) {
            // One clicked button, check boxes included, is enough to hold the keys, so the search
            // stops here.
            controls->HoldKeysAfterClick();
            break;
        }
    // Flushing comes last so that text queued during the widget updates still belongs to this
    // frame.
    for (auto& [handle, font] : fonts)
        font->Flush();
    for (auto& [handle, font] : windowFonts)
        font->Flush();
}

// Copies are matched by source font and depth, not by window. A copy's sort key is the window's
// depth less TextInFront, so adding that back must give the window's depth; the tolerance absorbs
// float rounding. A window that moves to another depth gets another copy with its next text, and
// the old one lapses in Update if nothing else draws with it.
int32_t GUIManager::GetWindowFont(GUIFont* font, GUIWindow* window)
{
    const float windowDepth = window->GetDepth();
    // Handles start at 0, which leaves -1 free to mean no match.
    int32_t match = -1;
    for (const auto& [handle, copy] : windowFonts)
        if (copy->source == font && std::fabs(copy->model->sortKey + GUIWindow::TextInFront - windowDepth) < 0.0001f)
            match = handle;
    if (match >= 0)
        return match;
    const int32_t handle = TakeHandle();
    auto* copy = new GUIFont();
    copy->CopyFrom(font);
    // A smaller sort key lies further in front, as in GUIWindow::SetLayer.
    copy->model->sortKey = windowDepth - GUIWindow::TextInFront;
    windowFonts[handle] = copy;
    return handle;
}

void GUIManager::DrawAt(GUIWindow* window, GUIFont* font, const Vector2& position, const Color& color,
                        const std::u16string& text)
{
    // GetWindowFont returns a key that is in the map, so this lookup cannot insert a null font.
    windowFonts[GetWindowFont(font, window)]->DrawText(position, color, text);
}

void GUIManager::DrawText(GUIWindow* window, GUIFont* font, const Vector2& offset, const Color& color,
                          const std::u16string& text)
{
    // Returning this early also means that a hidden window makes no font copy and keeps none
    // alive.
    if (!window->IsShown())
        return;
    DrawAt(window, font, window->GetAbsolutePosition() + offset, color, text);
}

// Half of the spare room goes before the text: a text 80 wide in a window 200 wide starts at 60.
// One 300 wide starts at -50 and sticks out equally on both sides.
void GUIManager::DrawTextCentered(GUIWindow* window, GUIFont* font, bool centreX, bool centreY, const Vector2& offset,
                                  const Color& color, const std::u16string& text)
{
    if (!window->IsShown())
        return;
    Vector2 at = offset;
    if (centreX)
        at.x = (window->size.x - font->GetTextWidth(text)) * 0.5f;
    if (centreY)
        at.y = (window->size.y - font->height) * 0.5f;
    DrawAt(window, font, window->GetAbsolutePosition() + at, color, text);
}

Vector2 GUIManager::GetCursorPosition() const
{
    const auto found = cursors.find(defaultCursor);
    return found != cursors.end() ? found->second->GetPosition() : Vector2(0.0f, 0.0f);
}

// Unlike GetCursorPosition this moves the cursor, so later reads in the same frame return the new
// place.
Vector2 GUIManager::FollowMouse()
{
    const auto found = cursors.find(defaultCursor);
    if (found == cursors.end())
        return Vector2(0.0f, 0.0f);
    found->second->Update();
    return found->second->GetPosition();
}

// A change with a place is converted from client coordinates by the default cursor, so without
// that cursor the place cannot be used and FollowMouse gives (0, 0).
Vector2 GUIManager::PointerAt(const KeyTransition& change)
{
    const auto found = cursors.find(defaultCursor);
    if (!change.placed || found == cursors.end())
        return FollowMouse();
    return found->second->FromClient(Vector2(static_cast<float>(change.x), static_cast<float>(change.y)));
}

// Both halves of a quick click survive a slow frame: a press at A and a release at B, read
// together, give a down entry at A followed by an up entry at B.
std::vector<GUIPointerChange> GUIManager::PointerChanges()
{
    std::vector<GUIPointerChange> changes;
    for (const KeyTransition& transition : controls->KeyTransitions("MOUSE1")) {
        GUIPointerChange change;
        change.down = transition.down;
        change.at = PointerAt(transition);
        changes.push_back(change);
    }
    return changes;
}

} // namespace VantorEngine
