/*
 * Sweeps a sphere through the registered boxes and meshes and finds the first surface it meets.
 * MoveSphere sets the radius, expands the objects near the path into the shared triangle arrays in
 * unit-sphere space, then hands over to MoveToContact. That runs FindNearestContact, which puts
 * each triangle through TestTriangle and keeps the closest results through RecordContact, and then
 * turns the first contact into a stopping point and a world-space plane. The counters say which
 * entries of the fixed arrays are live, and objects stay registered between sweeps until
 * ClearObjects, while triangles and contacts are rebuilt by each sweep.
 */
#include "game/playfield/Physics.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelSurface.h"
#include "engine/render/Octree.h"
#include "engine/render/VertexBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Corvalid {

using namespace VantorEngine;

namespace {

// Mostly a length in unit-sphere space, so its size in the world grows with the radius of the
// sphere being swept.
constexpr float Epsilon = 0.0001f;
// Used both as a distance, just short of touching the unit sphere, and in RecordContact as the
// cosine above which two normals count as the same.
constexpr float EmbeddedLimit = 1.0f - Epsilon;

float Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

float Length(const Vector3& v)
{
    return std::sqrt(Dot(v, v));
}

// v scaled to length 1; left as it is when shorter than 0.0001.
Vector3 Unit(const Vector3& v)
{
    const float length = Length(v);
    return length < Epsilon ? v : v / length;
}

// The nearest point of the segment; interior when it is not an end.
Vector3 ClosestPointOnSegment(const Vector3& p, const Vector3& start, const Vector3& end, bool& interior)
{
    const Vector3 edge = end - start;
    const float length = Length(edge);
    interior = false;
    if (length < 1e-12f)
        return start;
    // With a unit direction, t is a length along the segment and compares directly with the
    // segment's own length.
    const Vector3 direction = edge / length;
    const float t = Dot(p - start, direction);
    if (t < 0.0f)
        return start;
    if (t > length)
        return end;
    interior = true;
    return start + direction * t;
}

// The first meeting of the ray with the unit sphere about centre.
bool IntersectRaySphere(const Vector3& origin, const Vector3& direction, const Vector3& centre, float& t)
{
    const Vector3 l = centre - origin;
    const float p = Dot(l, direction);
    // The direction must have length 1. h is 1 minus the squared distance from the centre to the
    // ray's line, so a negative value is a miss. From the origin along +x with the centre at (3,
    // 0, 0), p is 3, h is 1 and t is 2. The result is negative when the origin lies inside the
    // sphere.
    const float h = 1.0f - (Dot(l, l) - p * p);
    if (h < 0.0f)
        return false;
    t = p - std::sqrt(h);
    return true;
}

// Where the ray meets the plane (n, d); false when parallel.
bool IntersectRayPlane(const Vector3& origin, const Vector3& direction, const Vector3& n, float d, float& t)
{
    const float denominator = Dot(n, direction);
    if (std::fabs(denominator) < Epsilon)
        return false;
    // t is negative when the plane lies behind the origin; callers that need a meeting ahead test
    // for that themselves.
    t = -(Dot(n, origin) + d) / denominator;
    return true;
}

Plane MakePlane(const Vector3& normal, const Vector3& point)
{
    Plane plane;
    plane.normal = normal;
    plane.d = -Dot(normal, point);
    return plane;
}

} // namespace

// The arrays get their full size here and are never resized; the counters, not size(), tell how
// much is in use.
Physics::Physics(Engine* engine)
    : log(engine ? engine->log : nullptr), contacts(MaxContacts), objects(MaxObjects),
      vertices(3 * static_cast<size_t>(MaxTriangles)), planes(MaxTriangles), owners(MaxTriangles, 0)
{}

Physics::~Physics() = default;

// Slots are reused after ClearObjects, so the model and matrix of the previous occupant are reset
// here. Both boxes are left as they were, and each Add method must fill them in.
PhysicsObject& Physics::NewObject(int32_t id)
{
    if (objectCount >= MaxObjects)
        log->Fatal("Physics: objects buffer overflow");
    PhysicsObject& object = objects[objectCount++];
    object.id = id;
    object.model = nullptr;
    object.hasMatrix = false;
    object.matrix.SetIdentity();
    return object;
}

