// Sprites in the 3D view: projection and its nearest distance, which statics
// and actors a frame collects (seen cells, animation, pickups on the way, the
// limit of the list), the far-to-near order, the scaled drawing with its wall
// test, clipping and shading, the turning of eight-view sprites, and the
// weapon and the signs over the view.
//
// The page file is the render fixture's with a few plain shapes: blocks of
// one colour covering chosen columns and rows of the 128 x 128 grid.
#include <gtest/gtest.h>

#include <vector>

#include "base/clock.h"
#include "data/data_dir.h"
#include "frame/game.h"
#include "render/sprites.h"
#include "view_fixture.h"
#include "world/actorstate.h"
#include "world/pickups.h"
#include "world/weapons.h"

namespace {

using rendertest::kBrick;
using rendertest::kSpriteStart;
using rendertest::Tiles;

// Sprite numbers of the test shapes.
constexpr int kSquare = 2;       // the whole grid, colour 40
constexpr int kLeftHalf = 3;     // columns 0..63, colour 50
constexpr int kLeftQuarter = 4;  // columns 0..31, colour 60
constexpr int kAnimated = 10;    // 10..13: whole grids of colours 70..73
constexpr int kCorpse = 95;      // the rifleman's dead state, one view: columns 0..31, colour 60
constexpr int kPistolRest = 421;     // lower half, colour 80
constexpr int kPistolFiring = 423;   // lower half, colour 81
// Each shape has a colour of its own, so a pixel read back from the view tells which sprite was
// drawn there last.
constexpr std::uint8_t kSquareColour = 40, kHalfColour = 50, kQuarterColour = 60;
constexpr std::uint8_t kWeaponColour = 80, kFiringColour = 81, kDemoColour = 90, kVictoryColour = 91;
// Background the view is filled with before drawing. It differs from every shape colour here (40
// to 91), so a pixel that still holds it was not written by one of these shapes.
constexpr std::uint8_t kUntouched = 0xEE;

// Fills a rectangle of the 128 x 128 grid with one colour, both ends inclusive: columns 0..63 make
// exactly the left half. Cells outside the rectangle stay as a new SpriteImage has them.
bk::SpriteImage Block(int colour, int left, int right, int top, int bottom) {
    bk::SpriteImage sprite;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) sprite.pixels[y * 128 + x] = static_cast<std::int16_t>(colour);
    }
    return sprite;
}

// Takes the fixture's page file and replaces only the shapes these tests look at. The indices are
// sprite numbers, counted from the first sprite page and not from the start of the file.
bk::PageFileContent SpritePages() {
    bk::PageFileContent content = rendertest::FixturePages();
    content.sprites[kDemoSignSprite] = Block(kDemoColour, 0, 127, 0, 31);
    content.sprites[kVictorySignSprite] = Block(kVictoryColour, 0, 127, 0, 31);
    content.sprites[kSquare] = Block(kSquareColour, 0, 127, 0, 127);
    content.sprites[kLeftHalf] = Block(kHalfColour, 0, 63, 0, 127);
    content.sprites[kLeftQuarter] = Block(kQuarterColour, 0, 31, 0, 127);
    // One colour per animation step, so the colour on screen also names the sprite: 71 can only
    // come from sprite 11.
    for (int i = 0; i < 4; ++i) content.sprites[kAnimated + i] = Block(70 + i, 0, 127, 0, 127);
    content.sprites[kCorpse] = Block(kQuarterColour, 0, 31, 0, 127);
    content.sprites[kPistolRest] = Block(kWeaponColour, 0, 127, 64, 127);
    content.sprites[kPistolFiring] = Block(kFiringColour, 0, 127, 64, 127);
    return content;
}

// The eye stands at the centre of tile (16, 16) looking east unless a test
// says otherwise; nothing is in front but what a test puts there.
constexpr int kEyeTile = 16;

// Every test starts with empty actor and static lists, no walls and an untouched view. The helpers
// add single objects, DrawVisibleObjects or a direct draw call runs, and the result is read from
// visibleObjects, the actor's fields or the pixels.
class Sprites : public rendertest::ViewTest {
protected:
    // The base SetUp has to come first, because NoWalls, FillSurface and PlaceEye use the view it
    // sets up.
    void SetUp() override {
        ViewTest::SetUp();
        LoadPages(SpritePages());
        ResetActorPool();
        ResetStaticList();
        frameCounter = 0;
        demoPlayback = false;
        progress.weapon = -1;
        progress.health = 100;
        // Far above the 100 points a test can collect, so scoring does not reach the next extra
        // life.
        progress.nextExtraLife = 40000;
        NoWalls();
        FillSurface(drawBuffer, kUntouched);
        PlaceEye(TileCentre(kEyeTile), TileCentre(kEyeTile), 0);
    }

