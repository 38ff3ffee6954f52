#pragma once
// The fixed view of the playfield: the engine's default camera looks down
// onto the field from in front of the bat, the same in every level.
namespace VantorEngine {
class Camera;
class Engine;
} // namespace VantorEngine

namespace Corvalid {

class GameCamera {
public:
    static constexpr float NearClip = 50.0f;
    static constexpr float FarClip = 320.0f;

    explicit GameCamera(VantorEngine::Engine* engine);
    virtual ~GameCamera();
    GameCamera(const GameCamera&) = delete;
    GameCamera& operator=(const GameCamera&) = delete;

    void Setup();

private:
    VantorEngine::Camera* camera;
};

} // namespace Corvalid
