/*
 * Points the engine's default camera at the field: the constructor sets the clip planes, then
 * Setup sets angles, position and field of view and can be called again to restore them. The
 * camera is borrowed and not freed here.
 */
#include "game/playfield/GameCamera.h"

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraManager.h"

namespace Corvalid {

using namespace VantorEngine;

GameCamera::GameCamera(Engine* engine) : camera(engine->cameraManager->defaultCamera)
{
    camera->nearPlane = NearClip;
    camera->farPlane = FarClip;
    Setup();
}

GameCamera::~GameCamera() = default;

void GameCamera::Setup()
{
    // Pitched 54 degrees down from the horizon, z being up.
    camera->angles = Vector3(0.3f * 3.14159265f, 0.0f, 0.0f);
    camera->position = Vector3(0.0f, -145.0f, 119.8f);
    camera->fieldOfView = 90.0f;
}

} // namespace Corvalid
