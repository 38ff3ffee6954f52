/*
 * Moves one fish, or the submarine, along a row of the fish space and draws its trail. The
 * constructor loads the model hidden; Activate has Steer find a free strip, places the model and
 * shows it, Update then moves it each frame, and Deactivate hides it again. The animation speed is
 * the one stored speed: ramps change it and SwimSpeed derives the movement from it. In Aquarium
 * mode a fish swims in x and y, otherwise in x and z. The model's box is current only after
 * UpdateTransform, which therefore ends each moving frame.
 */
#include "game/scenery/Fish.h"

#include "game/scenery/FishContext.h"
#include "game/scenery/FishSpace.h"
#include "game/scenery/SceneryText.h"

#include "engine/Engine.h"
#include "engine/core/Controls.h"
#include "engine/core/Controls_DI7.h"
#include "engine/core/Error.h"
#include "engine/core/FileError.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimeManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/render/AnimationController.h"
#include "engine/render/CameraManager.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "engine/render/ModelManager.h"
#include "engine/render/Octree.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemManager.h"
#include "engine/render/ShaderDescriptor.h"
#include "engine/render/ShaderManager.h"
#include "engine/render/SpriteBatch.h"
#include "gametools/GameSoundTable.h"
#include "platform/folders/HostPath.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Corvalid {

using namespace VantorEngine;

namespace {
constexpr float Pi = 3.14159265f;
// Limits the random search in Steer, so that a full fish space ends in failure and not in an
// endless loop.
constexpr int SteerTries = 64;

// The box of the whole model as last transformed. The model must have an octree with at least one
// node.
const BoundingBox& BoxOf(const Model* model)
{
    return model->octree->nodes[0].box;
}

// A file name of the fish models' folder: visible characters without a
// folder separator, ending in ".mlf".
bool IsModelFileName(const std::string& name)
{
    const std::string extension = ".mlf";
    // The name must be longer than the extension, so ".mlf" alone is refused. Case does not
    // matter: "Shark.MLF" passes.
    if (name.size() <= extension.size() || ToLowerCopy(name.substr(name.size() - extension.size())) != extension)
        return false;
    // A byte above 0x7F fails whether char is signed or not: it is either negative or too large.
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return c > ' ' && c < 0x7F && c != '/' && c != '\\' && c != ':'; });
}
} // namespace

