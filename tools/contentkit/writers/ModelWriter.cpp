/*
 * Collects surfaces, bones and poses in memory, checks them as they arrive, and lays them out as
 * one binary file when Build is called. The methods that add surfaces share vertexBufferSize: each
 * shifts its mesh's indices by the current value, then advances it. Checks run before any member
 * changes, so a refused call leaves the writer as it was. For skinned models bones come first,
 * because poses are indexed by bone count and weights must name existing bones.
 */
#include "tools/contentkit/writers/ModelWriter.h"

#include "tools/contentkit/writers/AtomicFile.h"
#include "tools/contentkit/writers/ByteWriter.h"

#include <algorithm>
#include <stdexcept>

namespace ContentKit {

namespace {

void CheckIndices(const Mesh& mesh)
{
    for (uint32_t index : mesh.indices)
        if (index >= mesh.vertices.size())
            throw std::invalid_argument("mesh index beyond its vertices");
}

// The file order is u and v, then normal, then position: eight floats, 32 bytes, whatever the
// order of the members in MeshVertex.
void VertexFields(ByteWriter& out, const MeshVertex& vertex)
{
    out.F32(vertex.u);
    out.F32(vertex.v);
    out.F32(vertex.normal.x);
    out.F32(vertex.normal.y);
    out.F32(vertex.normal.z);
    out.F32(vertex.position.x);
    out.F32(vertex.position.y);
    out.F32(vertex.position.z);
}

void Vector(ByteWriter& out, const VantorEngine::Vector3& v)
{
    out.F32(v.x);
    out.F32(v.y);
    out.F32(v.z);
}

} // namespace

// A static model gets one frame whatever was passed, so a count of 0 is refused only for animated
// kinds. The low three bits of drawFlags are cleared because Flags puts the kind there.
ModelWriter::ModelWriter(ModelKind kind, uint32_t frameCount, float speed, uint32_t drawFlags)
    : kind(kind), frameCount(kind == ModelKind::Static ? 1 : frameCount), speed(speed), drawFlags(drawFlags & ~0x7u)
{
    if (this->frameCount == 0)
        throw std::invalid_argument("an animated model needs at least one frame");
}

void ModelWriter::RequireKind(ModelKind expected) const
{
    if (kind != expected)
        throw std::invalid_argument("surface of another model kind");
}

void ModelWriter::AddSurface(const Mesh& mesh, uint32_t shaderEntry)
{
    RequireKind(ModelKind::Static);
    CheckIndices(mesh);
    Surface surface;
    // Indices must be shifted before vertexBufferSize grows: with 10 vertices already stored,
    // index 3 becomes 13.
    for (uint32_t index : mesh.indices)
        surface.indices.push_back(vertexBufferSize + index);
    surface.records = mesh.vertices;
    surface.shaderEntry = shaderEntry;
    vertexBufferSize += static_cast<uint32_t>(mesh.vertices.size());
    surfaces.push_back(std::move(surface));
}

void ModelWriter::AddMorphSurface(const std::vector<Mesh>& frames, uint32_t shaderEntry)
{
    RequireKind(ModelKind::Morph);
    if (frames.size() != frameCount)
        throw std::invalid_argument("one mesh per frame is needed");
    const Mesh& first = frames.front();
    CheckIndices(first);
    for (const Mesh& frame : frames)
        if (frame.vertices.size() != first.vertices.size())
            throw std::invalid_argument("every frame needs the same vertices");
    // The file stores the vertices the indices span, frame after frame; the
    // span of a mesh that uses every vertex is the whole mesh.
    Surface surface;
    // Indices 2 to 5 give lowest 2 and span 4; with 10 vertices already in the buffer, index 5
    // becomes 10 + 5 - 2 = 13. A mesh without indices keeps span 0 and stores no vertices, and the
    // guard avoids dereferencing an end iterator.
    uint32_t lowest = 0, span = 0;
    if (!first.indices.empty()) {
        const auto [low, high] = std::minmax_element(first.indices.begin(), first.indices.end());
        lowest = *low;
        span = *high - *low + 1;
    }
    for (uint32_t index : first.indices)
        surface.indices.push_back(vertexBufferSize + index - lowest);
    for (const Mesh& frame : frames)
        surface.records.insert(surface.records.end(), frame.vertices.begin() + lowest,
                               frame.vertices.begin() + lowest + span);
    surface.shaderEntry = shaderEntry;
    // Advances by one frame's span though the records hold all frames, since the indices address a
    // single frame's worth of vertices.
    vertexBufferSize += span;
    surfaces.push_back(std::move(surface));
}

uint32_t ModelWriter::AddBone(const ModelBone& bone)
{
    RequireKind(ModelKind::Skinned);
    if (!surfaces.empty())
        throw std::invalid_argument("bones come before the surfaces");
    bones.push_back(bone);
    poses.resize(static_cast<size_t>(frameCount) * bones.size());
    // Re-lay the poses frame after frame for the new bone count.
    std::vector<ModelBonePose> laid(poses.size());
    // Going from one bone to two with two frames, the old poses at 0 and 1 move to 0 and 2, and
    // slots 1 and 3 hold the identity pose for the new bone. Without the move, frame 1's pose
    // would be taken for bone 1 of frame 0.
    const size_t oldCount = bones.size() - 1;
    for (size_t f = 0; f < frameCount; ++f)
        for (size_t b = 0; b < oldCount; ++b)
            laid[f * bones.size() + b] = poses[f * oldCount + b];
    poses = std::move(laid);
    return static_cast<uint32_t>(bones.size() - 1);
}

void ModelWriter::SetPose(uint32_t frame, uint32_t bone, const ModelBonePose& pose)
{
    RequireKind(ModelKind::Skinned);
    if (frame >= frameCount || bone >= bones.size())
        throw std::invalid_argument("pose of a frame or bone the model does not have");
    poses[static_cast<size_t>(frame) * bones.size() + bone] = pose;
}

void ModelWriter::AddSkinnedSurface(const Mesh& mesh, const std::vector<std::vector<ModelWeight>>& weights,
                                    uint32_t shaderEntry)
{
    RequireKind(ModelKind::Skinned);
    CheckIndices(mesh);
    if (weights.size() != mesh.vertices.size())
        throw std::invalid_argument("one list of weights per vertex is needed");
    // Bones are checked against those added so far; that set is final once this surface is stored,
    // because AddBone then refuses.
    for (const auto& list : weights) {
        if (list.size() >= 65536)
            throw std::invalid_argument("too many weights on one vertex");
        for (const ModelWeight& weight : list)
            if (weight.bone >= bones.size())
                throw std::invalid_argument("weight on a bone the model does not have");
    }
    Surface surface;
    for (uint32_t index : mesh.indices)
        surface.indices.push_back(vertexBufferSize + index);
    surface.records = mesh.vertices;
    surface.weights = weights;
    surface.shaderEntry = shaderEntry;
    vertexBufferSize += static_cast<uint32_t>(mesh.vertices.size());
    surfaces.push_back(std::move(surface));
}

uint32_t ModelWriter::Flags() const
{
    // With the default draw flags a static model gives 0x422C9 and a skinned one 0x422CC.
    const uint32_t kindFlag = kind == ModelKind::Static ? 0x1u : kind == ModelKind::Morph ? 0x2u : 0x4u;
    return drawFlags | kindFlag;
}

std::string ModelWriter::Build() const
{
    ByteWriter out;
    // The size goes in as 0 and is filled in by PatchTotalSize once the length is known.
    out.Header(0, "VTMLF", Version);
    out.U32(Flags());
    if (kind != ModelKind::Static) {
        out.U32(frameCount);
        out.F32(speed);
    }
    if (kind == ModelKind::Skinned) {
        out.U32(static_cast<uint32_t>(bones.size()));
        for (const ModelBone& bone : bones) {
            out.U8(bone.unbounded ? 1 : 0);
            out.NarrowString(bone.name);
            Vector(out, bone.min);
            Vector(out, bone.max);
            out.U32(0);
            out.U32(0);
        }
        // No pose count is written: it is frameCount times the bone count, both already in the
        // file.
        for (const ModelBonePose& pose : poses) {
            Vector(out, pose.translation);
            out.F32(pose.rotation.x);
            out.F32(pose.rotation.y);
            out.F32(pose.rotation.z);
            out.F32(pose.rotation.w);
            Vector(out, pose.scale);
        }
    }
    // Counts stored records, so a morph surface of 24 vertices and 2 frames adds 48 here, while
    // vertexBufferSize grew by 24.
    uint32_t total = 0;
    for (const Surface& surface : surfaces)
        total += static_cast<uint32_t>(surface.records.size());
    out.U32(total);
    out.U32(static_cast<uint32_t>(surfaces.size()));
    for (const Surface& surface : surfaces) {
        out.U32(static_cast<uint32_t>(surface.indices.size()));
        out.U32(static_cast<uint32_t>(surface.records.size()));
        for (uint32_t index : surface.indices)
            out.U32(index);
        for (size_t v = 0; v < surface.records.size(); ++v) {
            VertexFields(out, surface.records[v]);
            if (kind != ModelKind::Skinned) {
                // Fills the slot where a skinned vertex has its weight count; no weight records
                // follow.
                out.U32(0xFFFFFFFFu);
                continue;
            }
            out.U32(static_cast<uint32_t>(surface.weights[v].size()));
            for (const ModelWeight& weight : surface.weights[v]) {
                out.U32(weight.bone);
                out.F32(weight.weight);
                // Normal goes before position here, the reverse of their order in ModelWeight.
                Vector(out, weight.normal);
                Vector(out, weight.position);
            }
        }
        // The engine takes its shaders from the library beside the model.
        out.NarrowString("");
        out.U32(surface.shaderEntry);
    }
    out.NarrowString("");
    out.PatchTotalSize();
    return out.Take();
}

bool ModelWriter::Write(const std::string& hostPath) const
{
    return WriteFileAtomically(hostPath, Build());
}

} // namespace ContentKit
