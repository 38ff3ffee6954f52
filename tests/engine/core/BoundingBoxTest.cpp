/*
 * Checks how a box's local corners, world corners, centre, half size and radius stay in step as it
 * is set, moved, fitted, scaled, cleared and copied. The fields are public, so a test writes a
 * matrix straight into a box and then calls Update(true); until that call the world corners still
 * describe the old position. Fitting, scaling and overlap work on world corners. Where an
 * operation must put a matrix back to identity, a rotation or a move is stored first, so that the
 * reset shows.
 */
#include "engine/core/BoundingBox.h"

#include "tests/engine/core/MathTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using MathTestSupport::Identity;
using MathTestSupport::Near;
using MathTestSupport::Pi;
using VantorEngine::BoundingBox;
using VantorEngine::MakeRotationY;
using VantorEngine::Matrix4;
using VantorEngine::Vector3;

namespace {

TEST(BoundingBoxTest, SetDerivesCentreHalfSizeAndRadius)
{
    BoundingBox box;
    box.transform = Matrix4::RotationZ(1);
    box.secondMatrix = Matrix4::Translation(Vector3(1, 1, 1));
    box.Set(Vector3(-1, -2, -3), Vector3(1, 2, 3));
    EXPECT_TRUE(Near(box.worldMin, Vector3(-1, -2, -3)));
    EXPECT_TRUE(Near(box.worldMax, Vector3(1, 2, 3)));
    EXPECT_TRUE(Near(box.centre, Vector3(0, 0, 0)));
    EXPECT_TRUE(Near(box.halfSize, Vector3(1, 2, 3)));
    // The radius is the length of the half size: 1 + 4 + 9 = 14, hence the root of 14.
    EXPECT_FLOAT_EQ(box.radius, std::sqrt(14.0f));
    EXPECT_TRUE(Near(box.transform, Identity(), 0));
    EXPECT_TRUE(Near(box.secondMatrix, Identity(), 0));

    // A box flat in z is valid: the centre is (10 + 10) / 2 = 10 and the half size 0.
    const BoundingBox offCentre(Vector3(2, 0, 10), Vector3(6, 2, 10));
    EXPECT_TRUE(Near(offCentre.centre, Vector3(4, 1, 10)));
    EXPECT_TRUE(Near(offCentre.halfSize, Vector3(2, 1, 0)));
}

TEST(BoundingBoxTest, UpdateWithTransformRefitsTheMovedCorners)
{
    struct Case {
        const char* name;
        Matrix4 transform;
        Vector3 min, max;
    };
    // Quarter turns swap two half sizes: about z, x 1 and y 2 become 2 and 1. At 45 degrees both
    // become (1 + 2) * 0.7071 = 2.1213. The mirror sends x -1 to 2 and x 1 to -2, so minimum and
    // maximum must be taken afresh. In the last case the right-hand matrix acts first: the turn
    // gives x -2 to 2, then the move gives 3 to 7; the other order would leave x at -2 to 2 and
    // move y.
    const Case cases[] = {
        {"identity", Identity(), Vector3(-1, -2, -3), Vector3(1, 2, 3)},
        {"rotate z 90", Matrix4::RotationZ(Pi / 2), Vector3(-2, -1, -3), Vector3(2, 1, 3)},
        {"rotate x 90", Matrix4::RotationX(Pi / 2), Vector3(-1, -3, -2), Vector3(1, 3, 2)},
        {"rotate y 90", MakeRotationY(Pi / 2), Vector3(-3, -2, -1), Vector3(3, 2, 1)},
        {"move", Matrix4::Translation(Vector3(10, 20, 30)), Vector3(9, 18, 27), Vector3(11, 22, 33)},
        {"mirror", Matrix4::Scaling(Vector3(-2, 1, 1)), Vector3(-2, -2, -3), Vector3(2, 2, 3)},
        // A 45 degree turn grows the box: its corners swing out.
        {"rotate z 45", Matrix4::RotationZ(Pi / 4), Vector3(-2.1213203f, -2.1213203f, -3),
         Vector3(2.1213203f, 2.1213203f, 3)},
        {"move after turn", Matrix4::Translation(Vector3(5, 0, 0)) * Matrix4::RotationZ(Pi / 2), Vector3(3, -1, -3),
         Vector3(7, 1, 3)},
    };
    for (const Case& c : cases) {
        BoundingBox box(Vector3(-1, -2, -3), Vector3(1, 2, 3));
        box.transform = c.transform;
        box.Update(true);
        EXPECT_TRUE(Near(box.worldMin, c.min, 1e-4f)) << c.name;
        EXPECT_TRUE(Near(box.worldMax, c.max, 1e-4f)) << c.name;
        EXPECT_TRUE(Near(box.centre, (c.min + c.max) * 0.5f, 1e-4f)) << c.name;
        EXPECT_TRUE(Near(box.transform, c.transform, 0)) << c.name << ": the transform is kept";
        // The local corners stay as built, so repeated updates refit the original box; refitting a
        // refitted one would grow it at each 45 degree turn.
        EXPECT_TRUE(Near(box.localMin, Vector3(-1, -2, -3), 0)) << c.name;
    }
}

TEST(BoundingBoxTest, UpdateWithTransformIgnoresTheBottomRow)
{
    BoundingBox box(Vector3(0, 0, 0), Vector3(1, 1, 1));
    box.transform = Identity();
    // A perspective divide would show here: corner (1, 1, 1) would get w = 5 + 3 = 8 and shrink to
    // 0.125.
    box.transform.m[12] = 5;
    box.transform.m[15] = 3;
    box.Update(true);
    EXPECT_TRUE(Near(box.worldMin, Vector3(0, 0, 0)));
    EXPECT_TRUE(Near(box.worldMax, Vector3(1, 1, 1)));
}

TEST(BoundingBoxTest, FitPointsStartsFromTheLimits)
{
    BoundingBox box;
    // With no points the starting limits remain, giving an inverted box: half size (-100000 -
    // 100000) / 2 = -100000, centre 0. A negative half size thus marks an empty fit.
    box.FitPoints(0, nullptr);
    EXPECT_TRUE(Near(box.worldMin, Vector3(100000, 100000, 100000)));
    EXPECT_TRUE(Near(box.worldMax, Vector3(-100000, -100000, -100000)));
    EXPECT_TRUE(Near(box.halfSize, Vector3(-100000, -100000, -100000)));
    EXPECT_TRUE(Near(box.centre, Vector3(0, 0, 0)));

    // Both x values lie above the starting minimum of 100000, so that limit stays as the minimum
    // although no point has it.
    const Vector3 beyond[] = {Vector3(200000, 1, 1), Vector3(300000, 2, 2)};
    box.FitPoints(2, beyond);
    EXPECT_FLOAT_EQ(box.localMin.x, 100000);
    EXPECT_FLOAT_EQ(box.localMax.x, 300000);

    const Vector3 points[] = {Vector3(1, -5, 2), Vector3(-3, 4, 0), Vector3(2, 0, -7)};
    // Each fit starts again from the limits: the 300000 of the previous call leaves no trace.
    box.FitPoints(3, points);
    EXPECT_TRUE(Near(box.localMin, Vector3(-3, -5, -7)));
    EXPECT_TRUE(Near(box.localMax, Vector3(2, 4, 2)));
    EXPECT_TRUE(Near(box.worldMax, Vector3(2, 4, 2)));

    const Vector3 corners[] = {Vector3(1, 1, 1), Vector3(-1, 0, 3), Vector3(0, 2, 0), Vector3(4, 0, 0)};
    // No count is passed. The x maximum of 4 comes from the fourth point alone, so all four must
    // be read.
    const BoundingBox fitted(corners);
    EXPECT_TRUE(Near(fitted.worldMin, Vector3(-1, 0, 0)));
    EXPECT_TRUE(Near(fitted.worldMax, Vector3(4, 2, 3)));
}

TEST(BoundingBoxTest, FitBoxesJoinsWorldBoxes)
{
    BoundingBox boxes[2] = {BoundingBox(Vector3(0, 0, 0), Vector3(1, 1, 1)),
                            BoundingBox(Vector3(0, 0, 0), Vector3(1, 1, 1))};
    // The second box is moved: its world box, not its local one, counts.
    boxes[1].transform = Matrix4::Translation(Vector3(5, -3, 0));
    boxes[1].Update(true);

    BoundingBox all;
    all.transform = Matrix4::RotationZ(1);
    all.FitBoxes(2, boxes);
    // The moved box spans x 5 to 6 and y -3 to -2; joined with the unit box that gives x 0 to 6
    // and y -3 to 1.
    EXPECT_TRUE(Near(all.localMin, Vector3(0, -3, 0)));
    EXPECT_TRUE(Near(all.localMax, Vector3(6, 1, 1)));
    EXPECT_TRUE(Near(all.worldMax, Vector3(6, 1, 1)));
    EXPECT_TRUE(Near(all.transform, Identity(), 0));
}

TEST(BoundingBoxTest, SetScaledGrowsAboutTheWorldCentre)
{
    BoundingBox source(Vector3(0, 0, 0), Vector3(2, 4, 6));
    source.transform = Matrix4::Translation(Vector3(10, 0, 0));
    source.Update(true);

    BoundingBox scaled;
    scaled.SetScaled(source, 1.5f);
    // The source's world box is (10, 0, 0) to (12, 4, 6). Its centre (11, 2, 3) stays and its half
    // size (1, 2, 3) is multiplied by 1.5.
    EXPECT_TRUE(Near(scaled.centre, Vector3(11, 2, 3)));
    EXPECT_TRUE(Near(scaled.halfSize, Vector3(1.5f, 3, 4.5f)));
    EXPECT_TRUE(Near(scaled.transform, Identity(), 0));

    // Scaling a box by itself.
    source.SetScaled(source, 2);
    // Source and target are one object, so its centre and half size must be used before they are
    // overwritten: x is 11 - 2 to 11 + 2.
    EXPECT_TRUE(Near(source.worldMin, Vector3(9, -2, -3)));
    EXPECT_TRUE(Near(source.worldMax, Vector3(13, 6, 9)));
}

TEST(BoundingBoxTest, IntersectsIncludesTouchingBoxes)
{
    const BoundingBox unit(Vector3(0, 0, 0), Vector3(1, 1, 1));
    struct Case {
        const char* name;
        Vector3 min, max;
        bool expected;
    };
    // A gap on one axis is enough to part two boxes, while equal faces, or a single shared corner,
    // still count as contact.
    const Case cases[] = {
        {"overlap", Vector3(0.5f, 0.5f, 0.5f), Vector3(2, 2, 2), true},
        {"inside", Vector3(0.2f, 0.2f, 0.2f), Vector3(0.4f, 0.4f, 0.4f), true},
        {"touch x", Vector3(1, 0, 0), Vector3(2, 1, 1), true},
        {"touch corner", Vector3(-1, -1, -1), Vector3(0, 0, 0), true},
        {"apart x", Vector3(1.01f, 0, 0), Vector3(2, 1, 1), false},
        {"apart y", Vector3(0, -2, 0), Vector3(1, -0.01f, 1), false},
        {"apart z", Vector3(0, 0, 3), Vector3(1, 1, 4), false},
        {"overlaps x and y only", Vector3(0, 0, 2), Vector3(1, 1, 3), false},
    };
    for (const Case& c : cases) {
        const BoundingBox other(c.min, c.max);
        EXPECT_EQ(BoundingBox::Intersects(unit, other), c.expected) << c.name;
        // The answer must not depend on the order of the arguments.
        EXPECT_EQ(BoundingBox::Intersects(other, unit), c.expected) << c.name;
    }
}

TEST(BoundingBoxTest, ClearKeepsMatricesAndRadius)
{
    BoundingBox box(Vector3(-1, -1, -1), Vector3(3, 3, 3));
    box.transform = Matrix4::RotationZ(0.5f);
    box.Update(true);
    const float radius = box.radius;
    box.Clear();
    EXPECT_TRUE(Near(box.localMax, Vector3(0, 0, 0), 0));
    EXPECT_TRUE(Near(box.worldMin, Vector3(0, 0, 0), 0));
    EXPECT_TRUE(Near(box.centre, Vector3(0, 0, 0), 0));
    EXPECT_TRUE(Near(box.halfSize, Vector3(0, 0, 0), 0));
    // The radius outlives the clearing, so afterwards it no longer matches the zero half size.
    EXPECT_EQ(box.radius, radius);
    EXPECT_TRUE(Near(box.transform, Matrix4::RotationZ(0.5f), 0));
}

TEST(BoundingBoxTest, CopyTakesEveryField)
{
    BoundingBox box(Vector3(-1, -1, -1), Vector3(1, 1, 1));
    box.transform = Matrix4::Translation(Vector3(3, 0, 0));
    box.secondMatrix = Matrix4::RotationX(1);
    box.Update(true);

    const BoundingBox copy(box);
    BoundingBox assigned;
    // Assigning to an existing box exercises the assignment operator; an initialiser would call
    // the copy constructor again.
    assigned = box;
    // The cast gives both list elements one pointer type, without which the loop's list type could
    // not be deduced.
    for (const BoundingBox* b : {&copy, const_cast<const BoundingBox*>(&assigned)}) {
        EXPECT_TRUE(Near(b->transform, box.transform, 0));
        EXPECT_TRUE(Near(b->secondMatrix, box.secondMatrix, 0));
        EXPECT_TRUE(Near(b->worldMin, Vector3(2, -1, -1), 0));
        EXPECT_EQ(b->radius, box.radius);
    }
}

} // namespace
