/*
 * Computes a camera's matrices and hands them to the device. Update builds two kinds of projection
 * from the same planes, one with depth 0 to 1 for the device and one with depth -1 to 1 kept in
 * projection, and then the view from position and angles. Apply and ApplyZBiased send what the
 * last Update stored, so a changed field reaches the device only after another Update.
 */
#include "engine/render/Camera_D3D7.h"

#include "engine/render/RenderSystem_D3D7.h"

#include "platform/graphics/GraphicsDevice.h"

#include <cmath>

namespace VantorEngine {

Camera_D3D7::Camera_D3D7(RenderSystem_D3D7* renderSystem, bool orthographic)
    : Camera(orthographic), renderSystem(renderSystem), deviceHolder(&renderSystem->device)
{
    // Gives Apply and ApplyZBiased defined matrices to send even before the first Update.
    deviceProjection.SetIdentity();
    deviceZBiasedProjection.SetIdentity();
}

void Camera_D3D7::Update(float aspect)
{
    const float n = nearPlane;
    const float f = farPlane;
    // A far plane one unit further out makes perspective depths slightly smaller, so z-biased
    // geometry wins over the same surface drawn normally. With n = 1 and f = 100, a point at
    // distance 50 gets depth 0.9898 instead of 0.9899.
    const float biasedFar = f + 1.0f;
    // The branches below assign only their nonzero elements. Without the clearing, a camera
    // switched from perspective to orthographic would keep the old m[11] and still divide by
    // depth.
    deviceProjection.SetZero();
    projection.SetZero();
    if (!orthographic) {
        const float fourThirds = 1.3333334f;
        const float pi = 3.1415927f;
        // fieldOfView is in degrees and horizontal in a loose sense: it is scaled by 4/3 and
        // halved twice over by the 720. A value of 90 gives 90 * 4/3 * pi / 720 = pi / 6, so 30
        // degrees above and below the axis. The width then follows from a fixed 4:3 shape; aspect
        // goes only to the base class.
        const float halfAngle = fieldOfView * fourThirds * pi / 720.0f;
        const float t = n * std::tan(halfAngle);
        const float b = -t;
        const float r = t * fourThirds;
        const float l = -r;
        deviceProjection.m[0] = 2.0f * n / (r - l);
        deviceProjection.m[5] = 2.0f * n / (t - b);
        deviceProjection.m[8] = (l + r) / (l - r);
        deviceProjection.m[9] = (t + b) / (b - t);
        deviceProjection.m[10] = f / (f - n);
        deviceProjection.m[11] = 1.0f;
        deviceProjection.m[14] = n * f / (n - f);
        deviceZBiasedProjection = deviceProjection;
        deviceZBiasedProjection.m[10] = biasedFar / (biasedFar - n);
        deviceZBiasedProjection.m[14] = n * biasedFar / (n - biasedFar);

        projection.m[0] = 2.0f * n / (r - l);
        projection.m[5] = 2.0f * n / (t - b);
        projection.m[8] = (r + l) / (r - l);
        projection.m[9] = (t + b) / (t - b);
        projection.m[10] = -(f + n) / (f - n);
        projection.m[11] = -1.0f;
        projection.m[14] = -2.0f * f * n / (f - n);
    } else {
        // The visible area runs from (0, 0) at the bottom left to (width, height). With a width of
        // 640, m[0] is 2 / 640 and m[12] is -1, so x = 0 lands on -1 and x = 640 on 1.
        const float l = 0.0f, r = width, b = 0.0f, t = height;
        deviceProjection.m[0] = 2.0f / (r - l);
        deviceProjection.m[5] = 2.0f / (t - b);
        deviceProjection.m[10] = 1.0f / (n - f);
        deviceProjection.m[12] = (l + r) / (l - r);
        deviceProjection.m[13] = (t + b) / (b - t);
        deviceProjection.m[14] = n / (n - f);
        deviceProjection.m[15] = 1.0f;
        deviceZBiasedProjection = deviceProjection;
        deviceZBiasedProjection.m[10] = 1.0f / (n - biasedFar);
        deviceZBiasedProjection.m[14] = n / (n - biasedFar);

        projection.m[0] = 2.0f / (r - l);
        projection.m[5] = 2.0f / (t - b);
        projection.m[10] = -2.0f / (f - n);
        projection.m[12] = -(r + l) / (r - l);
        projection.m[13] = -(t + b) / (t - b);
        projection.m[14] = -(f + n) / (f - n);
        projection.m[15] = 1.0f;
    }
    zBiasedProjection = deviceZBiasedProjection;

    Matrix4 engineView;
    engineView.SetIdentity();
    // Read from right to left for a point: move it by minus the position, turn it about Z, then
    // about X. Another order would rotate the camera about the world origin instead of its own
    // place. The transpose afterwards gives the row-vector layout that ProjectToScreen multiplies
    // with; angles.y takes no part.
    engineView = engineView * Matrix4::RotationX(-angles.x);
    engineView = engineView * Matrix4::RotationZ(angles.z);
    engineView = engineView * Matrix4::Translation(-position);
    engineView.Transpose();
    view = engineView;

    Camera::Update(aspect);
}

void Camera_D3D7::Send(const Matrix4& deviceMatrix, const char* context)
{
    // Looked up through the holder on each call, because a re-created device is a different object
    // in the same unique_ptr. With no device the projection is skipped, but the view is still
    // handed to the render system.
    const auto& device = *deviceHolder;
    if (device)
        renderSystem->CheckResult(context, device->SetTransform(platform::TransformKind::Projection, deviceMatrix.m));
    renderSystem->SetViewMatrix(view);
}

void Camera_D3D7::Apply()
{
    Send(deviceProjection, "Camera_D3D7::Apply");
}

void Camera_D3D7::ApplyZBiased()
{
    Send(deviceZBiasedProjection, "Camera_D3D7::ApplyZBiased");
}

} // namespace VantorEngine
