// The level checker. Sections: reading the planes; structure (codes, border,
// corners, doors, objects); the player's reach with keys and push-walls;
// exits and endings; patrols; what a floor offers.
#include "mkdata/levelcheck.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <set>

#include "mkdata/maps/codes.h"

namespace stock {

namespace c = codes;
using c::kMapSize;

// Builds the rules from the floor's place in its episode. Floors count from 0 here, so floor 8 is
// the ninth: it gets the boss and no normal exit.
LevelRules RulesForFloor(int episode, int floor) {
    // Floor played after each episode's secret floor.
    static constexpr int kSecretReturnFloor[6] = {1, 1, 7, 3, 5, 3};
    // The secret exit belongs on the floor just before the one the secret floor returns to. For
    // episode 2 the table gives 7, so floor 6 must have it. The episode range is tested before the
    // table is read, so an episode outside 0..5 gets no secret exit instead of a read past the
    // array.
    LevelRules r;
    r.bossFloor = floor == 8;
    r.normalExit = floor != 8;
    r.secretExit = episode >= 0 && episode < 6 && floor == kSecretReturnFloor[episode] - 1;
    return r;
}

namespace {

// Rows are numbered southwards, so north is -1 in y. The flood, the push-walls and the neighbour
// tests share these four directions.
constexpr int kDx[4] = {1, 0, -1, 0};  // east, north, west, south
constexpr int kDy[4] = {0, -1, 0, 1};
constexpr int kTiles = kMapSize * kMapSize;
constexpr int kMaxStatics = 999;
constexpr int kMaxDoors = 64;
// The actor pool holds 500 records with the player; projectiles, smoke and
// second forms need some of them while the level runs.
constexpr int kMaxEnemies = 400;
constexpr int kVictoryRun = 6;

// Row by row, so an x off the map lands in another row: x = kMapSize on row 3 gives the same index
// as x = 0 on row 4. Coordinates that may leave the map have to pass Inside first.
int Index(int x, int y) { return y * kMapSize + x; }
bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < kMapSize && y < kMapSize; }

class Checker {
public:
    // Keeps references to both arguments, so the level and the rules must outlive the checker.
    Checker(const bk::MapLevel& level, const LevelRules& rules) : level_(level), rules_(rules) {}

    // The order matters: ReadPlanes fills the grids that the other checks read, and CheckObjects
    // gathers the starts, push-walls and patrols that the reach, exit and patrol checks work from.
    // Faults are collected and not thrown, so one run lists as many as it can find.
    std::vector<std::string> Run() {
        ReadPlanes();
        CheckCorners();
        CheckTiles();
        CheckDoors();
        CheckObjects();
        // Explore begins at starts_[0], so without exactly one start the reach would be undefined
        // or arbitrary. The faults found so far are returned and the later checks are skipped.
        if (starts_.size() != 1) {
            Report(-1, -1, starts_.empty() ? "no player start" : "more than one player start");
            return faults_;
        }
        // Two explorations: the first leaves push-walls alone and shows what a player finds
        // without secrets; the second moves them. The normal exit and the episode's ending are
        // judged by the first, the secret exit, keys and pickups by the second.
        Reach plain = Explore(false);
        Reach secret = Explore(true);
        CheckExits(plain, secret);
        CheckReachable(secret);
        CheckPatrols();
        if (rules_.provisions) CheckProvisions();
        return faults_;
    }

private:
    // Reading the planes ------------------------------------------------------

    std::uint16_t Wall(int x, int y) const { return wall_[Index(x, y)]; }
    std::uint16_t Object(int x, int y) const { return level_.planes[1][Index(x, y)]; }

