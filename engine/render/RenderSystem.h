#pragma once
// The engine's drawing device, independent of the device behind it. It keeps
// a cache of the current render states: every setter compares the new value
// with the cached one and reaches the device (through the matching Update
// operation of the implementation) only when the value changes, or always
// while the defaults are being forced. It also holds the list of display
// drivers the implementation fills, the device's capabilities, the frame's
// clear settings and the three frame flags.
#include "engine/core/Color.h"
#include "engine/core/Matrix4.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace VantorEngine {

class Camera;
class Config;
class Image;
class IndexBuffer;
class Light;
class Log;
class MemoryManager;
class Texture2D;
class VertexBuffer;
class Window;
struct DisplayDriver;
struct EngineVariables;

class RenderSystem {
public:
    // What BeginScene clears.
    enum ClearFlag : uint32_t { ClearTarget = 1, ClearDepth = 2, ClearStencil = 4 };
    // Flags of Reset.
    enum ResetFlag : uint32_t { ResetDevice = 1, ResetTextures = 2 };

    // Texture filters of a stage.
    static constexpr int32_t FilterPoint = 0;
    static constexpr int32_t FilterLinear = 1;
    // Linear with mip maps, anisotropic from r_texture_anisotropy 2 on; the
    // mip maps are left unread while r_use_mip_mapping is off.
    static constexpr int32_t FilterMipMapped = 2;
    // Texture address modes of a stage: every value but clamp wraps.
    static constexpr int32_t AddressClamp = 0;
    static constexpr int32_t AddressWrap = 1;
    // Cull modes: the winding on the screen of the triangles left out.
    static constexpr int32_t CullNone = 0;
    static constexpr int32_t CullClockwise = 1;
    static constexpr int32_t CullCounterClockwise = 2;

    RenderSystem(Config* config, Log* log, MemoryManager* memoryManager, Window* window);
    virtual ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Once per frame: lowers r_texture_anisotropy to the device's largest
    // (said when it does) and hands it to every stage. When it crosses 2 or
    // r_use_mip_mapping changed, the filter of every mip-mapped stage is sent
    // again, so that a setting changed while the program runs (a preset
    // applied) filters as it does from the start.
    virtual void Refresh();
    virtual void BeginScene() {}
    virtual void EndScene() {}
    // Hands the frame to the driver. The window shows it when the next frame
    // begins, or at ShowHeldFrame.
    virtual void SwapBuffers() {}
    // Shows the frame SwapBuffers last handed over, if the window does not show
    // it yet. Called before the main thread waits without drawing (loading,
    // an inactive window, a notice that stands), so the window shows the last
    // frame drawn.
    virtual void ShowHeldFrame() {}
    // Raises resetNeeded when v_mode or v_fullscreen differ from the mode in use.
    virtual void CheckVideoMode();
    virtual void Reset(uint32_t flags);
    virtual void DrawIndexedPrimitive(bool strip, IndexBuffer* indexBuffer, VertexBuffer* vertexBuffer,
                                      uint32_t primitiveCount)
    {
        (void)strip, (void)indexBuffer, (void)vertexBuffer, (void)primitiveCount;
    }

    // Factories of the device's objects; the caller owns what they return.
    virtual Camera* CreateCamera(bool orthographic) = 0;
    virtual VertexBuffer* CreateVertexBuffer(int32_t format, int32_t vertexCount, bool dynamic) = 0;
    virtual VertexBuffer* ConvertVertexBuffer(int32_t format, const VertexBuffer* source) = 0;
    virtual VertexBuffer* CloneVertexBuffer(const VertexBuffer* source) = 0;
    virtual IndexBuffer* CreateIndexBuffer(uint32_t indexCount, bool dynamic) = 0;
    virtual IndexBuffer* CloneIndexBuffer(const IndexBuffer* source) = 0;
    virtual Texture2D* CreateTexture(const std::string& keyName, Image* image, bool mipMaps) = 0;
    // Deletes a texture CreateTexture made (null is ignored). The state cache
    // forgets it first: a texture made later at the same address would be
    // taken for it and never be set. Implementations that list their
    // textures drop it from the list, then call this.
    virtual void DestroyTexture(Texture2D* texture);
    virtual Light* CreateLight(uint32_t hardwareIndex) = 0;

