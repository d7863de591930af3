// Builds the map planes of a level from its sketch and legends.
//
// Sections: the legends; the sketch grid; doors and walls; rooms and areas;
// facings of guards and patrols; the third plane; the corner features.
#include "mkdata/maps/design.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

namespace stock::design {

using codes::kMapSize;

// Legends ----------------------------------------------------------------------

Glyph Wall(int code) { return {Glyph::Kind::Wall, static_cast<std::uint16_t>(code)}; }
// Takes a literal wall code, whereas the push-walls P and Q of the common legend take an index
// into the theme's walls; PlaceWalls tells the two apart by kind.
Glyph SecretWall(int code) { return {Glyph::Kind::SecretWall, static_cast<std::uint16_t>(code)}; }
// An entry outside the item table becomes object code 0, which leaves plain floor on the tile.
Glyph Item(int entry) { return {Glyph::Kind::Thing, codes::StaticCode(entry)}; }
Glyph Code(int objectCode) { return {Glyph::Kind::Thing, static_cast<std::uint16_t>(objectCode)}; }
// The value holds the soldier type, not an object code; PlaceObjects works out the code later,
// once the surroundings are known. A negative facing asks it to choose one from the sketch.
Glyph Guard(Soldier type, Tier tier, int facing) {
    return {Glyph::Kind::Standing, static_cast<std::uint16_t>(type), tier, facing};
}
// Gets the same object code as a guard; the difference is the floor beneath, which NumberAreas
// writes as ambush floor instead of an area code.
Glyph Ambush(Soldier type, Tier tier, int facing) {
    return {Glyph::Kind::Ambusher, static_cast<std::uint16_t>(type), tier, facing};
}
Glyph Patrol(Soldier type, Tier tier, int facing) {
    return {Glyph::Kind::Patrolling, static_cast<std::uint16_t>(type), tier, facing};
}

namespace {

Glyph Simple(Glyph::Kind kind, std::uint16_t value = 0) { return {kind, value}; }

int SketchWidth(const LevelPlan& plan) {
    int width = 0;
    for (const char* line : plan.sketch) width = std::max<int>(width, static_cast<int>(std::char_traits<char>::length(line)));
    return width;
}

// For walls, push-walls and doors the value is an index and not a plane code: 0..3 picks one of
// the theme's walls, and a door's value is its lock, so '[' is lock 1 and needs key bit 0. The
// hound appears only as a patrol because it has no standing code.
Legend MakeCommonLegend() {
    using K = Glyph::Kind;
    Legend l = {
        {' ', Simple(K::ThemeWall, 0)},   {'#', Simple(K::ThemeWall, 0)},  {'%', Simple(K::ThemeWall, 1)},
        {'&', Simple(K::ThemeWall, 2)},   {'=', Simple(K::ThemeWall, 3)},  {'.', Simple(K::Floor)},
        {',', Simple(K::OutdoorFloor)},   {'P', Simple(K::PushWall, 0)},   {'Q', Simple(K::PushWall, 1)},
        {'+', Simple(K::Door, 0)},        {'[', Simple(K::Door, 1)},       {']', Simple(K::Door, 2)},
        {'{', Simple(K::Door, 3)},        {'}', Simple(K::Door, 4)},       {'L', Simple(K::Door, codes::kLockElevator)},
        {'E', Simple(K::ElevatorWall)},   {'X', Simple(K::ExitSwitch)},    {'Z', Simple(K::SecretSwitch)},
        {'>', Code(codes::kFirstTurnMarker + 0)}, {'^', Code(codes::kFirstTurnMarker + 2)},
        {'<', Code(codes::kFirstTurnMarker + 4)}, {'v', Code(codes::kFirstTurnMarker + 6)},
        {'!', Code(codes::kExitMarker)},  {'@', Simple(K::Start)},
        // Items, by item-table entry.
        {'$', Item(47)}, {'C', Item(48)}, {'J', Item(49)}, {'W', Item(50)},   // cross, chalice, jewels, crown
        {'f', Item(42)}, {'F', Item(43)}, {'d', Item(24)},                    // dinner, medkit, dog food
        {'a', Item(44)}, {'A', Item(8)},  {'b', Item(69)},                    // clip, ammo box, belt
        {'(', Item(45)}, {')', Item(46)}, {'U', Item(51)},                    // machine gun, gatling gun, extra life
        {'k', Item(38)}, {'K', Item(39)}, {'?', Item(9)},                     // keys 1 and 2, book
        {'x', Code(codes::kCorpse)},
        // Enemies.
        {'r', Guard(Soldier::Rifleman)}, {'s', Guard(Soldier::Striker)},
        {'g', Guard(Soldier::Gunner)},   {'m', Guard(Soldier::Marksman)},
        {'R', Guard(Soldier::Rifleman, Tier::Medium)}, {'S', Guard(Soldier::Striker, Tier::Medium)},
        {'G', Guard(Soldier::Gunner, Tier::Medium)},   {'M', Guard(Soldier::Marksman, Tier::Medium)},
        {'5', Guard(Soldier::Rifleman, Tier::Hard)},   {'6', Guard(Soldier::Striker, Tier::Hard)},
        {'7', Guard(Soldier::Gunner, Tier::Hard)},     {'8', Guard(Soldier::Marksman, Tier::Hard)},
        {'h', Patrol(Soldier::Hound)}, {'H', Patrol(Soldier::Hound, Tier::Medium)},
        {'9', Patrol(Soldier::Hound, Tier::Hard)},
    };
    return l;
}

// The first entry with the symbol wins, and the glyph is left untouched when there is none, which
// lets LookUpGlyph chain several legends.
bool Find(const Legend& legend, char symbol, Glyph* glyph) {
    for (const LegendEntry& e : legend) {
        if (e.symbol == symbol) {
            *glyph = e.glyph;
            return true;
        }
    }
    return false;
}

// The position is in map tiles, not sketch columns and rows, so subtract SketchOrigin to find the
// spot in the sketch. Being noreturn, it can end functions such as DoorAt that have no value to
// give.
[[noreturn]] void Fault(const LevelPlan& plan, int x, int y, const std::string& what) {
    char where[64];
    std::snprintf(where, sizeof where, " at (%d,%d)", x, y);
    throw std::runtime_error(std::string("level \"") + plan.name + "\": " + what + where);
}

// Things, enemies and the start stand on floor, so they count as floor for rooms, doors and lines
// of sight.
bool IsFloorLike(Glyph::Kind k) {
    using K = Glyph::Kind;
    return k == K::Floor || k == K::OutdoorFloor || k == K::Thing || k == K::Standing ||
           k == K::Patrolling || k == K::Start || k == K::Ambusher;
}

// Push-walls, secret walls and doors are neither wall-like nor floor-like: a room does not spread
// through them, and none of them can serve as a door's frame.
bool IsWallLike(Glyph::Kind k) {
    using K = Glyph::Kind;
    return k == K::Wall || k == K::ThemeWall || k == K::ElevatorWall || k == K::ExitSwitch ||
           k == K::SecretSwitch;
}

// y grows downwards, so north is -1. Opposite directions are two apart, which PatrolFacing relies
// on when it looks behind with (d + 2) % 4.
constexpr int kDx[4] = {1, 0, -1, 0};  // four-way facings: east, north, west, south
constexpr int kDy[4] = {0, -1, 0, 1};

// The level as the builder works on it.
class Builder {
public:
    // Keeps a reference, so the plan must outlive the builder. Rooms are only ever appended, so a
    // builder is good for one Build.
    explicit Builder(const LevelPlan& plan) : plan_(plan) {}

