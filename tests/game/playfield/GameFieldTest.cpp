// The playfield's walls as a level reads them, and the fixed game camera.
#include "game/playfield/GameField.h"
#include "game/playfield/GameCamera.h"

#include "engine/core/Error.h"
#include "engine/core/LogMessage.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraManager.h"
#include "tests/game/scenery/SceneryFixture.h"
#include "tools/contentkit/writers/FieldWriter.h"

#include <cmath>

using namespace Corvalid;
using namespace VantorEngine;

namespace {

class GameFieldTest : public SceneryTest::SceneryFixture {
protected:
    // Builds the file's bytes in memory and stores them under the fields folder, where GameField
    // looks up a bare name.
    void WriteField(const std::string& name, const std::vector<ContentKit::FieldWallData>& walls)
    {
        WriteData("data/fields/" + name, ContentKit::FieldWriter::Build(walls));
    }
    // Left, right and far walls of a field 160 wide from y = -90 to 100.
    static std::vector<ContentKit::FieldWallData> Walls()
    {
        // The transforms are left at their default, so these boxes stand in the world as written.
        return {{Vector3(-90, -90, 0), Vector3(-80, 100, 10)},
                {Vector3(80, -90, 0), Vector3(90, 100, 10)},
                {Vector3(-90, 100, 0), Vector3(90, 110, 10)}};
    }
};

TEST_F(GameFieldTest, ReadsTheWallsAndTheBoxAroundTheField)
{
    auto walls = Walls();
    // The far wall turned a quarter about z around its own middle.
    walls[2].min = Vector3(-5, -20, 0);
    walls[2].max = Vector3(5, 20, 10);
    // The box is 10 by 40 around the origin. Turned a quarter it is 40 by 10, and moved to y = 105
    // it spans -20 to 20 in x and 100 to 110 in y. Multiplying in this order turns the wall first
    // and moves it afterwards; the other order would swing it away from the far end.
    walls[2].transform = Matrix4::Translation(Vector3(0, 105, 0)) * Matrix4::RotationZ(1.5707963f);
    WriteField("test.fld", walls);
    GameField field(engine.get(), "test.fld");
    ASSERT_EQ(3u, field.walls.size());
    const BoundingBox& far = field.walls[2].world;
    EXPECT_NEAR(-20.0f, far.worldMin.x, 1e-3f) << "the world box encloses the turned wall";
    EXPECT_NEAR(20.0f, far.worldMax.x, 1e-3f);
    EXPECT_NEAR(100.0f, far.worldMin.y, 1e-3f);
    EXPECT_NEAR(110.0f, far.worldMax.y, 1e-3f);
    // The outer faces of the side walls set the width, as the turned far wall reaches only 20 to
    // each side.
    EXPECT_NEAR(-90.0f, field.bounds.worldMin.x, 1e-3f);
    EXPECT_NEAR(90.0f, field.bounds.worldMax.x, 1e-3f);
    EXPECT_NEAR(-110.0f, field.bounds.worldMin.y, 1e-3f) << "20 further towards the player";
    EXPECT_NEAR(110.0f, field.bounds.worldMax.y, 1e-3f);
    // The height is a fixed range of 1000 both ways, whatever the walls' own height of 0 to 10.
    EXPECT_NEAR(-1000.0f, field.bounds.worldMin.z, 1e-3f);
    EXPECT_NEAR(1000.0f, field.bounds.worldMax.z, 1e-3f);
}

TEST_F(GameFieldTest, RefusesFieldsItCannotUse)
{
    WriteField("open.fld", {Walls()[0], Walls()[1]});
    // Forty bytes are less than the boxes of three walls take, so the file ends in the middle of
    // its data.
    WriteData("data/fields/short.fld", ContentKit::FieldWriter::Build(Walls()).substr(0, 40));
    WriteField("empty.fld", {});
    // The names cover a missing file, a field without its far wall, a cut-off file, a field with
    // no walls, and a name that leads out of the fields folder.
    for (const char* name : {"missing.fld", "open.fld", "short.fld", "empty.fld", "..\\..\\test.fld"}) {
        SCOPED_TRACE(name);
        // The constructor does the reading, so a field that cannot be used never becomes an
        // object; the reason must also reach the log as an error.
        EXPECT_THROW(GameField(engine.get(), name), Error);
        bool logged = false;
        for (const auto& message : engine->log->FrameMessagesCopy())
            logged = logged || message.type == LogMessageType::Error;
        EXPECT_TRUE(logged);
    }
}

TEST_F(GameFieldTest, TheCameraLooksDownOnTheFieldFromBeforeTheBat)
{
    Camera* camera = engine->cameraManager->defaultCamera;
    // Values the game does not use are set first, so the checks below pass only if GameCamera
    // overwrites them. It works on the engine's default camera and does not make one of its own.
    camera->position = Vector3(1, 2, 3);
    camera->fieldOfView = 60.0f;
    GameCamera gameCamera(engine.get());
    EXPECT_EQ(50.0f, camera->nearPlane);
    EXPECT_EQ(320.0f, camera->farPlane);
    // 0.3 times pi is 54 degrees of tilt.
    EXPECT_NEAR(0.3f * 3.14159265f, camera->angles.x, 1e-6f);
    EXPECT_EQ(0.0f, camera->angles.z);
    EXPECT_EQ(0.0f, camera->position.x);
    EXPECT_EQ(-145.0f, camera->position.y);
    EXPECT_EQ(119.8f, camera->position.z);
    EXPECT_EQ(90.0f, camera->fieldOfView);
}

} // namespace