Fish::Fish(Engine* engine, const FishContext* context, FishSpace* fishSpace, const std::string& descriptionName,
           const ParticleSystem* trailTemplate)
    : engine(engine), context(context), fishSpace(fishSpace)
{
    std::string modelName = "submarine.mlf";
    // The name "submarine" stands for a built-in model: no description is read and no atlas cell
    // is used.
    submarine = ToLowerCopy(descriptionName) == "submarine";
    if (!submarine) {
        // Messages name the description as it lies on disk.
        const std::string shown = platform::ToShownPath(engine->fileManager->HostPath(descriptionName));
        try {
            std::unique_ptr<FileTextual> file(engine->fileManager->OpenTextual(descriptionName, false));
            SceneryText text(*file, shown);
            modelName = text.Word();
            atlasCell = text.Int();
        } catch (const FileError& error) {
            engine->log->Error(error.message);
            throw Error("");
        }
        // A damaged description is said as such: its first word, taken for a
        // model, would only name a file that was never there.
        if (!IsModelFileName(modelName)) {
            engine->log->Error("Fish \"" + shown + "\" is damaged: its first word is not a model file name (.mlf)");
            throw Error("");
        }
        // A cell outside the atlas would show a picture that does not exist.
        if (atlasCell < 0 || atlasCell >= AtlasCells) {
            engine->log->Error("Fish \"" + shown + "\" names atlas cell " + std::to_string(atlasCell) +
                               ", expected 0 to 28");
            throw Error("");
        }
    }

    model = engine->modelManager->LoadModel("fish\\" + modelName, nullptr, 0);
    ShaderDescriptor descriptor;
    if (submarine) {
        engine->shaderManager->MakeDescriptor(descriptor, ShaderStage::TypeStatic, 1, 1, 1, 0.0f, "fish\\submarine.jpg",
                                              "", true);
    } else {
        engine->shaderManager->MakeDescriptor(descriptor, ShaderStage::TypeSpriteSheet, 8, 4, AtlasCells, 0.0f,
                                              "fish\\fish.jpg", "fish\\fish_alpha.jpg", true);
        // The sheet has 8 by 4 places, of which cells 0 to 28 are accepted. It runs at speed 0, so
        // the fish keeps the picture chosen here.
        descriptor.stages[0].currentFrame = static_cast<float>(atlasCell);
    }
    model->SetShader(descriptor);
    // The sort key must be kept because Steer sets it from the row.
    model->flags |= ModelFlags::KeepSortKey | ModelFlags::DrawClassB | ModelFlags::NoZWrite;
    model->flags &= ~ModelFlags::DrawClassA;
    if (model->animation) {
        model->animation->loop = 1;
        model->animation->speed = 0.0f;
    }

    if (submarine && trailTemplate) {
        trail = engine->particleSystemManager->CloneParticleSystem(trailTemplate);
        if (trail->batch && trail->batch->model) {
            // The trail stays hidden like the model until Activate shows both.
            trail->batch->model->flags &= ~ModelFlags::Visible;
            trail->batch->model->flags |= ModelFlags::KeepSortKey;
        }
    }
    model->flags &= ~ModelFlags::Visible;
}

Fish::~Fish()
{
    engine->modelManager->DeleteModel(model);
    if (trail)
        engine->particleSystemManager->DeleteParticleSystem(trail);
}

bool Fish::IsVisible() const
{
    return (model->flags & ModelFlags::Visible) != 0;
}

// Returns a reference, so callers both read and set the speed through it. The model must have an
// animation.
float& Fish::AnimationSpeed()
{
    return model->animation->speed;
}

float Fish::SwimSpeed() const
{
    // At an animation speed of 4.2 the fish stands still. A speed of 14 gives 9.8 * 3.5 = 34.3,
    // and about 12 in Game mode.
    const float v = (model->animation->speed - 4.2f) * 3.5f;
    return mode == Game ? v * 0.35f : v;
}

Vector2 Fish::Cursor() const
{
    // Without a cursor source the point lies far from every place a fish swims, so React finds it
    // outside the box.
    return context && context->cursorPosition ? context->cursorPosition() : Vector2(-100000.0f, -100000.0f);
}

void Fish::Activate(int32_t newMode)
{
    // A negative timer means that no escape is pending; 0 would already count as running in
    // Update.
    escapeTimer = -0.0001f;
    escaping = false;
    mode = newMode;
    // Aquarium fish swim in the interface space: the GUI manager's camera.
    Camera* interfaceCamera =
        engine->guiManager ? engine->guiManager->camera : (context ? context->interfaceCamera : nullptr);
    model->camera = mode == Aquarium && interfaceCamera ? interfaceCamera : engine->cameraManager->defaultCamera;
    if (trail) {
        trail->emissionClock = 0.0f;
        trail->looping = 1;
        trail->emitting = 1;
        if (trail->batch && trail->batch->model)
            trail->batch->model->flags |= ModelFlags::Visible;
    }
    // Steer sets the scale, the sort key, the region and the two coordinates other than x. When it
    // finds no room, Deactivate also stops the trail started above.
    if (!Steer()) {
        Deactivate();
        return;
    }
    position.x = mode == Aquarium ? RandomRange(-200.0f, 1000.0f) : RandomRange(-250.0f, 250.0f);
    direction = Vector3(0.0f, 0.0f, 0.0f);
    Orient(RandomNext() & 1);

    const float frames = static_cast<float>(model->animation->frameCount);
    model->animation->time = RandomRange(0.0f, std::max(frames - 1.0f, 0.0f));
    AnimationSpeed() = 6.0f;
    model->animation->playing = 1;

    dartTimer = -1.0f;
    // Set before Reset, which draws a new time only when this one is negative. The first meander
    // therefore comes after 2 to 14, later ones after 2 to 8.
    meanderTimer = RandomRange(2.0f, 14.0f);
    turnPause = -1.0f;
    meanderActive = false;
    Reset();
    model->flags |= ModelFlags::Visible;
    // Starts from the present cursor, so the first React does not take an old position for a
    // movement.
    lastCursor = Cursor();
    cursorLatch = false;
    UpdateTransform();

    // A start outside the region turns the fish towards the middle after a short pause, so that it
    // swims in and not away. The test needs the box that UpdateTransform has just placed.
    if (!BoundingBox::Intersects(BoxOf(model), region)) {
        turnPause = RandomRange(0.1f, 0.9f);
        const float middle = mode == Aquarium ? 400.0f : 0.0f;
        Orient(position.x < middle ? 0 : 1);
    }
}

