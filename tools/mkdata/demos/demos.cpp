// The four attract-mode demos: scripted walks through stock floors of the
// first episode, recorded as the game replays them (one record of buttons,
// turning and forward movement per frame of 4 tics).
//
// A route is a short script of moves. Walker plays it with the player's own
// movement rules (turning through the remainder in twentieths of a degree,
// the 16.16 sine table, the clipped move and the player's box against
// walls, doors and blocking statics) and records what it pressed; a move
// that would not arrive where the script says, because a wall, a closed
// door or a table is in the way, is a fault in the route and ends the build.
// Enemies are not simulated beyond where they spawn, standing in the way as
// the game's collision treats them; the routes keep clear of them.
//
// Script: F<n> walk n tiles ahead, G<n> run n tiles ahead, R and L turn a
// quarter right or left, T turn about, U press use once (a door then needs
// 16 frames to open, a push-wall 32 frames a tile to slide), S<n> fire n
// pistol shots, W<n> wait n frames.
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "mkdata/demos/demos.h"
#include "mkdata/maps/codes.h"
#include "mkdata/maps/maps.h"

namespace stock {

namespace {

namespace c = codes;

constexpr int kFrameTics = 4;
constexpr std::int32_t kBox = 0x5800;          // the player's half-size
constexpr std::int32_t kLargestMove = 0xAFFF;
constexpr std::int32_t kActorDistance = 0x10000;  // a shootable actor this close blocks the player
constexpr int kWalkPerTic = 35, kRunPerTic = 70;  // keyboard walking and running
constexpr int kTurnPerTic = 50;                   // 50 x 4 / 20 = 10 degrees a frame
constexpr int kDoorOpenTics = 64;
constexpr int kSlideTics = 128;                  // a push-wall crosses a tile in 128 tics
constexpr int kButtonAttack = 1, kButtonUse = 8;

// The sine table in 16.16, built the way the game builds it.
std::array<std::int32_t, 450> SineTable() {
    std::array<std::int32_t, 450> t{};
    float a = 0.0f;
    for (int i = 0; i < 90; ++i) {
        std::int32_t v = static_cast<std::int32_t>(std::sin(static_cast<double>(a)) * 65536);
        t[i] = v, t[180 - i] = v, t[360 + i] = v;
        t[180 + i] = -v, t[360 - i] = -v;
        a += 0.017453292f;
    }
    t[90] = 65536;
    t[270] = -65536;
    return t;
}

struct Frame {
    std::uint8_t buttons = 0;
    std::int8_t moveX = 0, moveY = 0;
};

class Walker {
public:
    Walker(const bk::MapLevel& level, const char* name) : level_(level), name_(name), sine_(SineTable()) {
        for (int y = 0; y < c::kMapSize; ++y) {
            for (int x = 0; x < c::kMapSize; ++x) {
                c::ObjectEffect e = c::DecodeObject(level.planes[1][y * c::kMapSize + x], 3);
                using T = c::ObjectEffect::Type;
                if (e.type == T::Standing || e.type == T::Patrolling || e.type == T::Boss)
                    actors_.push_back({x * 65536 + 32768, y * 65536 + 32768});
                if (e.type == c::ObjectEffect::Type::Start) {
                    posX_ = x * 65536 + 32768;
                    posY_ = y * 65536 + 32768;
                    static constexpr int kStartAngle[4] = {90, 0, 270, 180};  // north, east, south, west
                    angle_ = kStartAngle[e.facing];
                }
            }
        }
    }

