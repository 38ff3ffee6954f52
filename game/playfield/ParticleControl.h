#pragma once
// The few things every playfield object does with its trails, bursts and
// catch effects: start and stop them, show and hide them, tell whether they
// still play, and give them the draw order of an effect at a point.
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace VantorEngine {
class ParticleSystem;
}

namespace Corvalid {

class ParticleControl {
public:
    // Emission time 0, emitting, its model shown. None does nothing.
    static void Start(VantorEngine::ParticleSystem* system);
    static void SetEmitting(VantorEngine::ParticleSystem* system, bool emitting);
    static void SetShown(VantorEngine::ParticleSystem* system, bool shown);
    static bool IsShown(const VantorEngine::ParticleSystem* system);
    static bool HasLiveParticles(const VantorEngine::ParticleSystem* system);
    // The system is drawn in the order the owner gives: its model keeps the
    // sort key base - factor x the distance from its camera to the point.
    static void PlaceAt(VantorEngine::ParticleSystem* system, const VantorEngine::Vector3& point, float base,
                        float factor);
    // The model keeps the given sort key.
    static void SetSortKey(VantorEngine::ParticleSystem* system, float key);
    // Every colour key becomes the colour.
    static void SetColourKeys(VantorEngine::ParticleSystem* system, const VantorEngine::Color& colour);
    // The six colour keys go red, yellow, green, cyan, blue, magenta.
    static void SetRainbowKeys(VantorEngine::ParticleSystem* system);
    // The clone's model keeps its own sort key; the loop flag as given; the
    // clone starts hidden.
    static void Prepare(VantorEngine::ParticleSystem* system, bool looping);
};

} // namespace Corvalid