// Each try draws a row, a size and a height, and keeps them only if the fish space grants the
// strip. Returns false when there are no rows or all tries fail; the fields then hold the last try
// and must not be used.
bool Fish::Steer()
{
    const auto& rows = fishSpace->GetRows();
    const int32_t n = static_cast<int32_t>(rows.size());
    if (n == 0)
        return false;
    for (int attempt = 0; attempt < SteerTries; ++attempt) {
        const int32_t r = RandomNext() % n;
        // Counts the rows from the other end, from 1 for the last row to n for the first. Fish in
        // lower-numbered rows are larger and have lower sort keys.
        const int32_t k = n - r;
        const FishSpace::Row& row = rows[static_cast<size_t>(r)];
        if (row.layerWindow) {
            model->sortKey = row.layerWindow->GetDepth() - 0.001f;
        } else {
            model->sortKey = -static_cast<float>(k) * 0.0001f;
            // Rows lie 0.0001 apart, so an offset of 0.00002 keeps the trail next to its own fish
            // and short of the neighbouring row.
            if (trail && trail->batch && trail->batch->model)
                trail->batch->model->sortKey = model->sortKey + 0.00002f;
        }

        // In Aquarium mode k = 1 gives a scale of 3.4 to 3.9 and k = 10 one of 7.0 to 7.5. In Game
        // mode k = 1 gives 0.64 to 0.69.
        scale = mode == Aquarium ? RandomRange(k * 0.4f + 3.0f, k * 0.4f + 3.5f)
                                 : RandomRange(k * 0.14f + 0.5f, k * 0.14f + 0.55f);
        // Set with the scale alone so that the box can be measured; Orient builds the full matrix
        // later.
        model->base = Matrix4::Scaling(Vector3(scale, scale, scale));
        model->ResetTransform();
        const BoundingBox& box = BoxOf(model);
        const float h = mode == Aquarium ? box.halfSize.y : box.halfSize.z;
        const float w = 2.1f * (mode == Aquarium ? box.halfSize.x : box.halfSize.y);

        float c;
        if (mode == Aquarium) {
            // Rows are 40 apart in depth: row 0 lies at -450 and row 10 at -50.
            position.z = static_cast<float>(r) * 40.0f - 450.0f;
            c = position.y = RandomRange(w + 120.0f, 550.0f - w);
        } else {
            position.y = row.box.centre.y;
            c = position.z = RandomRange(w + 20.0f, 65.0f - w);
        }
        const float c0 = c;
        meanderSide = !(RandomNext() & 1);
        c += meanderSide ? -h : h;
        meanderLength = 2.0f * h;
        // Reset goes back to these two values after each turn, so small errors in the meanders do
        // not add up from one crossing to the next.
        savedMeanderSide = meanderSide;
        savedVertical = c;

        // The strip reaches 2h to each side of the drawn centre, although the fish itself starts h
        // away from it. A refusal leads to a new draw of everything.
        if (fishSpace->TryReserve(c0 - 2.0f * h, c0 + 2.0f * h, r)) {
            region = row.box;
            // Grows the row's box to five times its size about the same centre: -10 to 10 becomes
            // -50 to 50. The fish turns only when it has left this larger box.
            region.Set(row.box.worldMin - row.box.halfSize * 4.0f, row.box.worldMax + row.box.halfSize * 4.0f);
            return true;
        }
    }
    return false;
}

