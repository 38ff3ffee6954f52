#pragma once
// A camera of the render device. Its device projections map depth to [0, 1]
// in the device's left-handed space; the view reaches the device through the
// render system's cache, which negates its third column.
#include "engine/render/Camera.h"

#include <memory>

namespace platform {
class GraphicsDevice;
}

namespace VantorEngine {

class RenderSystem_D3D7;

class Camera_D3D7 : public Camera {
public:
    Camera_D3D7(RenderSystem_D3D7* renderSystem, bool orthographic);

    void Update(float aspect) override;
    void Apply() override;
    void ApplyZBiased() override;

    RenderSystem_D3D7* renderSystem;
    // Always the render system's current device, also after a re-creation.
    const std::unique_ptr<platform::GraphicsDevice>* deviceHolder;
    Matrix4 deviceProjection;
    Matrix4 deviceZBiasedProjection;

private:
    void Send(const Matrix4& deviceMatrix, const char* context);
};

} // namespace VantorEngine