    // The order matters: rooms are found from the glyphs before they can be numbered, the third
    // plane needs the finished rooms, and the features go in after the walls because they
    // overwrite the corner tiles PlaceWalls has filled.
    bk::MapLevel Build() {
        ReadSketch();
        level_.name = plan_.name;
        PlaceWalls();
        FindRooms();
        NumberAreas();
        PlaceObjects();
        TexturePlanes();
        PlaceFeatures();
        return level_;
    }

private:
    Glyph& At(int x, int y) { return glyphs_[y * kMapSize + x]; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < kMapSize && y < kMapSize; }
    // Plane 0 holds walls, doors and floor areas, plane 1 the objects, plane 2 the ceiling and
    // floor pages.
    std::uint16_t& Plane(int p, int x, int y) { return level_.planes[p][y * kMapSize + x]; }

    // The sketch sits in the middle of the map, inside its border.
    void ReadSketch() {
        const int height = static_cast<int>(plan_.sketch.size());
        const int width = SketchWidth(plan_);
        // 62 tiles leave at least one tile of rock on each side, since (64 - 62) / 2 = 1. This
        // keeps the level closed and the corner tiles free for the features.
        if (width > kMapSize - 2 || height > kMapSize - 2)
            Fault(plan_, width, height, "sketch larger than 62 x 62");
        const MapPoint origin = SketchOrigin(plan_);
        originX_ = origin.x;
        originY_ = origin.y;
        Glyph rock;
        // Rock comes from the common legend alone, so a plan that gives the blank another meaning
        // changes only the blanks inside its sketch, not the surroundings.
        Find(CommonLegend(), ' ', &rock);
        glyphs_.assign(kMapSize * kMapSize, rock);
        for (int row = 0; row < height; ++row) {
            const char* line = plan_.sketch[row];
            // Lines may differ in length; what a short line leaves open stays rock.
            for (int col = 0; line[col] != '\0'; ++col) {
                Glyph g;
                if (!LookUpGlyph(plan_, line[col], &g))
                    Fault(plan_, originX_ + col, originY_ + row, std::string("unknown symbol '") + line[col] + "'");
                At(originX_ + col, originY_ + row) = g;
            }
        }
    }