    // A sprite column is drawn where the sprite's height is at least the wall's, so a wall height
    // of 0 hides nothing. Only the current viewWidth columns are cleared; call it again after the
    // view window changes.
    static void NoWalls() {
        for (int x = 0; x < viewWidth; ++x) columnHeight[x] = 0;
    }

    // Appends to the static list and marks the cell as seen. The object keeps a pointer to that
    // same visibleTiles entry, so a test that wants it unseen clears the entry after this call.
    static StaticObject* AddStatic(int x, int y, int sprite, std::uint32_t flags = 0, std::uint8_t kind = 0) {
        StaticObject* item = laststatobj++;
        *item = StaticObject{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::int16_t>(sprite),
                             &visibleTiles[x][y], flags, kind};
        visibleTiles[x][y] = 1;
        return item;
    }

    // Takes a 16.16 position, whose upper half gives the tile. Unlike AddStatic it does not mark
    // the cell as seen; a test that wants the actor drawn sets visibleTiles itself.
    static ActorObject* AddActor(std::int32_t x, std::int32_t y, StateId state, int heading = east) {
        ActorObject* actor = GetNewActor();
        actor->actorKind = ActorKind::rifleman;
        actor->currentState = StateOf(state);
        actor->posX = x;
        actor->posY = y;
        actor->tileX = static_cast<std::uint16_t>(x >> 16);
        actor->tileY = static_cast<std::uint16_t>(y >> 16);
        actor->heading = heading;
        return actor;
    }

    // Pixels of a colour inside the view, and the box around them.
    struct Coverage {
        int count = 0;
        // The limits start reversed so that the first matching pixel sets all four. With a count
        // of 0 the box means nothing, so check the count before using it.
        int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    };
    // Scans the view only, not the whole screen, and gives the box in view coordinates, with right
    // and bottom inclusive.
    static Coverage CoverageOf(std::uint8_t colour) {
        Coverage c;
        for (int y = 0; y < viewHeight; ++y) {
            for (int x = 0; x < viewWidth; ++x) {
                if (viewBuffer[y * viewPitch + x] != colour) continue;
                ++c.count;
                c.left = std::min(c.left, x);
                c.right = std::max(c.right, x);
                c.top = std::min(c.top, y);
                c.bottom = std::max(c.bottom, y);
            }
        }
        return c;
    }
    static std::uint8_t ViewPixel(int x, int y) { return viewBuffer[y * viewPitch + x]; }
};

// Projection ---------------------------------------------------------------------------------

TEST_F(Sprites, AnActorIsDrawnFromTheNearestDistanceOnAndKeepsItsVisibleBitWhenNearer) {
    // An actor's depth is its distance ahead less a setback of 0x4000, and drawing starts at depth
    // 0x5800. At 0x9800 ahead the depth is exactly 0x5800 and it is drawn; at 0x97FF it is 0x57FF
    // and it is not. The visible bit is then left as it was, which is why both earlier values are
    // tried.
    struct Case {
        std::int32_t ahead;  // from the eye to the actor
        bool visibleBefore;
        bool drawn;
        bool visibleAfter;
    } cases[] = {
        {0x5800 + 0x4000, false, true, true},
        {0x5800 + 0x4000 - 1, true, false, true},
        {0x5800 + 0x4000 - 1, false, false, false},
        {0x4000, true, false, true},  // depth 0
    };
    for (const Case& c : cases) {
        ResetActorPool();
        ActorObject* actor = AddActor(eyeX + c.ahead, eyeY, riflemanDead);
        actor->actorFlags = c.visibleBefore ? kActorVisible : 0;
        // A marker value: if it is still there after the call, the projection did not write the
        // column.
        actor->screenX = 77;
        visibleTiles[actor->tileX][actor->tileY] = 1;
        DrawVisibleObjects();
        EXPECT_EQ(visibleObjectCount, c.drawn ? 1 : 0) << c.ahead;
        EXPECT_EQ((actor->actorFlags & kActorVisible) != 0, c.visibleAfter) << c.ahead;
        EXPECT_EQ(actor->viewDepth, c.ahead - 0x4000);
        EXPECT_EQ(actor->awake, 1) << "seen, so woken, drawn or not";
        if (c.drawn) {
            EXPECT_EQ(actor->screenX, viewCentreX);
            EXPECT_EQ(actor->projHeight, heightScale / (0x5800 >> 8));
        } else {
            EXPECT_EQ(actor->projHeight, 0);
            EXPECT_EQ(actor->screenX, 77) << "the column stays as it was";
        }
    }
}

