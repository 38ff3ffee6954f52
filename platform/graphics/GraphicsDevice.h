#pragma once
// The rendering device: an OpenGL 2.1 fixed-function context in an SDL window.
//
// The engine talks to it in its own device conventions and the device turns
// them into OpenGL:
// - matrices arrive in row-vector form (p' = p x M); the projection maps depth
//   to [0, 1] and is adapted to OpenGL's [-1, 1] here;
// - the texture matrix takes (u, v, 1) with the offset in elements 8 and 9;
// - colours are packed ARGB words; lights live in world space;
// - culling names the winding as seen on the screen;
// - the viewport is in back-buffer pixels from the top-left corner.
// When the window's drawable measures the display mode, drawing goes straight
// into the window's own back buffer and presenting is a swap. Otherwise (full
// screen on a larger desktop, a resized window) the back buffer is an
// off-screen buffer of the display mode's size with its own depth buffer, and
// presenting copies it into the window, scaled to fit and keeping its shape.
// Either keeps the presented frame until the next clear or draw, so the frame
// can be read back after it was shown.
//
// Every call is made on the main thread, which owns the OpenGL context.
// Textures (DeviceTexture) are the exception: see there.
#include "platform/graphics/DeviceTexture.h"
#include "platform/graphics/DisplayMode.h"
#include "platform/graphics/GraphicsDeviceInfo.h"
#include "platform/graphics/GraphicsResult.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/TextureStages.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace platform {

class GraphicsContext;
class Window;

class GraphicsDevice {
public:
    // The most texture stages the device keeps.
    static constexpr uint32_t MaxStages = TextureStages::MaxStages;

    // Creates the device in a hidden window of its own, the mode's size (the
    // path of tests and tools that have no window). On failure `device` stays
    // empty and the result tells why.
    static GraphicsResult Create(const GraphicsDeviceInfo& info, const DisplayMode& mode, bool fullScreen,
                                 std::unique_ptr<GraphicsDevice>& device);
    // Creates the device on the program's window (made for OpenGL drawing),
    // which it presents into. The window outlives the device.
    static GraphicsResult Create(Window& window, const GraphicsDeviceInfo& info, const DisplayMode& mode,
                                 bool fullScreen, std::unique_ptr<GraphicsDevice>& device);

    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    const GraphicsDeviceInfo& Info() const { return info; }
    const DisplayMode& Mode() const { return mode; }
    bool FullScreen() const { return fullScreen; }
    // Capabilities of the running device (the same numbers as its Info).
    uint32_t TextureUnits() const { return info.textureUnits; }
    uint32_t MaxTextureWidth() const { return info.maxTextureWidth; }
    uint32_t MaxTextureHeight() const { return info.maxTextureHeight; }
    uint32_t MaxAnisotropy() const { return info.maxAnisotropy; }
    uint32_t MaxLights() const { return info.maxLights; }

