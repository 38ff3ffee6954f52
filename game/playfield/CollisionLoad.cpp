#include "game/playfield/CollisionLoad.h"

#include "game/playfield/BallManager.h"
#include "game/playfield/Physics.h"

#include <algorithm>
#include <cmath>

namespace Corvalid {

using VantorEngine::Vector3;

float CollisionLoad::Reach()
{
    // One frame of the longest length at the top speed and the ball on both
    // ends, with the collision world's 10% margin.
    return 1.1f * (BallManager::MaxSpeed(2) * 0.1f + 2.0f * BallManager::MaxBallRadius);
}

CollisionLoad::Footprint CollisionLoad::Cover(const Shape& shape)
{
    const Vector3 lo = shape.mapPosition + shape.localMin;
    const Vector3 hi = shape.mapPosition + shape.localMax;
    Footprint print{1e30f, 1e30f, -1e30f, -1e30f};
    bool turns = false;
    for (const PathKeyframe& key : shape.keyframes) {
        const VantorEngine::Quaternion& q = key.rotation;
        if (std::fabs(q.x) > 1e-4f || std::fabs(q.y) > 1e-4f || std::fabs(q.z) > 1e-4f)
            turns = true;
    }
    // A turning block swings its map position about the origin: its
    // footprint is the circle it can reach around each path point.
    const Vector3 far(std::max(std::fabs(lo.x), std::fabs(hi.x)), std::max(std::fabs(lo.y), std::fabs(hi.y)),
                      std::max(std::fabs(lo.z), std::fabs(hi.z)));
    const float swing = std::sqrt(far.x * far.x + far.y * far.y + far.z * far.z);
    auto cover = [&](const Vector3& at) {
        if (turns) {
            print.x0 = std::min(print.x0, at.x - swing);
            print.y0 = std::min(print.y0, at.y - swing);
            print.x1 = std::max(print.x1, at.x + swing);
            print.y1 = std::max(print.y1, at.y + swing);
        } else {
            print.x0 = std::min(print.x0, at.x + lo.x);
            print.y0 = std::min(print.y0, at.y + lo.y);
            print.x1 = std::max(print.x1, at.x + hi.x);
            print.y1 = std::max(print.y1, at.y + hi.y);
        }
    };
    if (shape.keyframes.empty())
        cover(Vector3());
    for (const PathKeyframe& key : shape.keyframes)
        cover(key.position);
    return print;
}

int32_t CollisionLoad::Worst(const std::vector<Shape>& shapes)
{
    const float reach = Reach();
    std::vector<Footprint> prints;
    prints.reserve(shapes.size());
    int32_t mines = 0;
    for (const Shape& shape : shapes) {
        if (shape.mine)
            ++mines;
        prints.push_back(Cover(shape));
    }
    // Any sweep box that meets block i lies within reach of i's footprint,
    // so the blocks near i bound what that sweep can meet.
    int32_t worst = 0;
    for (size_t i = 0; i < prints.size(); ++i) {
        const Footprint& a = prints[i];
        int32_t sum = 0;
        for (size_t j = 0; j < prints.size(); ++j) {
            const Footprint& b = prints[j];
            if (b.x0 <= a.x1 + reach && b.x1 >= a.x0 - reach && b.y0 <= a.y1 + reach && b.y1 >= a.y0 - reach)
                sum += shapes[j].triangles;
        }
        worst = std::max(worst, sum);
    }
    // The bat head and the barrier are boxes; so is every mine.
    return worst + 2 * Physics::CountTriangles(nullptr) + Physics::CountTriangles(nullptr) * mines;
}

} // namespace Corvalid
