/*
 * Draws a window as a textured unit square and keeps windows in a tree. Positions are relative to
 * the parent and summed on demand, while depth and visibility are pushed down the tree into each
 * model's sort key and Visible flag, so changes to them must go through the methods that pass them
 * on. Create builds the model and links the window to its parent; Release undoes both. Parents do
 * not own their children. Update turns position, size and rotation into the model's world matrix.
 */
#include "engine/gui/GUIWindow.h"

#include "engine/core/Matrix4.h"
#include "engine/gui/GUIWindowFlags.h"
#include "engine/render/CameraManager.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/VertexBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace VantorEngine {

namespace {

// Static vertices, vertex colours, draw class B, the owner keeps the sort key.
constexpr uint32_t QuadFlags = 0xC31;
// Byte offset of the texture coordinate in a coloured vertex.
constexpr uint32_t TextureOffset = 28;

} // namespace

// Serves windows held as members, such as the slider's thumb, which are set up later through
// Create.
GUIWindow::GUIWindow() = default;

GUIWindow::GUIWindow(ModelManager* newModelManager, Log* newLog, MemoryManager* newMemoryManager,
                     ShaderManager* newShaderManager, Controls* newControls, Camera* camera, uint32_t newFlags,
                     const Vector2& newPosition, const Vector2& newSize, const ShaderDescriptor& descriptor,
                     GUIWindow* newParent)
{
    Create(newModelManager, newLog, newMemoryManager, newShaderManager, newControls, camera, newFlags, newPosition,
           newSize, descriptor, newParent);
}

GUIWindow::~GUIWindow()
{
    Release();
}

void GUIWindow::Create(ModelManager* newModelManager, Log* newLog, MemoryManager* newMemoryManager,
                       ShaderManager* newShaderManager, Controls* newControls, Camera* camera, uint32_t newFlags,
                       const Vector2& newPosition, const Vector2& newSize, const ShaderDescriptor& descriptor,
                       GUIWindow* newParent)
{
    // Lets a window be created a second time without leaking its old model or staying in its old
    // parent's list.
    Release();
    modelManager = newModelManager;
    log = newLog;
    memoryManager = newMemoryManager;
    shaderManager = newShaderManager;
    controls = newControls;
    released = false;

    // The unit square, its texture coordinates equal to its positions, drawn
    // as one strip of two triangles.
    model = modelManager->CreateModel(QuadFlags, 4, camera);
    model->SetSurface(0, 4, shaderManager->Register(descriptor));
    const uint32_t indices[4] = {0, 1, 2, 3};
    model->surfaces[0]->indexBuffer->SetIndices(4, indices);
    // In strip order, corners 0, 1, 2 form one triangle and 1, 2, 3 the other, which together
    // cover the square.
    const float corners[4][2] = {{1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}};
    VertexBuffer* vertices = model->vertexBuffer.get();
    auto* bytes = static_cast<uint8_t*>(vertices->Lock(0, 4));
    for (int i = 0; i < 4; ++i) {
        // Position and then a normal along z, 24 bytes in all; the texture coordinate follows at
        // byte 28.
        const float xyz[6] = {corners[i][0], corners[i][1], 0.0f, 0.0f, 0.0f, 1.0f};
        uint8_t* vertex = bytes + static_cast<size_t>(i) * vertices->VertexSize();
        std::memcpy(vertex, xyz, sizeof xyz);
        std::memcpy(vertex + TextureOffset, corners[i], sizeof corners[i]);
    }
    vertices->Unlock();
    model->surfaces[0]->UpdateTriangleCount();

    // SetFlags ignores a call that repeats a set flag, so old flags have to go first. It also has
    // to run after the vertices are written, because the flip flags rewrite their texture
    // coordinates.
    flags = 0;
    SetFlags(newFlags);
    // Set before AttachChild, which derives the depth from it.
    layer = 1;
    AttachChild(newParent, this);
    position = newPosition;
    size = newSize;
    rotation = 0.0f;
    autoTransform = true;
    hovered = false;
    focused = false;
}

// Children outlive their parent and become windows without one. Their visibility is worked out
// again, so a child that was hidden only through this window shows again.
void GUIWindow::Release()
{
    if (released)
        return;
    if (parent)
        DetachChild(parent, this);
    for (GUIWindow* child : children) {
        child->parent = nullptr;
        if (!(child->flags & GUIWindowFlags::DepthFlags))
            child->SetDepth(RootDepth);
        child->UpdateVisibility();
    }
    children.clear();
    modelManager->DeleteModel(model);
    model = nullptr;
    released = true;
    parent = nullptr;
}