TEST_F(Sprites, ProjectionPutsThingsToTheRightOfTheViewOnHigherColumns) {
    // Looking north (y grows south), a point east of the line of sight lies
    // to the right.
    PlaceEye(TileCentre(kEyeTile), TileCentre(kEyeTile), 90);
    // One tile right of the line of sight and four ahead. The depth is four tiles less 0x4000 and
    // the side stays one tile, so the column is projScale times side over depth, right of the
    // centre.
    ActorObject* actor = AddActor(eyeX + Tiles(1), eyeY - Tiles(4), riflemanDead);
    ProjectActor(actor);
    EXPECT_EQ(actor->viewDepth, Tiles(4) - 0x4000);
    EXPECT_EQ(actor->viewSide, Tiles(1));
    EXPECT_EQ(actor->screenX, viewCentreX + projScale * Tiles(1) / (Tiles(4) - 0x4000));

    // Starting at -1 shows that ProjectTile fills in both results even though it returns false
    // here.
    std::int16_t column = -1, height = -1;
    EXPECT_FALSE(ProjectTile(kEyeTile - 1, kEyeTile - 4, &column, &height));
    // Tiles are set back by 0x2000, actors by 0x4000, so a tile centre and an actor at the same
    // point get different depths and heights.
    EXPECT_EQ(column, viewCentreX - projScale * Tiles(1) / (Tiles(4) - 0x2000));
    EXPECT_EQ(height, heightScale / ((Tiles(4) - 0x2000) >> 8));
}

// Collection -------------------------------------------------------------------------------

TEST_F(Sprites, AnActorCountsAsSeenThroughAnOpenNeighbourCell) {
    constexpr int kX = 20, kY = 16;
    struct Case {
        const char* what;
        int markX, markY;
        bool wall;
        bool seen;
    } cases[] = {
        {"its own cell", kX, kY, false, true},
        {"an open corner cell", kX + 1, kY + 1, false, true},
        {"an open side cell", kX - 1, kY, false, true},
        {"a wall next to it", kX - 1, kY, true, false},
        {"a cell two away", kX - 2, kY, false, false},
    };
    for (const Case& c : cases) {
        ResetActorPool();
        // The marks and walls of the previous case would otherwise still stand and could make the
        // actor seen.
        std::memset(visibleTiles, 0, sizeof visibleTiles);
        std::memset(tileMap, 0, sizeof tileMap);
        ActorObject* actor = AddActor(TileCentre(kX), TileCentre(kY), riflemanDead);
        // Set beforehand so that the unseen cases prove the bit is cleared, not merely left unset.
        actor->actorFlags = kActorVisible;
        visibleTiles[c.markX][c.markY] = 1;
        // A wall cell can itself be marked as seen when the view reaches its face. A neighbour
        // counts only if its tileMap entry is empty, or actors behind walls would be drawn and
        // woken.
        if (c.wall) tileMap[c.markX][c.markY] = kBrick;
        DrawVisibleObjects();
        EXPECT_EQ(visibleObjectCount, c.seen ? 1 : 0) << c.what;
        EXPECT_EQ((actor->actorFlags & kActorVisible) != 0, c.seen) << c.what;
        EXPECT_EQ(actor->awake, c.seen ? 1 : 0) << c.what;
    }
}