    // A negative x marks a fault of the whole level, and the position is left out of the message.
    // The attribute counts the hidden object argument as 1, which makes the format the 4th and its
    // values start at the 5th. Text beyond 255 characters is cut off.
    void Report(int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5))) {
        char text[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        if (x < 0) {
            faults_.push_back(std::string(level_.name) + ": " + text);
        } else {
            char where[32];
            std::snprintf(where, sizeof where, "(%d,%d) ", x, y);
            faults_.push_back(std::string(level_.name) + ": " + where + text);
        }
    }

    // The wall plane as the set-up sees it after taking the corner values.
    void ReadPlanes() {
        // The four corners of the plane hold settings, not walls, so the copy takes a neighbouring
        // border tile for each. None of the sources is itself a corner, so the order of the four
        // copies does not matter. Without them the border test would report the settings as bad
        // walls.
        wall_ = level_.planes[0];
        wall_[Index(kMapSize - 1, kMapSize - 1)] = wall_[Index(kMapSize - 2, kMapSize - 1)];
        wall_[Index(0, 0)] = wall_[Index(1, 0)];
        wall_[Index(kMapSize - 1, 0)] = wall_[Index(kMapSize - 1, 1)];
        wall_[Index(0, kMapSize - 1)] = wall_[Index(0, kMapSize - 2)];
        // Each object code is decoded once for every difficulty, since the same code can make
        // different things, or nothing, at different difficulties.
        for (int d = 0; d < 4; ++d) {
            effect_[d].resize(kTiles);
            for (int t = 0; t < kTiles; ++t) effect_[d][t] = c::DecodeObject(level_.planes[1][t], d);
        }
        // Read from the level's own plane, because the same corner in wall_ has just been
        // overwritten with its neighbour.
        plainMode_ = level_.planes[0][Index(kMapSize - 1, kMapSize - 1)] != 0;
    }

    // Doors are not floor here, so callers that let something pass through a door must test for it
    // separately.
    bool IsFloor(int x, int y) const {
        std::uint16_t w = Wall(x, y);
        return w == c::kAmbushFloor || c::IsArea(w);
    }
    bool IsSolidWall(int x, int y) const { return c::IsWall(Wall(x, y)); }

    // The static on a tile (the same at every difficulty but for the booby
    // trap table, which blocks either way), or -1.
    int StaticEntry(int x, int y) const {
        // One difficulty is enough to look at, and the entry returned is an index into c::kItems.
        const c::ObjectEffect& e = effect_[3][Index(x, y)];
        return e.type == c::ObjectEffect::Type::Static ? e.entry : -1;
    }
    bool HasBlockingStatic(int x, int y) const {
        int entry = StaticEntry(x, y);
        return entry >= 0 && c::IsBlockingKind(c::kItems[entry].kind);
    }
    // An actor of some difficulty stands here from the start (patrols move
    // on). Shootable ones also stop other actors; every one stops a block.
    bool HasActor(int x, int y, bool shootableOnly = false) const {
        using T = c::ObjectEffect::Type;
        // Any one difficulty is enough: a tile that is blocked only at the hardest still counts as
        // blocked for all, which keeps the result valid whichever difficulty is played.
        for (int d = 0; d < 4; ++d) {
            T t = effect_[d][Index(x, y)].type;
            if (t == T::Standing || t == T::Boss) return true;
            if (!shootableOnly && (t == T::Phantom || t == T::Corpse)) return true;
        }
        return false;
    }
    // Tables worked with the use command for what lies on them.
    static bool IsLadenTable(std::int16_t sprite) {
        // The second half is a range test, so it relies on the sprite numbers from kTableKeyA to
        // kTableAmmo staying consecutive and holding laden tables only.
        return sprite == c::kTableBelt || sprite == c::kTableBeltSmall || sprite == c::kTableGatling ||
               (sprite >= c::kTableKeyA && sprite <= c::kTableAmmo);
    }

    // Structure -----------------------------------------------------------------

    void CheckCorners() {
        // Taken from the level's plane and not through Wall, which gives the neighbouring wall for
        // a corner.
        const auto& p = level_.planes[0];
        std::uint16_t shade = p[Index(0, 0)];
        std::uint16_t flags = p[Index(kMapSize - 1, 0)];
        std::uint16_t sky = p[Index(0, kMapSize - 1)];
        if (plainMode_) return;  // the set-up ignores the other three
        if (shade >= c::kShadeDefinitions) Report(0, 0, "shade code %u has no definition (0..4)", shade);
        if (flags & ~c::kAllFeatures) Report(kMapSize - 1, 0, "unknown feature bits in %u", flags);
        bool parallax = flags & c::kFeatureParallax, clouds = flags & c::kFeatureClouds;
        if (parallax && clouds) Report(kMapSize - 1, 0, "a level has one sky code: parallax and cloud sky both set");
        if (clouds && sky >= c::kCloudSkies) Report(0, kMapSize - 1, "cloud sky %u has no definition (0..9)", sky);
        // The last page used is sky + kParallaxPages - 1, so a sky that ends exactly at the first
        // sprite page still fits. The sum is worked in int and cannot wrap at 16 bits.
        if (parallax && sky + c::kParallaxPages > c::kSpriteStartPage)
            Report(0, kMapSize - 1, "parallax sky from page %u runs past the wall pages", sky);
    }

    void CheckTiles() {
        for (int y = 0; y < kMapSize; ++y) {
            for (int x = 0; x < kMapSize; ++x) {
                std::uint16_t w = Wall(x, y);
                bool border = x == 0 || y == 0 || x == kMapSize - 1 || y == kMapSize - 1;
                // The border comes first, so a door, floor or unknown code there gives this one
                // message and not a second from the branch below. Later checks can then look one
                // tile beyond any inner tile without leaving the map.
                if (border && !c::IsWall(w)) {
                    Report(x, y, "the map's border must be wall, not %u", w);
                } else if (!c::IsWall(w) && !c::IsDoor(w) && w != c::kAmbushFloor && !c::IsArea(w)) {
                    Report(x, y, "wall-plane code %u means nothing", w);
                }
                if (w == c::kAmbushFloor) CheckAmbushTile(x, y);
                // One 16-bit value carries two page numbers, one in each byte: 0x1234 gives pages
                // 18 and 52. Both must lie below the first sprite page.
                std::uint16_t planes = level_.planes[2][Index(x, y)];
                for (int page : {planes >> 8, planes & 0xFF}) {
                    if (page >= c::kSpriteStartPage) Report(x, y, "floor or ceiling page %d is not a wall page", page);
                }
            }
        }
    }

    // An ambush tile becomes floor of its west, south, north or east room.
    void CheckAmbushTile(int x, int y) {
        // One neighbouring area is enough. The Inside test is needed because CheckTiles also sends
        // ambush tiles that lie on the border.
        bool ok = false;
        for (auto [dx, dy] : {std::pair{-1, 0}, {0, 1}, {0, -1}, {1, 0}}) {
            if (Inside(x + dx, y + dy) && c::IsArea(Wall(x + dx, y + dy))) ok = true;
        }
        if (!ok) Report(x, y, "ambush tile without a floor area beside it");
    }

    void CheckDoors() {
        int doors = 0;
        // The border is left out: a door there is already a fault from CheckTiles, and its
        // neighbours could lie off the map.
        for (int y = 1; y < kMapSize - 1; ++y) {
            for (int x = 1; x < kMapSize - 1; ++x) {
                std::uint16_t w = Wall(x, y);
                if (!c::IsDoor(w)) continue;
                ++doors;
                bool vertical = c::IsDoorVertical(w);
                // Frame walls beside the door; the rooms it joins in front and
                // behind. The door takes its area from the west or north room,
                // before ambush tiles get theirs.
                int fx = vertical ? 0 : 1, fy = vertical ? 1 : 0;
                // A vertical door at (10,20) needs walls at (10,19) and (10,21) and joins (9,20)
                // to (11,20). A horizontal one swaps the two axes.
                int px = vertical ? 1 : 0, py = vertical ? 0 : 1;
                for (int s : {-1, 1}) {
                    int wx = x + fx * s, wy = y + fy * s;
                    if (!IsSolidWall(wx, wy)) {
                        Report(x, y, "%s door needs walls %s", vertical ? "vertical" : "horizontal",
                               vertical ? "north and south" : "west and east");
                        break;
                    }
                    if (Wall(wx, wy) == c::kExitSwitch) Report(wx, wy, "an exit switch beside a door cannot be used");
                    // A block that slid away would leave the door without a wall on that side.
                    if (Object(wx, wy) == c::kPushWall) Report(wx, wy, "a push-wall cannot frame a door");
                }
                for (int s : {-1, 1}) {
                    // An ambush tile is refused here although it counts as floor elsewhere, since
                    // it has no area of its own to give the door.
                    if (!c::IsArea(Wall(x + px * s, y + py * s))) {
                        Report(x, y, "door must lead from a floor area to a floor area");
                        break;
                    }
                }
                if (Object(x, y) != 0) Report(x, y, "object code %u on a door", Object(x, y));
            }
        }
        if (doors > kMaxDoors) Report(-1, -1, "%d doors, more than the 64 a level can hold", doors);
    }

    void CheckObjects() {
        using T = c::ObjectEffect::Type;
        int statics = 0, enemies = 0;
        for (int y = 0; y < kMapSize; ++y) {
            for (int x = 0; x < kMapSize; ++x) {
                std::uint16_t code = Object(x, y);
                // Judged and counted as at difficulty 3; only the patrols below are looked for at
                // all four.
                const c::ObjectEffect& e = effect_[3][Index(x, y)];
                if (code == 0) continue;
                if (e.type == T::Invalid) {
                    Report(x, y, "object code %u makes nothing", code);
                    continue;
                }
                // Must come before the floor test, because this is the one object that belongs on
                // a wall. A misplaced marker is still listed, so CheckExits may report it again as
                // one that cannot be pushed.
                if (e.type == T::PushWall) {
                    if (!IsSolidWall(x, y) || Wall(x, y) == c::kExitSwitch)
                        Report(x, y, "push-wall marker on a tile that is not a wall");
                    pushWalls_.push_back(Index(x, y));
                    continue;
                }
                if (!IsFloor(x, y)) {
                    Report(x, y, "object code %u on a tile that is not floor", code);
                    continue;
                }
                if (e.type == T::Start) {
                    // Every start is kept, not just the first, so that Run can tell a missing one
                    // from a duplicate.
                    starts_.push_back(Index(x, y));
                    // The floor test above lets ambush tiles through, so they are turned away
                    // here.
                    if (!c::IsArea(Wall(x, y))) Report(x, y, "the player must start on a floor area");
                }
                if (e.type == T::Static) ++statics;
                if (e.type == T::Standing || e.type == T::Patrolling || e.type == T::Boss || e.type == T::Phantom)
                    ++enemies;
                // A patrol may exist at some difficulties only. The break lists its tile once,
                // however many difficulties have it.
                for (int d = 0; d < 4; ++d) {
                    if (effect_[d][Index(x, y)].type == T::Patrolling) {
                        patrols_.push_back(Index(x, y));
                        break;
                    }
                }
            }
        }
        if (statics > kMaxStatics) Report(-1, -1, "%d statics, more than the 999 a level can hold", statics);
        if (enemies > kMaxEnemies) Report(-1, -1, "%d enemies leave too few actor records", enemies);
    }

    // The player's reach ------------------------------------------------------

    struct Reach {
        // Gathers over all floods of one exploration, so it keeps tiles that a moved block has
        // since cut off. The grid called now in Flood holds the latest flood alone.
        std::vector<bool> tiles = std::vector<bool>(kTiles, false);  // ever stood on
        unsigned keys = 0;
        std::set<int> pushed;     // push-walls moved
        std::set<int> stuckDoors; // locked doors met without their key
    };

    // Lock n needs bit n - 1 of the key mask: lock 2 opens when keys has the value 2 set. Unlocked
    // doors and elevator doors need no key.
    bool DoorOpens(std::uint16_t w, unsigned keys) const {
        int lock = c::DoorLock(w);
        return lock == 0 || lock == c::kLockElevator || (keys & (1u << (lock - 1)));
    }

    // Floods from (sx, sy) through the current grid; marks Reach::tiles.
    void Flood(int start, const std::vector<std::uint8_t>& solid, Reach& reach, std::vector<bool>& now) const {
        // Tiles are marked when they go on the stack, not when they come off, so each is pushed at
        // most once. Steps go in the four straight directions only, so a diagonal gap between
        // walls does not count as a way through.
        now.assign(kTiles, false);
        std::vector<int> stack = {start};
        now[start] = true;
        while (!stack.empty()) {
            int t = stack.back();
            stack.pop_back();
            reach.tiles[t] = true;
            int x = t % kMapSize, y = t / kMapSize;
            for (int d = 0; d < 4; ++d) {
                int nx = x + kDx[d], ny = y + kDy[d];
                if (!Inside(nx, ny)) continue;
                int n = Index(nx, ny);
                if (now[n] || solid[n]) continue;
                // Doors are not marked in the solid grid, so the lock is tested here with the keys
                // held when the flood began. A key found during this flood has no effect until the
                // next one.
                if (c::IsDoor(Wall(nx, ny)) && !DoorOpens(Wall(nx, ny), reach.keys)) continue;
                now[n] = true;
                stack.push_back(n);
            }
        }
    }

    unsigned KeysWithin(const std::vector<bool>& now) const {
        using T = c::ObjectEffect::Type;
        unsigned keys = 0;
        for (int t = 0; t < kTiles; ++t) {
            int x = t % kMapSize, y = t / kMapSize;
            int entry = StaticEntry(x, y);
            if (now[t]) {
                // Key kinds start at 5, so kind 5 sets bit 0 and kind 6 sets bit 1, matching the
                // bits DoorOpens tests.
                if (entry >= 0 && c::IsKeyKind(c::kItems[entry].kind)) keys |= 1u << (c::kItems[entry].kind - 5);
                // Looked up at difficulty 0, so a key that only a boss of a harder level drops
                // does not count. A dropped key is the first one, bit 0.
                const c::ObjectEffect& e = effect_[0][t];
                if (e.type == T::Boss && c::DropsKey(e.kind)) keys |= 1u;
            }
            // A table is worked from a tile beside it.
            if (entry >= 0 && NextToReach(x, y, now)) {
                if (c::kItems[entry].sprite == c::kTableKeyA) keys |= 1u;
                if (c::kItems[entry].sprite == c::kTableKeyB) keys |= 2u;
            }
        }
        return keys;
    }

    bool NextToReach(int x, int y, const std::vector<bool>& now) const {
        for (int d = 0; d < 4; ++d) {
            int nx = x + kDx[d], ny = y + kDy[d];
            if (Inside(nx, ny) && now[Index(nx, ny)]) return true;
        }
        return false;
    }

    // Tries push-walls in map order; moves the first that moves, as the
    // game does, and returns the tile the player pushed from.
    int PushOne(std::vector<std::uint8_t>& solid, const std::vector<bool>& now, Reach& reach) const {
        for (int p : pushWalls_) {
            // A block that has moved is done with. This also bounds the loop in Explore, since
            // each marker can succeed once at most.
            if (reach.pushed.count(p)) continue;
            int x = p % kMapSize, y = p / kMapSize;
            for (int d = 0; d < 4; ++d) {
                int ax = x - kDx[d], ay = y - kDy[d];  // the player stands here, pushing in d
                if (!Inside(ax, ay) || !now[Index(ax, ay)]) continue;
                // Without a free tile behind it the block does not move from this side; another
                // side may still work.
                if (!Free(x + kDx[d], y + kDy[d], solid)) continue;
                // The block leaves its tile and travels up to three tiles (two
                // in plain mode), stopping early before anything in its way.
                int travel = plainMode_ ? 2 : 3;
                int at = 0;
                // Each step clears the tile the block leaves, and the line after the loop makes
                // its resting tile solid. A block at (10,5) pushed east with (13,5) blocked stops
                // after two steps: (10,5) and (11,5) are open and (12,5) is solid.
                while (at < travel && Free(x + kDx[d] * (at + 1), y + kDy[d] * (at + 1), solid)) {
                    solid[Index(x + kDx[d] * at, y + kDy[d] * at)] = 0;
                    ++at;
                }
                solid[Index(x + kDx[d] * at, y + kDy[d] * at)] = 1;
                reach.pushed.insert(p);
                // Explore goes on from this tile, because the block may now lie between the player
                // and the start.
                return Index(ax, ay);
            }
        }
        return -1;
    }

    // Nothing in the way of a sliding block: no wall, door, blocking static
    // or actor.
    bool Free(int x, int y, const std::vector<std::uint8_t>& solid) const {
        if (!Inside(x, y)) return false;
        int t = Index(x, y);
        // Two grids are asked: solid knows where moved blocks came to rest, while IsFloor goes by
        // the wall plane as loaded. A tile that a push-wall has left is therefore open to the
        // player but not to another block.
        return !solid[t] && IsFloor(x, y) && !HasActor(x, y);
    }

    Reach Explore(bool withSecrets) const {
        Reach reach;
        std::vector<std::uint8_t> solid(kTiles, 0);
        for (int t = 0; t < kTiles; ++t) {
            int x = t % kMapSize, y = t / kMapSize;
            // What stops the player: anything that is neither floor nor door, and blocking
            // statics. Actors are left out, since the player can walk on once they are dead.
            solid[t] = !(IsFloor(x, y) || c::IsDoor(Wall(x, y))) || HasBlockingStatic(x, y);
        }
        int from = starts_[0];
        std::vector<bool> now;
        // Flood, collect keys, and flood again while new keys turn up, as they may open more
        // doors. Only then is one push-wall moved and the cycle repeated. It ends because keys are
        // never lost and each push-wall moves once.
        for (;;) {
            Flood(from, solid, reach, now);
            unsigned keys = reach.keys | KeysWithin(now);
            if (keys != reach.keys) {
                reach.keys = keys;
                continue;
            }
            if (!withSecrets) break;
            int pushedFrom = PushOne(solid, now, reach);
            if (pushedFrom < 0) break;
            from = pushedFrom;
        }
        // Done after the loop with the final keys, so a door that was met early and opened later
        // is not listed.
        for (int t = 0; t < kTiles; ++t) {
            int x = t % kMapSize, y = t / kMapSize;
            if (c::IsDoor(Wall(x, y)) && !DoorOpens(Wall(x, y), reach.keys) && NextToReach(x, y, reach.tiles))
                reach.stuckDoors.insert(t);
        }
        return reach;
    }

    // Exits and endings ---------------------------------------------------------

    void CheckExits(const Reach& plain, const Reach& secret) {
        using T = c::ObjectEffect::Type;
        bool normal = false, secretExit = false, anySecretExit = false;
        for (int y = 1; y < kMapSize - 1; ++y) {
            for (int x = 1; x < kMapSize - 1; ++x) {
                if (Wall(x, y) != c::kExitSwitch) continue;
                // A switch is worked facing east or west.
                bool usable = false;
                for (int side : {-1, 1}) {
                    if (!IsFloor(x + side, y)) continue;
                    usable = true;
                    int t = Index(x + side, y);
                    // The tile the player stands on decides which exit the switch is, so one
                    // switch can be a normal exit from one side and a secret one from the other.
                    // The normal exit must be reachable without moving a push-wall; the secret
                    // exit may need one.
                    if (Wall(x + side, y) == c::kSecretExitFloor) {
                        anySecretExit = true;
                        secretExit |= secret.tiles[t];
                    } else {
                        normal |= plain.tiles[t];
                    }
                }
                if (!usable) Report(x, y, "exit switch without floor to its east or west");
            }
        }
        if (rules_.normalExit && !normal) Report(-1, -1, "no exit switch can be reached from the start");
        if (rules_.secretExit && !secretExit) Report(-1, -1, "no secret exit can be reached");
        if (!rules_.secretExit && anySecretExit) Report(-1, -1, "a secret exit on a floor that should have none");
        // Both lists come from the exploration with push-walls, so a key hidden behind a secret
        // counts as found.
        for (int t : secret.stuckDoors) {
            Report(t % kMapSize, t / kMapSize, "locked door whose key cannot be found before it");
        }
        for (int p : pushWalls_) {
            if (!secret.pushed.count(p)) Report(p % kMapSize, p / kMapSize, "push-wall that cannot be pushed");
        }

        bool exitMarker = false, ending = false, boss = false;
        for (int t = 0; t < kTiles; ++t) {
            // Looked at on difficulty 0, so the ending has to exist for the easiest game too.
            const c::ObjectEffect& e = effect_[0][t];
            if (e.type == T::ExitMarker) {
                exitMarker = true;
                ending |= plain.tiles[t];
                CheckVictoryRun(t % kMapSize, t / kMapSize);
            }
            // The captain does not count as the boss of the floor, nor towards the ending.
            if (e.type == T::Boss && e.kind != c::kKindCaptain) {
                boss = true;
                if (c::HasDeathReplay(e.kind)) ending |= plain.tiles[t];
            }
        }
        if (rules_.bossFloor) {
            if (!boss) Report(-1, -1, "the boss floor has no boss at the easiest difficulty");
            if (!ending) Report(-1, -1, "the episode cannot end: no death-replay boss or exit marker within reach");
        } else if (exitMarker) {
            Report(-1, -1, "an exit marker would end the episode on an ordinary floor");
        }
    }

    // On the exit marker the runner appears one tile south of the player and
    // runs north for six tile centres, while the view backs away north a
    // little over five tiles without any test for walls: the run must be
    // open floor, without doors or turn markers.
    void CheckVictoryRun(int x, int y) {
        using T = c::ObjectEffect::Type;
        // Runs over eight tiles: for a marker at y = 20, rows 14 to 21. The first bad tile ends
        // the check, so a marker gives one message at most.
        for (int dy = -kVictoryRun; dy <= 1; ++dy) {
            int ty = y + dy;
            bool open = Inside(x, ty) && IsFloor(x, ty) && !HasBlockingStatic(x, ty) &&
                        effect_[0][Index(x, ty)].type != T::TurnMarker;
            if (!open) {
                Report(x, y, "the victory run needs open floor from one tile south to %d north", kVictoryRun);
                return;
            }
        }
    }

    // Everything the ratios count can be reached, secrets included.
    void CheckReachable(const Reach& reach) {
        using T = c::ObjectEffect::Type;
        for (int t = 0; t < kTiles; ++t) {
            int x = t % kMapSize, y = t / kMapSize;
            const c::ObjectEffect& e = effect_[3][t];
            if (e.type == T::Static) {
                int kind = c::kItems[e.entry].kind;
                // Kinds 2 to 29 are the ones picked up by walking over them, so the player must be
                // able to stand on the tile. A laden table needs only a reachable tile beside it.
                bool pickup = kind >= 2 && kind <= 29;
                if (pickup && !reach.tiles[t]) Report(x, y, "pickup out of reach");
                if (IsLadenTable(c::kItems[e.entry].sprite) && !NextToReach(x, y, reach.tiles))
                    Report(x, y, "table out of reach");
            }
            if ((e.type == T::Standing || e.type == T::Patrolling || e.type == T::Boss) && !reach.tiles[t])
                Report(x, y, "enemy out of reach");
        }
    }

    // Patrols -------------------------------------------------------------------

    // A patrol walks from tile centre to tile centre, turning on markers;
    // it must keep going round its loop without ever being refused a step.
    void CheckPatrols() {
        using T = c::ObjectEffect::Type;
        // These two lists run in step: entry i of starts is the tile where route i began. A patrol
        // rejected at its first tile is added to neither.
        std::vector<std::set<std::pair<int, int>>> routes;
        std::vector<int> starts;
        for (int p : patrols_) {
            int x = p % kMapSize, y = p / kMapSize;
            const c::ObjectEffect* e = nullptr;
            // Takes the patrol from the lowest difficulty that has it. CheckObjects lists a tile
            // only when some difficulty does, so e is set when the loop ends.
            for (int d = 0; d < 4 && !e; ++d)
                if (effect_[d][p].type == T::Patrolling) e = &effect_[d][p];
            bool hound = e->kind == c::kKindHound;
            // An actor's facing counts quarter turns and a heading counts eighths, so facing 3
            // becomes heading 6. Turn markers already give eighths and are used below without
            // doubling.
            int heading = 2 * e->facing;
            // Spawned already stepping into the next tile.
            int tx = x + c::kHeadingDx[heading], ty = y + c::kHeadingDy[heading];
            if (!PatrolCanCut(tx, ty)) {
                Report(x, y, "patrol starts facing a wall");
                continue;
            }
            std::set<std::pair<int, int>> seen;
            for (int steps = 0; steps < 4 * kTiles; ++steps) {
                const c::ObjectEffect& under = effect_[0][Index(tx, ty)];
                if (under.type == T::TurnMarker) heading = under.facing;
                // Tile and heading together decide the rest of the walk, so a repeated pair means
                // the patrol is going round. Crossing a tile again with another heading is not a
                // repeat.
                if (!seen.insert({Index(tx, ty), heading}).second) break;  // round the loop
                int nx = tx + c::kHeadingDx[heading], ny = ty + c::kHeadingDy[heading];
                // Even headings are straight and may lead through a door. A diagonal step also
                // needs both tiles at its corner clear: from (5,5) to (6,4) these are (6,5) and
                // (5,4).
                bool ok = heading % 2 == 0
                              ? PatrolCanEnter(nx, ny, hound)
                              : PatrolCanCut(nx, ny) && PatrolCanCut(nx, ty) && PatrolCanCut(tx, ny);
                if (!ok) {
                    Report(x, y, "patrol is stopped at (%d,%d) heading %d", tx, ty, heading);
                    break;
                }
                tx = nx, ty = ny;
            }
            // Holds the way to the loop as well as the loop itself, and for a stopped patrol the
            // tiles up to the stop.
            routes.push_back(seen);
            starts.push_back(p);
        }
        CheckRoutesApart(routes, starts);
    }

    // A patrol refused a step between markers stands still for good, so two
    // patrols may only share tiles when they walk the same loop the same way
    // round; on a route that doubles back on itself they would meet.
    void CheckRoutesApart(const std::vector<std::set<std::pair<int, int>>>& routes, const std::vector<int>& starts) {
        auto tiles = [](const std::set<std::pair<int, int>>& r) {
            std::set<int> t;
            for (auto [tile, heading] : r) t.insert(tile);
            return t;
        };
        // Adding 4 of 8 headings gives the opposite one, so heading 6 is matched against 2. A tile
        // walked in both directions is where two patrols on the same route would come face to
        // face.
        auto doublesBack = [](const std::set<std::pair<int, int>>& r) {
            for (auto [tile, heading] : r)
                if (r.count({tile, (heading + 4) % 8})) return true;
            return false;
        };
        for (std::size_t a = 0; a < routes.size(); ++a) {
            std::set<int> ta = tiles(routes[a]);
            for (std::size_t b = a + 1; b < routes.size(); ++b) {
                std::set<int> tb = tiles(routes[b]);
                bool shared = std::any_of(ta.begin(), ta.end(), [&](int t) { return tb.count(t) != 0; });
                if (!shared) continue;
                // Equal sets mean the same tiles with the same headings, approach to the loop
                // included. Patrols are compared even if they appear at different difficulties.
                if (routes[a] == routes[b] && !doublesBack(routes[a])) continue;
                Report(starts[a] % kMapSize, starts[a] / kMapSize, "patrol route crosses the one from (%d,%d)",
                       starts[b] % kMapSize, starts[b] / kMapSize);
            }
        }
    }

    // For straight steps. Locks are not considered, so any door lets a soldier through. Phantoms
    // and corpses do not stop a patrol, which is why only shootable actors are asked for.
    bool PatrolCanEnter(int x, int y, bool hound) const {
        if (!Inside(x, y)) return false;
        if (c::IsDoor(Wall(x, y))) return !hound;  // soldiers open doors; hounds cannot
        return IsFloor(x, y) && !HasBlockingStatic(x, y) && !HasActor(x, y, true);
    }
    // For the first step and for diagonals, where a door is refused to soldiers and hounds alike
    // because it is not floor.
    bool PatrolCanCut(int x, int y) const {
        return Inside(x, y) && IsFloor(x, y) && !HasBlockingStatic(x, y) && !HasActor(x, y, true);
    }

    // What a floor offers ---------------------------------------------------------

    void CheckProvisions() {
        using T = c::ObjectEffect::Type;
        // Enemies are counted for each difficulty, so a floor that is empty only at the easiest is
        // still reported. Supplies are looked up at difficulty 0. Whether any of it can be reached
        // is left to CheckReachable.
        int enemies[4] = {0, 0, 0, 0};
        bool treasure = false, food = false, ammo = false, keys = false;
        for (int t = 0; t < kTiles; ++t) {
            for (int d = 0; d < 4; ++d) {
                const c::ObjectEffect& e = effect_[d][t];
                if ((e.type == T::Standing || e.type == T::Patrolling) && c::IsOrdinaryEnemyKind(e.kind)) ++enemies[d];
                // A key dropped by a boss counts as the floor's key, as it does in KeysWithin.
                if (d == 0 && e.type == T::Boss && c::DropsKey(e.kind)) keys = true;
            }
            const c::ObjectEffect& e = effect_[0][t];
            if (e.type != T::Static) continue;
            int kind = c::kItems[e.entry].kind;
            std::int16_t sprite = c::kItems[e.entry].sprite;
            treasure |= c::IsTreasureKind(kind);
            food |= c::IsFoodKind(kind) || sprite == c::kTableFood || sprite == c::kTableMedkit;
            ammo |= c::IsAmmoKind(kind) || sprite == c::kTableAmmo;
            keys |= c::IsKeyKind(kind) || sprite == c::kTableKeyA || sprite == c::kTableKeyB;
        }
        for (int d = 0; d < 4; ++d)
            if (enemies[d] == 0) Report(-1, -1, "no ordinary enemies at difficulty %d", d);
        if (!treasure) Report(-1, -1, "no treasure");
        if (!food) Report(-1, -1, "no food");
        if (!ammo) Report(-1, -1, "no ammunition");
        if (!keys) Report(-1, -1, "no key");
        if (pushWalls_.empty()) Report(-1, -1, "no secret push-wall");
    }

    const bk::MapLevel& level_;
    const LevelRules& rules_;
    // The wall plane with its corners replaced, never changed after ReadPlanes. Moved push-walls
    // are tracked in Explore's own grid, so the two explorations do not disturb each other.
    std::array<std::uint16_t, kTiles> wall_{};
    // First index the difficulty, second the tile.
    std::vector<c::ObjectEffect> effect_[4];
    bool plainMode_ = false;
    // Tile indexes in map order, filled by CheckObjects. PushOne tries the push-walls in this
    // order.
    std::vector<int> starts_, pushWalls_, patrols_;
    std::vector<std::string> faults_;
};

}  // namespace

// An empty list means no fault was found. Each call has a checker of its own, so nothing carries
// over from one level to the next.
std::vector<std::string> CheckLevel(const bk::MapLevel& level, const LevelRules& rules) {
    return Checker(level, rules).Run();
}

}  // namespace stock
