/*
 * Builds small model and octree files in memory, each paired with a file name, by driving the two
 * writers through call orders they accept. Nothing goes to disk here; the caller receives names
 * and bytes. The inputs stay within the limits the writers check, since one refused call would
 * throw and lose the whole list.
 */
#include "tools/contentkit/writers/ModelSeeds.h"

#include "tools/contentkit/meshes/ProceduralMeshes.h"
#include "tools/contentkit/writers/ModelWriter.h"
#include "tools/contentkit/writers/OctreeWriter.h"

namespace ContentKit {

using VantorEngine::Vector3;

std::vector<std::pair<std::string, std::string>> ModelSeeds()
{
    std::vector<std::pair<std::string, std::string>> seeds;
    ModelWriter still(ModelKind::Static);
    still.AddSurface(MakeBox(Vector3(-1, -1, -1), Vector3(1, 1, 1)), 0);
    still.AddSurface(MakePlane(2.0f, 2.0f, 2), 1);
    seeds.emplace_back("static.mlf", still.Build());

    // No surface is added, so the file declares zero vertices and zero surfaces; with draw flags
    // 0x20 its flag word is 0x21.
    ModelWriter empty(ModelKind::Static, 1, 0.0f, 0x20);
    seeds.emplace_back("empty.mlf", empty.Build());

    Mesh first = MakeTorus(1.0f, 0.3f, 4, 6);
    // Copying the first frame keeps the vertex counts equal, which AddMorphSurface demands.
    Mesh second = first;
    second.Translate(Vector3(0, 0, 1));
    ModelWriter morph(ModelKind::Morph, 2, 8.0f);
    morph.AddMorphSurface({first, second}, 0);
    seeds.emplace_back("morph.mlf", morph.Build());

    ModelWriter skinned(ModelKind::Skinned, 2, 8.0f);
    skinned.AddBone({"root", Vector3(-1, -1, -1), Vector3(1, 1, 1), false});
    skinned.AddBone({"tip", Vector3(0, 0, 0), Vector3(1, 1, 1), true});
    ModelBonePose moved;
    moved.translation = Vector3(0, 0, 2);
    // Frame 1, bone 1 is slot 1 * 2 + 1 = 3 of four; the other three poses stay at identity.
    skinned.SetPose(1, 1, moved);
    const Mesh capsule = MakeCapsule(0.5f, 1.0f, 4, 2);
    std::vector<std::vector<ModelWeight>> weights;
    for (const MeshVertex& vertex : capsule.vertices)
        weights.push_back({{0, 0.5f, vertex.position, vertex.normal}, {1, 0.5f, vertex.position, vertex.normal}});
    skinned.AddSkinnedSurface(capsule, weights, 0);
    seeds.emplace_back("skinned.mlf", skinned.Build());
    return seeds;
}

std::vector<std::pair<std::string, std::string>> OctreeSeeds()
{
    std::vector<std::pair<std::string, std::string>> seeds;
    seeds.emplace_back("leaf.otf", OctreeWriter::SingleLeaf(4, Vector3(-1, -1, -1), Vector3(1, 1, 1)).Build());
    OctreeWriter tree(4);
    tree.Add({Vector3(-2, -2, -2), Vector3(2, 2, 2), false, 0, 0, 0});
    // The two leaves list surfaces 0 to 2 and surface 3, four in all, exactly the limit given to
    // the writer.
    tree.Add({Vector3(-2, -2, -2), Vector3(0, 2, 2), true, 1, 0, 3});
    tree.Add({Vector3(0, -2, -2), Vector3(2, 2, 2), true, 2, 3, 1});
    seeds.emplace_back("tree.otf", tree.Build());
    seeds.emplace_back("empty.otf", OctreeWriter(0).Build());
    return seeds;
}

} // namespace ContentKit