TEST_F(Sprites, StaticsInUnseenCellsRemovedStaticsAndSpritelessActorsAreLeftOut) {
    AddStatic(20, 16, kSquare);
    // Undoes the mark AddStatic has just set, so this object is left out for its cell alone.
    visibleTiles[20][16] = 0;
    // A sprite number of -1 marks a static as removed. Its cell stays marked as seen, so the
    // number is the only reason to skip it.
    AddStatic(21, 16, kSquare)->spriteNum = -1;
    ActorObject* ghost = AddActor(TileCentre(22), TileCentre(16), emptyState);  // sprite 0
    ghost->actorFlags = kActorVisible;
    visibleTiles[22][16] = 1;
    DrawVisibleObjects();
    EXPECT_EQ(visibleObjectCount, 0);
    EXPECT_EQ(ghost->actorFlags & kActorVisible, kActorVisible) << "an actor without a sprite is not looked at";
    EXPECT_EQ(CoverageOf(kSquareColour).count, 0);
}

// The counter goes up before the sprite is chosen, and the step is the new count / 4 modulo 4.
// From 3 it becomes 4, step 1; from 15 it becomes 16, step 4 modulo 4 = 0; from 4010 it becomes
// 4011, 1002 modulo 4 = 2.
TEST_F(Sprites, AnimatedStaticsStepThroughFourSpritesEveryFourthFrame) {
    AddStatic(20, 16, kAnimated, kStaticAnimated);
    struct Case {
        std::int32_t frameCounterBefore;
        int sprite;
    } cases[] = {{0, kAnimated}, {2, kAnimated}, {3, kAnimated + 1}, {7, kAnimated + 2},
                 {11, kAnimated + 3}, {15, kAnimated}, {4010, kAnimated + 2}};
    for (const Case& c : cases) {
        frameCounter = c.frameCounterBefore;
        DrawVisibleObjects();
        EXPECT_EQ(frameCounter, c.frameCounterBefore + 1);
        ASSERT_EQ(visibleObjectCount, 1);
        EXPECT_EQ(visibleObjects[0].spriteNum, c.sprite) << c.frameCounterBefore;
    }
}

TEST_F(Sprites, ABonusStaticIsCollectedOnceItsCentreIsWithinATileAhead) {
    // The tile centre relative to the eye (looking east).
    struct Case {
        // A static's depth is its distance ahead less 0x2000 and must stay below 0x10000: 0x11FFF
        // gives 0xFFFF and is collected, 0x12000 gives 0x10000 and is not. To either side the
        // distance must be under 0x8000, half a tile.
        std::int32_t ahead, side;
        bool collected;
    } cases[] = {
        {0x12000 - 1, 0, true},     // depth 0xFFFF after the static's setback
        {0x12000, 0, false},
        {0x8000, 0x7FFF, true},     // just inside half a tile to the right
        {0x8000, 0x8000, false},
        {0x8000, -0x7FFF, true},
        {0x8000, -0x8000, false},
        {-0x4000, 0, true},         // a little behind the eye: the player is standing on it
    };
    for (const Case& c : cases) {
        ResetStaticList();
        progress.score = 0;
        progress.treasureFound = 0;
        std::memset(visibleTiles, 0, sizeof visibleTiles);
        // The object stays in one cell and the eye is moved around it, so the cell marked as seen
        // is right for every case.
        StaticObject* cross = AddStatic(kEyeTile + 3, kEyeTile, kSquare, kStaticPickup, 9);
        // The view point stands wherever puts the cross's centre there.
        PlaceEye(TileCentre(kEyeTile + 3) - c.ahead, TileCentre(kEyeTile) - c.side, 0);
        DrawVisibleObjects();
        EXPECT_EQ(cross->spriteNum == -1, c.collected) << c.ahead << " " << c.side;
        EXPECT_EQ(progress.score, c.collected ? 100 : 0);
        EXPECT_EQ(progress.treasureFound, c.collected ? 1 : 0);
        if (c.collected) {
            EXPECT_EQ(visibleObjectCount, 0) << "a collected item is not drawn";
        }
    }
}

TEST_F(Sprites, ARefusedPickupStaysAndIsDrawn) {
    progress.health = 100;
    // The eye is placed 0xA000 short of the medkit, which gives depth 0x8000: within reach, yet
    // far enough to be drawn. Full health is what keeps it from being taken.
    StaticObject* medkit = AddStatic(kEyeTile + 1, kEyeTile, kSquare, kStaticPickup, 4);
    PlaceEye(TileCentre(kEyeTile + 1) - 0xA000, TileCentre(kEyeTile), 0);
    DrawVisibleObjects();
    EXPECT_EQ(medkit->spriteNum, kSquare);
    EXPECT_EQ(visibleObjectCount, 1);
    EXPECT_GT(CoverageOf(kSquareColour).count, 0);
}

