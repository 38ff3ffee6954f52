#pragma once
// A camera turns a position and two angles into a view matrix, and a field of
// view (perspective) or an extent (orthographic) into projection matrices. It
// keeps its view axes and the planes of its view volume current. The owner
// writes the public fields; the next Update (every frame, through the camera
// manager) turns them into matrices.
#include "engine/core/Matrix4.h"
#include "engine/core/Plane.h"
#include "engine/core/Vector3.h"

#include <cstdint>

namespace VantorEngine {

class Camera {
public:
    explicit Camera(bool orthographic);
    virtual ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // The aspect (window width / height) is accepted and not used: the
    // perspective keeps a fixed 4:3 shape. The base derives the axes and the
    // frustum from the matrices.
    virtual void Update(float aspect);
    // Sends the projection and the view to the device.
    virtual void Apply() {}
    // The same with the projection whose far plane lies one unit further.
    virtual void ApplyZBiased() {}

    int32_t orthographic;
    float nearPlane = 1.0f;
    float farPlane = 1000.0f;
    // Degrees.
    float fieldOfView = 90.0f;
    // Orthographic extent.
    float width = 1.0f;
    float height = 1.0f;
    // x pitch, y unused, z heading; radians.
    Vector3 angles;
    Vector3 position;
    // The camera's own projection (frustum and screen projection).
    Matrix4 projection;
    Matrix4 zBiasedProjection;
    // In the device's row-vector form: the transpose of the engine-convention view.
    Matrix4 view;
    Vector3 rightAxis;
    Vector3 upAxis;
    // Unit length, from the scene towards the camera.
    Vector3 lookAxis;
    // Frustum::PlaneCount planes.
    Plane* frustum;
};

} // namespace VantorEngine