    std::vector<Frame> Play(const std::string& script) {
        std::size_t i = 0;
        while (i < script.size()) {
            char op = script[i++];
            if (op == ' ') continue;
            int n = 0;
            bool counted = false;
            while (i < script.size() && script[i] >= '0' && script[i] <= '9') n = n * 10 + (script[i++] - '0'), counted = true;
            if (!counted) n = 1;
            switch (op) {
            case 'F': Advance(n, kWalkPerTic); break;
            case 'G': Advance(n, kRunPerTic); break;
            case 'R': Turn(-90); break;
            case 'L': Turn(90); break;
            case 'T': Turn(180); break;
            case 'U': Use(); break;
            case 'S':
                for (int s = 0; s < n; ++s) {
                    Step({kButtonAttack, 0, 0});
                    for (int k = 0; k < 6; ++k) Step({});
                }
                break;
            case 'W':
                for (int k = 0; k < n; ++k) Step({});
                break;
            default: Fail(std::string("unknown move '") + op + "'");
            }
        }
        return frames_;
    }
    const std::vector<DemoPose>& Poses() const { return poses_; }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        char where[64];
        std::snprintf(where, sizeof where, " at (%d,%d)", posX_ >> 16, posY_ >> 16);
        throw std::runtime_error(std::string("demo on ") + name_ + ": " + what + where);
    }

    std::uint16_t Wall(int x, int y) const { return level_.planes[0][y * c::kMapSize + x]; }

    int DoorIndex(int x, int y) const {
        for (std::size_t d = 0; d < doors_.size(); ++d)
            if (doors_[d].x == x && doors_[d].y == y) return static_cast<int>(d);
        return -1;
    }

    // What blocks the player's box: walls, closed doors, blocking statics.
    bool Blocked(int x, int y) const {
        if (x < 0 || y < 0 || x >= c::kMapSize || y >= c::kMapSize) return true;
        std::uint16_t w = Wall(x, y);
        if (x == 0 || y == 0 || x == c::kMapSize - 1 || y == c::kMapSize - 1) return true;
        if (BlockedBySlide(x, y)) return true;
        if (c::IsWall(w)) return !Pushed(x, y);
        if (c::IsDoor(w)) {
            int d = DoorIndex(x, y);
            return d < 0 || doors_[d].openedAt + kDoorOpenTics > tics_;
        }
        c::ObjectEffect e = c::DecodeObject(level_.planes[1][y * c::kMapSize + x], 3);
        return e.type == c::ObjectEffect::Type::Static && c::IsBlockingKind(c::kItems[e.entry].kind);
    }

    // A sliding block fills the tile it leaves until it has left it, and
    // each tile it enters from the moment it starts into it; it stays in
    // the last one. Walls it has left are open floor.
    bool BlockedBySlide(int x, int y) const {
        for (const Slide& s : slides_) {
            for (int i = 0; i <= s.travel; ++i) {
                if (x != s.x + s.dx * i || y != s.y + s.dy * i) continue;
                bool entered = i == 0 || tics_ >= s.startedAt + kSlideTics * (i - 1);
                bool left = i < s.travel && tics_ >= s.startedAt + kSlideTics * (i + 1);
                return entered && !left;
            }
        }
        return false;
    }
    bool Pushed(int x, int y) const {
        for (const Slide& s : slides_)
            if (x == s.x && y == s.y) return true;
        return false;
    }

    bool Fits(std::int32_t x, std::int32_t y) const {
        for (int ty = (y - kBox) >> 16; ty <= (y + kBox) >> 16; ++ty)
            for (int tx = (x - kBox) >> 16; tx <= (x + kBox) >> 16; ++tx)
                if (Blocked(tx, ty)) return false;
        // A shootable actor within a tile on both axes stops the player.
        for (const Actor& a : actors_)
            if (std::abs(a.x - x) <= kActorDistance && std::abs(a.y - y) <= kActorDistance) return false;
        return true;
    }

    void MovePlayer(int angle, std::int32_t speed) {
        if (speed >= 0xB000) speed = kLargestMove;
        angle %= 360;
        std::int64_t cosv = sine_[angle + 90], sinv = sine_[angle];
        std::int32_t dx = static_cast<std::int32_t>((speed * cosv + 32768) >> 16);
        std::int32_t dy = -static_cast<std::int32_t>((speed * sinv + 32768) >> 16);
        if (Fits(posX_ + dx, posY_ + dy)) {
            posX_ += dx, posY_ += dy;
        } else if (Fits(posX_ + dx, posY_)) {
            posX_ += dx;
        } else if (Fits(posX_, posY_ + dy)) {
            posY_ += dy;
        }
    }

