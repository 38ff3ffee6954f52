#pragma once
// Handles a pending video-mode change or a lost device. A lost device is
// rebuilt on the worker "ChangeVideoMode" while every model but the text is
// hidden and the change notice shows (for three seconds at least, not on the
// first screen); otherwise the device is only reset. The music pauses
// meanwhile, and the keys that led here must be let go before any counts again.
namespace VantorEngine {
class Engine;
} // namespace VantorEngine

namespace GameTools {
class GameSounds;
} // namespace GameTools

namespace Corvalid {

class GameWorker;
class GUIChangeVideoModeWindow;

class DeviceReset {
public:
    DeviceReset(VantorEngine::Engine* engine, GameTools::GameSounds* gameSounds, GameWorker* worker);

    // The notice window may be null (then none shows).
    void Run(GUIChangeVideoModeWindow* changeVideoModeWindow, bool onFirstScreen);

private:
    // The worker's body: the device is rebuilt and the notice stands.
    void ChangeVideoMode();

    VantorEngine::Engine* engine;
    GameTools::GameSounds* gameSounds;
    GameWorker* worker;
};

} // namespace Corvalid
