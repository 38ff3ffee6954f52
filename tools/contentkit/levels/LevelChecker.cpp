/*
 * Examines a level map against its value tables, the block types, the field walls and the
 * collision shapes, and gathers every finding as text instead of stopping at the first. Check
 * works in stages: ranges and names, then each block's links, keyframes and type, then teleport
 * pairs and stacking. Only when no error has turned up, all keyframes were read and shapes were
 * given does it place the blocks' boxes at every keyframe and test the geometry. Errors, layout
 * faults and warnings go to separate lists of the result. The geometry helpers work on outlines in
 * the x-y plane.
 */
#include "tools/contentkit/levels/LevelChecker.h"

#include "engine/core/BoundingBox.h"
#include "engine/core/Matrix4.h"
#include "engine/core/Quaternion.h"
#include "game/playfield/BallManager.h"
#include "game/playfield/CollisionLoad.h"
#include "game/playfield/LevelMap.h"
#include "game/playfield/PathKeyframe.h"
#include "game/playfield/Physics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <sstream>

namespace ContentKit {

namespace {

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char may hold for bytes above 127.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

using VantorEngine::Vector3;

struct Point {
    float x, y;
};

// A block at one keyframe: the outline of its box seen from above (convex,
// counter-clockwise), its height range and its centre.
struct Placed {
    std::vector<Point> outline;
    // The height range lets blocks that share an outline at different heights pass the overlap
    // test.
    float zMin = 0.0f, zMax = 0.0f;
    Vector3 centre;
};

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a. With o (0, 0), a (1, 0) and b (0, 1) it is 1; swapping a and b gives -1.
float Cross(const Point& o, const Point& a, const Point& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Builds the convex hull by the monotone chain method: the points sorted by x, then y, give the
// lower chain on the way right and the upper chain on the way back. The eight corners of an
// unrotated box fall on four points seen from above, and the hull holds just those four,
// counter-clockwise.
std::vector<Point> Hull(std::vector<Point> points)
{
    std::sort(points.begin(), points.end(),
              [](const Point& a, const Point& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    if (points.size() < 3)
        return points;
    std::vector<Point> hull(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        // A turn of 0 is popped as well, which removes repeated points and points in the middle of
        // a straight edge.
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f)
            --k;
        hull[k++] = points[i];
    }
    // The last sorted point already ends the lower chain, so the way back starts at the one before
    // it. The bound t = k + 1 keeps the finished lower chain from being popped.
    for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0.0f)
            --k;
        hull[k++] = points[i - 1];
    }
    // The way back ends on the first point again, so the last entry is dropped.
    hull.resize(k - 1);
    return hull;
}

// How deep two outlines overlap: the least overlap along the edge normals of
// both (0 or less when they are apart).
float OverlapDepth(const std::vector<Point>& a, const std::vector<Point>& b)
{
    // Each edge normal serves as an axis on which both outlines are projected, and the smallest
    // shared stretch is kept. Two unit squares shifted by 0.75 in x share 0.25 along x and 1 along
    // y, so the depth is 0.25. If one lies 0.5 apart from the other, that axis gives -0.5. For
    // convex outlines that are apart, one of these axes shows a gap, which is why both polygons'
    // edges are tried.
    float depth = 1e30f;
    for (const std::vector<Point>* polygon : {&a, &b}) {
        const std::vector<Point>& edges = *polygon;
        for (size_t i = 0; i < edges.size(); ++i) {
            const Point& p = edges[i];
            const Point& q = edges[(i + 1) % edges.size()];
            float nx = q.y - p.y, ny = p.x - q.x;
            const float length = std::sqrt(nx * nx + ny * ny);
            // An edge without length has no normal, and dividing by its length would spoil the
            // projections.
            if (length < 1e-6f)
                continue;
            nx /= length;
            ny /= length;
            float aMin = 1e30f, aMax = -1e30f, bMin = 1e30f, bMax = -1e30f;
            for (const Point& v : a) {
                aMin = std::min(aMin, nx * v.x + ny * v.y);
                aMax = std::max(aMax, nx * v.x + ny * v.y);
            }
            for (const Point& v : b) {
                bMin = std::min(bMin, nx * v.x + ny * v.y);
                bMax = std::max(bMax, nx * v.x + ny * v.y);
            }
            depth = std::min(depth, std::min(aMax, bMax) - std::max(aMin, bMin));
        }
    }
    return depth;
}

// Distance from a point to an outline, 0 inside it.
float Distance(const Point& p, const std::vector<Point>& outline)
{
    // Being inside needs a real area and a point that is on no edge's right side. This relies on
    // the counter-clockwise order that Hull gives; a clockwise outline would report its inner
    // points as outside.
    bool inside = outline.size() >= 3;
    float best = 1e30f;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Point& a = outline[i];
        const Point& b = outline[(i + 1) % outline.size()];
        if (Cross(a, b, p) < 0.0f)
            inside = false;
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float length2 = dx * dx + dy * dy;
        // t is the place along the edge nearest to p, from 0 at a to 1 at b. Clamping it makes the
        // corners count for points beyond the edge's ends, and an edge without length is measured
        // from its one point.
        float t = length2 > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
        best = std::min(best, std::sqrt(ex * ex + ey * ey));
    }
    return inside ? 0.0f : best;
}

// A stream writes 12.5 as "12.5", where std::to_string would write "12.500000" into the messages.
std::string Number(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// The bat's own measures: its centre stands at x - 80 of its position x on
// the field's 160 units, its body's lowest edge on the line y = -80.
constexpr float BatFieldWidth = 160.0f;
constexpr float BatLine = -80.0f;

using BlockName = std::function<std::string(size_t)>;

// A ball comes out of an outlet at its centre: an outlet that stands, at any
// keyframe, where a ball's top is below the ball-loss line loses every ball
// sent to it there.
void CheckOutletsAboveLossLine(const std::vector<std::vector<Placed>>& placed, const std::vector<bool>& outlets,
                               float ballRadius, const BlockName& which, std::vector<std::string>& faults)
{
    // A block without a known shape has no placed keyframes and passes here without a finding.
    for (size_t i = 0; i < placed.size(); ++i) {
        if (!outlets[i])
            continue;
        for (size_t k = 0; k < placed[i].size(); ++k) {
            const Vector3& c = placed[i][k].centre;
            if (c.y + ballRadius < Corvalid::BallManager::LossLine) {
                faults.push_back(which(i) + ": the teleport outlet at (" + Number(c.x) + ", " + Number(c.y) + ")" +
                                 (k == 0 ? "" : " at keyframe " + std::to_string(k)) +
                                 " lies below the ball-loss line: every ball sent to it is lost");
                // The first bad keyframe is enough: each outlet is reported at most once.
                break;
            }
        }
    }
}

// A block below the ball-loss line, or whose path reaches below it, is hit
// there only by balls that are lost.
void CheckPathsAboveLossLine(const std::vector<std::vector<Placed>>& placed, const BlockName& which,
                             std::vector<std::string>& faults)
{
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t k = 0; k < placed[i].size(); ++k) {
            // One corner of the outline below the line is enough, even when the rest of the block
            // stands above it.
            bool below = false;
            for (const Point& p : placed[i][k].outline)
                below = below || p.y < Corvalid::BallManager::LossLine;
            if (below) {
                faults.push_back(which(i) + (k == 0 ? ": the block stands below the ball-loss line"
                                                    : ": its path reaches below the ball-loss line at keyframe " +
                                                          std::to_string(k)));
                break;
            }
        }
}

} // namespace