Vector2 GUIWindow::GetParentPosition() const
{
    return parent ? parent->GetAbsolutePosition() : Vector2(0.0f, 0.0f);
}

// A window at (10, 5) whose parent is at (100, 50) comes out at (110, 55). Rotation and size of
// the ancestors play no part.
Vector2 GUIWindow::GetAbsolutePosition() const
{
    Vector2 absolute = position;
    for (const GUIWindow* ancestor = parent; ancestor; ancestor = ancestor->parent)
        absolute += ancestor->position;
    return absolute;
}

float GUIWindow::GetDepth() const
{
    return model ? model->sortKey : 0.0f;
}

// Changes this window alone; SetLayer is what carries a depth on to the children.
void GUIWindow::SetDepth(float depth)
{
    if (model)
        model->sortKey = depth;
}

bool GUIWindow::IsShown() const
{
    return model && (model->flags & ModelFlags::Visible);
}

// The edges do not count: at x 100 and 50 wide, 100 and 150 are outside and 100.5 is inside. A
// window of zero size contains nothing, and rotation is ignored.
bool GUIWindow::Contains(const Vector2& point) const
{
    const Vector2 absolute = GetAbsolutePosition();
    return absolute.x < point.x && point.x < absolute.x + size.x && absolute.y < point.y &&
           point.y < absolute.y + size.y;
}

void GUIWindow::Update(const Vector2& cursor)
{
    if (!IsShown())
        return;
    hovered = Contains(cursor);
    // Without autoTransform the world matrix is left as its owner set it.
    if (!autoTransform)
        return;
    const Vector2 absolute = GetAbsolutePosition();
    // A later step multiplies from the left. A rotated quad is turned about
    // its own centre while it is still the unit square, then stretched.
    Matrix4 world;
    world.SetIdentity();
    // Since the turn comes before the stretch, a quarter turn still fills the window's rectangle,
    // whatever its proportions.
    if (std::fabs(rotation) >= 0.0001f) {
        world = Matrix4::Translation(Vector3(-0.5f, -0.5f, 0.0f)) * world;
        world = Matrix4::RotationZ(rotation) * world;
        world = Matrix4::Translation(Vector3(0.5f, 0.5f, 0.0f)) * world;
    }
    world = Matrix4::Scaling(Vector3(size.x, size.y, 1.0f)) * world;
    // With size (200, 50) at (10, 20), the corner (1, 1) is stretched to (200, 50) and lands at
    // (210, 70).
    world = Matrix4::Translation(Vector3(absolute.x, absolute.y, 0.0f)) * world;
    model->world = world;
    if (model->octree)
        model->octree->SetTransform(world);
}

// Every layer lies one LayerStep in front of the one before, counted from the parent: a child on
// layer 2 sits two steps in front. The children then repeat the sum from this window's new depth.
// Without a parent the layer is stored but moves nothing.
void GUIWindow::SetLayer(int32_t newLayer)
{
    layer = newLayer;
    if (parent)
        SetDepth(parent->GetDepth() - LayerStep * static_cast<float>(layer));
    for (GUIWindow* child : children)
        child->SetLayer(child->layer);
}

void GUIWindow::SetColor(const Color& color)
{
    if (model && model->vertexBuffer)
        model->vertexBuffer->SetColor(color);
}

// A window shows when its own flag is set and its parent shows. The model is settled before the
// children, which read it through IsShown. The flag itself is kept, so a child returns together
// with its parent.
void GUIWindow::UpdateVisibility()
{
    if (model) {
        const bool shown = (flags & GUIWindowFlags::Visible) && (!parent || parent->IsShown());
        if (shown)
            model->flags |= ModelFlags::Visible;
        else
            model->flags &= ~ModelFlags::Visible;
    }
    for (GUIWindow* child : children)
        child->UpdateVisibility();
}

// A call that shares even one bit with the flags already set does nothing at all, so repeating a
// flip flag does not flip the texture back. Depth flags move only a window without parent, and the
// rearmost one given wins.
void GUIWindow::SetFlags(uint32_t newFlags)
{
    if (flags & newFlags)
        return;
    flags |= newFlags;
    if (newFlags & GUIWindowFlags::Visible)
        UpdateVisibility();
    if (!parent) {
        if (newFlags & GUIWindowFlags::DepthBack)
            SetDepth(BackDepth);
        else if (newFlags & GUIWindowFlags::DepthMiddle)
            SetDepth(MiddleDepth);
        else if (newFlags & GUIWindowFlags::DepthFront)
            SetDepth(FrontDepth);
    }
    if (newFlags & GUIWindowFlags::FlipV)
        FlipTextureV();
    if (newFlags & GUIWindowFlags::FlipU)
        FlipTextureU();
}