TEST_F(Sprites, NoMoreThan499ObjectsAreKeptAndTheRestAreNotDrawn) {
    // 600 far statics in list order, then a near one that would cover the
    // middle of the view: it comes after the limit.
    for (int i = 0; i < 600; ++i) AddStatic(kEyeTile + 10 + i % 5, kEyeTile, kAnimated + 1);
    // Being nearer, this square would be drawn last and over the others had it been kept. Its
    // missing colour shows that the limit follows list order, not distance.
    AddStatic(kEyeTile + 2, kEyeTile, kSquare);
    DrawVisibleObjects();
    EXPECT_EQ(visibleObjectCount, kMaxVisibleObjects);
    EXPECT_EQ(CoverageOf(kSquareColour).count, 0);
    EXPECT_GT(CoverageOf(71).count, 0);
    EXPECT_EQ(visibleObjects[0].screenX, viewCentreX);
}

// Order -------------------------------------------------------------------------------------

TEST_F(Sprites, EqualHeightsAreDrawnInCollectionOrderStaticsFirst) {
    // Three objects at the same depth and column: the whole grid, its left
    // half, its left quarter. Each later one is drawn over the earlier ones.
    AddStatic(20, kEyeTile, kSquare);
    AddStatic(20, kEyeTile, kLeftHalf);
    // The extra 0x2000 makes up for the larger setback of actors (0x4000 against 0x2000), so the
    // corpse gets the same depth, and so the same height, as the two statics.
    ActorObject* corpse = AddActor(TileCentre(20) + 0x2000, TileCentre(kEyeTile), riflemanDead);
    DrawVisibleObjects();
    ASSERT_EQ(visibleObjectCount, 3);
    ASSERT_EQ(visibleObjects[0].height, visibleObjects[2].height);
    ASSERT_EQ(corpse->projHeight, static_cast<std::uint16_t>(visibleObjects[0].height));

    // Half the drawn size. The sprite spans 2s columns from left: the quarter shape covers the
    // first s/2, the half shape the first s. Samples at s/4, 3s/4 and 3s/2 each fall where a
    // different shape is on top.
    const int s = visibleObjects[0].height >> 3;
    const int left = viewCentreX - s;
    const int mid = viewHeight / 2;
    EXPECT_EQ(ViewPixel(left + s / 4, mid), kQuarterColour);
    EXPECT_EQ(ViewPixel(left + s / 2 + s / 4, mid), kHalfColour);
    EXPECT_EQ(ViewPixel(left + s + s / 2, mid), kSquareColour);
}

TEST_F(Sprites, NearerObjectsCoverFartherOnesWhateverTheListOrder) {
    AddStatic(kEyeTile + 2, kEyeTile, kLeftHalf);  // near, first in the list
    AddStatic(kEyeTile + 5, kEyeTile, kSquare);    // far
    DrawVisibleObjects();
    ASSERT_EQ(visibleObjectCount, 2);
    const Coverage near = CoverageOf(kHalfColour);
    const Coverage far = CoverageOf(kSquareColour);
    ASSERT_GT(near.count, 0);
    // The left half of the grid ends one column before the sprite's centre. The nearer shape is
    // also the larger, so it hides the whole left half of the far square.
    EXPECT_EQ(near.right, viewCentreX - 1);
    EXPECT_EQ(far.left, viewCentreX) << "the far square shows only right of the near half";
}

// Drawing -----------------------------------------------------------------------------------

TEST_F(Sprites, AScaledSpriteCoversTwiceItsHalfSizeAroundItsCentre) {
    // The half-size is h / 8 rounded down. For 225 it is 28, so the square is 56 x 56 from column
    // 132 and row 92; for 7 it is 0 and nothing is drawn.
    struct Case {
        int h;
        int count;
        int left, top;
    } cases[] = {
        {7, 0, 0, 0},       // half-size 0: nothing
        {8, 4, 159, 119},   // 2 x 2
        {64, 256, 152, 112},
        {225, 56 * 56, 160 - 28, 120 - 28},
    };
    for (const Case& c : cases) {
        FillSurface(drawBuffer, kUntouched);
        DrawScaledSprite(160, kSquare, c.h, kFullBright);
        const Coverage cover = CoverageOf(kSquareColour);
        EXPECT_EQ(cover.count, c.count) << c.h;
        if (c.count == 0) continue;
        const int side = 2 * (c.h >> 3);
        EXPECT_EQ(cover.left, c.left) << c.h;
        EXPECT_EQ(cover.top, c.top) << c.h;
        EXPECT_EQ(cover.right - cover.left + 1, side) << c.h;
        EXPECT_EQ(cover.bottom - cover.top + 1, side) << c.h;
    }
}