// Errors come first, then the layout faults. Warnings are left out, so a level with only warnings
// has an empty list here.
std::vector<std::string> LevelCheckResult::Faults() const
{
    std::vector<std::string> all = errors;
    all.insert(all.end(), layoutFaults.begin(), layoutFaults.end());
    return all;
}

// Refuses names that start at a root, name a drive or hold two dots in a row. The last test looks
// at the whole text, so "wall..jpg" is refused as well as "../wall.jpg". An empty name passes.
bool LevelChecker::SafeName(const std::string& name)
{
    if (!name.empty() && (name[0] == '\\' || name[0] == '/'))
        return false;
    if (name.size() >= 2 && name[1] == ':')
        return false;
    return name.find("..") == std::string::npos;
}

// Demands a wall wholly left of, one wholly right of and one wholly above the centre of the box
// fitted round all walls. The open bottom, where balls are lost, is not asked for. A wall that
// crosses the centre line counts for neither side.
bool LevelChecker::FieldEncloses(const std::vector<FieldWallData>& field)
{
    if (field.empty())
        return false;
    std::vector<VantorEngine::BoundingBox> boxes;
    for (const FieldWallData& wall : field) {
        VantorEngine::BoundingBox box;
        box.Set(wall.min, wall.max);
        box.transform = wall.transform;
        // The local box and the transform are set before Update, and the world extents are read
        // only after it.
        box.Update(true);
        boxes.push_back(box);
    }
    VantorEngine::BoundingBox all;
    all.FitBoxes(static_cast<int>(boxes.size()), boxes.data());
    bool left = false, right = false, top = false;
    for (const VantorEngine::BoundingBox& box : boxes) {
        left = left || box.worldMax.x < all.centre.x;
        right = right || box.worldMin.x > all.centre.x;
        top = top || box.worldMin.y > all.centre.y;
    }
    return left && right && top;
}

