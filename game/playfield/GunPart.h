#pragma once
// One part of a gun on the bat: a model with its bullet and one without
// (the same file for most guns), which appear, shoot, reload and vanish by
// five animation ranges, following the bat's body, with a blob shadow.
#include "engine/core/BoundingBox.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VantorEngine {
class Engine;
class Model;
} // namespace VantorEngine

namespace Corvalid {

class Bat;
class Effects;
class Shadow;

// GunAnimationRange: the ranges every gun model carries.
enum GunAnimationRange : uint32_t {
    GunRangeAppear = 0,
    GunRangeShot = 1,
    GunRangeAfterShot = 2,
    GunRangeReload = 3,
    GunRangeVanish = 4,
    GunRangeCount = 5,
};

class GunPart {
public:
    // The first and last frame of each range.
    struct Range {
        uint32_t first;
        uint32_t last;
    };

    GunPart(VantorEngine::Engine* engine, const std::vector<Range>& ranges, Effects* effects, Bat* bat,
            const std::string& emptyFile, const std::string& loadedFile, const std::string& shadowTexture,
            const std::string& shadowOpacity);
    virtual ~GunPart();
    GunPart(const GunPart&) = delete;
    GunPart& operator=(const GunPart&) = delete;

    void Show(bool on);
    void StartShot(bool last);
    void StartReload(bool reloadAfter);
    bool IsVisible() const;
    void FollowBat();
    void Update(bool rainbow);

    VantorEngine::Model* loadedModel = nullptr;
    VantorEngine::Model* emptyModel = nullptr;
    std::vector<VantorEngine::Model*> models;
    bool sameModel = false;
    Shadow* shadow = nullptr;
    VantorEngine::BoundingBox box;
    bool lastShot = false;
    bool reload = false;
    // The range both models were last started on.
    uint32_t rangePlaying = GunRangeAppear;

private:
    void StartRange(uint32_t range);
    static bool IsShown(const VantorEngine::Model* model);
    static void SetShown(VantorEngine::Model* model, bool shown);
    // The model has played its range to the end.
    static bool Stopped(const VantorEngine::Model* model, uint32_t range);

    VantorEngine::Engine* engine;
    Effects* effects;
    Bat* bat;
};

} // namespace Corvalid
