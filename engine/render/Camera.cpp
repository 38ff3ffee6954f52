#include "engine/render/Camera.h"

#include "engine/core/Frustum.h"

namespace VantorEngine {

Camera::Camera(bool orthographic) : orthographic(orthographic ? 1 : 0), frustum(new Plane[Frustum::PlaneCount])
{
    projection.SetIdentity();
    zBiasedProjection.SetIdentity();
    view.SetIdentity();
}

Camera::~Camera()
{
    delete[] frustum;
}

void Camera::Update(float aspect)
{
    (void)aspect;
    // The stored view is the transpose of the engine-convention view, so its
    // columns are the view's rows: the camera's axes in world space.
    rightAxis = Vector3(view.m[0], view.m[4], view.m[8]);
    upAxis = Vector3(view.m[1], view.m[5], view.m[9]);
    lookAxis = Vector3(view.m[2], view.m[6], view.m[10]);
    lookAxis.SetLength(1.0f);
    Frustum::Build(projection, view, frustum);
}

} // namespace VantorEngine