    // Frame.
    GraphicsResult SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float minZ, float maxZ);
    // The viewport's depth range alone: 0 <= minZ <= maxZ <= 1.
    GraphicsResult SetDepthRange(float minZ, float maxZ);
    // Ok when the window has a depth buffer of at least 16 bits.
    GraphicsResult CheckDepthBuffer();
    GraphicsResult Clear(uint32_t flags, uint32_t argb, float depth, uint32_t stencil);
    GraphicsResult BeginFrame();
    GraphicsResult EndFrame();
    // Shows the frame, at the display's vertical refresh when asked to and the
    // driver offers it. The frame is handed to the driver at once but held
    // back from the window until the next frame begins (BeginFrame, Clear, a
    // draw, Present) or ShowHeldFrame: the swap waits for the rasteriser to
    // finish the frame, and meanwhile the program updates the next one.
    // Reading the frame back still reads the one drawn.
    GraphicsResult Present(bool waitForVerticalBlank);
    // Shows a frame Present held back, if any. The main thread calls it before
    // it waits without drawing, so that the window shows the last frame drawn.
    void ShowHeldFrame();
    // Frames that reached the window so far (swapped, or copied into it).
    uint64_t ShownFrameCount() const { return shownFrames; }
    // Ok while the device owns its display. A full-screen device whose window
    // is minimised reports NoExclusiveMode, and its frame is lost.
    GraphicsResult CheckDisplayAccess();
    // Takes the device out of the lost state; every texture is uploaded again at its next use.
    GraphicsResult RecoverAfterLoss();

    // Makes the context current on the calling thread with the back buffer,
    // the display mode's size, as the source of pixel reads: after Present,
    // the frame just shown (FrameReadBack copies it out). SurfaceLost while
    // the frame is lost.
    GraphicsResult PrepareFrameRead();

    // Render states.
    GraphicsResult SetTransform(TransformKind kind, const float matrix[16], uint32_t stage = 0);
    GraphicsResult SetMaterial(const DeviceMaterial& material);
    GraphicsResult SetAmbient(uint32_t argb);
    GraphicsResult SetLighting(bool on);
    GraphicsResult SetNormalizeNormals(bool on);
    // Vertex colours feed the lit diffuse colour (off: the material's).
    GraphicsResult SetDiffuseFromVertexColor(bool on);
    GraphicsResult SetAlphaBlend(bool on);
    // InvalidParams for a pair the driver refuses (the saturated source alpha
    // as the destination factor where the driver lacks dual-source blending);
    // the blending in force then stays as it was.
    GraphicsResult SetBlend(BlendFactor source, BlendFactor destination);
    GraphicsResult SetCullMode(CullMode mode);
    GraphicsResult SetDepthTest(bool on);
    GraphicsResult SetDepthWrite(bool on);

    // Lights, by index below MaxLights.
    GraphicsResult SetLight(uint32_t index, const DeviceLight& light);
    GraphicsResult EnableLight(uint32_t index, bool on);

    // Texture stages, below TextureUnits. A stage without a texture passes the
    // current colour on unchanged.
    GraphicsResult SetTexture(uint32_t stage, DeviceTexture* texture);
    GraphicsResult SetTextureFilter(uint32_t stage, TextureFilter mag, TextureFilter min, TextureFilter mip);
    GraphicsResult SetTextureMaxAnisotropy(uint32_t stage, uint32_t anisotropy);
    GraphicsResult SetTextureAddressU(uint32_t stage, TextureAddress mode);
    GraphicsResult SetTextureAddressV(uint32_t stage, TextureAddress mode);
    // Whether the stage's texture matrix applies to its coordinates (two of them).
    GraphicsResult SetTextureTransformEnabled(uint32_t stage, bool on);
    GraphicsResult SetStageColor(uint32_t stage, StageOperation op, StageArgument arg1, StageArgument arg2);
    GraphicsResult SetStageAlpha(uint32_t stage, StageOperation op, StageArgument arg1, StageArgument arg2);

    // Draws indexed triangles from system memory. `vertexCount` is the number
    // of vertices the indices may use (one more than the largest index); a draw
    // with an index at or beyond it is refused. Index size is 2 or 4 bytes.
    GraphicsResult DrawIndexed(PrimitiveType type, VertexLayout layout, const void* vertices, uint32_t vertexCount,
                               const void* indices, uint32_t indexSize, uint32_t indexCount);

    // Seams for tests and benchmarks.
    // The next device of hardware kind fails to create (Unsupported).
    static void SetHardwareCreationFailsForTests(bool fails);
    // Loses the frame: frame calls answer SurfaceLost until recovered.
    void LoseFrameForTests();
    // CheckDisplayAccess answers this (Ok: the real answer).
    void SetDisplayAccessResultForTests(GraphicsResult result);
    // RecoverAfterLoss answers this once the frame is lost (Ok: recovers).
    void SetRecoverResultForTests(GraphicsResult result);
    // While on, keeps how each draw's texture stages sample (each different
    // way once; turning it on forgets what was kept).
    void RecordSamplingForTests(bool on) { stages.RecordSampling(on); }
    const std::set<StageSampling>& RecordedSamplingForTests() const { return stages.RecordedSampling(); }
    // OpenGL state calls made so far (enables, blend, matrices, lights,
    // materials, texture environment and parameters, binds).
    uint64_t StateCallCount() const { return stateCalls; }
    // Draw calls made so far: each indexed draw the device accepted.
    uint64_t DrawCallCount() const { return drawCalls; }
    // For benchmarks: while set, clears, draws and presents do everything of
    // their own (checks, states, bindings, counting) but leave out the
    // driver's rasterising: no clear, no triangles, no swap. What a frame
    // then costs is its CPU work outside the rasteriser.
    void SetRasterisingSkippedForBenchmarks(bool skipped) { rasterisingSkipped = skipped; }
    // For benchmarks: when this process first presented a frame, in
    // nanoseconds of the steady clock (std::chrono::steady_clock); 0 before.
    static int64_t FirstPresentTime();
    // Whether frames are drawn straight into the window (no scaling needed).
    bool DrawsIntoWindow() const { return direct; }
    // For benchmarks: the least a frame can cost, a clear of the window's own
    // buffers and a swap, without anything of the device's in between.
    void PlainClearAndSwapForBenchmarks();

