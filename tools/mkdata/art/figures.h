// Posable figures built from shaded solids: soldiers and bosses (one
// humanoid model with an outfit and a pose), the hound and the phantom.
//
// A figure is built in its own frame (x to its right, y up, z the way it
// faces) and placed in a Scene facing the viewer; the sprite generators then
// turn the camera for the eight views. Poses are plain records of joint
// angles, weapon hold and damage, so a state table's frames are a list of
// poses.
#pragma once

#include "mkdata/art/solids.h"

namespace stock::art {

enum class Gun { none, rifle, smg, pistol, heavy, sniper, flamer, launcher, gatling, dualGatling, dualPistol, shell };
enum class Headgear { bare, helmet, cap, beret, hood, gasMask, visor, officerCap, horned };

struct Outfit {
    float scale = 1.0f;  // overall size (1: a man of about 74 texels)
    float bulk = 1.0f;   // girth of torso and limbs
    Rgb skin{216, 140, 98};
    Rgb hair{70, 46, 28};
    Rgb tunic{120, 100, 60};
    Rgb trousers{100, 84, 52};
    Rgb boots{44, 34, 26};
    Rgb belt{70, 48, 28};
    Rgb gloves{0, 0, 0};  // black = bare hands
    Rgb headColor{90, 96, 70};
    Headgear head = Headgear::helmet;
    Gun gun = Gun::rifle;
    Rgb gunMetal{44, 44, 50};
    Rgb gunWood{160, 94, 44};
    bool coat = false;  // a long coat over the trousers
    Rgb coatColor{60, 60, 70};
    bool armour = false;  // plates over chest and shoulders
    Rgb armourColor{110, 116, 120};
    bool tanks = false;  // fuel tanks on the back
    bool beard = false;
    bool bald = false;
    bool fat = false;    // a big belly
    Gun leftGun = Gun::none;  // a second weapon in the left hand
};

enum class Hold { carry, aim, recoil, loose, none, windUp, release, overhead, cheer };

struct Pose {
    float hip[2] = {0, 0};   // leg swing in degrees, forward positive (0 left, 1 right)
    float knee[2] = {4, 4};  // knee bend in degrees
    float lean = 0;          // upper body, forward positive
    float twist = 0;         // upper body turn, to the figure's left positive
    float headPitch = 0;     // positive looks down
    float headTurn = 0;
    float armSwing = 0;      // free arms: the right arm's swing, the left swings opposite
    float armsOut = 0;       // free arms: thrown out sideways (0..1)
    Hold hold = Hold::carry;
    bool flash = false;      // muzzle flash
    int flashGun = 0;        // dual guns: 0 right, 1 left
    float wounds = 0;        // 0 none, 1 a hit, 2 badly hurt
    float fall = 0;          // the whole figure toppled sideways (degrees, to screen left)
    float lift = 0;          // raised off the floor (jumps)
    bool pool = false;       // lying in a pool of blood
    bool grounded = true;    // keep the lowest point on the floor
};

// The walking frames (phase 0..3) and a standing pose with the given hold.
Pose WalkPose(int phase, Hold hold);
Pose StandPose(Hold hold);

void AddHumanoid(Scene& scene, const Outfit& outfit, const Pose& pose);

// A gun on its own (lying on the floor, on a table, in the player's hands),
// in world coordinates: grip point, barrel direction, up, size.
void AddGunModel(Scene& scene, Gun gun, Vec3 grip, Vec3 direction, Vec3 up, float size, Rgb metal, Rgb wood,
                 float spin = 0);

enum class HoundFrame { walk0, walk1, walk2, walk3, crouch, leap, land, hit, falling, down, dead };
void AddHound(Scene& scene, HoundFrame frame);

// A floating hooded phantom; `phase` 0 or 1 sways robe and arms.
void AddPhantom(Scene& scene, Rgb robe, Rgb eyes, int phase);

}  // namespace stock::art
