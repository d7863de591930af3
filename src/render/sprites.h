// Sprites and the other things in the 3D view: the statics and actors a frame
// can show, projected to a column and a height, sorted far to near and drawn
// as scaled sprite shapes that hide behind nearer walls column by column;
// then the player's weapon over the view and the demo and victory signs.
//
// Owns visibleObjects, the list rebuilt every frame. The collection has two
// lasting side effects: an actor the frame can see is woken and gets its
// visible bit (the player's attacks aim at those), and a bonus static the
// view point comes close to is collected (CollectPickup). RenderFrame calls
// DrawVisibleObjects after the walls and DrawWeaponOverlay near the end of
// the frame, both while the draw buffer is locked.
//
// Contents
//   Visible objects ... VisibleObject, visibleObjects, visibleObjectCount
//   Projection ........ ProjectActor, ProjectTile
//   Drawing ........... SpriteShape, DrawVisibleObjects, DrawScaledSprite,
//                       DrawOverlaySprite
//   Weapon and signs .. weaponSpriteBase, DrawWeaponOverlay
#pragma once

#include <cstdint>

struct ActorObject;
struct StaticObject;

// Visible objects -------------------------------------------------------------------
struct VisibleObject {
    std::int16_t screenX;       // the sprite's centre column, relative to the view window
    std::int16_t height;        // eight times the half-height in pixels, as columnHeight
    std::int16_t spriteNum;     // from PMSpriteStart
    std::int16_t flags;         // the low 16 bits of the object's flags
    StaticObject* directional;  // a flat panel of the directional routine, or null
};

constexpr int kVisibleObjectSlots = 500;
// Objects past this many in a frame are not drawn: they keep overwriting the
// last slot.
constexpr int kMaxVisibleObjects = 499;
extern VisibleObject visibleObjects[kVisibleObjectSlots];
extern int visibleObjectCount;  // entries the last collection kept

// Flag bits read here, besides the statics' bonus bit.
constexpr std::uint32_t kFullBright = 0x100;

// Projection ------------------------------------------------------------------------
// Things nearer than this (after being pushed back) are not drawn.
constexpr std::int32_t kNearestSprite = 0x5800;
constexpr std::int32_t kActorSetback = 0x4000;   // an actor is pushed back a quarter tile
constexpr std::int32_t kStaticSetback = 0x2000;

// The actor's viewDepth and viewSide for the current view point, and, unless
// it is too near, its screenX and projHeight; too near gives projHeight 0
// and leaves screenX as it was.
void ProjectActor(ActorObject* actor);
// The same for the centre of a tile (where statics stand). Writes *height
// (0 when too near) and, unless too near, *screenX. True when the centre lies
// less than a tile ahead of the view point and within half a tile to either
// side: close enough to pick up what lies there.
bool ProjectTile(int tileX, int tileY, std::int16_t* screenX, std::int16_t* height);

// Drawing ---------------------------------------------------------------------------
// The shape of a sprite (its column range, column table and posts), or null
// when its page holds none; a page outside the file ends the program.
const std::uint8_t* SpriteShape(int spriteNum);
// Counts the frame (frameCounter), collects the statics and actors the frame
// can show and draws them from the farthest to the nearest, the directional
// panels through their own routine.
void DrawVisibleObjects();
// One sprite in the 3D view centred on column x at height value h: shaded
// by distance unless flags has kFullBright, drawn only in the columns where
// it is at least as near as the wall.
void DrawScaledSprite(int x, int spriteNum, int h, int flags);
// One sprite over the view, unshaded and in front of everything: a grid of
// pixelHeight rows (rounded down to even) centred on column x and on the
// view's centre line.
void DrawOverlaySprite(int x, int spriteNum, int pixelHeight);

// Weapon and signs ------------------------------------------------------------------
constexpr int kDemoSignSprite = 0;
constexpr int kVictorySignSprite = 1;
constexpr int kWeaponFrames = 5;  // at rest, then the four attack frames
// The first of each weapon's frames, by progress.weapon.
extern const std::int16_t weaponSpriteBase[4];

// The weapon in hand at the view's full height, the demo sign over it while a
// demo plays; after a won game only the blinking victory sign.
void DrawWeaponOverlay();