    // The mask wraps the index into the theme's four walls.
    std::uint16_t ThemeWallCode(int index) const { return plan_.theme->walls[index & 3]; }

    void PlaceWalls() {
        using K = Glyph::Kind;
        for (int y = 0; y < kMapSize; ++y) {
            for (int x = 0; x < kMapSize; ++x) {
                const Glyph& g = At(x, y);
                std::uint16_t& wall = Plane(0, x, y);
                switch (g.kind) {
                case K::Wall: wall = g.value; break;
                case K::ThemeWall: wall = ThemeWallCode(g.value); break;
                case K::ElevatorWall: wall = plan_.theme->elevatorWall; break;
                // Both switches get the same wall code; what makes one of them secret is area 0 in
                // front of it, which NumberAreas assigns.
                case K::ExitSwitch:
                case K::SecretSwitch: wall = codes::kExitSwitch; break;
                case K::PushWall:
                case K::SecretWall:
                    // The value is a theme index for one kind and a finished wall code for the
                    // other. The push-wall marker goes into the object plane here, and
                    // PlaceObjects later leaves such tiles alone.
                    wall = g.kind == K::PushWall ? ThemeWallCode(g.value) : g.value;
                    Plane(1, x, y) = codes::kPushWall;
                    break;
                // DoorAt looks at the glyphs and not at the plane being filled, so the tiles may
                // be visited in any order.
                case K::Door: wall = DoorAt(x, y, g.value); break;
                default: break;  // floors get their areas later
                }
            }
        }
    }

    // A tile outside the map is neither wall nor floor, so callers can probe neighbours without
    // checking the edges first.
    bool WallLikeAt(int x, int y) { return Inside(x, y) && IsWallLike(At(x, y).kind); }
    bool FloorLikeAt(int x, int y) { return Inside(x, y) && IsFloorLike(At(x, y).kind); }

    // Finds the door's direction from its four neighbours. Walls north and south with floor west
    // and east make a vertical door, code 90 + 2 x lock; the other way round adds 1, so a
    // horizontal elevator door is 90 + 10 + 1 = 101. Two doors side by side are refused, as a door
    // is no frame.
    std::uint16_t DoorAt(int x, int y, int lock) {
        if (WallLikeAt(x, y - 1) && WallLikeAt(x, y + 1) && FloorLikeAt(x - 1, y) && FloorLikeAt(x + 1, y))
            return codes::DoorCode(lock, true);
        if (WallLikeAt(x - 1, y) && WallLikeAt(x + 1, y) && FloorLikeAt(x, y - 1) && FloorLikeAt(x, y + 1))
            return codes::DoorCode(lock, false);
        Fault(plan_, x, y, "door needs walls on two opposite sides and floor on the other two");
    }