// Side 0 heads towards positive x and side 1 towards negative x. The model itself faces negative
// x, so side 0 adds a half turn. Only the base matrix changes; UpdateTransform brings it to the
// model.
void Fish::Orient(int32_t newSide)
{
    side = newSide;
    Matrix4 base = Matrix4::Scaling(Vector3(scale, scale, scale));
    if (mode == Aquarium)
        base = Matrix4::RotationX(-Pi / 2.0f) * base;
    if (side == 0) {
        direction = Vector3(1.0f, 0.0f, 0.0f);
        base = (mode == Aquarium ? MakeRotationY(Pi) : Matrix4::RotationZ(Pi)) * base;
    } else {
        direction = Vector3(-1.0f, 0.0f, 0.0f);
    }
    model->base = base;
}

void Fish::Reset()
{
    dartTimer = -1.0f;
    rampActive = false;
    meanderActive = false;
    meanderAngle = 0.0f;
    meanderDistance = 0.0f;
    meanderSide = savedMeanderSide;
    Vertical() = savedVertical;
    // A meander still waiting keeps its time. A timer that has run out needs a new one, or the
    // fish would swim straight from then on.
    if (meanderTimer < 0.0f)
        meanderTimer = RandomRange(2.0f, 8.0f);
    static const float cruising[] = {4.0f, 8.0f, 12.0f, 16.0f, 20.0f};
    // The submarine never cruises at the two slowest levels.
    const float level = submarine ? cruising[2 + RandomNext() % 3] : cruising[RandomNext() % 5];
    // The levels become animation speeds of 10 to 26, and 18 to 26 for the submarine. The slowest,
    // 10, swims at 5.8 * 3.5 = 20.3 in Aquarium mode.
    AnimationSpeed() = level + 6.0f;
}

// The value is on the scale of the cruising levels, 6 below the animation speed. At a speed of 14,
// a value of 60 gives the target 66 and leaves 52 to go, which a rate of 140 covers in about 0.37.
// A new call replaces a ramp under way.
void Fish::SetTargetSpeed(float value, float rate)
{
    rampActive = true;
    rampStart = AnimationSpeed();
    rampTarget = value + 6.0f;
    rampRemaining = rampTarget - rampStart;
    rampRate = rate;
}

void Fish::AdvanceRamp(float dt)
{
    if (!rampActive)
        return;
    const float before = rampRemaining;
    rampRemaining += before > 0.0f ? -rampRate * dt : rampRate * dt;
    // A change of sign means that the step went past the target. With 2 left and a step of 2.24
    // the rest becomes -0.24, is set to 0, and the speed lands exactly on the target. The test for
    // 0 ends a ramp that had nothing left to cover.
    if (before == 0.0f || (before > 0.0f) != (rampRemaining > 0.0f)) {
        rampRemaining = 0.0f;
        rampActive = false;
    }
    AnimationSpeed() = rampTarget - rampRemaining;
}

