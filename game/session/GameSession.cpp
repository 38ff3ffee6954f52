/*
 * Starts a run's totals from the values handed in, unchecked.
 */
#include "game/session/GameSession.h"

namespace Corvalid {

GameSession::GameSession(int32_t lives, int32_t score, float time) : lives(lives), score(score), time(time) {}

GameSession::~GameSession() = default;

} // namespace Corvalid