    // Rooms: floor tiles joined without crossing doors or walls.
    void FindRooms() {
        // -1 marks tiles that belong to no room: walls, doors and push-walls keep it to the end.
        room_.assign(kMapSize * kMapSize, -1);
        for (int y = 0; y < kMapSize; ++y) {
            for (int x = 0; x < kMapSize; ++x) {
                if (!FloorLikeAt(x, y) || room_[y * kMapSize + x] >= 0) continue;
                int id = static_cast<int>(rooms_.size());
                rooms_.push_back({});
                std::vector<int> stack = {y * kMapSize + x};
                // Tiles are marked when they go on the stack, not when they come off it, so none
                // is stacked twice or listed twice in its room.
                room_[y * kMapSize + x] = id;
                while (!stack.empty()) {
                    int t = stack.back();
                    stack.pop_back();
                    rooms_[id].tiles.push_back(t);
                    int tx = t % kMapSize, ty = t / kMapSize;
                    for (int d = 0; d < 4; ++d) {
                        int nx = tx + kDx[d], ny = ty + kDy[d];
                        if (!FloorLikeAt(nx, ny) || room_[ny * kMapSize + nx] >= 0) continue;
                        room_[ny * kMapSize + nx] = id;
                        stack.push_back(ny * kMapSize + nx);
                    }
                }
                // Puts the topmost, then leftmost tile first; the fault for a room with both exits
                // names that tile.
                std::sort(rooms_[id].tiles.begin(), rooms_[id].tiles.end());
            }
        }
        for (Room& r : rooms_) {
            for (int t : r.tiles) {
                const Glyph& g = glyphs_[t];
                if (g.kind == Glyph::Kind::OutdoorFloor) r.outdoor = true;
                // StaticCode(9) is the code of the book, the same entry as '?' in the common
                // legend.
                if (g.kind == Glyph::Kind::Thing && g.value == codes::StaticCode(9)) r.book = true;
            }
        }
        // Rooms in front of switches (a switch works when faced east or west).
        for (int y = 0; y < kMapSize; ++y) {
            for (int x = 0; x < kMapSize; ++x) {
                Glyph::Kind k = At(x, y).kind;
                if (k != Glyph::Kind::ExitSwitch && k != Glyph::Kind::SecretSwitch) continue;
                // Only the tiles west and east are looked at. A switch standing between two rooms
                // marks both of them.
                for (int side : {-1, 1}) {
                    if (!FloorLikeAt(x + side, y)) continue;
                    Room& r = rooms_[room_[y * kMapSize + x + side]];
                    (k == Glyph::Kind::SecretSwitch ? r.secretExit : r.normalExit) = true;
                }
            }
        }
    }

    // Area 0 is where a switch counts as the secret exit, so it goes to the
    // room of the secret switch and never to the room of a normal one. Rooms
    // with hint books come next: a book's hint line is its area + 10 x floor,
    // so books on ordinary floors must lie in areas 0..9.
    void NumberAreas() {
        // Room numbers in the order of their areas: the position in this list becomes the area
        // number.
        std::vector<int> order;
        // One pass over the rooms: appends those that fit and are not yet listed. Earlier passes
        // therefore have priority, and the last one, which accepts every room, leaves none out.
        auto add = [&](auto wanted) {
            for (int i = 0; i < static_cast<int>(rooms_.size()); ++i)
                if (wanted(rooms_[i]) && std::find(order.begin(), order.end(), i) == order.end()) order.push_back(i);
        };
        add([](const Room& r) { return r.secretExit; });
        // Without a secret exit, area 0 is offered first to a book room that has no normal switch.
        // With room 0 holding the exit, room 1 a book and room 2 nothing special, the order
        // becomes 1, 2, 0, so the exit room gets area 2.
        if (order.empty()) add([](const Room& r) { return r.book && !r.normalExit; });
        add([](const Room& r) { return r.book; });
        add([](const Room& r) { return !r.normalExit; });
        add([](const Room&) { return true; });
        for (const Room& r : rooms_) {
            // Such a room would need area 0 for one switch and must not have it for the other.
            if (r.secretExit && r.normalExit) Fault(plan_, r.tiles[0] % kMapSize, r.tiles[0] / kMapSize,
                                                    "room holds both a normal and a secret exit");
        }
        // Rooms beyond the 42 areas share the last one; only sound and waking
        // depend on areas, and the stock maps stay within the limit anyway.
        if (order.size() > static_cast<std::size_t>(codes::kAreaCount))
            Fault(plan_, 0, 0, "more rooms than the 42 floor areas");
        for (std::size_t a = 0; a < order.size(); ++a) rooms_[order[a]].area = static_cast<int>(a);
        for (int t = 0; t < kMapSize * kMapSize; ++t) {
            if (room_[t] < 0) continue;
            // Floor tiles had no wall code until now. An ambusher's tile belongs to its room but
            // gets the ambush code, which carries no area number.
            level_.planes[0][t] = glyphs_[t].kind == Glyph::Kind::Ambusher
                                      ? codes::kAmbushFloor
                                      : codes::AreaCode(rooms_[room_[t]].area);
        }
    }

