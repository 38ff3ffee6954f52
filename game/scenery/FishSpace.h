#pragma once
// The rows in which fish swim, and the vertical intervals fish of each row
// have taken, so that fish of one row keep apart. Rebuilt by the fish manager
// at each activation.
#include "engine/core/BoundingBox.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace VantorEngine {
class Engine;
class GUIWindow;
} // namespace VantorEngine

namespace Corvalid {

class FishSpace {
public:
    struct Row {
        VantorEngine::BoundingBox box;
        // In the aquarium the window of the tank layer (background or plant)
        // the row belongs to: its fish are sorted just in front of it. None
        // during a level.
        const VantorEngine::GUIWindow* layerWindow = nullptr;
        std::vector<std::pair<float, float>> reserved;
    };

    explicit FishSpace(VantorEngine::Engine*) {}
    virtual ~FishSpace() = default;

    // The index of the new row; rows are numbered from 0 in order of addition.
    int32_t AddBox(const VantorEngine::BoundingBox& box, const VantorEngine::GUIWindow* layerWindow);
    void Clear() { rows.clear(); }
    // Takes the interval unless it comes too close to one already taken in
    // the row: closer than half the sum of their lengths, start to start.
    bool TryReserve(float start, float end, int32_t row);

    const std::vector<Row>& GetRows() const { return rows; }

private:
    std::vector<Row> rows;
};

} // namespace Corvalid
