// The wall ray caster on small maps: where rays end on walls, doors, door
// frames and the moving push-wall, the map edge, the reuse of heights along
// a wall, the drawing of posts, and the frame around them (visible tiles,
// the message line, the frame-rate counter, the dissolve).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/clock.h"
#include "data/data_dir.h"
#include "platform/input.h"
#include "render/planes.h"
#include "support/graphics_fixture.h"
#include "ui/text.h"
#include "view_fixture.h"

namespace {

using rendertest::kBrick;
using rendertest::kSpriteStart;
using rendertest::kStone;
using rendertest::Tiles;

constexpr double kPi = 3.14159265358979323846;
// The tangent of a ray cast at fine angle `fine`: the tables hold the
// tangents of the half angle beyond it.
double TanFine(int fine) { return std::tan((fine + 0.5) * kPi / 1800); }

class Casting : public rendertest::ViewTest {
protected:
    // A closed room with walls on columns and rows 4 and 20.
    static void Room() {
        for (int i = 4; i <= 20; ++i) {
            tileMap[i][4] = tileMap[i][20] = kBrick;
            tileMap[4][i] = tileMap[20][i] = kBrick;
        }
    }
    // Casts along the view direction of `degrees` turned by `offset` fine angles.
    static void Look(std::int32_t x, std::int32_t y, int degrees, int offset, int column = 100) {
        PlaceEye(x, y, degrees);
        columnAngle[column] = static_cast<std::int16_t>(offset);
        CastColumn(column);
    }
};

// Heights ------------------------------------------------------------------------------------

TEST_F(Casting, HeightFollowsTheDistanceAlongTheViewDirection) {
    struct Case {
        int degrees;
        std::int32_t dx, dy;
        std::int32_t height;
    } cases[] = {
        {0, 65536, 0, 872},          // one tile: 109 rows above and below the centre
        {0, 2 * 65536, 0, 436},
        {0, 65536, 40000, 872},      // sideways offsets do not count
        {0, 0x5800, 0, 2536},        // the nearest distance used: heightScale / 88
        {0, 0x57FF, 0, 2536},        // nearer is clamped
        {0, 0, 0, 2536},
        {0, -65536, 0, 2536},        // behind the view point too
        {90, 0, -65536, 872},        // north is negative y
        {45, 65536, -65536, 616},    // 92680 along the view: 223232 / 362
    };
    for (const Case& c : cases) {
        PlaceEye(Tiles(10), Tiles(10), c.degrees);
        xCross = eyeX + c.dx;
        yCross = eyeY + c.dy;
        EXPECT_EQ(ProjectWallHeight(), c.height) << c.degrees << " degrees, " << c.dx << ", " << c.dy;
    }
}

// Walls and the grid ----------------------------------------------------------------------------

TEST_F(Casting, RaysAlongGridLinesStepAndEndOnTheRightFace) {
    Room();
    // The view point on a grid corner: every ray of a column offset 0 runs
    // along a grid line, yet the half-angle tangents step it normally.
    struct Case {
        int degrees;
        bool verticalFace;
        std::int32_t along;     // the intercept on the face's own line
        int crossTile;          // the other intercept's tile
        std::int32_t height;
        int page;
    } cases[] = {
        {0, true, Tiles(20), 9, 87, 1},      // 10 tiles east, leaning north
        {90, false, Tiles(5), 9, 174, 0},    // the face of row 4 seen from the south
        {180, true, Tiles(5), 10, 174, 1},
        {270, false, Tiles(20), 10, 87, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees");
        prevSide = kNoSide;
        Look(Tiles(10), Tiles(10), c.degrees, 0);
        EXPECT_EQ(hitCode, kBrick);
        EXPECT_EQ(prevSide, c.verticalFace ? kVerticalSide : kHorizontalSide);
        EXPECT_EQ(c.verticalFace ? xCross : yCross, c.along);
        EXPECT_EQ((c.verticalFace ? yCross : xCross) >> 16, c.crossTile);
        EXPECT_EQ(columnHeight[100], c.height);
        EXPECT_EQ(PendingPage(), c.page);
    }
}

TEST_F(Casting, TextureOffsetsRunAlongTheFaceAsSeen) {
    Room();
    // On every face the texture's first column is at the left as the face is
    // seen: offsets grow with the intercept's fraction on faces seen looking
    // east or north and fall on those seen looking west or south. The rays
    // start three tiles from the wall in the middle of texture column 32.
    const std::int32_t middle = Tiles(10.25) + 256;
    struct Case {
        int degrees;
        std::int32_t x, y;
        std::int32_t offset;
    } cases[] = {
        {0, Tiles(17), middle, 0x1000},
        {180, Tiles(8), middle, 0x3F80 - 0x1000},
        {90, middle, Tiles(8), 0x1000},
        {270, middle, Tiles(17), 0x3F80 - 0x1000},
    };
    for (const Case& c : cases) {
        prevSide = kNoSide;
        Look(c.x, c.y, c.degrees, 0);
        EXPECT_EQ(prevTexOffset, c.offset) << c.degrees << " degrees";
    }
}

// Doors ----------------------------------------------------------------------------------------

class Doors : public Casting {
protected:
    void SetUp() override {
        Casting::SetUp();
        Room();
        // A vertical door at (12, 10) in a west-east corridor, a horizontal
        // one at (16, 14) in a north-south one.
        DrawTiles({"111111F1", "........", "111111F1"}, 6, 9);
        PutDoor(0, 12, 10, true, 0, 0);
        DrawTiles({"1.1", "1.1", "1.1", "F.F", "1.1"}, 15, 11);
        PutDoor(1, 16, 14, false, 3, 0);
    }
};

TEST_F(Doors, AClosedDoorIsHitWhereverTheRayMeetsItsMiddleLine) {
    for (int offset = -60; offset <= 60; offset += 5) {
        SCOPED_TRACE(testing::Message() << "offset " << offset);
        prevSide = kNoSide;
        Look(Tiles(8.5), Tiles(10.5), 0, offset);
        EXPECT_EQ(hitCode, 128);
        EXPECT_EQ(xCross, (12 << 16) | 0x8000);
        EXPECT_NEAR(yCross, Tiles(10.5 - 4 * TanFine(offset)), 8);
        EXPECT_EQ(prevSide, kDoorSide);
        EXPECT_EQ(prevTexOffset, (yCross >> 2) & 0x3F80);
        EXPECT_EQ(PendingPage(), kSpriteStart - 7);

        prevSide = kNoSide;
        Look(Tiles(16.5), Tiles(10.5), 270, offset);
        EXPECT_EQ(hitCode, 129);
        EXPECT_EQ(yCross, (14 << 16) + 0x8000);
        EXPECT_NEAR(xCross, Tiles(16.5 + 4 * TanFine(offset)), 8);
        EXPECT_EQ(PendingPage(), kSpriteStart - 2);  // a key door
    }
}

TEST_F(Doors, AnOpeningDoorKeepsOnlyThePartBeyondItsSlide) {
    doorSlide[0] = 0x8000;
    int hits = 0;
    for (int offset = -60; offset <= 60; offset += 3) {
        prevSide = kNoSide;
        Look(Tiles(8.5), Tiles(10.5), 0, offset);
        const double middle = 10.5 - 4 * TanFine(offset);
        if (std::abs(middle - 10.5) < 0.001) continue;  // too close to the edge to call
        SCOPED_TRACE(testing::Message() << "offset " << offset);
        if (middle > 10.5) {
            ++hits;
            ASSERT_EQ(hitCode, 128);
            // The texture slides with the door: its first column at the edge.
            EXPECT_EQ(prevTexOffset, ((yCross - 0x8000) >> 2) & 0x3F80);
        } else {
            EXPECT_NE(hitCode, 128) << "the ray passes the opened part";
            EXPECT_GT(xCross, Tiles(12.5));
        }
    }
    EXPECT_GT(hits, 5);
}

TEST_F(Doors, AFullyOpenDoorStopsOnlyARayAtTheLastFraction) {
    // From (11.5, y) one fine angle south of east, the ray crosses the middle
    // line 57 units below y: at fraction 0xFFFF for y = 10 + 65478/65536.
    struct Case {
        std::uint16_t slide;
        std::int32_t y;
        bool hit;
    } cases[] = {
        {0xFFFF, (10 << 16) + 65478, true},
        {0xFFFF, (10 << 16) + 65477, false},
        {0x8000, (10 << 16) + 0x8000 - 57, true},
        {0x8000, (10 << 16) + 0x8000 - 58, false},
    };
    for (const Case& c : cases) {
        doorSlide[0] = c.slide;
        prevSide = kNoSide;
        Look(Tiles(11.5), c.y, 0, -1);
        EXPECT_EQ(hitCode == 128, c.hit) << "slide " << c.slide << " y " << c.y;
        if (c.hit) {
            EXPECT_EQ(yCross & 0xFFFF, c.slide);
            EXPECT_EQ(prevTexOffset, 0);
        }
    }
}

TEST_F(Doors, DoorSideWallsShowTheFrameOnlyFromTheDoorCell) {
    doorSlide[0] = 0xFFFF;
    tileMap[13][9] = 64 + kBrick;  // a door-side wall whose door is elsewhere

    // Looking north from inside the door cell: the wall above shows the frame.
    prevSide = kNoSide;
    Look(Tiles(12.4), Tiles(10.5), 90, 0);
    EXPECT_EQ(hitCode, 64 + kBrick);
    EXPECT_EQ(PendingPage(), kSpriteStart - 6);
    // The neighbour of the same code, reached from a floor cell: its own page.
    prevSide = kNoSide;
    Look(Tiles(12.4), Tiles(10.5), 0, 300);
    ASSERT_EQ(yCross, Tiles(10));
    ASSERT_EQ(xCross >> 16, 13);
    EXPECT_EQ(PendingPage(), 0);
    // The door-side wall seen from the corridor west of it: its own page.
    tileMap[11][9] = 0;
    prevSide = kNoSide;
    Look(Tiles(10.5), Tiles(9.5), 0, 0);
    ASSERT_EQ(xCross, Tiles(12));
    EXPECT_EQ(PendingPage(), 1);
}

TEST_F(Doors, DoorSideWallsNeverContinueAPost) {
    doorSlide[0] = 0xFFFF;
    tileMap[13][9] = 64 + kBrick;
    // A sweep from the door cell, north to north-east, over the frame and on
    // to the neighbour: each face gets its own page however alike the codes.
    PlaceEye(Tiles(12.4), Tiles(10.5), 0);
    prevSide = kNoSide;
    int framed = 0, plain = 0;
    for (int column = 0; column < 60; ++column) {
        columnAngle[column] = static_cast<std::int16_t>(800 - 8 * column);
        CastColumn(column);
        const bool onNeighbour = (xCross >> 16) == 13;
        EXPECT_EQ(PendingPage(), onNeighbour ? 0 : kSpriteStart - 6) << "column " << column;
        (onNeighbour ? plain : framed)++;
    }
    EXPECT_GT(framed, 5);
    EXPECT_GT(plain, 5);
}

// The moving push-wall ------------------------------------------------------------------------

class PushWalls : public Casting {
protected:
    void SetUp() override {
        Casting::SetUp();
        Room();
    }
    // The block of stone leaving (12, 12) in direction dir, p/64 of the way.
    static void Moving(int dir, int p) {
        movingWallX = 12;
        movingWallY = 12;
        movingWallDir = static_cast<std::uint8_t>(dir);
        movingWallOffset = static_cast<std::uint16_t>(p);
        movingWallCode = kStone;
        movingWallTimer = static_cast<std::uint16_t>(2 * p + 1);
        tileMap[12][12] = 64;
        tileMap[12 + kPushStepX[dir]][12 + kPushStepY[dir]] = 64;
    }
};

TEST_F(PushWalls, EndFacesStandWhereTheBlockHasMoved) {
    enum { north, east, south, west };
    struct Case {
        int dir, p;
        double x, y;
        int degrees;
        double face;  // x of a vertical face, y of a horizontal one
    } cases[] = {
        // Looking after the block (its trailing face) ...
        {east, 0, 9.5, 12.5, 0, 12.0},     {east, 32, 9.5, 12.5, 0, 12.5},
        {west, 0, 15.5, 12.5, 180, 13.0},  {west, 32, 15.5, 12.5, 180, 12.5},
        {north, 0, 12.5, 15.5, 90, 13.0},  {north, 32, 12.5, 15.5, 90, 12.5},
        {south, 0, 12.5, 9.5, 270, 12.0},  {south, 32, 12.5, 9.5, 270, 12.5},
        // ... and at it as it comes (its leading face).
        {east, 0, 16.5, 12.5, 180, 13.0},  {east, 32, 16.5, 12.5, 180, 13.5},
        {west, 0, 8.5, 12.5, 0, 12.0},     {west, 32, 8.5, 12.5, 0, 11.5},
        {north, 0, 12.5, 8.5, 270, 12.0},  {north, 32, 12.5, 8.5, 270, 11.5},
        {south, 0, 12.5, 16.5, 90, 13.0},  {south, 32, 12.5, 16.5, 90, 13.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.dir << " offset " << c.p << " from "
                                        << c.x << ", " << c.y);
        ClearWorld();
        Room();
        Moving(c.dir, c.p);
        prevSide = kNoSide;
        Look(Tiles(c.x), Tiles(c.y), c.degrees, 0);
        const bool vertical = c.degrees == 0 || c.degrees == 180;
        EXPECT_EQ(hitCode, kStone);
        EXPECT_EQ(vertical ? xCross : yCross, Tiles(c.face));
        EXPECT_EQ(PendingPage(), vertical ? 3 : 2);
        EXPECT_EQ(columnHeight[100], heightScale / ((std::abs(Tiles(c.face) - Tiles(vertical ? c.x : c.y))) >> 8));
    }
}

TEST_F(PushWalls, TheSideCoversWhatTheBlockCoversAndItsTextureMovesWithIt) {
    // From the north, looking down on a block moving east: the rays that cross
    // row 12's top line where the block is meet its side; the others pass.
    for (int p : {0, 32}) {
        ClearWorld();
        Room();
        Moving(1, p);
        const double left = 12 + p / 64.0;
        int hits = 0;
        for (int offset = -240; offset <= 240; offset += 6) {
            SCOPED_TRACE(testing::Message() << "offset " << p << ", ray " << offset);
            prevSide = kNoSide;
            Look(Tiles(12.5), Tiles(9.5), 270, offset);
            const double crossing = 12.5 + 2.5 * TanFine(offset);
            if (std::abs(crossing - left) < 0.01 || std::abs(crossing - left - 1) < 0.01) continue;
            if (crossing > left && crossing < left + 1) {
                ++hits;
                ASSERT_EQ(hitCode, kStone);
                EXPECT_EQ(yCross, Tiles(12));
                EXPECT_NEAR(xCross, Tiles(crossing), 8);
                const std::int32_t alongBlock = xCross - static_cast<std::int32_t>(p * 1024);
                EXPECT_EQ(prevTexOffset, 0x3F80 - ((alongBlock >> 2) & 0x3F80));
            } else {
                EXPECT_NE(yCross, Tiles(12)) << "passes the uncovered part";
            }
        }
        EXPECT_GT(hits, 20);
    }
}

TEST_F(PushWalls, ARayCrossingTheUncoveredPartMeetsTheEndFaceInside) {
    struct Case {
        int dir;
        double x, y;
        int fine;  // the ray's direction, south-east
        bool verticalFace;
        double face;
    } cases[] = {
        // Moving east, half way: from the north-west the ray enters the
        // cell's free western half and meets the block's west face.
        {1, 11.0, 9.5, 2966, true, 12.5},
        // Moving south, half way: from the north-west through the free top half.
        {2, 9.5, 11.0, 3334, false, 12.5},
    };
    for (const Case& c : cases) {
        ClearWorld();
        Room();
        Moving(c.dir, 32);
        prevSide = kNoSide;
        Look(Tiles(c.x), Tiles(c.y), 0, c.fine);
        SCOPED_TRACE(testing::Message() << "direction " << c.dir);
        EXPECT_EQ(hitCode, kStone);
        EXPECT_EQ(prevSide, c.verticalFace ? kVerticalSide : kHorizontalSide);
        // y grows south, so the ray's y per unit of x is -tan.
        const double southPerEast = -TanFine(c.fine);
        if (c.verticalFace) {
            EXPECT_EQ(xCross, Tiles(c.face));
            EXPECT_NEAR(yCross, Tiles(c.y + (c.face - c.x) * southPerEast), 16);
        } else {
            EXPECT_EQ(yCross, Tiles(c.face));
            EXPECT_NEAR(xCross, Tiles(c.x + (c.face - c.y) / southPerEast), 16);
        }
    }
}

TEST_F(PushWalls, FromInsideTheCellItIsLeavingOnlyRaysAfterTheBlockSeeIt) {
    struct Case {
        int dir, p;
        double x, y;
        int degrees, offset;
        bool seesBlock;
        double face;
    } cases[] = {
        {1, 40, 12.3, 12.5, 0, 0, true, 12.625},      // looking after it, east
        {1, 40, 12.3, 12.5, 0, 200, true, 12.625},
        {1, 40, 12.3, 12.5, 180, 0, false, 5.0},      // looking away: the room's wall
        {1, 40, 12.3, 12.5, 0, 800, false, 5.0},      // steeply north: out of the cell first
        {0, 20, 12.5, 12.8, 90, 0, true, 12.6875},    // looking after it, north
        {3, 16, 12.9, 12.5, 180, 0, true, 12.75},     // west
        {2, 48, 12.5, 12.1, 270, 0, true, 12.75},     // south
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.dir << " looking " << c.degrees << "+" << c.offset);
        ClearWorld();
        Room();
        Moving(c.dir, c.p);
        prevSide = kNoSide;
        Look(Tiles(c.x), Tiles(c.y), c.degrees, c.offset);
        const bool vertical = (c.degrees == 0 || c.degrees == 180) && (c.seesBlock || c.offset < 450);
        if (c.seesBlock) {
            EXPECT_EQ(hitCode, kStone);
            EXPECT_EQ(vertical ? xCross : yCross, Tiles(c.face));
        } else {
            EXPECT_EQ(hitCode, kBrick);
            EXPECT_TRUE(xCross == Tiles(c.face) || yCross == Tiles(c.face));
        }
    }
}

// The map edge -------------------------------------------------------------------------------------

TEST_F(Casting, RaysLeavingAnOpenMapEndAtItsEdge) {
    struct Case {
        int degrees;
        std::int32_t edgeX, edgeY;  // -1: not on that edge
    } cases[] = {
        {0, Tiles(64), -1},
        {90, -1, 0},
        {180, 0, -1},
        {270, -1, Tiles(64)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees");
        std::memset(visibleTiles, 0, sizeof visibleTiles);
        prevSide = kNoSide;
        Look(Tiles(10.5), Tiles(10.5), c.degrees, 0);
        EXPECT_EQ(hitCode, 0);
        if (c.edgeX >= 0) {
            EXPECT_EQ(xCross, c.edgeX);
        }
        if (c.edgeY >= 0) {
            EXPECT_EQ(yCross, c.edgeY);
        }
        EXPECT_EQ(PendingPage(), 0);
        EXPECT_GT(columnHeight[100], 0);
    }
    // The cells the last ray went through are marked, the view point's not.
    for (int y = 11; y < 64; ++y) EXPECT_EQ(visibleTiles[10][y], 1) << y;
    EXPECT_EQ(visibleTiles[10][10], 0);
    EXPECT_EQ(visibleTiles[11][11], 0);
}

// Posts along a wall ----------------------------------------------------------------------------------

TEST_F(Casting, RaysNearTheEdgesOfAnOpenMapMarkOnlyTheCellsOnTheirPath) {
    // View points hard by the edges and corners, and some off the map; from
    // each, rays all round. A ray runs to the edge and marks the cells it
    // enters, each within reach of its line and ahead of the view point: a
    // cell worked out from an intercept already past the edge would land in
    // the next column or row of the grid, far from the ray.
    struct Point {
        double x, y;
    } points[] = {
        {0.2, 0.3},  {63.8, 0.4}, {0.5, 63.7},  {63.6, 63.9}, {32.5, 0.1}, {0.1, 32.5},
        {63.9, 32.5}, {32.5, 63.9}, {-3.5, 10.5}, {70.2, 30.5}, {20.5, -0.5}, {-1.5, 64.5},
    };
    int marked = 0;
    for (const Point& p : points) {
        for (int fine = 0; fine < 3600; fine += 7) {
            std::memset(visibleTiles, 0, sizeof visibleTiles);
            prevSide = kNoSide;
            PlaceEye(Tiles(p.x), Tiles(p.y), 0);
            columnAngle[100] = static_cast<std::int16_t>(fine);
            CastColumn(100);
            ASSERT_EQ(hitCode, 0) << p.x << ", " << p.y << " at " << fine;
            // East is +x, north is -y.
            const double a = (fine + 0.5) * kPi / 1800;
            const double dx = std::cos(a), dy = -std::sin(a);
            for (int x = 0; x < 64; ++x) {
                for (int y = 0; y < 64; ++y) {
                    if (visibleTiles[x][y] == 0) continue;
                    ++marked;
                    const double cx = x + 0.5 - p.x, cy = y + 0.5 - p.y;
                    EXPECT_LT(std::fabs(cx * dy - cy * dx), 0.8)
                        << "cell " << x << ", " << y << " from " << p.x << ", " << p.y << " at " << fine;
                    EXPECT_GT(cx * dx + cy * dy, -0.8)
                        << "cell " << x << ", " << y << " from " << p.x << ", " << p.y << " at " << fine;
                }
            }
        }
    }
    EXPECT_GT(marked, 10000);
}

TEST_F(Casting, ColumnsOnTheSameTextureColumnReuseTheHeightExceptEveryFourth) {
    Room();
    // An oblique view of the east wall, close enough that neighbouring
    // columns often share a texture column while the true height changes.
    PlaceEye(Tiles(18.7), Tiles(12.5), 20);
    std::vector<std::int32_t> ownHeight(320), offset(320);
    for (int column = 0; column < 320; ++column) {
        prevSide = kNoSide;
        CastColumn(column);
        ownHeight[column] = columnHeight[column];
        offset[column] = prevTexOffset;
    }
    prevSide = kNoSide;
    lowestWallHeight = viewHeight;
    CastWalls();
    int reused = 0, differing = 0;
    for (int column = 1; column < 320; ++column) {
        // Every column of this view sees the east wall's face.
        if ((column & 3) != 0 && offset[column] == offset[column - 1]) {
            SCOPED_TRACE(testing::Message() << "column " << column);
            ++reused;
            EXPECT_EQ(columnHeight[column], columnHeight[column - 1]);
            if (ownHeight[column] != columnHeight[column - 1]) ++differing;
        } else {
            EXPECT_EQ(columnHeight[column], ownHeight[column]) << "column " << column;
        }
    }
    EXPECT_GT(reused, 30);
    EXPECT_GT(differing, 5) << "the view should make reuse visible";
    std::int32_t lowest = viewHeight;
    for (int column = 0; column < 320; ++column) lowest = std::min(lowest, columnHeight[column]);
    EXPECT_EQ(lowestWallHeight, lowest);
}

// Drawing posts -------------------------------------------------------------------------------------

TEST_F(Casting, PostsSpreadTheColumnOverTwiceTheirHalfHeightFromTheBottom) {
    levelShadeCode = 1;  // black fog, so that the table in use shows
    BuildShadeTables();
    std::uint8_t texels[128];
    for (int j = 0; j < 128; ++j) texels[j] = static_cast<std::uint8_t>(j + 64);
    pendingColumn = texels;
    pendingX = 7;
    const int mid = viewHeight / 2;
    // n = h >> 3 rows either side of the centre; the texel of the r-th row
    // from the bottom is 127 - 64r / n, rows below the view skipped in step.
    // Every height up to well past the switch to texel runs, clipped and not.
    std::vector<std::int32_t> heights;
    for (std::int32_t n = 0; n <= 260; ++n) heights.push_back(n);
    for (std::int32_t n : {317, 1000, 5000}) heights.push_back(n);
    for (std::int32_t n : heights) {
        SCOPED_TRACE(testing::Message() << "n = " << n);
        FillSurface(drawBuffer, 3);
        columnHeight[7] = 8 * n + 5;
        DrawWallPost();
        const std::uint8_t* shade = shadeTables[ShadeForHeight(8 * n + 5)];
        for (int row = 0; row < viewHeight; ++row) {
            const int r = mid + n - 1 - row;
            if (n == 0 || row < mid - n || r < 0) {
                ASSERT_EQ(BufferPixel(7, row), 3) << "row " << row;
            } else {
                ASSERT_EQ(BufferPixel(7, row), shade[texels[127 - 64 * r / n]]) << "row " << row;
            }
        }
        EXPECT_EQ(BufferPixel(6, mid), 3);
        EXPECT_EQ(BufferPixel(8, mid), 3);
    }
}

// The frame -------------------------------------------------------------------------------------------

class Frame : public Casting {
protected:
    void SetUp() override {
        Casting::SetUp();
        Room();
        ResetPlayer(Tiles(12.5), Tiles(12.5), 0);
        ResetGraphics();
        InstallBlockFont(1, 8, 4);
        messageTics = 0;
        frameRateShown = false;
        frameRateValue = frameRateFrames = frameRateTics = 0;
        dissolveNext = false;
    }
    static void ResetPlayer(std::int32_t x, std::int32_t y, int degrees) {
        ResetActorPool();
        playerObject->posX = x;
        playerObject->posY = y;
        playerObject->tileX = static_cast<std::uint16_t>(x >> 16);
        playerObject->tileY = static_cast<std::uint16_t>(y >> 16);
        playerObject->angleDeg = static_cast<std::int16_t>(degrees);
    }
};

TEST_F(Frame, CastsFromBehindThePlayerAndMarksWhatItSees) {
    visibleTiles[30][30] = 1;
    RenderFrame();
    EXPECT_EQ(visibleTiles[30][30], 0) << "last frame's marks are cleared";
    EXPECT_EQ(visibleTiles[12][12], 1);
    EXPECT_EQ(visibleTiles[19][12], 1);
    EXPECT_EQ(visibleTiles[20][12], 0) << "walls are not marked";
    EXPECT_EQ(visibleTiles[5][12], 0) << "behind the view";
    EXPECT_EQ(eyeX, Tiles(12.5) - 0x5700);
    EXPECT_EQ(eyeY, Tiles(12.5));
    // 20 - 12.5 + 0x5700 / 65536 tiles to the east wall.
    EXPECT_EQ(columnHeight[159], heightScale / ((Tiles(20) - eyeX) >> 8));
    std::int32_t lowest = viewHeight;
    for (int column = 0; column < viewWidth; ++column) {
        ASSERT_GT(columnHeight[column], 0);
        lowest = std::min(lowest, columnHeight[column]);
    }
    EXPECT_EQ(lowestWallHeight, lowest);
    EXPECT_EQ(SurfacePixels(displaySurface), SurfacePixels(drawBuffer)) << "the frame is presented";
}

TEST_F(Frame, FloorAndCeilingFillWhatTheWallsLeave) {
    progress.episode = 1;
    progress.floorIndex = 4;  // ceiling colour 141
    levelShadeCode = 1;
    BuildShadeTables();
    RenderFrame();
    const int column = 159;
    const int n = columnHeight[column] >> 3;
    const int half = viewHeight / 2;
    ASSERT_LT(n, half);
    for (int row = 0; row < viewHeight; ++row) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        if (row < half - n) {
            EXPECT_EQ(BufferPixel(column, row), shadeTables[ShadeForHeight(8 * (half - row))][141]);
        } else if (row >= half + n) {
            EXPECT_EQ(BufferPixel(column, row), shadeTables[ShadeForHeight(8 * (row - half))][12]);
        }
    }
}

TEST_F(Frame, ASmallerWindowDrawsOnlyInsideItself) {
    NewViewSize(19);
    FillSurface(drawBuffer, 250);
    RenderFrame();
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            const bool inside = x >= 8 && x < 8 + 304 && y >= 9 && y < 9 + 182;
            if (inside) {
                ASSERT_NE(BufferPixel(x, y), 250) << x << ", " << y;
            } else {
                ASSERT_EQ(BufferPixel(x, y), 250) << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(viewBuffer, static_cast<std::uint8_t*>(drawBuffer->pixels) + 9 * drawBuffer->pitch + 8);
}

TEST_F(Frame, TheMessageLineStaysItsTicsAcrossFrames) {
    ShowViewMessage("Hi");
    frameTics = 40;
    RenderFrame();
    EXPECT_EQ(messageTics, 110);
    // Two 4-pixel block glyphs from (8, 2) in colour 15.
    for (int x = 8; x < 16; ++x) EXPECT_EQ(BufferPixel(x, 2), 15) << x;
    EXPECT_NE(BufferPixel(16, 2), 15);
    RenderFrame();
    RenderFrame();
    RenderFrame();
    EXPECT_EQ(messageTics, -10);
    RenderFrame();
    EXPECT_EQ(messageTics, -10);
    EXPECT_NE(BufferPixel(8, 2), 15) << "gone once its tics are used up";
}

TEST_F(Frame, TheFrameRateIsTwiceTheFramesOfEachHalfSecond) {
    struct Case {
        int tics, frames;
        std::int32_t value, ticsLeft, framesLeft;
    } cases[] = {
        {4, 8, 0, 32, 8},    // 32 tics: not yet past 35
        {4, 9, 18, 1, 0},    // 36 tics: 9 frames in the last half second
        {1, 36, 72, 1, 0},
        {10, 4, 8, 5, 0},
        {10, 5, 8, 15, 1},
        {35, 2, 4, 35, 0},   // 35 is not past 35: only the second frame counts it
    };
    for (const Case& c : cases) {
        frameRateShown = true;
        frameRateValue = frameRateFrames = frameRateTics = 0;
        frameTics = c.tics;
        for (int i = 0; i < c.frames; ++i) RenderFrame();
        SCOPED_TRACE(testing::Message() << c.frames << " frames of " << c.tics << " tics");
        EXPECT_EQ(frameRateValue, c.value);
        EXPECT_EQ(frameRateTics, c.ticsLeft);
        EXPECT_EQ(frameRateFrames, c.framesLeft);
    }
    // The counter is printed over its bar at the top left.
    EXPECT_EQ(BufferPixel(0, 0), 127);
    EXPECT_EQ(BufferPixel(49, 9), 127);
    EXPECT_EQ(BufferPixel(4, 1), 7);
}

TEST_F(Frame, ADissolvedFrameRestartsTheFrameTimer) {
    dissolveNext = true;
    FillSurface(displaySurface, 0);
    lastTickStamp = 0;
    RenderFrame();
    EXPECT_FALSE(dissolveNext);
    EXPECT_EQ(SurfacePixels(displaySurface), SurfacePixels(drawBuffer));
    EXPECT_GT(lastTickStamp, 0) << "the dissolve takes its 20 frames";
    EXPECT_EQ(lastTickStamp, GetTimeCount());
}

TEST_F(Frame, TheFirstColumnNeverContinuesTheLastFramesDoor) {
    // A door in the east wall, seen close up by the last column of one frame
    // and, the view turned, by the first column of the next, whose last
    // column then sees a far wall. The first column must not draw the old
    // frame's last post again: its taller door would stay above the far wall.
    PutDoor(0, 20, 12, true, 0, 0);
    tileMap[20][11] = tileMap[20][13] = 64 + kBrick;
    ResetPlayer(Tiles(18.5), Tiles(12.5), 36);
    RenderFrame();
    ASSERT_EQ(prevTileHit, 128) << "the last column sees the door";
    const std::int32_t doorHeight = columnHeight[viewWidth - 1];
    ResetPlayer(Tiles(18.5), Tiles(12.5), 324);
    RenderFrame();
    const std::int32_t wallHeight = columnHeight[viewWidth - 1];
    ASSERT_GT(doorHeight >> 3, (wallHeight >> 3) + 4);
    const int aboveTheWall = viewHeight / 2 - (wallHeight >> 3) - 2;
    EXPECT_EQ(BufferPixel(viewWidth - 1, aboveTheWall), CeilingColour());
}

// Untrusted values ---------------------------------------------------------------------------------

TEST_F(Frame, OddValuesFromASavedGameStayInsideTheTables) {
    // Each case spoils one value a saved game or a map could hold; the frame
    // is drawn without reading or writing outside anything (the sanitizer
    // build checks that).
    struct Case {
        const char* what;
        void (*spoil)();
    } cases[] = {
        {"a heading beyond a turn", [] { playerObject->angleDeg = 1000; }},
        {"a negative heading", [] { playerObject->angleDeg = -95; }},
        {"a tile off the map", [] { playerObject->tileX = 500; }},
        {"a position far off the map", [] { playerObject->posX = -2000000000; }},
        {"a door code past the door list", [] { tileMap[19][12] = 128 + 100; }},
        {"a push-wall state that is no push", [] {
             tileMap[19][12] = 64;
             movingWallDir = 200;
             movingWallOffset = 5000;
             movingWallCode = 128 + 64 + kStone;
         }},
        {"a message without its end", [] {
             std::memset(progress.messageText, 'A', sizeof progress.messageText);
             messageTics = 100;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearWorld();
        Room();
        ResetPlayer(Tiles(12.5), Tiles(12.5), 0);
        c.spoil();
        RenderFrame();
        for (int column = 0; column < viewWidth; ++column) ASSERT_GE(columnHeight[column], 0) << column;
    }
    // The message is printed as far as its field goes: 42 characters.
    ClearWorld();
    Room();
    ResetPlayer(Tiles(12.5), Tiles(12.5), 0);
    std::memset(progress.messageText, 'A', sizeof progress.messageText);
    messageTics = 100;
    RenderFrame();
    EXPECT_EQ(BufferPixel(8 + 4 * 42 - 1, 2), 15);
    EXPECT_NE(BufferPixel(8 + 4 * 42, 2), 15);
}

class MissingTextures : public Casting {
protected:
    void SetUp() override {
        Casting::SetUp();
        Room();
    }
};

TEST_F(MissingTextures, AnEmptyWallPageIsDrawnBlack) {
    // The data set leaves out the stone texture's east-west face.
    bk::PageFileLayout layout = bk::LayoutPages(rendertest::FixturePages());
    layout.pages[2 * (kStone - 1) + 1].reset();
    ScratchDir dir;
    dir.Write("vswap.bk6", bk::AsString(bk::PageFileBytes(layout)));
    char saved[PATH_MAX];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    PM_FreePageFile();
    PM_LoadPageFile();
    ASSERT_EQ(chdir(saved), 0);

    tileMap[15][12] = kStone;
    prevSide = kNoSide;
    Look(Tiles(12.5), Tiles(12.5), 0, 0);
    ASSERT_EQ(hitCode, kStone);
    EXPECT_EQ(PendingPage(), -1);
    for (int j = 0; j < 128; ++j) EXPECT_EQ(pendingColumn[j], 0);
}

TEST_F(MissingTextures, AWallCodeWithoutPagesEndsTheProgram) {
    // Walls and doors alone: 17 pages with the list page.
    bk::PageFileContent walls = rendertest::FixturePages();
    walls.sprites.clear();
    LoadPages(walls);
    tileMap[15][12] = 63;  // pages 124 and 125
    EXPECT_QUITS(Look(Tiles(12.5), Tiles(12.5), 0, 0), "PM_GetPage: Tried to access illegal page: 125");
}

}  // namespace