    // Sizes the per-stage caches, marks the device ready and forces the defaults.
    virtual void InitStates();
    virtual void SetDefaultStates();
    virtual void SetMaterial(const Color& ambient, const Color& diffuse, const Color& specular, const Color& emissive,
                             float power) = 0;

    // Send the cached value to the device; false when the device refused it.
    virtual bool UpdateProjectionMatrix() = 0;
    virtual bool UpdateViewMatrix() = 0;
    virtual bool UpdateWorldMatrix() = 0;
    virtual bool UpdateAmbientColor() = 0;
    virtual bool UpdateAlphaBlend() = 0;
    virtual bool UpdateBlend() = 0;
    virtual bool UpdateTexture(uint32_t stage) = 0;
    virtual bool UpdateMaxTextureAnisotropy(uint32_t stage) = 0;
    virtual bool UpdateTextureFilter(uint32_t stage) = 0;
    virtual bool UpdateTextureAdressU(uint32_t stage) = 0;
    virtual bool UpdateTextureAdressV(uint32_t stage) = 0;
    virtual bool UpdateTextureMatrix(uint32_t stage) = 0;
    virtual bool UpdateCullMode() = 0;
    virtual bool UpdateLighting() = 0;
    virtual bool UpdateNormalizeNormals() = 0;
    virtual bool UpdateZ() = 0;
    virtual bool UpdateZWrite() = 0;
    virtual bool UpdateFarDepth() = 0;

    // The state cache. Integers, flags and pointers compare exactly; matrices,
    // colours and texture transforms within 0.0001 per component. A value
    // the device refuses is not kept: the cache stays as it was, and the next
    // call with that value tries again.
    void SetTexture(Texture2D* texture, uint32_t stage)
    {
        if (force || stageTexture[stage] != texture) {
            Store(stageTexture[stage], texture, [&] { return UpdateTexture(stage); });
        }
    }
    void SetTextureFilter(int32_t filter, uint32_t stage)
    {
        if (force || stageFilter[stage] != filter) {
            Store(stageFilter[stage], filter, [&] { return UpdateTextureFilter(stage); });
        }
    }
    void SetTextureAdressU(int32_t mode, uint32_t stage)
    {
        if (force || stageAddressU[stage] != mode) {
            Store(stageAddressU[stage], mode, [&] { return UpdateTextureAdressU(stage); });
        }
    }
    void SetTextureAdressV(int32_t mode, uint32_t stage)
    {
        if (force || stageAddressV[stage] != mode) {
            Store(stageAddressV[stage], mode, [&] { return UpdateTextureAdressV(stage); });
        }
    }
    void SetTextureMatrix(uint32_t stage, float scaleU, float scaleV, float offsetU, float offsetV)
    {
        const std::array<float, 4> transform{scaleU, scaleV, offsetU, offsetV};
        if (force || !Close(stageTextureTransform[stage], transform)) {
            Store(stageTextureTransform[stage], transform, [&] { return UpdateTextureMatrix(stage); });
        }
    }
    void SetMaxTextureAnisotropy(int32_t anisotropy, uint32_t stage)
    {
        if (force || stageMaxAnisotropy[stage] != anisotropy) {
            Store(stageMaxAnisotropy[stage], anisotropy, [&] { return UpdateMaxTextureAnisotropy(stage); });
        }
    }
    void SetWorldMatrix(const Matrix4& matrix)
    {
        if (force || !(world == matrix)) {
            Store(world, matrix, [&] { return UpdateWorldMatrix(); });
        }
    }
    // The view in the camera's device form (row vectors).
    void SetViewMatrix(const Matrix4& matrix)
    {
        if (force || !(view == matrix)) {
            Store(view, matrix, [&] { return UpdateViewMatrix(); });
        }
    }
    void SetProjectionMatrix(const Matrix4& matrix)
    {
        if (force || !(projection == matrix)) {
            Store(projection, matrix, [&] { return UpdateProjectionMatrix(); });
        }
    }
    void SetAmbientColor(const Color& color)
    {
        if (force || ambientColor != color) {
            Store(ambientColor, color, [&] { return UpdateAmbientColor(); });
        }
    }
    void SetAlphaBlending(bool on)
    {
        if (force || alphaBlending != on) {
            Store(alphaBlending, on, [&] { return UpdateAlphaBlend(); });
        }
    }
    // Both factors in the engine's numbering, compared as one pair.
    void SetBlend(uint32_t source, uint32_t destination)
    {
        if (force || sourceBlend != source || destinationBlend != destination) {
            const uint32_t previousSource = sourceBlend, previousDestination = destinationBlend;
            sourceBlend = source;
            destinationBlend = destination;
            if (!UpdateBlend()) {
                sourceBlend = previousSource;
                destinationBlend = previousDestination;
            }
        }
    }
    void SetCullMode(int32_t mode)
    {
        if (force || cullMode != mode) {
            Store(cullMode, mode, [&] { return UpdateCullMode(); });
        }
    }
    void SetLighting(bool on)
    {
        if (force || lighting != on) {
            Store(lighting, on, [&] { return UpdateLighting(); });
        }
    }
    void SetNormalizeNormals(bool on)
    {
        if (force || normalizeNormals != on) {
            Store(normalizeNormals, on, [&] { return UpdateNormalizeNormals(); });
        }
    }
    void SetDepthTest(bool on)
    {
        if (force || depthTest != on) {
            Store(depthTest, on, [&] { return UpdateZ(); });
        }
    }
    void SetDepthWrite(bool on)
    {
        if (force || depthWrite != on) {
            Store(depthWrite, on, [&] { return UpdateZWrite(); });
        }
    }
    // On: every depth drawn lies at the far end of the depth range.
    void SetFarDepth(bool on)
    {
        if (force || farDepth != on) {
            Store(farDepth, on, [&] { return UpdateFarDepth(); });
        }
    }

