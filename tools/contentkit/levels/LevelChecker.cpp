#include "tools/contentkit/levels/LevelChecker.h"

#include "engine/core/BoundingBox.h"

#include <algorithm>
#include <cctype>

namespace ContentKit {

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

bool LevelChecker::SafeName(const std::string& name)
{
    if (!name.empty() && (name[0] == '\\' || name[0] == '/'))
        return false;
    if (name.size() >= 2 && name[1] == ':')
        return false;
    return name.find("..") == std::string::npos;
}

bool LevelChecker::FieldEncloses(const std::vector<FieldWallData>& field)
{
    if (field.empty())
        return false;
    std::vector<VantorEngine::BoundingBox> boxes;
    for (const FieldWallData& wall : field) {
        VantorEngine::BoundingBox box;
        box.Set(wall.min, wall.max);
        box.transform = wall.transform;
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

LevelCheckResult LevelChecker::Check(const LevelMapData& map, const LevelTables& tables,
                                     const std::vector<BlockTypeData>& types, const std::vector<FieldWallData>& field)
{
    LevelCheckResult result;
    const auto error = [&](const std::string& text) { result.errors.push_back(text); };
    if (map.frames < 2)
        error("frames count " + std::to_string(map.frames) + ", at least 2 are needed");
    if (map.blocks.size() > MaxBlocks)
        error(std::to_string(map.blocks.size()) + " blocks, at most " + std::to_string(MaxBlocks) +
              " fit the collision ids");
    if (!FieldEncloses(field))
        error("the field needs its left, right and top walls");
    for (const std::string& text : map.strings)
        if (!SafeName(text))
            error("texture name \"" + text + "\" leaves the data folder");

    // The keyframe records of every block must lie inside the index tables.
    const uint64_t tableEnd = 13 + 2 * uint64_t(tables.animationIndices.size());
    const uint64_t records = uint64_t(map.frames) * map.blocks.size();
    const bool positionsInside = map.posBase >= 13 && map.posBase + 6 * records <= tableEnd;
    const bool rotationsInside = map.rotBase >= 13 && map.rotBase + 2 * records <= tableEnd;
    if (!positionsInside)
        error("position records outside the keyframe index tables");
    if (!rotationsInside)
        error("rotation records outside the keyframe index tables");

    bool outlets[4] = {};
    std::vector<std::pair<size_t, int32_t>> inlets;
    size_t mustDestroy = 0;
    for (size_t i = 0; i < map.blocks.size(); ++i) {
        const MapBlock& block = map.blocks[i];
        const std::string which = "block " + std::to_string(i) + " \"" + block.typeName + "\"";
        for (int32_t index : {block.textureIndex, block.opacityIndex})
            if (index < 0 || size_t(index) >= map.strings.size())
                error(which + ": string index " + std::to_string(index) + " outside the string table");
        for (const std::vector<uint16_t>* list : {&block.below, &block.above}) {
            if (list->size() > map.blocks.size())
                error(which + ": more links than blocks");
            for (uint16_t index : *list)
                if (index >= map.blocks.size())
                    error(which + ": linked block " + std::to_string(index) + " outside the blocks");
        }
        if (positionsInside && rotationsInside) {
            for (uint64_t k = 0; k < map.frames; ++k) {
                const uint64_t p = (map.posBase - 13) / 2 + 3 * (uint64_t(map.frames) * i + k);
                for (int c = 0; c < 3; ++c)
                    if (tables.animationIndices[p + c] >= tables.positions.size())
                        error(which + ": position index outside the position values");
                const uint64_t r = (map.rotBase - 13) / 2 + uint64_t(map.frames) * i + k;
                if (tables.animationIndices[r] >= tables.quaternions.size())
                    error(which + ": quaternion index outside the quaternions");
            }
        }
        const std::vector<const BlockTypeData*> matches = Matches(block.typeName, types);
        if (matches.empty()) {
            error(which + ": unknown block type");
            continue;
        }
        if (matches.size() > 1) {
            std::string names;
            for (const BlockTypeData* match : matches)
                names += " " + match->name;
            result.warnings.push_back(which + " matches several block types:" + names + "; the first is used");
        }
        const BlockTypeData& type = *matches.front();
        const bool hasBonus = (block.flags & 0x07FE) != 0;
        if (type.kind == 0) {
            if (type.bonusRequired && !hasBonus)
                error(which + ": the brick needs a bonus");
            if (type.hitPoints > 0 || type.explosive)
                ++mustDestroy;
        } else if (type.kind == 3) {
            ++mustDestroy;
        } else if (type.kind == 2) {
            int32_t channel = 0;
            for (int32_t c = 3; c >= 0; --c)
                if (block.flags & (0x0800 << c))
                    channel = c;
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
    for (const auto& q : tables.quaternions)
        for (uint16_t index : q)
            if (index >= tables.rotations.size())
                error("quaternion index outside the rotation values");
    return result;
}

} // namespace ContentKit
