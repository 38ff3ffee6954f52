#include "game/playfield/Explosion.h"

namespace Corvalid {

// Least version, completed with the explosions work.
Explosion::Explosion(VantorEngine::Engine*, Effects*, const std::vector<VantorEngine::Model*>&, int32_t, float, float,
                     float)
{}

Explosion::~Explosion() = default;

void Explosion::Start(const VantorEngine::Vector3&, const VantorEngine::ShaderDescriptor*, const VantorEngine::Matrix4&)
{}

void Explosion::Update() {}

} // namespace Corvalid