// Returns the first fault found, the left side before the right, or an empty text when both walls
// stand clear of the bat's reach and span its line.
std::string LevelChecker::BatReachFault(const std::vector<FieldWallData>& field, float batHalfWidth,
                                       float headHalfLength)
{
    // The side walls as the ball manager takes them: the last wall taller
    // than wide on each side of the centre line.
    const VantorEngine::BoundingBox* sides[2] = {nullptr, nullptr};
    // The vector gets its full size before the loop because sides keeps pointers to its elements;
    // growing it inside the loop could leave them dangling.
    std::vector<VantorEngine::BoundingBox> boxes(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        VantorEngine::BoundingBox& box = boxes[i];
        box.Set(field[i].min, field[i].max);
        box.transform = field[i].transform;
        box.Update(true);
        // A wall as tall as wide counts as a side wall, the same split Check makes later. A later
        // wall replaces an earlier one on its side.
        if (box.halfSize.y >= box.halfSize.x)
            sides[box.centre.x > 0.0f ? 1 : 0] = &box;
    }
    // The farthest x that the bat's head gets to, the same on both sides. With a half width of 10
    // and a head half length of 4 it is 80 - 30 + 4 = 54: a right wall with its face at 50 is a
    // fault, one at 54 is not.
    const float reach = 0.5f * BatFieldWidth - 3.0f * batHalfWidth + headHalfLength;
    std::string fault;
    for (int side = 0; side < 2 && fault.empty(); ++side) {
        const char* name = side == 0 ? "left" : "right";
        const VantorEngine::BoundingBox* wall = sides[side];
        if (!wall) {
            fault = std::string("the field has no ") + name + " wall beside the bat";
            continue;
        }
        const float face = side == 0 ? wall->worldMax.x : wall->worldMin.x;
        const float end = side == 0 ? -reach : reach;
        // The height is tested before the face, since a wall that does not cross the bat's line
        // says nothing about the room beside the bat.
        if (wall->worldMin.y > BatLine || wall->worldMax.y < BatLine)
            fault = std::string("the ") + name + " wall spans y " + Number(wall->worldMin.y) + " to " +
                    Number(wall->worldMax.y) + ", not the bat's line at y " + Number(BatLine);
        else if (side == 0 ? face > end : face < end)
            fault = std::string("the ") + name + " wall's face at x " + Number(face) +
                    " stands inside the bat's reach, which goes to x " + Number(end);
    }
    return fault;
}

// Finds the types whose name occurs anywhere in the block's type name, ignoring case. The order by
// kind, then name, decides which one is used: for a block "RedBrickBig" with types "Brick" and
// "RedBrick" of the same kind, "Brick" comes first and wins. The pointers lead into types, which
// must outlive them.
std::vector<const BlockTypeData*> LevelChecker::Matches(const std::string& typeName,
                                                        const std::vector<BlockTypeData>& types)
{
    std::vector<const BlockTypeData*> ordered;
    for (const BlockTypeData& type : types)
        ordered.push_back(&type);
    std::sort(ordered.begin(), ordered.end(), [](const BlockTypeData* a, const BlockTypeData* b) {
        return a->kind != b->kind ? a->kind < b->kind : Lower(a->name) < Lower(b->name);
    });
    const std::string lowered = Lower(typeName);
    std::vector<const BlockTypeData*> matches;
    for (const BlockTypeData* type : ordered)
        if (lowered.find(Lower(type->name)) != std::string::npos)
            matches.push_back(type);
    return matches;
}

