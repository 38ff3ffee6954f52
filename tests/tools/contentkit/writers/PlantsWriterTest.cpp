// A plant that was named but never placed is written standing at the origin:
// its matrix in the file is the identity, whatever memory the placement was
// made in.
#include "tools/contentkit/writers/PlantsWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

namespace {

using ContentKit::PlantPlacement;
using ContentKit::PlantsWriter;
using VantorEngine::Matrix4;

Matrix4 Identity()
{
    Matrix4 m;
    m.SetIdentity();
    return m;
}

// The matrix of the last plant in a built file: its last 64 bytes.
Matrix4 LastMatrix(const std::string& bytes)
{
    Matrix4 m;
    std::memcpy(m.m, bytes.data() + bytes.size() - sizeof m.m, sizeof m.m);
    return m;
}

TEST(PlantsWriterTest, AnUnplacedPlantIsWrittenAtTheOrigin)
{
    // Value-initialised, default-initialised over memory full of other bytes,
    // and copied: each starts as the identity.
    PlantPlacement valued{};
    alignas(PlantPlacement) unsigned char storage[sizeof(PlantPlacement)];
    std::memset(storage, 0x5A, sizeof storage);
    auto* placed = new (storage) PlantPlacement;
    const PlantPlacement* cases[] = {&valued, placed};
    for (const PlantPlacement* plant : cases) {
        PlantPlacement named = *plant;
        named.name = "kelp";
        EXPECT_TRUE(named.world == Identity());
        EXPECT_TRUE(LastMatrix(PlantsWriter::Build({named})) == Identity());
    }
    placed->~PlantPlacement();

    // A placed plant keeps its own matrix.
    PlantPlacement moved;
    moved.name = "kelp";
    moved.world = Matrix4::Translation(VantorEngine::Vector3(3, 4, 5));
    EXPECT_TRUE(LastMatrix(PlantsWriter::Build({moved})) == moved.world);
}

} // namespace