    // One frame, applied as the game applies a demo record.
    void Step(Frame f) {
        frames_.push_back(f);
        int moveX = f.moveX * kFrameTics, moveY = f.moveY * kFrameTics;
        turnRemainder_ += moveX;
        int units = turnRemainder_ / 20;
        angle_ -= units;
        turnRemainder_ -= units * 20;
        angle_ = ((angle_ % 360) + 360) % 360;
        if (moveY < 0) MovePlayer(angle_, -moveY * 150);
        if (moveY > 0) MovePlayer(angle_ + 180, moveY * 100);
        tics_ += kFrameTics;
        poses_.push_back({posX_, posY_, angle_});
    }

    void Turn(int degrees) {
        int frames = std::abs(degrees) / 10;
        for (int k = 0; k < frames; ++k) Step({0, static_cast<std::int8_t>(degrees < 0 ? kTurnPerTic : -kTurnPerTic), 0});
    }

    int Heading() const {
        if (angle_ % 90 != 0) Fail("moving at an angle that is not a quarter turn");
        return angle_ / 90;  // 0 east, 1 north, 2 west, 3 south
    }

    // Walks (or runs) to the centre of the tile n ahead.
    void Advance(int tiles, int perTic) {
        static constexpr int kDx[4] = {1, 0, -1, 0}, kDy[4] = {0, -1, 0, 1};
        int h = Heading();
        std::int32_t tx = ((posX_ >> 16) + kDx[h] * tiles) * 65536 + 32768;
        std::int32_t ty = ((posY_ >> 16) + kDy[h] * tiles) * 65536 + 32768;
        const std::int32_t perUnit = kFrameTics * 150;  // distance of one unit of moveY in a frame
        for (;;) {
            std::int32_t left = kDx[h] ? (tx - posX_) * kDx[h] : (ty - posY_) * kDy[h];
            int units = (left + perUnit / 2) / perUnit;
            if (units <= 0) break;
            if (units > perTic) units = perTic;
            std::int32_t beforeX = posX_, beforeY = posY_;
            Step({0, 0, static_cast<std::int8_t>(-units)});
            std::int32_t moved = std::abs(posX_ - beforeX) + std::abs(posY_ - beforeY);
            if (moved != units * perUnit) Fail("the way ahead is blocked");
        }
    }

    // One press of use: opens the door faced, as the game's use command does.
    void Use() {
        static constexpr int kDx[4] = {1, 0, -1, 0}, kDy[4] = {0, -1, 0, 1};
        int h = Heading();
        int x = (posX_ >> 16) + kDx[h], y = (posY_ >> 16) + kDy[h];
        if (level_.planes[1][y * c::kMapSize + x] == c::kPushWall && !Pushed(x, y)) StartSlide(x, y, kDx[h], kDy[h]);
        if (c::IsDoor(Wall(x, y)) && DoorIndex(x, y) < 0) {
            int lock = c::DoorLock(Wall(x, y));
            if (lock != 0 && lock != c::kLockElevator) Fail("a locked door in the demo's way");
            doors_.push_back({x, y, tics_ + kFrameTics});
        }
        Step({kButtonUse, 0, 0});
        Step({});
    }

    // The push: two tiles in plain mode, three otherwise, stopping before
    // anything in the way (walls, doors, blocking statics, actors).
    void StartSlide(int x, int y, int dx, int dy) {
        bool plain = level_.planes[0][c::kMapSize * c::kMapSize - 1] != 0;
        int limit = plain ? 2 : 3, travel = 0;
        while (travel < limit) {
            int nx = x + dx * (travel + 1), ny = y + dy * (travel + 1);
            std::uint16_t w = Wall(nx, ny);
            c::ObjectEffect e = c::DecodeObject(level_.planes[1][ny * c::kMapSize + nx], 3);
            using T = c::ObjectEffect::Type;
            bool occupied = c::IsWall(w) || c::IsDoor(w) || e.type == T::Standing || e.type == T::Boss ||
                            (e.type == T::Static && c::IsBlockingKind(c::kItems[e.entry].kind));
            if (occupied) break;
            ++travel;
        }
        if (travel == 0) Fail("a push-wall that cannot move");
        slides_.push_back({x, y, dx, dy, travel, tics_ + kFrameTics});
    }

