// The window tree drawn by the engine: depths by flag and layer, children in
// front of their parents, fading, rotation about the quad's centre before
// stretching, texture flipping; and the tree's bookkeeping (depths,
// visibility, hover, flags) as tables of cases.
#include "engine/gui/GUIWindow.h"

#include "engine/gui/GUIWindowFlags.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/VertexBuffer.h"
#include "tests/engine/gui/GUITestEngine.h"

#include <cmath>
#include <cstring>

using namespace VantorEngine;
using namespace GUITest;

namespace {

class GUIWindowTest : public GUIEngineFixture {
protected:
    GUIWindow* Make(uint32_t flags, Vector2 position, Vector2 size, GUIWindow* parent = nullptr,
                    const ShaderDescriptor* descriptor = nullptr)
    {
        auto plain = Plain();
        const int32_t handle = gui->CreateWindow(flags, position, size, descriptor ? *descriptor : *plain, parent);
        return gui->widgets.at(handle);
    }
    GUIWindow* Coloured(uint32_t flags, Vector2 position, Vector2 size, Color colour, GUIWindow* parent = nullptr)
    {
        GUIWindow* window = Make(flags, position, size, parent);
        window->SetColor(colour);
        return window;
    }
    static float TextureCoordinate(GUIWindow* window, int vertex, int coordinate)
    {
        float value = 0.0f;
        std::memcpy(&value, window->model->vertexBuffer->vertices.data() + vertex * 36 + 28 + coordinate * 4, 4);
        return value;
    }
};

constexpr uint32_t Visible = GUIWindowFlags::Visible;

TEST_F(GUIWindowTest, DepthsFollowFlagsLayersAndTheTree)
{
    GUIWindow* back = Make(Visible | GUIWindowFlags::DepthBack, {0, 0}, {10, 10});
    GUIWindow* plain = Make(Visible, {0, 0}, {10, 10});
    GUIWindow* middle = Make(Visible | GUIWindowFlags::DepthMiddle, {0, 0}, {10, 10});
    GUIWindow* front = Make(Visible | GUIWindowFlags::DepthFront, {0, 0}, {10, 10});
    // Several depth flags: back wins over middle, middle over front.
    GUIWindow* several = Make(Visible | GUIWindowFlags::DepthMiddle | GUIWindowFlags::DepthFront, {0, 0}, {10, 10});
    GUIWindow* child = Make(Visible, {0, 0}, {10, 10}, plain);
    child->SetLayer(2);
    GUIWindow* grandchild = Make(Visible, {0, 0}, {10, 10}, child);
    // A depth flag given to a child at construction is cleared by attaching.
    GUIWindow* flaggedChild = Make(Visible | GUIWindowFlags::DepthFront, {0, 0}, {10, 10}, back);
    struct Case {
        const char* name;
        GUIWindow* window;
        float depth;
    };
    for (const Case& c :
         {Case{"back", back, -1.0f}, Case{"plain", plain, -3.0f}, Case{"middle", middle, -5.0f},
          Case{"front", front, -10.0f}, Case{"several", several, -5.0f}, Case{"child of layer 2", child, -3.02f},
          Case{"grandchild", grandchild, -3.03f}, Case{"flagged child", flaggedChild, -1.01f}}) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.window->GetDepth(), c.depth, 1e-5f);
    }
    EXPECT_FALSE(flaggedChild->flags & GUIWindowFlags::DepthFront);

    // A depth flag set after attaching is stored without effect; orphaned by
    // its parent's release, the child keeps that depth, while a child without
    // depth flags falls back to -3.
    child->SetFlags(GUIWindowFlags::DepthBack);
    EXPECT_NEAR(child->GetDepth(), -3.02f, 1e-5f);
    GUIWindow* other = Make(Visible, {0, 0}, {10, 10}, back);
    back->Release();
    EXPECT_EQ(other->parent, nullptr);
    EXPECT_NEAR(other->GetDepth(), -3.0f, 1e-5f);
    plain->Release();
    EXPECT_NEAR(child->GetDepth(), -3.02f, 1e-5f);
    EXPECT_EQ(child->parent, nullptr);
    // The grandchild stays under its parent.
    EXPECT_EQ(grandchild->parent, child);
}