// A null parent makes the child a root window. Under a parent the child loses its depth flags,
// because its depth then comes from its layer.
void GUIWindow::AttachChild(GUIWindow* newParent, GUIWindow* child)
{
    if (child->parent)
        DetachChild(child->parent, child);
    child->parent = newParent;
    if (newParent) {
        newParent->children.push_back(child);
        for (uint32_t depthFlag :
             {GUIWindowFlags::DepthBack, GUIWindowFlags::DepthMiddle, GUIWindowFlags::DepthFront}) {
            if (child->flags & depthFlag) {
                child->flags &= ~depthFlag;
                child->SetDepth(RootDepth);
            }
        }
        // Sets the depth from the new parent and carries it through the child's own subtree.
        child->SetLayer(child->layer);
    } else if (!(child->flags & GUIWindowFlags::DepthFlags)) {
        child->SetDepth(RootDepth);
    }
    child->UpdateVisibility();
}

// Edits the list alone; the child's parent pointer is left for the caller to replace.
void GUIWindow::DetachChild(GUIWindow* fromParent, GUIWindow* child)
{
    if (fromParent)
        fromParent->children.remove(child);
}

void GUIWindow::FlipTextureV()
{
    FlipTexture(1);
}

void GUIWindow::FlipTextureU()
{
    FlipTexture(0);
}

// Swaps 0 and 1 in the first four vertices, so a second flip restores the first state. Other
// values are not mirrored: 0.25 becomes 0.
void GUIWindow::FlipTexture(uint32_t coordinate)
{
    if (!model || !model->vertexBuffer || model->vertexBuffer->vertexCount < 4)
        return;
    VertexBuffer* vertices = model->vertexBuffer.get();
    // The texture coordinate fills a vertex's last 8 bytes, u first and then v.
    const uint32_t offset = vertices->VertexSize() - 8 + coordinate * 4;
    auto* bytes = static_cast<uint8_t*>(vertices->Lock(0, 4));
    for (int i = 0; i < 4; ++i) {
        uint8_t* at = bytes + static_cast<size_t>(i) * vertices->VertexSize() + offset;
        float value = 0.0f;
        std::memcpy(&value, at, 4);
        value = std::fabs(value) < 0.0001f ? 1.0f : 0.0f;
        std::memcpy(at, &value, 4);
    }
    vertices->Unlock();
}

// Gives a new model the old one's depth and visibility, whatever flags it came with. KeepSortKey
// is set so that the depth stays the window's own.
void GUIWindow::ReplaceModel(Model* replacement, Camera* camera, uint32_t oldFlags, float depth)
{
    model = replacement;
    if (camera)
        model->camera = camera;
    model->flags &= ~(ModelFlags::Visible | ModelFlags::Lighting | ModelFlags::ZTest | ModelFlags::DrawClassA);
    model->flags |= ModelFlags::DrawClassB | ModelFlags::KeepSortKey;
    model->sortKey = depth;
    if (oldFlags & ModelFlags::Visible)
        model->flags |= ModelFlags::Visible;
}

void GUIWindow::SetModel(const Model* source)
{
    if (released || !source)
        return;
    // Read before DeleteModel, after which the old model can no longer be asked.
    const uint32_t oldFlags = model->flags;
    const float depth = model->sortKey;
    Camera* camera = model->camera;
    modelManager->DeleteModel(model);
    Model* copy = modelManager->CloneModel(source, ModelFlags::VertexColours);
    if (!camera)
        camera = modelManager->cameraManager ? modelManager->cameraManager->defaultCamera : nullptr;
    ReplaceModel(copy, camera, oldFlags, depth);
}

void GUIWindow::LoadModel(const std::string& fileName)
{
    if (released)
        return;
    const uint32_t oldFlags = model->flags;
    const float depth = model->sortKey;
    Camera* camera = model->camera;
    modelManager->DeleteModel(model);
    // The loader already receives the camera, so ReplaceModel gets null and leaves it alone.
    ReplaceModel(modelManager->LoadModel(fileName, camera, ModelFlags::VertexColours), nullptr, oldFlags, depth);
}

void GUIWindow::SetShader(const ShaderDescriptor& descriptor)
{
    if (!model)
        return;
    for (auto& surface : model->surfaces)
        if (surface)
            surface->SetShader(descriptor);
}

} // namespace VantorEngine