    // Counts the floor tiles ahead, without the starting tile and up to 16. Doors end the run, so
    // a guard does not choose its facing by what lies behind one.
    int FreeRun(int x, int y, int d) {
        int n = 0;
        for (int i = 1; i <= 16 && FloorLikeAt(x + kDx[d] * i, y + kDy[d] * i); ++i) ++n;
        return n;
    }

    // A guard looks along the longest open line from its post.
    int GuardFacing(int x, int y) {
        // Starting at -1 lets even a run of 0 count, so an enclosed guard faces east. Only a
        // longer run replaces the best, so ties go to the earlier direction: runs of 3, 5, 5 and 1
        // give north.
        int best = 0, bestRun = -1;
        for (int d = 0; d < 4; ++d) {
            int run = FreeRun(x, y, d);
            if (run > bestRun) best = d, bestRun = run;
        }
        return best;
    }

    // The turn marker met first going from (x, y) in direction d, or -1.
    int MarkerAlong(int x, int y, int d) {
        // Starts one tile away, so the tile itself does not count. Doors are looked through, as a
        // patrol's loop may lead through them, while walls and push-walls end the search.
        for (int i = 1; i < kMapSize; ++i) {
            int nx = x + kDx[d] * i, ny = y + kDy[d] * i;
            if (!Inside(nx, ny)) return -1;
            const Glyph& g = At(nx, ny);
            if (g.kind == Glyph::Kind::Door) continue;
            if (!IsFloorLike(g.kind)) return -1;
            if (g.kind == Glyph::Kind::Thing && g.value >= codes::kFirstTurnMarker &&
                g.value < codes::kFirstTurnMarker + 8)
                return g.value - codes::kFirstTurnMarker;
        }
        return -1;
    }

    // A patrol starts along its loop: the marker behind it points the way it
    // goes; failing that it heads for the nearest marker in front.
    int PatrolFacing(int x, int y) {
        for (int d = 0; d < 4; ++d) {
            // Markers use eight headings and patrols four facings, so facing d matches heading 2 *
            // d. A '>' somewhere west of the patrol is found when d is 0, looking in direction 2;
            // its heading 0 matches and the patrol starts east.
            if (MarkerAlong(x, y, (d + 2) % 4) == 2 * d) return d;
        }
        for (int d = 0; d < 4; ++d) {
            // Here the marker's own heading does not matter, and the first direction that has one
            // wins, in the order east, north, west, south. The next tile must be floor, so the
            // patrol does not start out facing a door.
            if (FloorLikeAt(x + kDx[d], y + kDy[d]) && MarkerAlong(x, y, d) >= 0) return d;
        }
        Fault(plan_, x, y, "patrol without turn markers on its way");
    }

    void PlaceObjects() {
        using K = Glyph::Kind;
        // Plans give the start facing in the four-way order from east, while the start codes run
        // north, east, south, west, so they need a table instead of a sum: facing 0 becomes code
        // 20.
        static constexpr std::uint16_t kStartCodes[4] = {codes::kStartEast, codes::kStartNorth, codes::kStartWest,
                                                         codes::kStartSouth};
        for (int y = 0; y < kMapSize; ++y) {
            for (int x = 0; x < kMapSize; ++x) {
                const Glyph& g = At(x, y);
                std::uint16_t& object = Plane(1, x, y);
                // Meaningful only for the three enemy kinds; for the others the value is something
                // else and the type goes unused.
                Soldier type = static_cast<Soldier>(g.value);
                switch (g.kind) {
                case K::Thing: object = g.value; break;
                case K::Start: object = kStartCodes[plan_.startFacing & 3]; break;
                case K::Standing:
                case K::Ambusher:
                    object = codes::StandingCode(type, g.tier, g.facing >= 0 ? g.facing : GuardFacing(x, y));
                    // Code 0 would silently leave an empty tile. It comes up for a hound used as a
                    // guard or an ambusher.
                    if (object == 0) Fault(plan_, x, y, "this enemy cannot stand guard");
                    break;
                case K::Patrolling:
                    // Needs no test for 0, because each soldier type has patrolling codes in all
                    // three tiers.
                    object = codes::PatrollingCode(type, g.tier, g.facing >= 0 ? g.facing : PatrolFacing(x, y));
                    break;
                default: break;
                }
            }
        }
    }