void Fish::Update()
{
    if (!IsVisible())
        return;
    const float dt = engine->timeManager->frameTime;

    // The fish swims on as usual while this counts down. The step below 0 happens once, so the
    // escape starts and its sound plays a single time.
    if (escapeTimer >= 0.0f) {
        escapeTimer -= dt;
        if (escapeTimer < 0.0f) {
            escaping = true;
            escapeAngle = 0.0f;
            escapeOffset = Vector3(0.0f, 0.0f, 0.0f);
            if (context && context->playSound)
                context->playSound(GameTools::SoundBonusBarrier);
        }
    }

    if (escaping) {
        AnimationSpeed() = std::max(AnimationSpeed() - 10.0f * dt, 8.0f);
        // The fish rolls about its length and stops after half a turn, which takes about 1.26.
        escapeAngle = std::min(escapeAngle + 2.5f * dt, Pi);
        // The rise starts at 50 and gains speed with height until it reaches 150 at an offset of
        // 400.
        escapeOffset.y += dt * std::min(0.25f * escapeOffset.y + 50.0f, 150.0f);
        const float s = direction.x < 0.0f ? -1.0f : 1.0f;
        // The drift along the old heading weakens as the fish rises, from 30 at the start to 6
        // once the offset reaches 80.
        escapeOffset.x += s * std::max(100.0f - escapeOffset.y, 20.0f) * 0.3f * dt;
        if (BoxOf(model).centre.y > 1000.0f) {
            // Saved because Activate below picks a new direction at random.
            const float headingX = direction.x;
            Deactivate();
            Activate(mode);
            // Moves the new fish far out to the side its predecessor was heading for, so it has to
            // swim in from there. The transform is built again because Activate made it for the
            // old position, and skipped if Activate found no room.
            position.x += headingX * 2000.0f;
            if (IsVisible())
                UpdateTransform();
            return;
        }
    } else if (turnPause > 0.0f) {
        turnPause -= dt;
        // The fish stands still and keeps its last transform during the pause; Reset then starts
        // the next crossing with a fresh cruising speed.
        if (turnPause < 0.0f)
            Reset();
        return;
    } else {
        if (dartTimer > 0.0f) {
            dartTimer -= dt;
            // The rate follows the gap, so slowing down takes about as long from any speed: a
            // factor of 0.5 gives about 2, a factor of 1 about 1.
            if (dartTimer < 0.0f)
                SetTargetSpeed(dartTarget, std::fabs(AnimationSpeed() - dartTarget) * dartRateFactor);
        }
        if (meanderTimer > 0.0f) {
            meanderTimer -= dt;
            if (meanderTimer < 0.0f) {
                meanderActive = true;
                meanderAngle = 0.0f;
                meanderDistance = 0.0f;
            }
        }
        // Comes before SwimSpeed, so that this frame already moves at the new speed.
        AdvanceRamp(dt);
        const float v = SwimSpeed();
        if (meanderActive) {
            // The turn per frame grows with the swimming speed, so a fast fish and a slow one bend
            // their paths alike. The angle rises over the first half of meanderLength, measured
            // across the heading, then falls, with a cap of 27 degrees.
            const float step = v * Pi / 2.0f * 0.0008f * dt;
            meanderAngle += meanderDistance < meanderLength / 2.0f ? step : -step;
            meanderAngle = std::min(meanderAngle, 0.15f * Pi);
            if (meanderAngle < 0.0f) {
                // The angle is set to 0 before the direction is worked out below, so the fish
                // leaves the meander swimming level. The changed side makes the next meander bend
                // the other way.
                meanderActive = false;
                meanderAngle = 0.0f;
                meanderSide = !meanderSide;
                meanderTimer = RandomRange(2.0f, 8.0f);
            }
            const float signedAngle = meanderSide ? meanderAngle : -meanderAngle;
            // Cosine and sine of the same angle keep the direction at length 1, so a meander does
            // not alter the speed. The signs preserve the heading and mirror the bend for a fish
            // going left.
            const float newX = std::cos(meanderAngle) * (direction.x < 0.0f ? -1.0f : 1.0f);
            const float verticalPart = std::sin(signedAngle) * (newX < 0.0f ? -1.0f : 1.0f);
            direction = mode == Aquarium ? Vector3(newX, verticalPart, 0.0f) : Vector3(newX, 0.0f, verticalPart);
        }
        const Vector3 move = direction * (v * dt);
        position = position + move;
        meanderDistance += std::fabs(mode == Aquarium ? move.y : move.z);

        // The box still stems from the last frame's transform. Only a fish heading outwards is
        // turned: one that has turned but is still outside the region faces the middle and is left
        // to swim back in.
        if (!BoundingBox::Intersects(BoxOf(model), region)) {
            const float middle = mode == Aquarium ? 400.0f : 0.0f;
            if (position.x < middle && side == 1) {
                turnPause = RandomRange(0.1f, 5.0f);
                Orient(0);
            } else if (position.x > middle && side == 0) {
                turnPause = RandomRange(0.1f, 5.0f);
                Orient(1);
            }
        }
        if (mode == Aquarium)
            React(dt);
    }
    UpdateTransform();
}

