#pragma once
// The six in-game tips; tip k is bit (1 << k) of a profile's shownTips.
#include <cstdint>

namespace Corvalid {

enum TipKind : int32_t {
    TipStartGame = 0,
    TipCollectBonuses = 1,
    TipCollectJewels = 2,
    TipGuns = 3,
    TipChests = 4,
    TipMines = 5,
    TipNone = 6,
};

} // namespace Corvalid