    struct OpenDoor {
        int x, y, openedAt;
    };
    struct Actor {
        std::int32_t x, y;
    };
    std::vector<Actor> actors_;
    struct Slide {
        int x, y, dx, dy, travel, startedAt;
    };
    std::vector<Slide> slides_;

    const bk::MapLevel& level_;
    const char* name_;
    std::array<std::int32_t, 450> sine_;
    std::int32_t posX_ = 0, posY_ = 0;
    int angle_ = 0, turnRemainder_ = 0, tics_ = 0;
    std::vector<OpenDoor> doors_;
    std::vector<Frame> frames_;
    std::vector<DemoPose> poses_;
};

struct DemoRoute {
    int floor;                 // of the first episode
    const char* script;
};

// Each route plays 20 to 60 seconds at 17.5 frames a second.
constexpr DemoRoute kRoutes[4] = {
    // The gatehouse: a look round the start hall for the cross, north into
    // the corridor, along it and into the storeroom.
    {0, "W10 F3 L F5 R F4 L F1 T F6 L U W18 F2 L F13 T F26 W10 R U W18 F3 W10 T F3 L F13 W10"},
    // The barracks: across the drill yard, through the mess hall to the
    // loose stone, into the sergeants' hoard and back.
    {1, "W10 L F2 R F8 R F2 L U W18 F2 R F2 L F5 L F7 R F1 U W70 F2 L F2 R F2 W10 T F2 L F2 R F2 W10"},
    // The great hall: in past the guards' walk along the south wall, up the
    // east side of the banquet and into the chapel for the book.
    {3, "W20 F3 U W18 F2 L F7 W10 T F12 L F13 R F8 U W18 F2 R F4 W10 L F2 W40"},
    // The moonlit court: out of the gatehouse under the stars, round the
    // west side of the well, a look about, and into the lord's hall.
    {5, "W10 F4 U W18 F2 W12 L F6 R F13 R F12 T T L F8 L F6 R U W18 F3 W40"},
};

std::vector<std::uint8_t> Record(int floor, const std::vector<Frame>& frames) {
    std::size_t length = 4 + 3 * frames.size();
    if (length > 0xFFFF) throw std::runtime_error("demo longer than its 16-bit length");
    std::vector<std::uint8_t> out = {static_cast<std::uint8_t>(floor), static_cast<std::uint8_t>(length & 0xFF),
                                     static_cast<std::uint8_t>(length >> 8), 0};
    for (const Frame& f : frames) {
        out.push_back(f.buttons);
        out.push_back(static_cast<std::uint8_t>(f.moveX));
        out.push_back(static_cast<std::uint8_t>(f.moveY));
    }
    return out;
}

}  // namespace

std::vector<DemoPose> DemoPoses(const bk::MapSet& maps, int demo) {
    const std::optional<bk::MapLevel>& level = maps[kRoutes[demo].floor];
    if (!level) throw std::runtime_error("demo floor missing");
    Walker walker(*level, level->name.c_str());
    walker.Play(kRoutes[demo].script);
    return walker.Poses();
}

std::array<std::vector<std::uint8_t>, 4> BuildDemos(const bk::MapSet& maps) {
    std::array<std::vector<std::uint8_t>, 4> demos;
    for (int d = 0; d < 4; ++d) {
        const std::optional<bk::MapLevel>& level = maps[kRoutes[d].floor];
        if (!level) throw std::runtime_error("demo floor missing");
        Walker walker(*level, level->name.c_str());
        demos[d] = Record(kRoutes[d].floor, walker.Play(kRoutes[d].script));
    }
    return demos;
}

}  // namespace stock