void Fish::React(float dt)
{
    (void)dt;
    const Vector2 cursor = Cursor();
    const BoundingBox& box = BoxOf(model);
    const bool inside = cursor.x >= box.worldMin.x && cursor.x <= box.worldMax.x && cursor.y >= box.worldMin.y &&
                        cursor.y <= box.worldMax.y;
    if (!inside) {
        // Clearing the latch only when the cursor leaves lets one press count once, even if the
        // button stays down over the fish.
        cursorLatch = false;
    } else if (engine->controls && engine->controls->IsKeyDown("MOUSE1") && !cursorLatch) {
        cursorLatch = true;
        dartTimer = 0.2f;
        dartTarget = RandomRange(8.0f, 20.0f);
        dartRateFactor = 0.5f;
        // The ramp heads for 176 but the dart lasts 0.2, so the speed gains at most 480 * 0.2 =
        // 96: from 14 it reaches about 110 before Update slows it again.
        SetTargetSpeed(170.0f, 480.0f);
    } else if ((cursor - lastCursor).Length() > 0.01f && AnimationSpeed() < 40.0f && !cursorLatch) {
        // A milder dart for a cursor that moves over the fish. The limit of 40 above stops a fish
        // that is already fast from being started again every frame.
        dartTimer = 0.3f;
        dartTarget = std::max(AnimationSpeed(), 12.0f);
        dartRateFactor = 1.0f;
        SetTargetSpeed(60.0f, 140.0f);
    }
    lastCursor = cursor;
}

void Fish::UpdateTransform()
{
    // Starts again from the base matrix, so turns do not pile up over the frames. The rotations
    // come before the translation and therefore turn the fish about its own origin, not about that
    // of the world.
    model->ResetTransform();
    const float signedAngle = meanderSide ? meanderAngle : -meanderAngle;
    model->Transform(Matrix4::RotationZ(signedAngle));
    if (escaping) {
        model->Transform(Matrix4::RotationX(escapeAngle));
        model->Transform(Matrix4::Translation(position + escapeOffset));
    } else {
        model->Transform(Matrix4::Translation(position));
    }
    if (trail) {
        const float half = BoxOf(model).halfSize.x;
        // Puts the source half a length behind the fish, on the side away from its heading. The
        // box is read after the transforms above, so it includes the present tilt.
        trail->emitterPosition = position + Vector3(direction.x > 0.0f ? -half : half, 0.0f, 0.0f);
    }
}

void Fish::Deactivate()
{
    model->flags &= ~ModelFlags::Visible;
    if (trail) {
        trail->emissionClock = 0.0f;
        trail->emitting = 0;
        // Particles already in flight are removed too, so that none show up at the old place when
        // the fish is next activated.
        trail->KillAll();
        if (trail->batch && trail->batch->model)
            trail->batch->model->flags &= ~ModelFlags::Visible;
    }
}

} // namespace Corvalid
