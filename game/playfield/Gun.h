#pragma once
// One of the three guns on the bat (0 torpedo, 1 rocket, 2 rail). It is
// invisible while it has no charges; charges make it appear. When the level
// sets its fire request it fires one charge, the torpedo and rocket guns'
// left and right parts in turn, once every bullet of its kind has cleared the
// bat; the last charge makes it vanish.
#include <cstdint>

namespace VantorEngine {
class Engine;
}

namespace GameTools {
class GameSounds;
}

namespace Corvalid {

class Bat;
class BulletManager;
class Effects;
class GunPart;

class Gun {
public:
    Gun(VantorEngine::Engine* engine, Bat* bat, Effects* effects, GameTools::GameSounds* sounds,
        BulletManager* bulletManager, int32_t type);
    virtual ~Gun();
    Gun(const Gun&) = delete;
    Gun& operator=(const Gun&) = delete;

    void AddCharges(int32_t count);
    void Reset();
    // True when a shot was taken this frame (a charge was used). A request
    // swallowed while a bullet still overlaps the bat uses nothing, so
    // counters of the shots fired follow this result and not the requests.
    bool Update(bool rainbowFlag);
    void Fire(int32_t side);

    int32_t type;
    GunPart* leftPart = nullptr;
    GunPart* rightPart = nullptr;
    bool fireRequest = false;
    int32_t charges = 0;
    int32_t shotCounter = 0;
    bool paused = false;
    bool rainbow = false;

private:
    Bat* bat;
    GameTools::GameSounds* sounds;
    BulletManager* bulletManager;
};

} // namespace Corvalid