    Log* log;
    MemoryManager* memoryManager;
    Config* config;
    Window* window;
    EngineVariables* engineVariables;

    std::vector<DisplayDriver*> deviceList;
    DisplayDriver* currentDriver = nullptr;

    uint32_t clearFlags = ClearTarget | ClearDepth;
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};

    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
    uint32_t textureUnits = 0;
    int32_t maxAnisotropy = 0;

    bool ready = false;
    bool resetNeeded = false;
    bool texturesLost = false;
    // Set only while SetDefaultStates runs: every setter reaches the device.
    bool force = false;

    Matrix4 projection;
    Matrix4 view;
    Matrix4 world;
    Color ambientColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool alphaBlending = false;
    uint32_t sourceBlend = 0;
    uint32_t destinationBlend = 0;

    std::vector<Texture2D*> stageTexture;
    std::vector<int32_t> stageMaxAnisotropy;
    // FilterPoint, FilterLinear or FilterMipMapped.
    std::vector<int32_t> stageFilter;
    // What the mip-mapped stages' filters were last chosen with (see Refresh).
    uint32_t mipMappedFilterChoice = ~0u;
    // AddressClamp, or any other value for wrap.
    std::vector<int32_t> stageAddressU;
    std::vector<int32_t> stageAddressV;
    // Scale u, scale v, offset u, offset v.
    std::vector<std::array<float, 4>> stageTextureTransform;
    // CullNone, CullClockwise or CullCounterClockwise.
    int32_t cullMode = CullNone;
    bool lighting = false;
    bool normalizeNormals = false;
    bool depthTest = false;
    bool depthWrite = false;
    bool farDepth = false;

private:
    // Caches the value and sends it; a refused value puts the previous one back.
    template <typename T, typename Send>
    static void Store(T& cached, const T& value, Send send)
    {
        const T previous = cached;
        cached = value;
        if (!send())
            cached = previous;
    }

    static bool Close(const std::array<float, 4>& a, const std::array<float, 4>& b)
    {
        for (size_t i = 0; i < a.size(); ++i)
            if (std::fabs(a[i] - b[i]) > 0.0001f)
                return false;
        return true;
    }
};

} // namespace VantorEngine