TEST_F(Sprites, ASpriteShowsInColumnsWhereTheWallIsNoNearer) {
    constexpr int kHeight = 225;
    struct Case {
        std::int32_t wall;
        bool drawn;
    } cases[] = {{kHeight - 1, true}, {kHeight, true}, {kHeight + 1, false}};
    for (const Case& c : cases) {
        FillSurface(drawBuffer, kUntouched);
        // Only the left half of the view has a wall, so the sprite's right half, columns 160 to
        // 187, shows in every case. A hidden left half moves the left edge from 132 to 160.
        for (int x = 0; x < viewWidth; ++x) columnHeight[x] = x < 160 ? c.wall : 0;
        DrawScaledSprite(160, kSquare, kHeight, kFullBright);
        const Coverage cover = CoverageOf(kSquareColour);
        EXPECT_EQ(cover.left, c.drawn ? 160 - 28 : 160) << c.wall;
        EXPECT_EQ(cover.right, 160 + 27) << c.wall;
    }
}

TEST_F(Sprites, SpritesAndOverlaysStayInsideASmallerViewWhateverTheirPlaceAndSize) {
    SetViewWindow(240, 150);
    std::uint8_t* const pixels = static_cast<std::uint8_t*>(drawBuffer->pixels);
    // viewBuffer points at the view's first pixel within the screen, so it has to be set again
    // once the window has moved.
    viewBuffer = pixels + viewTop * viewPitch + viewLeft;
    NoWalls();
    struct Case {
        int x, h;
        bool overlay;
    } cases[] = {
        {-40, 900, false}, {0, 225, false}, {viewWidth - 1, 225, false}, {viewWidth + 20, 900, false},
        {viewWidth / 2, 30000, false}, {-20000, 30000, false}, {viewWidth / 2, 2000, true},
        {-100, 400, true}, {viewWidth + 100, 400, true},
    };
    for (const Case& c : cases) {
        FillSurface(drawBuffer, kUntouched);
        if (c.overlay) {
            DrawOverlaySprite(c.x, kSquare, c.h);
        } else {
            DrawScaledSprite(c.x, kSquare, c.h, kFullBright);
        }
        int outside = 0;
        for (int y = 0; y < drawBuffer->h; ++y) {
            for (int x = 0; x < drawBuffer->w; ++x) {
                const bool inView = x >= viewLeft && x < viewLeft + viewWidth && y >= viewTop && y < viewTop + viewHeight;
                if (!inView && pixels[y * viewPitch + x] != kUntouched) ++outside;
            }
        }
        EXPECT_EQ(outside, 0) << c.x << " " << c.h;
        // An overlay's height is its full size in pixels, while a world sprite's is eight times
        // its half-size. Height 400 thus gives a half-size of 200 for an overlay; 900 gives 112
        // for a sprite.
        const int s = c.overlay ? c.h / 2 : c.h / 8;
        // The sprite covers columns x - s to x + s - 1. At x = -40 with s = 112 it ends at column
        // 71 and shows; at -20000 with s = 3750 it ends far to the left and must draw nothing.
        const bool onScreen = c.x > -s && c.x < viewWidth + s;
        EXPECT_EQ(CoverageOf(kSquareColour).count > 0, onScreen) << c.x << " " << c.h;
    }
}