private:
    GraphicsDevice(const GraphicsDeviceInfo& info, const DisplayMode& mode, bool fullScreen,
                   std::unique_ptr<GraphicsContext> context);
    // Checks the request, then makes the context (makeContext(error)) and the
    // device on it.
    template <typename MakeContext>
    static GraphicsResult Open(const GraphicsDeviceInfo& info, const DisplayMode& mode, bool fullScreen,
                               std::unique_ptr<GraphicsDevice>& device, MakeContext makeContext);
    void InitialiseState();
    bool CreateBackBuffer();
    void ReleaseBackBuffer();
    GraphicsResult FrameState() const;
    void PlaceFrame();
    // The drawable measures the display mode: no scaling is needed.
    bool FrameFitsDrawable() const;
    // Shows the window's buffer: the swap, or for a window shown by copying
    // into it, the copy.
    void ShowWindowBuffer();
    // The window's own buffers hold what the picture needs (alpha, depth and
    // stencil as the off-screen back buffer has them).
    bool WindowBuffersSuffice() const;
    // Another program destroyed the window the device draws into: from then
    // on nothing reaches the window or its buffers (clears, draws and
    // presents do nothing). Asked of the X server once after each swap.
    bool WindowGone();
    // Has the driver take the window's size now (see WindowGone).
    void TakeWindowSize();
    void ApplyViewport();
    void PrepareDraw(VertexLayout layout);
    GraphicsResult SwitchCapability(unsigned capability, bool on);
    void SendLightPositions();
    void DeleteDeferredTextures();
    void ForgetTexture(DeviceTexture* texture, bool onOwnerThread);
    void MarkAllTexturesForUpload();
    // Deletes the texture's name when this context holds it (current), and
    // forgets the upload; true when it did. The caller holds the texture's lock.
    bool DropUpload(DeviceTexture& texture);

    static GraphicsResult StageResult(bool inRange);

    friend class TextureLedger;

    uint64_t stateCalls = 0;
    uint64_t drawCalls = 0;
    uint64_t shownFrames = 0;
    // Present handed this frame to the driver; the window does not show it yet.
    bool frameHeld = false;
    // When the driver last got a flush in this frame (none yet: the epoch).
    std::chrono::steady_clock::time_point lastFlush;
    bool rasterisingSkipped = false;
    GraphicsDeviceInfo info;
    DisplayMode mode;
    bool fullScreen;
    std::unique_ptr<GraphicsContext> context;
    uint64_t contextId;
    std::thread::id ownerThread;
    // Where the back buffer lies in the drawable (OpenGL window pixels).
    uint32_t frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
    uint32_t drawableWidth = 0, drawableHeight = 0;
    // Drawing goes straight into the window's own buffers (no scaling needed).
    bool direct = false;
    mutable bool windowBuffersChecked = false;
    mutable bool windowBuffersSuffice = false;
    // The off-screen back buffer, when not direct: a framebuffer with colour and depth.
    unsigned backBuffer = 0, colorBuffer = 0, depthBuffer = 0;
    // The picture read back for a window that is shown by copying into it.
    std::vector<uint32_t> shownPixels;
    DeviceMaterial material;
    bool colorVertex = false;
    bool colorMaterialOn = false;

    bool frameLost = false;
    // The window drawn into (its id, 0 for none or one shown by copying),
    // whether it is gone, and whether it was found there since the last swap.
    std::uint32_t windowId = 0;
    bool windowGone = false;
    bool windowConfirmed = false;
    GraphicsResult displayAccessSeam = GraphicsResult::Ok;
    GraphicsResult recoverSeam = GraphicsResult::Ok;
    int swapInterval = -1;

    // Viewport in back-buffer pixels.
    uint32_t viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;
    float minZ = 0.0f, maxZ = 1.0f;

    float world[16];
    float view[16];
    bool modelViewDirty = true;
    bool lightPositionsDirty = true;

    // Lights are recorded when set and sent to OpenGL with the next draw, on
    // the thread that draws: a level may make or drop its lights on a loader.
    struct LightSlot {
        DeviceLight light;
        bool set = false;
        bool enabled = false;
        // The parameters changed since they were last sent.
        bool changed = false;
        // The switch as OpenGL has it.
        bool enabledSent = false;
    };
    void SendLight(uint32_t index, const DeviceLight& light);
    std::vector<LightSlot> lights;

    TextureStages stages;
    bool bgraColors = false;
    // The driver takes the saturated source alpha as a destination factor.
    bool saturatedDestination = false;
    bool colorArrayOn = false;
    std::vector<uint8_t> colorScratch;
};

} // namespace platform