TEST_F(GUIWindowTest, SetFlagsChangesNothingWhenOneBitIsAlreadySet)
{
    GUIWindow* window = Make(GUIWindowFlags::FlipV, {0, 0}, {10, 10});
    const float v = TextureCoordinate(window, 0, 1);
    window->SetFlags(GUIWindowFlags::FlipV | GUIWindowFlags::Visible | GUIWindowFlags::DepthFront);
    EXPECT_EQ(window->flags, GUIWindowFlags::FlipV);
    EXPECT_FALSE(window->IsShown());
    EXPECT_NEAR(window->GetDepth(), -3.0f, 1e-5f);
    EXPECT_EQ(TextureCoordinate(window, 0, 1), v);
    // Flipping twice restores the coordinates.
    window->FlipTextureU();
    window->FlipTextureU();
    for (int vertex = 0; vertex < 4; ++vertex) {
        const float expected[4][2] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
        EXPECT_EQ(TextureCoordinate(window, vertex, 0), expected[vertex][0]);
        EXPECT_EQ(TextureCoordinate(window, vertex, 1), expected[vertex][1]);
    }
}

TEST_F(GUIWindowTest, VisibilityFollowsEveryAncestor)
{
    GUIWindow* root = Make(0, {0, 0}, {10, 10});
    GUIWindow* child = Make(Visible, {0, 0}, {10, 10}, root);
    GUIWindow* grandchild = Make(Visible, {0, 0}, {10, 10}, child);
    EXPECT_FALSE(child->IsShown());
    EXPECT_FALSE(grandchild->IsShown());
    root->flags |= Visible;
    root->UpdateVisibility();
    EXPECT_TRUE(child->IsShown());
    EXPECT_TRUE(grandchild->IsShown());
    child->flags &= ~Visible;
    child->UpdateVisibility();
    EXPECT_TRUE(root->IsShown());
    EXPECT_FALSE(grandchild->IsShown());
    // Attaching to a shown parent shows a window with Visible at once.
    GUIWindow::AttachChild(root, grandchild);
    EXPECT_TRUE(grandchild->IsShown());
    EXPECT_EQ(root->children.size(), 2u);
    EXPECT_TRUE(child->children.empty());
}

