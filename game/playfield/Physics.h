#pragma once
// The collision world the balls move in. Its owner adds the objects a ball
// can hit (boxes and triangle meshes under identifiers of its choice) once a
// frame, asks it to sweep a sphere along a displacement in the playfield
// plane, and clears it after the last sweep. A sweep answers whether it hit,
// where the centre stops, the plane touched and the identifier of its owner.
//
// The sphere is handled by scaling the world by the inverse of its radius,
// so every query works with a unit sphere. Surfaces stop a sphere from their
// front side only. All storage is fixed at construction: a query allocates
// nothing, and going past the fixed limits is a fatal error (levels are
// checked at load so that play never gets there).
#include "engine/core/Plane.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/playfield/Contact.h"
#include "game/playfield/PhysicsObject.h"

#include <cstdint>
#include <vector>

namespace VantorEngine {
class Engine;
class Log;
class Model;
} // namespace VantorEngine

namespace Corvalid {

class Physics {
public:
    static constexpr int32_t MaxObjects = 512;
    static constexpr int32_t MaxTriangles = 4096;
    static constexpr int32_t MaxContacts = 4;

    explicit Physics(VantorEngine::Engine* engine);
    virtual ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // The box's world extents are used as they stand.
    void AddBox(const VantorEngine::BoundingBox& box, int32_t id);
    // The box's local corners under the matrix.
    void AddOrientedBox(const VantorEngine::BoundingBox& box, const VantorEngine::Matrix4& matrix, int32_t id);
    // Every triangle of the model's surfaces under the matrix.
    void AddMesh(const VantorEngine::Model* model, const VantorEngine::Matrix4& matrix, int32_t id);
    void ClearObjects();

    // Sweeps a sphere of the radius from position along displacement (in
    // the x-y plane). Objects whose identifier is in excluded are ignored.
    // newPosition is always written; contactPlane (world units) and
    // contactId only when a contact was found.
    bool MoveSphere(const VantorEngine::Vector2& displacement, const VantorEngine::Vector3& position, float radius,
                    const std::vector<int32_t>& excluded, VantorEngine::Vector2& newPosition,
                    VantorEngine::Plane& contactPlane, int32_t& contactId);

    // The number of triangles an object expands into: eight for a box, the
    // mesh's own triangle count otherwise.
    static int32_t CountTriangles(const VantorEngine::Model* model);

    int32_t GetObjectCount() const { return objectCount; }
    int32_t GetTriangleCount() const { return triangleCount; }
    int32_t GetContactCount() const { return contactCount; }
    // The first contact of the last query (unit space); valid while
    // GetContactCount() > 0.
    const Contact& GetContact(int32_t index) const { return contacts[index]; }

private:
    PhysicsObject& NewObject(int32_t id);
    void ExpandObject(const PhysicsObject& object);
    void AddTriangle(const VantorEngine::Vector3& v0, const VantorEngine::Vector3& v1, const VantorEngine::Vector3& v2,
                     int32_t id);
    VantorEngine::Vector3 MoveToContact(const VantorEngine::Vector3& centre, const VantorEngine::Vector3& motion);
    void FindNearestContact(const VantorEngine::Vector3& centre, const VantorEngine::Vector3& motion);
    bool TestFace(int32_t index, const VantorEngine::Vector3& centre, const VantorEngine::Vector3& motion,
                  const VantorEngine::Vector3& direction, Contact& contact) const;
    bool TestTriangle(int32_t index, const VantorEngine::Vector3& centre, const VantorEngine::Vector3& motion,
                      const VantorEngine::Vector3& direction, Contact& contact) const;
    // The sphere's path against the triangle's edges and corners, for
    // spheres that already straddle the triangle's plane beside it, where
    // the face test's ray starts behind the plane and sees nothing.
    bool SweepRim(int32_t index, const VantorEngine::Vector3& centre, const VantorEngine::Vector3& motion,
                  const VantorEngine::Vector3& direction, Contact& contact) const;
    // False when the search is full and must stop.
    bool RecordContact(const Contact& contact);
    bool IsEmbedded(int32_t index, const VantorEngine::Vector3& centre, Contact& contact) const;
    bool IsPointInTriangle(int32_t index, const VantorEngine::Vector3& p) const;
    // The nearest point of the triangle's perimeter; interior is set when it
    // lies inside an edge, whose ends are then a and b; for a vertex, a and b
    // are the two other vertices.
    VantorEngine::Vector3 ClosestPointOnPerimeter(int32_t index, const VantorEngine::Vector3& p, bool& interior,
                                                  VantorEngine::Vector3& a, VantorEngine::Vector3& b) const;

    VantorEngine::Log* log;
    float radius = 1.0f;
    bool found = false;
    VantorEngine::Plane contactPlane;
    int32_t contactTriangle = -1;
    int32_t contactId = -1;
    std::vector<Contact> contacts;
    int32_t contactCount = 0;
    std::vector<PhysicsObject> objects;
    int32_t objectCount = 0;
    std::vector<VantorEngine::Vector3> vertices;
    std::vector<VantorEngine::Plane> planes;
    std::vector<int32_t> owners;
    int32_t triangleCount = 0;
};

} // namespace Corvalid
