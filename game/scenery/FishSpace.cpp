/*
 * Numbers the rows in order of addition and books intervals in them, first come, first served.
 */
#include "game/scenery/FishSpace.h"

#include <cmath>

namespace Corvalid {

int32_t FishSpace::AddBox(const VantorEngine::BoundingBox& box, const VantorEngine::GUIWindow* layerWindow)
{
    Row row;
    row.box = box;
    row.layerWindow = layerWindow;
    rows.push_back(row);
    return static_cast<int32_t>(rows.size()) - 1;
}

bool FishSpace::TryReserve(float start, float end, int32_t row)
{
    if (row < 0 || row >= static_cast<int32_t>(rows.size()))
        return false;
    auto& reserved = rows[static_cast<size_t>(row)].reserved;
    // Equality also counts as too close: with 100 to 140 taken, 140 to 180 is refused, as 40 <= 20
    // + 20.
    for (const auto& [s, e] : reserved)
        if (std::fabs(s - start) <= (end - start) / 2.0f + (e - s) / 2.0f)
            return false;
    reserved.emplace_back(start, end);
    return true;
}

} // namespace Corvalid