TEST_F(Sprites, SpritesAreShadedByDistanceUnlessFullBright) {
    levelShadeCode = 1;  // black fog from the start
    // The tables follow levelShadeCode only when they are rebuilt, so the code has to be set
    // first.
    BuildShadeTables();
    constexpr int kHeight = 40;  // 5 pixels of half-height: table 27
    ASSERT_EQ(ShadeForHeight(kHeight), 27);
    const std::uint8_t shaded = shadeTables[27][kSquareColour];
    const std::uint8_t bright = shadeTables[0][kSquareColour];
    ASSERT_NE(shaded, bright);
    DrawScaledSprite(160, kSquare, kHeight, 0);
    EXPECT_EQ(ViewPixel(160, viewHeight / 2), shaded);
    // Drawn over the shaded one without clearing: same place and size, so it replaces the same
    // pixels.
    DrawScaledSprite(160, kSquare, kHeight, kFullBright);
    EXPECT_EQ(ViewPixel(160, viewHeight / 2), bright);
}

TEST_F(Sprites, ASpriteNumberBeyondThePageFileEndsTheProgram) {
    // The message names the page, not the sprite: sprite numbers are offset by the first sprite
    // page before the page is fetched.
    const int page = kSpriteStart + 600;
    EXPECT_QUITS(DrawScaledSprite(160, 600, 225, 0),
                 "PM_GetPage: Tried to access illegal page: " + std::to_string(page));
}

TEST_F(Sprites, ASpriteNumberOnAPageThatHoldsNoShapeDrawsNothing) {
    // Sprite 501 reaches the sound list; -1 the last door page.
    DrawScaledSprite(160, 501, 225, 0);
    DrawOverlaySprite(160, -1, 240);
    // Every view pixel still holds the background, so neither call wrote anything.
    EXPECT_EQ(CoverageOf(kUntouched).count, viewWidth * viewHeight);
}

// Rotation ----------------------------------------------------------------------------------

TEST_F(Sprites, EightViewSpritesTurnWithTheAnglesOfViewerAndActor) {
    // The actor straight ahead of the eye, which looks east.
    struct Case {
        // The view is (180 - facing + 22) / 45, wrapped to 0..7 while the viewer looks along angle
        // 0. A rocket at 158 gives 44 / 45 = 0, at 157 it gives 45 / 45 = 1, and at 203 the sum is
        // -1, which wraps to 359 and view 7. Rockets go by their own angle: east as a heading
        // would give view 4.
        ActorKind kind;
        StateId state;
        int heading;       // a Direction
        int angle;         // the rocket's own angle
        int offset;
    } cases[] = {
        {ActorKind::rifleman, riflemanWatch, west, 0, 0},  // head-on
        {ActorKind::rifleman, riflemanWatch, southWest, 0, 7},
        {ActorKind::rifleman, riflemanWatch, south, 0, 6},
        {ActorKind::rifleman, riflemanWatch, east, 0, 4},  // walking away
        {ActorKind::rifleman, riflemanWatch, north, 0, 2},
        {ActorKind::rifleman, riflemanPain1, north, 0, 0},  // one view
        {ActorKind::rocket, rocketFly, east, 180, 0},
        {ActorKind::rocket, rocketFly, east, 158, 0},  // 22 degrees either side
        {ActorKind::rocket, rocketFly, east, 202, 0},
        {ActorKind::rocket, rocketFly, east, 157, 1},
        {ActorKind::rocket, rocketFly, east, 203, 7},
    };
    for (const Case& c : cases) {
        ResetActorPool();
        playerObject->angleDeg = 0;
        ActorObject* actor = AddActor(eyeX + Tiles(3), eyeY, c.state, c.heading);
        actor->actorKind = c.kind;
        actor->angleDeg = static_cast<std::int16_t>(c.angle);
        visibleTiles[actor->tileX][actor->tileY] = 1;
        DrawVisibleObjects();
        ASSERT_EQ(visibleObjectCount, 1);
        // On the centre column the actor's place adds nothing to the angle, so the offset comes
        // from its facing alone.
        ASSERT_EQ(actor->screenX, viewCentreX);
        EXPECT_EQ(visibleObjects[0].spriteNum, StateOf(c.state)->sprite + c.offset)
            << static_cast<int>(c.kind) << " heading " << c.heading << " angle " << c.angle;
    }
}

