/*
 * Turns stored charges and fire requests into bullets. AddCharges makes the parts appear, and each
 * frame Update moves the parts, consumes fireRequest and, if the bat is clear, spends one charge.
 * It then starts the shot animation on one part and has Fire launch a bullet for the same side.
 * The parity of shotCounter picks the side, so the counter goes back to zero whenever an empty gun
 * is charged.
 */
#include "game/playfield/Gun.h"

#include "game/playfield/Bat.h"
#include "game/playfield/BulletManager.h"
#include "game/playfield/GunBullet.h"
#include "game/playfield/GunPart.h"
#include "gametools/GameSoundTable.h"
#include "gametools/GameSounds.h"

#include "engine/Engine.h"
#include "engine/render/Model.h"
#include "engine/render/ModelFlags.h"
#include "game/scenery/Shadow.h"

#include <string>
#include <vector>

namespace Corvalid {

using namespace VantorEngine;

namespace {

// First and last frames of the five ranges, by gun type.
const GunPart::Range GunRanges[3][GunRangeCount] = {
    {{0, 15}, {15, 15}, {0, 0}, {0, 15}, {0, 0}},
    {{0, 12}, {12, 20}, {20, 20}, {20, 24}, {24, 30}},
    {{0, 8}, {8, 8}, {0, 0}, {0, 8}, {0, 0}},
};

// The word names both the folder and the shadow files: type 1 gives "Guns\rocket" and
// "Guns\rocket_shadow.jpg".
const char* const TypeWords[3] = {"torpedo", "rocket", "rail"};

} // namespace

Gun::Gun(Engine* engine, Bat* bat, Effects* effects, GameTools::GameSounds* sounds, BulletManager* bulletManager,
         int32_t gunType)
    : type(gunType), bat(bat), sounds(sounds), bulletManager(bulletManager)
{
    // Must come before type is used as an index into GunRanges and TypeWords; a number outside 0
    // to 2 becomes a torpedo gun.
    if (type < 0 || type > 2)
        type = 0;
    const std::vector<GunPart::Range> ranges(GunRanges[type], GunRanges[type] + GunRangeCount);
    const std::string folder = std::string("Guns\\") + TypeWords[type];
    const std::string shadow = folder + "_shadow.jpg";
    const std::string opacity = folder + "_shadow_alpha.jpg";
    switch (type) {
    case 0:
        leftPart = new GunPart(engine, ranges, effects, bat, folder + "\\left_part.mlf", folder + "\\left_part.mlf",
                               shadow, opacity);
        rightPart = new GunPart(engine, ranges, effects, bat, folder + "\\right_part.mlf", folder + "\\right_part.mlf",
                                shadow, opacity);
        break;
    // Here the empty and loaded files differ, so GunPart can leave an empty launcher on view. The
    // other types pass one file twice.
    case 1:
        leftPart = new GunPart(engine, ranges, effects, bat, folder + "\\left_without_bullet.mlf",
                               folder + "\\left_with_bullet.mlf", shadow, opacity);
        rightPart = new GunPart(engine, ranges, effects, bat, folder + "\\right_without_bullet.mlf",
                                folder + "\\right_with_bullet.mlf", shadow, opacity);
        break;
    // Only leftPart is made; rightPart stays null, and the other methods test for that.
    default:
        leftPart =
            new GunPart(engine, ranges, effects, bat, folder + "\\gun.mlf", folder + "\\gun.mlf", shadow, opacity);
        break;
    }
}

Gun::~Gun()
{
    delete leftPart;
    delete rightPart;
}

void Gun::AddCharges(int32_t count)
{
    // The tests look at the charges held before count is added. From 0, AddCharges(2) shows both
    // parts; the left one then fires with 1 charge left and the right one with 0.
    if (rightPart) {
        if (charges == 0) {
            leftPart->Show(true);
            rightPart->Show(true);
            shotCounter = 0;
        } else if (charges == 1) {
            // The left part fired last and stands empty: it loads again.
            leftPart->StartReload(true);
        }
    } else if (charges == 0) {
        leftPart->Show(true);
        shotCounter = 0;
    }
    charges += count;
}

void Gun::Reset()
{
    // Clears the flags directly, so the gun goes at once without its vanish range. The next
    // AddCharges finds zero charges and restarts shotCounter.
    for (GunPart* part : {leftPart, rightPart}) {
        if (!part)
            continue;
        for (Model* model : part->models)
            model->flags &= ~ModelFlags::Visible;
        if (part->shadow)
            part->shadow->GetModel()->flags &= ~ModelFlags::Visible;
    }
    charges = 0;
}

bool Gun::Update(bool rainbowFlag)
{
    rainbow = rainbowFlag;
    // A vanishing gun still counts as visible, so its parts are updated until that range ends.
    // After that, requests are dropped here.
    if (!leftPart->IsVisible() && !(rightPart && rightPart->IsVisible())) {
        fireRequest = false;
        return false;
    }
    // Comes before the pause test, so a paused gun still follows the bat and plays its animation.
    leftPart->Update(rainbow);
    if (rightPart)
        rightPart->Update(rainbow);
    if (paused) {
        fireRequest = false;
        return false;
    }
    bool fired = false;
    if (charges > 0) {
        // A new shot waits until every bullet of the gun, flying or
        // exploding, has cleared the bat.
        const float batTop = bat->headModel ? bat->headModel->octree->nodes[0].box.worldMax.y : bat->batBox.worldMax.y;
        for (const GunBullet* bullet : bulletManager->GunPool(type)) {
            // With the bat's top at 10, a bullet whose box starts at 9.5 blocks the shot, while
            // one starting at 10 does not.
            if (bullet->active && batTop > bullet->model->octree->nodes[0].box.worldMin.y) {
                fireRequest = false;
                return false;
            }
        }
        if (fireRequest) {
            charges -= 1;
            int32_t side = 0;
            if (rightPart && shotCounter % 2 == 0) {
                // The charge is already taken off, so 1 means that just the right part's shot
                // remains and the left part need not reload.
                leftPart->StartShot(charges == 1);
            } else if (rightPart) {
                rightPart->StartShot(charges == 0);
                if (charges == 0) {
                    // Show must follow StartShot: it puts the vanish range in place of the shot
                    // range just started.
                    leftPart->Show(false);
                    rightPart->Show(false);
                }
                side = 1;
            } else {
                leftPart->StartShot(charges == 0);
                if (charges == 0)
                    leftPart->Show(false);
            }
            shotCounter += 1;
            // The result follows the charge spent, even when Fire finds no bullet to launch.
            Fire(side);
            fired = true;
        }
    }
    // A request lives for one Update and is not kept for a later frame.
    fireRequest = false;
    return fired;
}

void Gun::Fire(int32_t side)
{
    GunBullet* bullet = BulletManager::FindGunBullet(bulletManager->GunPool(type), side);
    if (!bullet)
        return;
    bullet->Launch(rainbow, bat->bodyWorld, bat->gunMount);
    // Adding type needs the three shot sounds to have consecutive numbers in the order of the gun
    // types.
    if (sounds)
        sounds->PlaySound(GameTools::SoundTorpedoShot + type);
}

} // namespace Corvalid
