#pragma once
// The level-map file "CVMPF" (version 100): the element count, then per
// element its name (one byte n, the name's bytes and a zero) and its world
// matrix, 16 float32 row-major with the translation in elements 3, 7 and 11.
// Tests write damaged maps with it by changing the version or the count or
// cutting the bytes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ContentKit {

struct MapElementRecord {
    std::string name;
    std::array<float, 16> matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// The whole file, header included. Names longer than 254 bytes throw
// std::invalid_argument.
std::string WriteMapFile(const std::vector<MapElementRecord>& elements, int32_t version = 100);

// A matrix that moves by (x, y, z).
std::array<float, 16> MapTranslation(float x, float y, float z);

} // namespace ContentKit