TEST_F(GUIWindowTest, HoverIsStrictlyInsideAndFrozenWhileHidden)
{
    GUIWindow* parent = Make(Visible, {100, 50}, {300, 300});
    GUIWindow* window = Make(Visible, {10, 20}, {40, 30}, parent);
    // Absolute box: x 110..150, y 70..100.
    struct Case {
        float x, y;
        bool hovered;
    };
    for (const Case& c :
         {Case{130, 85, true}, Case{110, 85, false}, Case{150, 85, false}, Case{130, 70, false}, Case{130, 100, false},
          Case{110.5f, 70.5f, true}, Case{149.9f, 99.9f, true}, Case{10, 20, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        window->Update(Vector2(c.x, c.y));
        EXPECT_EQ(window->hovered, c.hovered);
    }
    window->Update(Vector2(130, 85));
    window->flags &= ~Visible;
    window->UpdateVisibility();
    window->Update(Vector2(0, 0));
    EXPECT_TRUE(window->hovered);
}

TEST_F(GUIWindowTest, ReplacedModelsKeepTheWindowsPlaceDepthAndVisibility)
{
    auto plain = Plain();
    Model* box = engine->modelManager->CreateBox(*plain, Vector3(0, 0, 0), Vector3(1, 1, 1));
    box->flags |= ModelFlags::Lighting | ModelFlags::ZTest | ModelFlags::DrawClassA;
    GUIWindow* parent = Make(Visible, {0, 0}, {10, 10});
    struct Case {
        const char* what;
        bool shown;
        bool load;
    };
    for (const Case& c :
         {Case{"copy of a shown window's model", true, false}, Case{"copy for a hidden window", false, false},
          Case{"unreadable model file: a unit box", true, true}}) {
        SCOPED_TRACE(c.what);
        GUIWindow* window = Make(c.shown ? Visible : 0, {10, 20}, {30, 40}, parent);
        window->SetLayer(3);
        Camera* camera = window->model->camera;
        if (c.load)
            window->LoadModel("missing.mlf");
        else
            window->SetModel(box);
        ASSERT_NE(window->model, box);
        EXPECT_EQ(window->model->camera, camera);
        EXPECT_NEAR(window->GetDepth(), -3.03f, 1e-5f);
        EXPECT_EQ(window->IsShown(), c.shown);
        const uint32_t flags = window->model->flags;
        EXPECT_EQ(flags & (ModelFlags::Lighting | ModelFlags::ZTest | ModelFlags::DrawClassA), 0u);
        EXPECT_EQ(flags & (ModelFlags::DrawClassB | ModelFlags::KeepSortKey),
                  ModelFlags::DrawClassB | ModelFlags::KeepSortKey);
        // A copy takes the coloured vertex format; the model manager's
        // stand-in box for a file it cannot read keeps its own.
        EXPECT_EQ((flags & ModelFlags::VertexColours) != 0, !c.load);
        EXPECT_EQ(window->parent, parent);
        window->Update(Vector2(25, 35));
        EXPECT_TRUE(window->hovered || !c.shown);
        // Scaled like the quad: the model's corner (1, 1, 0) lands at the
        // window's far corner.
        if (c.shown) {
            const Vector3 corner = window->model->world.TransformPoint(Vector3(1, 1, 0));
            EXPECT_NEAR(corner.x, 40.0f, 1e-4f);
            EXPECT_NEAR(corner.y, 60.0f, 1e-4f);
        }
    }
}

TEST_F(GUIWindowTest, TreeDrawsInDepthOrderFadedRotatedAndFlipped)
{
    // Two roots overlapping: the front one is drawn over the back one even
    // though it was made first.
    GUIWindow* front = Coloured(Visible | GUIWindowFlags::DepthFront, {20, 400}, {100, 100}, Color(0, 0, 1, 1));
    GUIWindow* back = Coloured(Visible | GUIWindowFlags::DepthBack, {70, 450}, {100, 100}, Color(1, 0, 0, 1));
    // A parent with two overlapping children: layer 2 in front of layer 1,
    // and both in front of the parent.
    GUIWindow* parent = Coloured(Visible, {250, 350}, {200, 200}, Color(1, 0, 0, 1));
    Coloured(Visible, {20, 20}, {100, 100}, Color(0, 1, 0, 1), parent)->SetLayer(2);
    Coloured(Visible, {60, 60}, {100, 100}, Color(0, 0, 1, 1), parent);
    // A hidden parent hides its visible child.
    GUIWindow* hidden = Coloured(0, {500, 450}, {100, 100}, Color(1, 1, 1, 1));
    Coloured(Visible, {10, 10}, {50, 50}, Color(1, 1, 1, 1), hidden);
    // Half faded white over black.
    auto blended = Plain(true);
    GUIWindow* faded = Make(Visible, {650, 450}, {100, 100}, nullptr, blended.get());
    faded->SetColor(Color(1, 1, 1, 0.5f));
    // A 200 x 100 window turned by 45 degrees: the unit square is turned,
    // then stretched, so it becomes a diamond reaching 141 units left and
    // right of its centre and 71 up and down.
    GUIWindow* turned = Coloured(Visible, {100, 100}, {200, 100}, Color(1, 1, 0, 1));
    turned->rotation = 0.785398f;
    // Texture flipping: a picture red on the left, blue on the right, green
    // at the bottom-right... drawn plain, mirrored in u, and mirrored in v.
    ContentKit::Picture picture(16, 16, 3);
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
            picture.Set(x, y,
                        x < 8 ? ContentKit::Rgba{255, 0, 0, 255}
                              : (y < 8 ? ContentKit::Rgba{0, 255, 0, 255} : ContentKit::Rgba{0, 0, 255, 255}));
    auto textured = Textured("halves.tga", picture);
    Make(Visible, {450, 50}, {100, 100}, nullptr, textured.get())->SetColor(Color(1, 1, 1, 1));
    Make(Visible | GUIWindowFlags::FlipU, {570, 50}, {100, 100}, nullptr, textured.get())->SetColor(Color(1, 1, 1, 1));
    Make(Visible | GUIWindowFlags::FlipV, {450, 170}, {100, 100}, nullptr, textured.get())->SetColor(Color(1, 1, 1, 1));
    Frame();
    SavePicture("window_tree");

    struct Probe {
        const char* what;
        int x, y;
        Rgb colour;
    };
    const Probe probes[] = {
        {"front root over back root", 100, 480, blue},
        {"back root alone", 150, 530, red},
        {"parent alone", 260, 360, red},
        {"layer 2 child over parent", 280, 380, green},
        {"layer 2 child over layer 1 child", 330, 430, green},
        {"layer 1 child over parent", 400, 500, blue},
        {"hidden tree", 530, 480, black},
        {"faded by half", 700, 500, {128, 128, 128}},
        {"turned centre", 200, 150, yellow},
        {"turned, far along x", 325, 150, yellow},
        {"turned, bounding corner", 104, 104, black},
        {"turned, above the diamond", 200, 225, black},
        {"plain texture, left", 470, 100, red},
        {"plain texture, bottom-right", 530, 70, green},
        {"plain texture, top-right", 530, 130, blue},
        {"mirrored u, left shows the right", 590, 70, green},
        {"mirrored u, right shows the left", 650, 100, red},
        {"mirrored v, bottom-right shows the top", 530, 190, blue},
        {"mirrored v, top-right shows the bottom", 530, 250, green},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.what);
        EXPECT_TRUE(Near(probe.colour, At(probe.x, probe.y)));
    }
    (void)front;
    (void)back;
}

} // namespace