void Physics::AddBox(const BoundingBox& box, int32_t id)
{
    PhysicsObject& object = NewObject(id);
    object.box = box;
    object.worldBox = box;
}

void Physics::AddOrientedBox(const BoundingBox& box, const Matrix4& matrix, int32_t id)
{
    PhysicsObject& object = NewObject(id);
    object.box = box;
    object.hasMatrix = true;
    object.matrix = matrix;
    // MoveSphere's overlap test reads worldBox, while ExpandObject reads box and matrix, so both
    // descriptions must stay in step.
    object.worldBox = box;
    object.worldBox.transform = matrix;
    object.worldBox.Update(true);
}

// Only the pointer is kept, so the model must outlive its registration. The first octree node
// supplies the box around the whole mesh, which means the octree needs at least that node.
void Physics::AddMesh(const Model* model, const Matrix4& matrix, int32_t id)
{
    PhysicsObject& object = NewObject(id);
    object.box = model->octree->nodes[0].box;
    object.model = model;
    object.hasMatrix = true;
    object.matrix = matrix;
    object.worldBox = object.box;
    object.worldBox.transform = matrix;
    object.worldBox.Update(true);
}

void Physics::ClearObjects()
{
    objectCount = 0;
}

// The counting rules mirror ExpandObject, and the two must change together. A null model stands
// for a box. Nine indices make three triangles in a list but seven in a strip; fewer than three
// make none.
int32_t Physics::CountTriangles(const Model* model)
{
    if (!model)
        return 8;
    int32_t count = 0;
    const bool list = (model->flags & ModelFlags::TriangleList) != 0;
    for (uint32_t s = 0; s < model->surfaceCount && s < model->surfaces.size(); ++s) {
        const ModelSurface* surface = model->surfaces[s].get();
        if (!surface || !surface->indexBuffer)
            continue;
        const uint32_t indices = surface->indexBuffer->indexCount;
        count += static_cast<int32_t>(list ? indices / 3 : (indices >= 3 ? indices - 2 : 0));
    }
    return count;
}

