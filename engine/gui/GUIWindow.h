#pragma once
// One window of the engine's interface: a textured quad drawn by the model
// manager, placed in GUI space (origin bottom-left, y up, one unit a virtual
// pixel) and linked into a tree. A child sits relative to its parent's
// absolute position, is shown only while its parent is, and is drawn in front
// of it: the model's sort key is the window's depth, and more negative depths
// are drawn later.
//
// Windows are made and destroyed by the GUI manager; it updates each one
// every frame with the cursor position. Owners change the public state
// directly (Visible in flags, then UpdateVisibility; position, size,
// rotation) and read hovered.
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/gui/GUIPointerChange.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace VantorEngine {

class Camera;
class Controls;
class Log;
class MemoryManager;
class Model;
class ModelManager;
class ShaderDescriptor;
class ShaderManager;

class GUIWindow {
public:
    // Depths the GUI uses: roots by depth flag, text in front of a window,
    // text drawn straight with a font, and the cursors.
    static constexpr float RootDepth = -3.0f;
    static constexpr float BackDepth = -1.0f;
    static constexpr float MiddleDepth = -5.0f;
    static constexpr float FrontDepth = -10.0f;
    static constexpr float TextInFront = 0.005f;
    static constexpr float LayerStep = 0.01f;

    // A released window that owns no model yet; Create makes it live.
    GUIWindow();
    GUIWindow(ModelManager* modelManager, Log* log, MemoryManager* memoryManager, ShaderManager* shaderManager,
              Controls* controls, Camera* camera, uint32_t flags, const Vector2& position, const Vector2& size,
              const ShaderDescriptor& descriptor, GUIWindow* parent);
    virtual ~GUIWindow();
    GUIWindow(const GUIWindow&) = delete;
    GUIWindow& operator=(const GUIWindow&) = delete;

    // The construction steps on a window made with the default constructor.
    void Create(ModelManager* modelManager, Log* log, MemoryManager* memoryManager, ShaderManager* shaderManager,
                Controls* controls, Camera* camera, uint32_t flags, const Vector2& position, const Vector2& size,
                const ShaderDescriptor& descriptor, GUIWindow* parent);
    // Detaches from the parent, orphans the children, deletes the quad; only
    // the first call acts.
    void Release();

    // Hover (strictly inside) and the quad's world matrix; nothing while hidden.
    virtual void Update(const Vector2& cursor);
    // Stores the layer; the depth of this window and its whole subtree follows.
    virtual void SetLayer(int32_t newLayer);
    // The colour of all four vertices.
    virtual void SetColor(const Color& color);

    // The model's visible flag for this window and its descendants.
    void UpdateVisibility();
    // Adds flags; nothing at all when any of them is already set.
    void SetFlags(uint32_t newFlags);
    // Makes child a child of parent, or a root when parent is null.
    static void AttachChild(GUIWindow* parent, GUIWindow* child);
    // Removes child from parent's list only.
    static void DetachChild(GUIWindow* parent, GUIWindow* child);
    void FlipTextureV();
    void FlipTextureU();
    // Replaces the quad by a copy of another model, or by a model file.
    void SetModel(const Model* source);
    void LoadModel(const std::string& fileName);
    void SetShader(const ShaderDescriptor& descriptor);
    // The parent's absolute position; (0, 0) for a root.
    Vector2 GetParentPosition() const;
    Vector2 GetAbsolutePosition() const;
    // The sort key of the model: the window's depth.
    float GetDepth() const;
    void SetDepth(float depth);
    bool IsShown() const;
    // Whether the point lies strictly inside the window (what hover means).
    bool Contains(const Vector2& point) const;

    bool released = true;
    Log* log = nullptr;
    MemoryManager* memoryManager = nullptr;
    ShaderManager* shaderManager = nullptr;
    ModelManager* modelManager = nullptr;
    Controls* controls = nullptr;
    uint32_t flags = 0;
    Vector2 position{0.0f, 0.0f};
    Vector2 size{0.0f, 0.0f};
    float rotation = 0.0f;
    bool autoTransform = true;
    GUIWindow* parent = nullptr;
    std::list<GUIWindow*> children;
    int32_t layer = 1;
    bool hovered = false;
    bool focused = false;
    Model* model = nullptr;
    // The frame's presses and releases of the left button, each where it
    // was made: the GUI manager's, given to the controls it makes (buttons,
    // check boxes, sliders); none for other windows.
    const std::vector<GUIPointerChange>* pointerChanges = nullptr;

private:
    void FlipTexture(uint32_t coordinate);
    void ReplaceModel(Model* replacement, Camera* camera, uint32_t oldFlags, float depth);
};

} // namespace VantorEngine