    // Indoor rooms of levels with a sky get the theme's ceiling, so that the
    // sky shows only over the outdoor ones; textured levels also get floors.
    void TexturePlanes() {
        const Theme& theme = *plan_.theme;
        // A sky needs at least one of the three sky flags and a plain value of 0. With neither a
        // sky nor textures the third plane is left as it is.
        bool sky = (plan_.features.flags &
                    (codes::kFeatureStars | codes::kFeatureParallax | codes::kFeatureClouds)) != 0 &&
                   plan_.features.plain == 0;
        bool textured = plan_.features.textured;
        if (!sky && !textured) return;
        // Ceiling 0 is what outdoor rooms get to show the sky, so without a ceiling page the
        // indoor rooms would be open too.
        if (sky && theme.ceilingPage == 0) Fault(plan_, 0, 0, "a sky level needs a theme with a ceiling texture");
        for (int t = 0; t < kMapSize * kMapSize; ++t) {
            if (room_[t] < 0) continue;
            const Room& r = rooms_[room_[t]];
            std::uint16_t ceiling = r.outdoor ? 0 : theme.ceilingPage;
            std::uint16_t floor = textured ? (r.outdoor ? theme.outdoorFloorPage : theme.floorPage) : 0;
            // The ceiling page goes into the high byte and the floor page into the low one:
            // ceiling 3 and floor 7 give 3 x 256 + 7 = 775. A floor page above 255 would run into
            // the ceiling's byte.
            level_.planes[2][t] = static_cast<std::uint16_t>(ceiling << 8 | floor);
        }
        // Doors and walls take the look of a neighbouring floor, so that an
        // opened door or a pushed wall does not leave a hole in the ceiling.
        auto copy = level_.planes[2];
        // Leaves out the outermost tiles so that all four neighbours lie inside the map; they are
        // border rock anyway.
        for (int y = 1; y < kMapSize - 1; ++y) {
            for (int x = 1; x < kMapSize - 1; ++x) {
                if (room_[y * kMapSize + x] >= 0) continue;
                // The first neighbouring floor in the order east, north, west, south decides. A
                // door with an outdoor room to its west and an indoor one to its east therefore
                // gets the indoor ceiling.
                for (int d = 0; d < 4; ++d) {
                    int n = (y + kDy[d]) * kMapSize + x + kDx[d];
                    if (room_[n] >= 0) {
                        copy[y * kMapSize + x] = level_.planes[2][n];
                        break;
                    }
                }
            }
        }
        level_.planes[2] = copy;
    }

    // Writes the corners clockwise from the top left as shade, flags, plain and sky, replacing the
    // rock codes there. This must follow PlaceWalls, which would otherwise overwrite them.
    void PlaceFeatures() {
        const Features& f = plan_.features;
        Plane(0, 0, 0) = f.shade;
        Plane(0, kMapSize - 1, 0) = f.flags;
        Plane(0, 0, kMapSize - 1) = f.sky;
        Plane(0, kMapSize - 1, kMapSize - 1) = f.plain;
    }

    struct Room {
        // Map indices, y * 64 + x, in ascending order once FindRooms is done.
        std::vector<int> tiles;
        bool outdoor = false;
        bool book = false;
        bool secretExit = false;
        bool normalExit = false;
        // Stays 0 until NumberAreas has run, so it means nothing before that.
        int area = 0;
    };

    const LevelPlan& plan_;
    bk::MapLevel level_;
    std::vector<Glyph> glyphs_;
    // For each tile its index into rooms_, or -1 where there is no floor.
    std::vector<int> room_;
    std::vector<Room> rooms_;
    int originX_ = 0, originY_ = 0;
};

}  // namespace

// Built on the first call and shared from then on, so the reference stays valid for the rest of
// the program.
const Legend& CommonLegend() {
    static const Legend legend = MakeCommonLegend();
    return legend;
}

// The plan's own legend comes first, then the theme's decorations, then the common legend, so a
// plan can redefine any symbol. A missing theme is accepted here, but building a level needs one.
bool LookUpGlyph(const LevelPlan& plan, char symbol, Glyph* glyph) {
    return Find(plan.legend, symbol, glyph) || (plan.theme && Find(plan.theme->decorations, symbol, glyph)) ||
           Find(CommonLegend(), symbol, glyph);
}

// Halves round down, so an odd width leaves the spare column on the right: 61 columns start at x =
// 1 and leave two free on the far side.
MapPoint SketchOrigin(const LevelPlan& plan) {
    return {(kMapSize - SketchWidth(plan)) / 2, (kMapSize - static_cast<int>(plan.sketch.size())) / 2};
}

bk::MapLevel BuildPlannedLevel(const LevelPlan& plan) { return Builder(plan).Build(); }

}  // namespace stock::design
