#pragma once
// The render device: the render system on the platform's graphics device.
// It lists the display drivers with their devices and modes, chooses a device
// and a video mode from the configuration, creates the device with its
// viewport and depth buffer (logging each step), draws indexed triangle lists
// and strips, presents, recovers from lost surfaces, re-creates itself on a
// video-mode change and turns the cached engine states into device states.
// Every failed call of the running device is logged through CheckResult, and
// drawing goes on; only creating the device ends in a fatal error.
#include "engine/render/RenderSystem.h"

#include "platform/graphics/GraphicsDevice.h"
#include "platform/graphics/GraphicsResult.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace VantorEngine {

class Texture2D_D3D7;
struct DisplayDevice;

class RenderSystem_D3D7 : public RenderSystem {
public:
    RenderSystem_D3D7(Config* config, Log* log, MemoryManager* memoryManager, Window* window);
    ~RenderSystem_D3D7() override;

    void Refresh() override;
    void BeginScene() override;
    void EndScene() override;
    void SwapBuffers() override;
    void ShowHeldFrame() override;
    void CheckVideoMode() override;
    void Reset(uint32_t flags) override;
    void DrawIndexedPrimitive(bool strip, IndexBuffer* indexBuffer, VertexBuffer* vertexBuffer,
                              uint32_t primitiveCount) override;

    Camera* CreateCamera(bool orthographic) override;
    VertexBuffer* CreateVertexBuffer(int32_t format, int32_t vertexCount, bool dynamic) override;
    VertexBuffer* ConvertVertexBuffer(int32_t format, const VertexBuffer* source) override;
    VertexBuffer* CloneVertexBuffer(const VertexBuffer* source) override;
    IndexBuffer* CreateIndexBuffer(uint32_t indexCount, bool dynamic) override;
    IndexBuffer* CloneIndexBuffer(const IndexBuffer* source) override;
    // Lists the texture it makes; DestroyTexture drops it from the list.
    Texture2D* CreateTexture(const std::string& keyName, Image* image, bool mipMaps) override;
    void DestroyTexture(Texture2D* texture) override;
    // A texture that read its picture again for an upload drops its levels
    // once the frame is shown.
    void ForgetLevelsAfterFrame(Texture2D_D3D7* texture);
    Light* CreateLight(uint32_t hardwareIndex) override;

    void SetDefaultStates() override;
    void SetMaterial(const Color& ambient, const Color& diffuse, const Color& specular, const Color& emissive,
                     float power) override;
    bool UpdateProjectionMatrix() override;
    bool UpdateViewMatrix() override;
    bool UpdateWorldMatrix() override;
    bool UpdateAmbientColor() override;
    bool UpdateAlphaBlend() override;
    bool UpdateBlend() override;
    bool UpdateTexture(uint32_t stage) override;
    bool UpdateMaxTextureAnisotropy(uint32_t stage) override;
    bool UpdateTextureFilter(uint32_t stage) override;
    bool UpdateTextureAdressU(uint32_t stage) override;
    bool UpdateTextureAdressV(uint32_t stage) override;
    bool UpdateTextureMatrix(uint32_t stage) override;
    bool UpdateCullMode() override;
    bool UpdateLighting() override;
    bool UpdateNormalizeNormals() override;
    bool UpdateZ() override;
    bool UpdateZWrite() override;
    bool UpdateFarDepth() override;

    // The device list, built once by the constructor.
    void BuildDeviceList();
    // Makes the best device (hardware first unless softwareOnly) current.
    void ChooseDevice(bool softwareOnly);
    // Chooses the current device's mode from v_mode and v_fullscreen; may
    // rewrite both.
    void SelectVideoMode();
    // Creates the device, falling back to software when hardware fails.
    void CreateDevice(bool logCapabilities);
    bool CreateSurfaces(bool logCapabilities);
    void ReleaseDevice();
    // Another program destroyed the window drawn into.
    bool WindowGone();

    // Logs a failed result as "Direct3D Subsystem (context): message";
    // false for a failed result.
    bool CheckResult(const std::string& context, platform::GraphicsResult result);

    // The current driver's current device, or null.
    DisplayDevice* CurrentDevice() const;

    // Cameras and lights keep a pointer to this field and so always reach the
    // current device.
    std::unique_ptr<platform::GraphicsDevice> device;
    // Every texture of the process, in creation order.
    std::list<Texture2D_D3D7*> textureList;
    // Textures whose levels were made again during this frame.
    std::vector<Texture2D_D3D7*> refilledTextures;

    // A line of 56 dots between the steps of a reset and before the capabilities.
    static const char* const Separator;
};

} // namespace VantorEngine