void Physics::ExpandObject(const PhysicsObject& object)
{
    if (!object.model) {
        // Only the four sides facing along x and y are built, two triangles each. The sweep moves
        // in the x-y plane, so the z faces are left out. The corner order makes the normals point
        // outwards, which matters because TestTriangle ignores a triangle seen from behind.
        const Vector3& lo = object.box.worldMin;
        const Vector3& hi = object.box.worldMax;
        Vector3 c[8] = {
            {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z},
            {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
        };
        if (object.hasMatrix)
            for (Vector3& corner : c)
                corner = object.matrix.TransformPoint(corner);
        AddTriangle(c[0], c[1], c[2], object.id);
        AddTriangle(c[2], c[3], c[0], object.id);
        AddTriangle(c[4], c[5], c[6], object.id);
        AddTriangle(c[6], c[7], c[4], object.id);
        AddTriangle(c[3], c[2], c[4], object.id);
        AddTriangle(c[4], c[7], c[3], object.id);
        AddTriangle(c[5], c[1], c[0], object.id);
        AddTriangle(c[0], c[6], c[5], object.id);
        return;
    }
    const Model* model = object.model;
    const VertexBuffer* vertexBuffer = model->vertexBuffer.get();
    if (!vertexBuffer)
        return;
    const uint32_t stride = vertexBuffer->VertexSize();
    const bool list = (model->flags & ModelFlags::TriangleList) != 0;
    // Reads the position from the first three floats of a vertex and applies the object's matrix.
    // An index past the end of the buffer yields a default Vector3 instead of reading outside it.
    auto vertex = [&](uint32_t index) {
        Vector3 v;
        if (stride == 0 || static_cast<size_t>(index + 1) * stride > vertexBuffer->vertices.size())
            return v;
        float xyz[3];
        std::memcpy(xyz, vertexBuffer->vertices.data() + static_cast<size_t>(index) * stride, sizeof xyz);
        v = Vector3(xyz[0], xyz[1], xyz[2]);
        return object.hasMatrix ? object.matrix.TransformPoint(v) : v;
    };
    for (uint32_t s = 0; s < model->surfaceCount && s < model->surfaces.size(); ++s) {
        const ModelSurface* surface = model->surfaces[s].get();
        if (!surface || !surface->indexBuffer)
            continue;
        const IndexBuffer& indices = *surface->indexBuffer;
        const uint32_t count = list ? indices.indexCount / 3 : (indices.indexCount >= 3 ? indices.indexCount - 2 : 0);
        for (uint32_t k = 0; k < count; ++k) {
            // Triangle 2 uses indices 6, 7, 8 in a list, but 2, 3, 4 in a strip, where neighbours
            // share two vertices.
            const uint32_t first = list ? 3 * k : k;
            AddTriangle(vertex(indices.GetIndex(first)), vertex(indices.GetIndex(first + 1)),
                        vertex(indices.GetIndex(first + 2)), object.id);
        }
    }
}

// Stores the triangle in unit-sphere space, so radius must already hold the value for the current
// sweep. The vertices, plane and owner share one triangle index, which the tests pass around.
void Physics::AddTriangle(const Vector3& v0, const Vector3& v1, const Vector3& v2, int32_t id)
{
    if (triangleCount >= MaxTriangles)
        log->Fatal("Physics: triangles buffer overflow");
    Vector3* stored = &vertices[3 * static_cast<size_t>(triangleCount)];
    stored[0] = v0 / radius;
    stored[1] = v1 / radius;
    stored[2] = v2 / radius;
    Vector3 normal = Cross(stored[1] - stored[0], stored[2] - stored[0]);
    // d is taken from the unscaled normal and then divided by the same length, which keeps the
    // plane consistent. With radius 2, the triangle (0,0,6), (4,0,6), (0,4,6) is stored at z = 3;
    // its cross product is (0,0,4) and d is -12, giving the normal (0,0,1) and d = -3.
    float d = -Dot(normal, stored[0]);
    const float length = Length(normal);
    if (length >= Epsilon) {
        normal = normal / length;
        d /= length;
    }
    planes[triangleCount].normal = normal;
    planes[triangleCount].d = d;
    owners[triangleCount] = id;
    ++triangleCount;
}

bool Physics::MoveSphere(const Vector2& displacement, const Vector3& position, float sphereRadius,
                         const std::vector<int32_t>& excluded, Vector2& newPosition, Plane& outPlane, int32_t& outId)
{
    // Must come before any ExpandObject call, because AddTriangle divides by this member.
    radius = sphereRadius;
    found = false;
    const Vector3 centre = position / radius;
    const Vector3 motion(displacement.x / radius, displacement.y / radius, 0.0f);

    // The box around the sphere at both ends of the move, with a margin.
    const Vector3 r(sphereRadius, sphereRadius, sphereRadius);
    const Vector3 end = position + Vector3(displacement.x, displacement.y, 0.0f);
    const Vector3 lo(std::min(position.x, end.x) - r.x, std::min(position.y, end.y) - r.y, position.z - r.z);
    const Vector3 hi(std::max(position.x, end.x) + r.x, std::max(position.y, end.y) + r.y, position.z + r.z);
    const Vector3 sweepCentre = (lo + hi) * 0.5f;
    // Half the extent would be a factor of 0.5; 0.55 adds a tenth. Moving from x = 0 to 10 with
    // radius 2 spans -2 to 12, so the half size is 7.7 instead of 7.
    const Vector3 sweepHalf = (hi - lo) * 0.55f;

    triangleCount = 0;
    for (int32_t i = 0; i < objectCount; ++i) {
        const PhysicsObject& object = objects[i];
        if (std::find(excluded.begin(), excluded.end(), object.id) != excluded.end())
            continue;
        const BoundingBox& box = object.worldBox;
        // A gap on any single axis rules the object out. Boxes that just touch are kept, since the
        // comparison is strict.
        if (std::fabs(box.centre.x - sweepCentre.x) > box.halfSize.x + sweepHalf.x ||
            std::fabs(box.centre.y - sweepCentre.y) > box.halfSize.y + sweepHalf.y ||
            std::fabs(box.centre.z - sweepCentre.z) > box.halfSize.z + sweepHalf.z)
            continue;
        ExpandObject(object);
    }

    // The result is scaled back to world units. Pushing an embedded sphere out can also change z,
    // but only x and y are returned.
    const Vector3 result = MoveToContact(centre, motion) * radius;
    newPosition = Vector2(result.x, result.y);
    if (found) {
        outPlane = contactPlane;
        outId = contactId;
    }
    return found;
}

Vector3 Physics::MoveToContact(const Vector3& centre, const Vector3& motion)
{
    FindNearestContact(centre, motion);
    found = contactCount > 0;
    if (!found)
        return centre + motion;
    // The recorded contacts lie at nearly the same distance; the first one, from the earliest
    // triangle among them, decides the response.
    const Contact& contact = contacts[0];
    Vector3 newCentre;
    if (contact.kind == ContactEmbedded || contact.ownPlane) {
        // An embedded contact has a negative distance, so subtracting it moves the centre
        // outwards. A centre 0.7 from the surface has distance -0.3 and is moved 0.3 along the
        // normal, to exactly 1 away. Other contacts move the centre along the path by their
        // distance.
        newCentre = contact.kind == ContactEmbedded ? centre - contact.normal * contact.distance
                                                    : centre + Unit(motion) * contact.distance;
        contactPlane.normal = contact.normal;
        // Scaling the space leaves the normal alone but multiplies the offset: d = -3 at radius 2
        // becomes -6 in world units.
        contactPlane.d = contact.d * radius;
        contactPlane.Normalize();
    } else {
        newCentre = centre + Unit(motion) * contact.distance;
        const Vector3* v = &vertices[3 * static_cast<size_t>(contact.triangle)];
        // Contacts from TestFace report the triangle's own plane even when a corner or edge was
        // hit; the tangent plane in the contact is used only for ownPlane and embedded contacts.
        contactPlane = Plane(v[0] * radius, v[1] * radius, v[2] * radius);
    }
    contactTriangle = contact.triangle;
    contactId = owners[contact.triangle];
    return newCentre;
}

// Walks the triangles in the order they were added and stops early once RecordContact has filled
// the list. The same Contact is reused, so a test that returns true must have set all its fields.
void Physics::FindNearestContact(const Vector3& centre, const Vector3& motion)
{
    const Vector3 direction = Unit(motion);
    contactCount = 0;
    Contact contact;
    for (int32_t i = 0; i < triangleCount; ++i) {
        if (!TestTriangle(i, centre, motion, direction, contact))
            continue;
        if (!RecordContact(contact))
            return;
    }
}

bool Physics::TestTriangle(int32_t index, const Vector3& c, const Vector3& v, const Vector3& direction,
                           Contact& contact) const
{
    const Vector3& n = planes[index].normal;
    // Signed distance from the plane in sphere radii: 1 means just touching, and less than 1 means
    // the sphere crosses the plane, though perhaps beside the triangle.
    const float dist = Dot(n, c) + planes[index].d;
    // Surfaces stop a sphere from their front side only.
    if (dist <= 0.0f)
        return false;
    contact.triangle = index;
    contact.ownPlane = false;
    // Overlap is tested before motion, so a sphere already inside a surface is pushed out
    // whichever way it moves. A sphere resting at distance 1 is above the limit and goes on to the
    // sweep tests.
    if (dist <= EmbeddedLimit && IsEmbedded(index, c, contact))
        return true;
    if (TestFace(index, c, v, direction, contact))
        return true;
    // A sphere straddling the plane beside the triangle can still run into
    // its rim.
    if (dist < 1.0f && SweepRim(index, c, v, direction, contact))
        return true;
    return false;
}

// Sends a ray from the sphere's point nearest the plane along the motion. If it lands inside the
// triangle, that is the contact; otherwise the nearest perimeter point is tried as a corner or an
// edge. The checks at the end apply to all three kinds.
bool Physics::TestFace(int32_t index, const Vector3& c, const Vector3& v, const Vector3& direction,
                       Contact& contact) const
{
    const Vector3& n = planes[index].normal;
    const float planeD = planes[index].d;

    const Vector3* tri = &vertices[3 * static_cast<size_t>(index)];
    const Vector3 s0 = c - n;
    float t = 0.0f;
    // t is not positive when that point has already reached the plane or the motion leads away
    // from it. With the plane y = 0 and a centre at y = 3 moving straight down, the ray starts at
    // y = 2 and t is 2.
    if (!IntersectRayPlane(s0, direction, n, planeD, t) || t <= 0.0f)
        return false;
    const Vector3 x = s0 + direction * t;
    if (IsPointInTriangle(index, x)) {
        contact.kind = ContactFace;
        contact.point = x;
        contact.normal = n;
        contact.d = planeD;
        contact.distance = t;
    } else {
        bool interior = false;
        Vector3 a, b;
        const Vector3 q = ClosestPointOnPerimeter(index, x, interior, a, b);
        if (!interior) {
            float ts = 0.0f;
            // Tracing back from the corner against the motion finds the spot on the sphere that
            // will strike it. A miss means the sphere passes the corner by.
            if (!IntersectRaySphere(q, -direction, c, ts))
                return false;
            const Vector3 s = q - direction * ts;
            const Vector3 normal = Unit(c - s);
            const Plane plane = MakePlane(normal, q);
            // A sphere already moving away from the corner cannot hit it.
            if (Dot(v, c - q) > 0.0f)
                return false;
            if (Dot(n, normal) < 0.0f)
                return false;
            // The other two vertices must lie on or behind the tangent plane at the corner;
            // otherwise part of the triangle reaches past the corner towards the sphere.
            if (Dot(plane.normal, a) + plane.d > 0.0f || Dot(plane.normal, b) + plane.d > 0.0f)
                return false;
            contact.kind = ContactVertex;
            contact.point = q;
            contact.normal = normal;
            contact.d = plane.d;
            contact.distance = ts;
        } else {
            const Vector3 edge = b - a;
            const Vector3 e = Unit(edge);
            const Vector3 n1raw = Cross(direction, e);
            // Motion along the edge: no edge contact from this test.
            if (Length(n1raw) < 1e-6f)
                return false;
            // n1 is the normal of the plane holding both the edge and the motion. That plane cuts
            // the sphere in a circle with its centre at pc, and when it lies too far from c there
            // is no usable circle to test.
            const Vector3 n1 = n1raw / Length(n1raw);
            const float d1 = -Dot(n1, b);
            const Vector3 pc = c - n1 * (Dot(n1, c) + d1);
            if (Length(pc - c) > EmbeddedLimit)
                return false;
            const Vector3 z = a + e * Dot(pc - a, e);
            const Vector3 towards = pc - z;
            if (Length(towards) < 1e-6f)
                return false;
            const Vector3 ray = towards / Length(towards);
            float tr = 0.0f;
            if (!IntersectRaySphere(z, ray, c, tr))
                return false;
            // s is the point of that circle nearest the edge's line, found by a ray from z, the
            // foot of pc on the line, towards pc.
            const Vector3 s = z + ray * tr;
            // This product is the part of the motion at right angles to the edge, so the plane
            // through a with this normal contains the edge and meets the moving point s.
            const Vector3 n2 = Unit(Cross(Cross(edge, direction), edge));
            float t2 = 0.0f;
            if (!IntersectRayPlane(s, direction, n2, -Dot(n2, a), t2))
                return false;
            const Vector3 x2 = s + direction * t2;
            // The two vectors point the same way only when x2 is beyond an end. On an edge from 0
            // to 4, landing at 5 gives (-5)(-1) = 5 and is refused, while landing at 1 gives
            // (-1)(3) = -3 and is kept.
            if (Dot(a - x2, b - x2) > 0.0f)
                return false;
            const Vector3 normal = Unit(c - s);
            const Plane plane = MakePlane(normal, q);
            const Vector3 centroid = (tri[0] + tri[1] + tri[2]) / 3.0f;
            if (Dot(plane.normal, centroid) + plane.d > 0.0f)
                return false;
            if (Dot(n, normal) < 0.0f)
                return false;
            float te = 0.0f;
            if (!IntersectRayPlane(s, direction, plane.normal, plane.d, te) || te <= 0.0f)
                return false;
            contact.kind = ContactEdge;
            contact.point = q;
            contact.normal = normal;
            contact.d = plane.d;
            contact.distance = te;
        }
    }

    // Snapping tiny distances of either sign to zero keeps a touching sphere from creeping with
    // each sweep.
    if (std::fabs(contact.distance) < 0.0002f)
        contact.distance = 0.0f;
    if (contact.distance > Length(v))
        return false;
    // Motion must go against the normal, so sliding along a surface or leaving it is no contact.
    // The negated form also refuses a NaN.
    if (!(Dot(direction, contact.normal) < 0.0f))
        return false;
    return true;
}

// Solves for the first time the centre is exactly 1 from each edge line and each corner, and keeps
// the smallest one within reach.
bool Physics::SweepRim(int32_t index, const Vector3& c, const Vector3& v, const Vector3& direction,
                       Contact& contact) const
{
    const float reach = Length(v);
    if (reach < Epsilon)
        return false;
    const Vector3* tri = &vertices[3 * static_cast<size_t>(index)];
    // Starts beyond any acceptable time, so the first valid hit replaces it.
    float best = reach + 1.0f;
    Vector3 point;
    int32_t kind = 0;
    for (int i = 0; i < 3; ++i) {
        // The edge: when the centre's distance from its line becomes 1.
        const Vector3& a = tri[i];
        const Vector3 e = tri[(i + 1) % 3] - a;
        const float length2 = Dot(e, e);
        if (length2 > 1e-12f) {
            const Vector3 w = c - a;
            // Removing the parts along the edge reduces the problem to a point approaching a
            // circle of radius 1.
            const Vector3 wPerp = w - e * (Dot(w, e) / length2);
            const Vector3 dPerp = direction - e * (Dot(direction, e) / length2);
            const float qa = Dot(dPerp, dPerp);
            const float qb = 2.0f * Dot(wPerp, dPerp);
            const float qc = Dot(wPerp, wPerp) - 1.0f;
            const float disc = qb * qb - 4.0f * qa * qc;
            // qa near zero means motion parallel to the edge, where the division would fail; a
            // negative qc means the centre starts within 1 of the line. Heading straight at an
            // edge 3 away gives qa = 1, qb = -6, qc = 8, a discriminant of 4 and t = 2.
            if (qa > 1e-8f && qc >= 0.0f && disc >= 0.0f) {
                const float t = (-qb - std::sqrt(disc)) / (2.0f * qa);
                const Vector3 at = c + direction * t;
                // s is the position along the edge as a fraction; touches outside 0 to 1 are left
                // to the corner test below.
                const float s = Dot(at - a, e) / length2;
                if (t >= 0.0f && t <= reach && t < best && s >= 0.0f && s <= 1.0f) {
                    best = t;
                    point = a + e * s;
                    kind = ContactEdge;
                }
            }
        }
        // The corner: when the centre comes within 1 of it.
        const Vector3 w = c - a;
        // The direction has length 1, so the quadratic's leading coefficient is 1 and is left out.
        const float qb = 2.0f * Dot(direction, w);
        const float qc = Dot(w, w) - 1.0f;
        const float disc = qb * qb - 4.0f * qc;
        if (qc >= 0.0f && disc >= 0.0f) {
            const float t = (-qb - std::sqrt(disc)) / 2.0f;
            if (t >= 0.0f && t <= reach && t < best) {
                best = t;
                point = a;
                kind = ContactVertex;
            }
        }
    }
    if (kind == 0)
        return false;
    const Vector3 normal = Unit(c + direction * best - point);
    if (!(Dot(direction, normal) < 0.0f))
        return false;
    contact.kind = kind;
    contact.point = point;
    contact.normal = normal;
    contact.d = -Dot(normal, point);
    contact.distance = best < 0.0002f ? 0.0f : best;
    // Makes MoveToContact report the tangent plane at the rim, since the sphere strikes beside the
    // face.
    contact.ownPlane = true;
    return true;
}

bool Physics::RecordContact(const Contact& contact)
{
    if (contactCount > 0) {
        const float first = contacts[0].distance;
        if (std::fabs(contact.distance - first) > Epsilon) {
            if (contact.distance > first)
                return true;
            contactCount = 0;
        } else {
            // Neighbouring triangles of one flat wall give the same normal at the same distance,
            // so only the first is kept.
            for (int32_t i = 0; i < contactCount; ++i)
                if (Dot(contacts[i].normal, contact.normal) > EmbeddedLimit)
                    return true;
        }
    }
    contacts[contactCount++] = contact;
    return contactCount < MaxContacts;
}

// Finds the triangle point nearest the centre, by way of the centre's projection onto the plane,
// and reports an overlap when it is within the limit. The caller has already checked that the
// centre is in front of the plane and close to it.
bool Physics::IsEmbedded(int32_t index, const Vector3& c, Contact& contact) const
{
    const Plane& plane = planes[index];
    const float dist = Dot(plane.normal, c) + plane.d;
    const Vector3 p = c - plane.normal * dist;
    Vector3 e = p;
    if (!IsPointInTriangle(index, p)) {
        bool interior = false;
        Vector3 a, b;
        e = ClosestPointOnPerimeter(index, p, interior, a, b);
        if (Length(e - c) > EmbeddedLimit)
            return false;
    }
    const Vector3 towards = c - e;
    const float length = Length(towards);
    contact.kind = ContactEmbedded;
    contact.point = e;
    if (length >= Epsilon) {
        contact.normal = towards / length;
        contact.d = -Dot(towards, e) / length;
    } else {
        // With the centre almost on the surface, the direction to it is too short to normalise, so
        // the face normal gives the way out.
        contact.normal = plane.normal;
        contact.d = -Dot(plane.normal, e);
    }
    contact.distance = length - 1.0f;
    return true;
}

bool Physics::IsPointInTriangle(int32_t index, const Vector3& p) const
{
    const Vector3* tri = &vertices[3 * static_cast<size_t>(index)];
    const Vector3& n = planes[index].normal;
    int outside = 0;
    int inside = 0;
    for (int i = 0; i < 3; ++i) {
        const Vector3& e1 = tri[i];
        const Vector3& e2 = tri[(i + 1) % 3];
        // The sign tells which side of the edge p lies on, and p is expected to be in the
        // triangle's plane. For (0,0,0), (2,0,0), (0,2,0) with normal +z, the first edge gives 2
        // for (1,-1,0), outside, and -1 for (0.5,0.5,0), inside. A point on an edge counts as
        // inside.
        const float s = Dot(p - e1, Cross(e2 - e1, n));
        if (s > Epsilon)
            ++outside;
        if (s < Epsilon)
            ++inside;
    }
    return outside == 0 || inside == 0;
}

Vector3 Physics::ClosestPointOnPerimeter(int32_t index, const Vector3& p, bool& interior, Vector3& a, Vector3& b) const
{
    const Vector3* tri = &vertices[3 * static_cast<size_t>(index)];
    Vector3 best;
    float bestDistance = 0.0f;
    int bestEdge = -1;
    bool bestInterior = false;
    for (int i = 0; i < 3; ++i) {
        bool edgeInterior = false;
        const Vector3 point = ClosestPointOnSegment(p, tri[i], tri[(i + 1) % 3], edgeInterior);
        const float distance = Length(point - p);
        // On a tie the earlier edge is kept, as happens at a corner shared by two edges.
        if (bestEdge < 0 || distance < bestDistance) {
            best = point;
            bestDistance = distance;
            bestEdge = i;
            bestInterior = edgeInterior;
        }
    }
    interior = bestInterior;
    if (interior) {
        a = tri[bestEdge];
        b = tri[(bestEdge + 1) % 3];
    } else {
        // The two vertices next to the one that is nearest.
        int vertex = 0;
        for (int i = 1; i < 3; ++i)
            if (Length(tri[i] - best) < Length(tri[vertex] - best))
                vertex = i;
        a = tri[(vertex + 2) % 3];
        b = tri[(vertex + 1) % 3];
    }
    return best;
}

} // namespace Corvalid