// The order of the stages matters, because later ones index with values that earlier ones have
// tested. A finding is recorded and the work goes on wherever the rest can still be read; the
// return before the shape checks is what protects the code after it from bad indices and unknown
// types.
LevelCheckResult LevelChecker::Check(const LevelMapData& map, const LevelTables& tables,
                                     const std::vector<BlockTypeData>& types, const std::vector<FieldWallData>& field,
                                     const LevelCheckWorld& world)
{
    LevelCheckResult result;
    const auto error = [&](const std::string& text) { result.errors.push_back(text); };
    const auto layout = [&](const std::string& text) { result.layoutFaults.push_back(text); };
    if (map.frames < 2)
        error("frames count " + std::to_string(map.frames) + ", at least 2 are needed");
    if (map.blocks.size() > Corvalid::LevelMap::MaxBlocks)
        error(std::to_string(map.blocks.size()) + " blocks, at most " + std::to_string(Corvalid::LevelMap::MaxBlocks) +
              " fit the collision ids");
    if (!std::isfinite(map.keyframesPerSecond))
        error("the path speed " + Number(map.keyframesPerSecond) + " is not a finite number");
    // The bat's reach is looked at only for a field that has its walls, and a bat half width of 0
    // skips it.
    if (!FieldEncloses(field))
        error("the field needs its left, right and top walls");
    else if (world.batHalfWidth > 0.0f) {
        const std::string open = BatReachFault(field, world.batHalfWidth, world.batHeadHalfLength);
        if (!open.empty())
            layout(open);
    }
    for (const std::string& text : map.strings)
        if (!SafeName(text))
            error("texture name \"" + text + "\" leaves the data folder");
    // The break leaves only the inner loop, so positions and rotations can each report one bad
    // value.
    for (const std::vector<float>* values : {&tables.positions, &tables.rotations})
        for (float value : *values)
            if (!std::isfinite(value)) {
                error("the value tables hold " + Number(value) + ", not a finite number");
                break;
            }

    // The keyframe records of every block must lie inside the index tables.
    const uint64_t tableEnd = 13 + 2 * uint64_t(tables.animationIndices.size());
    const uint64_t records = uint64_t(map.frames) * map.blocks.size();
    // The lower bound of 13 matters as much as the end, since 13 is subtracted from the base when
    // the records are read.
    const bool positionsInside = map.posBase >= 13 && map.posBase + 6 * records <= tableEnd;
    const bool rotationsInside = map.rotBase >= 13 && map.rotBase + 2 * records <= tableEnd;
    if (!positionsInside)
        error("position records outside the keyframe index tables");
    if (!rotationsInside)
        error("rotation records outside the keyframe index tables");
    for (const auto& q : tables.quaternions)
        for (uint16_t index : q)
            if (index >= tables.rotations.size())
                error("quaternion index outside the rotation values");

    // The stacking links as the game's map reader reads them.
    bool linksInside = true;
    // Only the links are filled in, as input for the search for stacking cycles.
    std::vector<Corvalid::MapInstance> instances(map.blocks.size());
    // Indexed directly with the channel number, which therefore has to be 0 to 3.
    bool outlets[4] = {};
    // Inlets are collected and matched after the loop, because the outlet of a channel may come
    // later in the map than its inlet.
    std::vector<std::pair<size_t, int32_t>> inlets;
    size_t mustDestroy = 0;
    // Goes false as soon as one keyframe cannot be read. From then on a block's keyframe list may
    // be shorter than the frame count, and the shape checks, which index it by frame, must not
    // run.
    bool keyframesRead = positionsInside && rotationsInside;
    std::vector<const BlockTypeData*> blockTypes(map.blocks.size(), nullptr);
    std::vector<std::vector<Corvalid::PathKeyframe>> keyframes(map.blocks.size());
    const auto which = [&](size_t i) { return "block " + std::to_string(i) + " \"" + map.blocks[i].typeName + "\""; };
    for (size_t i = 0; i < map.blocks.size(); ++i) {
        const MapBlock& block = map.blocks[i];
        for (int32_t index : {block.textureIndex, block.opacityIndex})
            if (index < 0 || size_t(index) >= map.strings.size())
                error(which(i) + ": string index " + std::to_string(index) + " outside the string table");
        for (const std::vector<uint16_t>* list : {&block.below, &block.above}) {
            if (list->size() > map.blocks.size())
                error(which(i) + ": more links than blocks");
            for (uint16_t index : *list)
                if (index >= map.blocks.size()) {
                    error(which(i) + ": linked block " + std::to_string(index) + " outside the blocks");
                    // The stacking checks use the links as block indices, so a single bad link
                    // turns them off for the whole map.
                    linksInside = false;
                }
        }
        instances[i].below = block.below;
        instances[i].above = block.above;
        for (float value : block.position)
            if (!std::isfinite(value))
                error(which(i) + ": its position holds " + Number(value) + ", not a finite number");
        if (positionsInside && rotationsInside) {
            for (uint64_t k = 0; k < map.frames; ++k) {
                // Records are stored block after block, frame after frame. With posBase 13, 2
                // frames, block 1 and keyframe 1, p is 3 * (2 * 1 + 1) = 9, so x, y and z take
                // their indices from entries 9, 10 and 11.
                const uint64_t p = (map.posBase - 13) / 2 + 3 * (uint64_t(map.frames) * i + k);
                bool inside = true;
                for (int c = 0; c < 3; ++c)
                    if (tables.animationIndices[p + c] >= tables.positions.size()) {
                        error(which(i) + ": position index outside the position values");
                        inside = false;
                    }
                // One entry for each record here: with rotBase 37, 2 frames, block 1 and keyframe
                // 1, r is 12 + 2 + 1 = 15.
                const uint64_t r = (map.rotBase - 13) / 2 + uint64_t(map.frames) * i + k;
                const uint16_t q = tables.animationIndices[r];
                if (q >= tables.quaternions.size() || tables.quaternions[q].size() != 4) {
                    error(which(i) + ": quaternion index outside the quaternions");
                    inside = false;
                } else {
                    // No message is needed, as the pass over all quaternions has already reported
                    // such an index; the keyframe is only skipped.
                    for (uint16_t index : tables.quaternions[q])
                        inside = inside && index < tables.rotations.size();
                }
                if (!inside) {
                    keyframesRead = false;
                    continue;
                }
                const auto& quaternion = tables.quaternions[q];
                keyframes[i].push_back(
                    {Vector3(tables.positions[tables.animationIndices[p]],
                             tables.positions[tables.animationIndices[p + 1]],
                             tables.positions[tables.animationIndices[p + 2]]),
                     VantorEngine::Quaternion(tables.rotations[quaternion[0]], tables.rotations[quaternion[1]],
                                              tables.rotations[quaternion[2]], tables.rotations[quaternion[3]])});
            }
        }
        // A block of unknown type keeps a null entry in blockTypes. The error recorded with it
        // ends the check before the code that uses the entry without testing it.
        const std::vector<const BlockTypeData*> matches = Matches(block.typeName, types);
        if (matches.empty()) {
            error(which(i) + ": unknown block type");
            continue;
        }
        if (matches.size() > 1) {
            std::string names;
            for (const BlockTypeData* match : matches)
                names += " " + match->name;
            result.warnings.push_back(which(i) + " matches several block types:" + names + "; the first is used");
        }
        const BlockTypeData& type = *matches.front();
        blockTypes[i] = &type;
        const bool hasBonus = (block.flags & Corvalid::MapBonusMask) != 0;
        // Kind 0 is a brick, 1 a ball keeper, 2 a teleport and 5 a mine. Bricks with hit points,
        // explosive bricks and all blocks of kind 3 must be destroyed; isMustDestroy further down
        // has to follow the same rule.
        if (type.kind == 0) {
            if (type.bonusRequired && !hasBonus)
                error(which(i) + ": the brick needs a bonus");
            if (hasBonus && !type.bonusRequired)
                layout(which(i) + ": a bonus on a brick type without the bonus flag, which never drops it");
            if (type.hitPoints > 0 || type.explosive)
                ++mustDestroy;
        } else if (type.kind == 3) {
            ++mustDestroy;
        } else if (type.kind == 2) {
            const int32_t channel = Corvalid::LevelMap::Channel(block.flags);
            // A teleport's value tells its direction: 0 takes balls in, anything else lets them
            // out.
            if (type.value == 0)
                inlets.push_back({i, channel});
            else
                outlets[channel] = true;
        }
    }
    for (const auto& inlet : inlets)
        if (!outlets[inlet.second])
            error("block " + std::to_string(inlet.first) + ": teleport inlet on channel " +
                  std::to_string(inlet.second) + " without an outlet");
    if (mustDestroy == 0)
        error("no block must be destroyed: the level could never be completed");
    if (linksInside) {
        // A negative result means that no cycle exists; otherwise it is the index of a block in
        // one.
        const int32_t cycle = Corvalid::LevelMap::FindStackingCycle(instances);
        if (cycle >= 0)
            error(which(size_t(cycle)) + ": the block rests on a stack that rests on it");
        for (size_t i = 0; i < map.blocks.size(); ++i) {
            if (!blockTypes[i] || blockTypes[i]->kind != 0)
                continue;
            // A link may be written on either side, so the blocks under a brick are those in its
            // own below list plus every block that names the brick in its above list.
            std::vector<uint16_t> supports = map.blocks[i].below;
            for (size_t j = 0; j < map.blocks.size(); ++j)
                for (uint16_t top : map.blocks[j].above)
                    if (top == i)
                        supports.push_back(static_cast<uint16_t>(j));
            for (uint16_t support : supports)
                if (blockTypes[support] && (blockTypes[support]->kind == 1 || blockTypes[support]->kind == 2))
                    layout(which(i) + ": the brick rests on " + which(support) + ", a " +
                           (blockTypes[support]->kind == 1 ? "ball keeper" : "teleport"));
        }
    }
    // Past this point every block has a type and a full set of keyframes, and all its indices are
    // inside their tables. Without shapes there is nothing left to measure.
    if (!keyframesRead || !result.errors.empty() || world.shapes.empty())
        return result;

    // From here on the blocks' shapes: every block at every keyframe.
    std::vector<const BlockShape*> shapes(map.blocks.size(), nullptr);
    std::vector<Corvalid::CollisionLoad::Shape> loads;
    for (size_t i = 0; i < map.blocks.size(); ++i) {
        // Shapes are looked up by the name of the matched type, not by the block's own type name.
        // A type without a shape takes no part in the checks below.
        const auto found = world.shapes.find(blockTypes[i]->name);
        if (found == world.shapes.end())
            continue;
        shapes[i] = &found->second;
        Corvalid::CollisionLoad::Shape load;
        load.localMin = found->second.min;
        load.localMax = found->second.max;
        load.mapPosition = Vector3(map.blocks[i].position[0], map.blocks[i].position[1], map.blocks[i].position[2]);
        load.keyframes = keyframes[i];
        load.triangles = found->second.triangles;
        load.mine = blockTypes[i]->kind == 5;
        loads.push_back(load);
    }
    // An overload is an error, yet the layout checks still run after it, since it leaves the
    // indices they use intact.
    const int32_t load = Corvalid::CollisionLoad::Worst(loads);
    if (load > Corvalid::Physics::MaxTriangles)
        error("the blocks are too dense for the ball collisions: " + std::to_string(load) +
              " triangles within reach of one ball, at most " + std::to_string(Corvalid::Physics::MaxTriangles));

    const size_t frames = map.frames;
    // An entry stays empty for a block without a shape, which is how the later loops know to pass
    // over it. The others hold one item for each frame.
    std::vector<std::vector<Placed>> placed(map.blocks.size());
    for (size_t i = 0; i < map.blocks.size(); ++i) {
        if (!shapes[i])
            continue;
        const BlockShape& shape = *shapes[i];
        const Vector3 mapPosition(map.blocks[i].position[0], map.blocks[i].position[1], map.blocks[i].position[2]);
        for (size_t k = 0; k < frames; ++k) {
            const Corvalid::PathKeyframe& key = keyframes[i][k];
            // Rotations and translations do not commute, so the order of the three factors must
            // stay as it is.
            const VantorEngine::Matrix4 matrix = VantorEngine::Matrix4::Translation(key.position) *
                                                 key.rotation.ToRotationMatrix() *
                                                 VantorEngine::Matrix4::Translation(mapPosition);
            Placed at;
            std::vector<Point> corners;
            at.zMin = 1e30f;
            at.zMax = -1e30f;
            for (int c = 0; c < 8; ++c) {
                // The three bits of c choose the lower or upper end on each axis: c = 5 takes the
                // largest x, the smallest y and the largest z.
                const Vector3 corner((c & 1) ? shape.max.x : shape.min.x, (c & 2) ? shape.max.y : shape.min.y,
                                     (c & 4) ? shape.max.z : shape.min.z);
                const Vector3 w = matrix.TransformPoint(corner);
                corners.push_back({w.x, w.y});
                at.zMin = std::min(at.zMin, w.z);
                at.zMax = std::max(at.zMax, w.z);
            }
            at.outline = Hull(corners);
            // The middle of the box, carried along with the block. It stands for the place where
            // an outlet releases balls and for the point a ball has to get to.
            at.centre = matrix.TransformPoint((shape.min + shape.max) * 0.5f);
            placed[i].push_back(at);
        }
    }

    // The walls where the balls turn, found as the ball manager finds them.
    float left = 0.0f, right = 0.0f, top = 0.0f;
    for (const FieldWallData& wall : field) {
        VantorEngine::BoundingBox box;
        box.Set(wall.min, wall.max);
        box.transform = wall.transform;
        box.Update(true);
        // A wall wider than tall gives the top by its lower edge, any other a side by the face
        // turned to the field. As in BatReachFault, the last wall of each sort counts.
        if (box.halfSize.y < box.halfSize.x)
            top = box.worldMin.y;
        else if (box.centre.x > 0.0f)
            right = box.worldMin.x;
        else
            left = box.worldMax.x;
    }
    const float r = world.ballRadius;
    // Looks only in the lists of a, so callers that want either direction ask twice with the
    // blocks swapped.
    const auto linked = [&](size_t a, size_t b) {
        for (uint16_t x : map.blocks[a].below)
            if (x == b)
                return true;
        for (uint16_t x : map.blocks[a].above)
            if (x == b)
                return true;
        return false;
    };
    const auto isMustDestroy = [&](size_t i) {
        const BlockTypeData& type = *blockTypes[i];
        return (type.kind == 0 && (type.hitPoints > 0 || type.explosive)) || type.kind == 3;
    };
    const auto isOutlet = [&](size_t i) { return blockTypes[i]->kind == 2 && blockTypes[i]->value != 0; };
    const auto isInlet = [&](size_t i) { return blockTypes[i]->kind == 2 && blockTypes[i]->value == 0; };

    for (size_t i = 0; i < map.blocks.size(); ++i) {
        if (placed[i].empty())
            continue;
        // Every keyframe of the path inside the walls.
        for (size_t k = 0; k < frames; ++k) {
            bool outside = false;
            // The 0.01 of slack lets a block touch a wall in spite of rounding. The lower end is
            // left to CheckPathsAboveLossLine.
            for (const Point& p : placed[i][k].outline)
                outside = outside || p.x < left - 0.01f || p.x > right + 0.01f || p.y > top + 0.01f;
            if (outside) {
                layout(which(i) + (k == 0 ? ": the block stands beyond the walls"
                                          : ": its path leaves the field at keyframe " + std::to_string(k)));
                break;
            }
        }
        const Vector3& centre = placed[i][0].centre;
        // A ball's centre stays one radius away from the walls. With walls at -80 and 80 and a
        // radius of 2 it moves between -78 and 78, so a block centred at x 79 is reported. Only
        // the first keyframe is looked at.
        if (isMustDestroy(i) && (centre.x < left + r || centre.x > right - r || centre.y > top - r))
            layout(which(i) + ": it must be destroyed, and its centre at (" + Number(centre.x) + ", " +
                   Number(centre.y) + ") lies where no ball reaches past the walls");
        // Blocks side by side, except a block on the one it rests on.
        for (size_t j = i + 1; j < map.blocks.size(); ++j) {
            // A block and the one it rests on are meant to touch, so linked pairs are left out
            // whichever of the two holds the link.
            if (placed[j].empty() || linked(i, j) || linked(j, i))
                continue;
            for (size_t k = 0; k < frames; ++k) {
                const Placed& a = placed[i][k];
                const Placed& b = placed[j][k];
                // The cheap height test comes first: blocks that share no more height than the
                // tolerance may lie over each other when seen from above. Both blocks are taken at
                // the same keyframe, and positions between keyframes are not tested.
                if (std::min(a.zMax, b.zMax) - std::max(a.zMin, b.zMin) <= OverlapTolerance)
                    continue;
                if (OverlapDepth(a.outline, b.outline) > OverlapTolerance) {
                    layout(which(i) + " at (" + Number(a.centre.x) + ", " + Number(a.centre.y) + ") overlaps " +
                           which(j) + " at (" + Number(b.centre.x) + ", " + Number(b.centre.y) + ")" +
                           (k == 0 ? "" : " at keyframe " + std::to_string(k)));
                    // One finding for each pair, at the first keyframe where the two overlap.
                    break;
                }
            }
        }
    }

    // A ball comes out of an outlet at its centre: it needs a ball's
    // diameter of room there, clear of the walls and of every block a ball
    // stops at (other outlets let balls through).
    for (size_t i = 0; i < map.blocks.size(); ++i) {
        if (placed[i].empty() || !isOutlet(i))
            continue;
        for (size_t k = 0; k < frames; ++k) {
            const Vector3& c = placed[i][k].centre;
            std::string cramped;
            // With a radius of 2 the centre needs 4 units to each wall: an outlet at x 77 beside a
            // right wall at 80 has 3 and is reported.
            if (c.x - left < 2.0f * r || right - c.x < 2.0f * r || top - c.y < 2.0f * r)
                cramped = "the walls";
            // Blocks with a non-empty below list are passed over as obstacles, as are other
            // outlets. The search ends with the first block that is too near, and a centre inside
            // an outline has distance 0.
            for (size_t j = 0; j < map.blocks.size() && cramped.empty(); ++j)
                if (j != i && !placed[j].empty() && !isOutlet(j) && map.blocks[j].below.empty() &&
                    Distance({c.x, c.y}, placed[j][k].outline) < 2.0f * r)
                    cramped = which(j);
            if (!cramped.empty()) {
                layout(which(i) + ": the teleport outlet at (" + Number(c.x) + ", " + Number(c.y) +
                       ") has less than a ball's diameter of room before " + cramped);
                break;
            }
        }
    }

    std::vector<bool> placedOutlets(map.blocks.size(), false);
    // The helper knows no block types, so it gets a flag for each block, set only for outlets that
    // have a shape.
    for (size_t i = 0; i < map.blocks.size(); ++i)
        placedOutlets[i] = !placed[i].empty() && isOutlet(i);
    CheckOutletsAboveLossLine(placed, placedOutlets, r, which, result.layoutFaults);
    CheckPathsAboveLossLine(placed, which, result.layoutFaults);

    // Teleport inlets send every ball that touches them away: a block they
    // shut in, with no gap a ball fits through, is never reached. The ball's
    // centre is followed over a grid from above the bat.
    bool anyInlet = false;
    for (size_t i = 0; i < map.blocks.size(); ++i)
        anyInlet = anyInlet || (!placed[i].empty() && isInlet(i));
    // Needed only where an inlet stands, and only where a ball fits between the side walls.
    if (anyInlet && r > 0.0f && right - left > 2.0f * r) {
        const float step = 0.5f;
        const float bottom = -60.0f;
        // The extra one gives the far edge its own column. Walls at -80 and 80 make 160 / 0.5 + 1
        // = 321 columns.
        const int columns = static_cast<int>((right - left) / step) + 1;
        const int rows = static_cast<int>((top - bottom) / step) + 1;
        const auto cellPoint = [&](int x, int y) {
            return Point{left + step * static_cast<float>(x), bottom + step * static_cast<float>(y)};
        };
        // Tells whether a ball's centre may stand at p. Inlets are the only blocks that stop it,
        // taken at their first keyframe; other blocks are treated as open, so they never count as
        // shutting anything in.
        const auto free = [&](const Point& p) {
            if (p.x < left + r || p.x > right - r || p.y > top - r)
                return false;
            for (size_t j = 0; j < map.blocks.size(); ++j)
                if (!placed[j].empty() && isInlet(j) && Distance(p, placed[j][0].outline) < r)
                    return false;
            return true;
        };
        std::vector<uint8_t> reached(size_t(columns) * size_t(rows), 0);
        std::vector<std::pair<int, int>> open;
        // The search starts from every free point of the lowest grid row, since a ball may come up
        // from any of them.
        for (int x = 0; x < columns; ++x)
            if (free(cellPoint(x, 0))) {
                reached[size_t(x)] = 1;
                open.push_back({x, 0});
            }
        // A flood fill with its own stack in place of recursion. Only the four direct neighbours
        // are followed, so the path cannot slip diagonally between two blocked points.
        while (!open.empty()) {
            const auto [x, y] = open.back();
            open.pop_back();
            const int around[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& d : around) {
                const int nx = x + d[0], ny = y + d[1];
                if (nx < 0 || ny < 0 || nx >= columns || ny >= rows)
                    continue;
                uint8_t& cell = reached[size_t(ny) * size_t(columns) + size_t(nx)];
                if (cell || !free(cellPoint(nx, ny)))
                    continue;
                // Marking the cell before it is pushed keeps any cell from entering the stack
                // twice.
                cell = 1;
                open.push_back({nx, ny});
            }
        }
        for (size_t i = 0; i < map.blocks.size(); ++i) {
            if (placed[i].empty() || !isMustDestroy(i))
                continue;
            const std::vector<Point>& outline = placed[i][0].outline;
            // The bounding box of the outline limits the grid points worth measuring.
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (const Point& p : outline) {
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
            // A ball touches a block when its centre is one radius from the outline. Two steps are
            // added because the grid may have no point exactly there: a radius of 2 gives a margin
            // of 3.
            const float margin = r + 2.0f * step;
            bool touched = false;
            // Scans the grid points round the block until one is both reached and within the
            // margin. std::max keeps the start inside the grid when the block stands near its left
            // or lower edge.
            for (int y = std::max(0, int((y0 - margin - bottom) / step));
                 y < rows && !touched && bottom + step * float(y) <= y1 + margin; ++y)
                for (int x = std::max(0, int((x0 - margin - left) / step));
                     x < columns && !touched && left + step * float(x) <= x1 + margin; ++x)
                    touched = reached[size_t(y) * size_t(columns) + size_t(x)] &&
                              Distance(cellPoint(x, y), outline) <= margin;
            if (!touched)
                layout(which(i) + ": it must be destroyed, and teleport inlets shut it in with no gap a ball fits "
                                  "through");
        }
    }
    return result;
}

} // namespace ContentKit