TEST_F(Sprites, AnActorOffToTheSideIsSeenFromItsSide) {
    // Facing west, as one facing the eye head-on would, but standing well to
    // the left of the line of sight: the eye sees it a little from its side,
    // one view on (its column adds an eighth of its distance from the centre
    // to the angle).
    playerObject->angleDeg = 0;
    ActorObject* actor = AddActor(eyeX + Tiles(2), eyeY - Tiles(1.5), riflemanWatch, west);
    visibleTiles[actor->tileX][actor->tileY] = 1;
    DrawVisibleObjects();
    ASSERT_EQ(visibleObjectCount, 1);
    // 186 columns left of the centre add 186 / 8 = 23 degrees. With the rounding of 22 that makes
    // 45, just enough for the next view; the same actor straight ahead would show view 0.
    ASSERT_EQ(actor->screenX, viewCentreX - 186);
    EXPECT_EQ(visibleObjects[0].spriteNum, 50 + 1);
}

// Weapon and signs ----------------------------------------------------------------------------

TEST_F(Sprites, TheWeaponFillsTheViewHeightOverEverything) {
    // Walls this high would hide a sprite in the world, so the weapon showing at all proves that
    // overlays skip the wall test.
    for (int x = 0; x < viewWidth; ++x) columnHeight[x] = 30000;
    progress.weapon = pistol;
    progress.weaponFrame = 0;
    DrawWeaponOverlay();
    const Coverage weapon = CoverageOf(kWeaponColour);
    // The overlay is as tall as the view and the shape fills grid rows 64..127, so it begins at
    // half the view's height. The grid is square, so the width equals the view height too, centred
    // on the view.
    EXPECT_EQ(weapon.top, viewHeight / 2);
    EXPECT_EQ(weapon.bottom, viewHeight - 1);
    EXPECT_EQ(weapon.left, viewWidth / 2 - viewHeight / 2);
    EXPECT_EQ(weapon.right, viewWidth / 2 + viewHeight / 2 - 1);
}

TEST_F(Sprites, TheWeaponDemoSignAndVictorySignShowWhenTheyShould) {
    // The victory sign blinks: lit when ms * 7 / 3200 is odd.
    constexpr std::uint32_t kLit = 458, kDark = 915;
    // 458 is the first lit millisecond (3206 / 3200 = 1) and 915 the first dark one after it (6405
    // / 3200 = 2). Once the game is won and the player is in emptyState, weapon and demo sign stay
    // hidden, even while the victory sign is dark; with the player still walking the weapon shows
    // as usual.
    struct Case {
        const char* what;
        int weapon, frame;
        bool demo;
        bool victory;
        StateId playerState;
        std::uint32_t ms;
        bool weaponShown, firingShown, demoShown, victoryShown;
    } cases[] = {
        {"pistol at rest", pistol, 0, false, false, playerWalking, kLit, true, false, false, false},
        {"pistol firing", pistol, 2, false, false, playerAttacking, kLit, false, true, false, false},
        {"demo with the weapon hidden", -1, 0, true, false, playerWalking, kLit, false, false, true, false},
        {"demo over the pistol", pistol, 0, true, false, playerWalking, kLit, true, false, true, false},
        {"a spoilt frame", pistol, 9, false, false, playerWalking, kLit, false, false, false, false},
        {"won, lit", pistol, 0, true, true, emptyState, kLit, false, false, false, true},
        {"won, dark", pistol, 0, true, true, emptyState, kDark, false, false, false, false},
        {"won, still running", pistol, 0, false, true, playerWalking, kLit, false, false, false, false},
    };
    for (const Case& c : cases) {
        FillSurface(drawBuffer, kUntouched);
        progress.weapon = c.weapon;
        // The frame is added to the weapon's resting sprite: 421 at frame 0, 423 at frame 2. Frame
        // 9 is out of range and shows no weapon.
        progress.weaponFrame = static_cast<std::int16_t>(c.frame);
        progress.victory = c.victory ? 1 : 0;
        demoPlayback = c.demo;
        playerObject->currentState = StateOf(c.playerState);
        UseManualClock(c.ms);
        DrawWeaponOverlay();
        // The signs fill the top quarter of the grid and the weapon its lower half, so neither
        // covers the other and each colour can be checked on its own.
        EXPECT_EQ(CoverageOf(kWeaponColour).count > 0, c.weaponShown) << c.what;
        EXPECT_EQ(CoverageOf(kFiringColour).count > 0, c.firingShown) << c.what;
        EXPECT_EQ(CoverageOf(kDemoColour).count > 0, c.demoShown) << c.what;
        EXPECT_EQ(CoverageOf(kVictoryColour).count > 0, c.victoryShown) << c.what;
    }
    demoPlayback = false;
}

}  // namespace
