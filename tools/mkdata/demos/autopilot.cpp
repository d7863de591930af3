// The demo player's decisions.
//
// Sections: geometry (bearings, turning by whole degrees through the turning
// remainder); the map as a walker sees it; paths; choosing a target and
// fighting; pickups on the way; the route's steps.
//
// Every frame starts from scratch: the path is searched again and the target
// chosen again from the world as it stands, so doors that close, enemies
// that step in the way and walls that slide are taken as they come.
#include "mkdata/demos/autopilot.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "platform/input.h"
#include "render/view.h"
#include "world/actors.h"
#include "world/doors.h"
#include "world/player.h"
#include "world/playerstatus.h"
#include "world/pushwall.h"
#include "world/sight.h"
#include "world/weapons.h"
#include "world/world.h"

namespace stock {

namespace {

// Geometry ---------------------------------------------------------------------------------

constexpr int kWalkSpeed = 35;  // moveY per tic of the keyboard, walking
constexpr int kRunSpeed = 70;   // and running
constexpr int kTurnSpeed = 70;  // moveX per tic of the keyboard, turning while running
constexpr std::int32_t kForwardPerUnit = kForwardSpeed * 4;  // distance of one unit of moveY in a frame
constexpr std::int32_t kArrived = 0x3000;  // this near a tile centre on both axes is there
constexpr std::int32_t kPassing = 0x6000;  // and this near, for a waypoint on the way to another

int Wrap180(int degrees) {
    degrees %= 360;
    if (degrees < -180) degrees += 360;
    if (degrees >= 180) degrees -= 360;
    return degrees;
}

// The whole degree that points most nearly from one point to another, with
// the game's own sine table, so that it is the same on every machine.
int BearingOf(std::int64_t dx, std::int64_t dy) {
    int best = 0;
    std::int64_t bestDot = INT64_MIN;
    for (int d = 0; d < 360; ++d) {
        // North is toward smaller y.
        const std::int64_t dot = dx * cosineByDegree[d] - dy * sineByDegree[d];
        if (dot > bestDot) bestDot = dot, best = d;
    }
    return best;
}

int BearingTo(std::int32_t x, std::int32_t y) {
    return BearingOf(std::int64_t{x} - playerObject->posX, std::int64_t{y} - playerObject->posY);
}

std::int64_t Chebyshev(std::int32_t x, std::int32_t y) {
    return std::max(std::abs(std::int64_t{x} - playerObject->posX), std::abs(std::int64_t{y} - playerObject->posY));
}

// The map as a walker sees it ----------------------------------------------------------------

// Item kinds the walker knows by what they give.
constexpr int kGibs = 2, kDogFood = 3, kMedkit = 4, kHintBook = 21, kClip = 22, kUsedClip = 23, kBelt = 24;
constexpr int kDinner = 27, kAmmoBox = 29;

// Tiles the walker never steps on: the exit marker (it ends the game) and
// hint books (their message box holds the demo up).
struct AvoidGrid {
    std::array<std::array<bool, kMapSize>, kMapSize> tile{};
};

AvoidGrid TilesToAvoid() {
    AvoidGrid avoid;
    for (int x = 0; x < kMapSize; ++x)
        for (int y = 0; y < kMapSize; ++y) avoid.tile[x][y] = ObjectCode(x, y) == kExitMarker;
    for (const StaticObject* item = staticList; item < laststatobj; ++item) {
        if (item->spriteNum != -1 && item->itemKind == kHintBook && TileInMap(item->tileX, item->tileY))
            avoid.tile[item->tileX][item->tileY] = true;
    }
    return avoid;
}

bool DoorUsable(int door) {
    const int lock = doorList[door].lockKind;
    return lock < 1 || lock > 4 || (progress.keys & (1u << (lock - 1))) != 0;
}

bool DoorOpen(int door) { return doorList[door].doorAction == doorOpen; }

// A tile a path may lead through: floor without a blocking object, or a door
// the player can open.
bool Walkable(const AvoidGrid& avoid, int x, int y) {
    if (x <= 0 || y <= 0 || x >= kMapSize - 1 || y >= kMapSize - 1 || avoid.tile[x][y]) return false;
    const std::uint8_t t = tileMap[x][y];
    if ((t & 0x80) != 0) return DoorUsable(t & 0x7F);
    if (t != 0) return false;
    return !CellIsBlockingCode(actorMap[x][y]);
}

// A door's tile is entered and left only along its passage.
bool StepAllowed(int fromX, int fromY, int toX, int toY) {
    for (auto [x, y] : {std::pair{fromX, fromY}, std::pair{toX, toY}}) {
        const std::uint8_t t = tileMap[x][y];
        if ((t & 0x80) == 0) continue;
        const bool vertical = doorList[t & 0x7F].vertical != 0;
        if (vertical != (fromY == toY)) return false;
    }
    return true;
}

ActorObject* LiveActorIn(int x, int y) {
    const MapCell cell = actorMap[x][y];
    if (!CellHoldsActor(cell)) return nullptr;
    ActorObject* actor = CellActor(cell);
    return (actor->actorFlags & kActorShootable) != 0 ? actor : nullptr;
}

// Whether the pickup would be taken now, and is worth the walk.
bool WorthTaking(const StaticObject& item) {
    if (item.spriteNum == -1 || (item.staticFlags & kStaticPickup) == 0) return false;
    switch (item.itemKind) {
    case kGibs: return progress.health <= 10;
    case kDogFood: case kMedkit: case kDinner: return progress.health < kMaxHealth;
    case kClip: case kUsedClip: case kAmmoBox: return progress.ammo < kMaxAmmo;
    case kBelt: return progress.beltAmmo < kMaxBeltAmmo;
    case kHintBook: return false;
    default: return true;  // treasure, keys, weapons, an extra life
    }
}

}  // namespace

// Paths ---------------------------------------------------------------------------------------

// Breadth-first over the tiles, four ways, from the player's tile; the path
// leaves out the start and ends on the goal. Tiles held by a live enemy are
// gone round when there is another way.
bool Autopilot::FindPath(int toX, int toY, std::vector<Point>* path) const {
    const AvoidGrid avoid = TilesToAvoid();
    const int fromX = playerObject->tileX, fromY = playerObject->tileY;
    if (!TileInMap(fromX, fromY) || !TileInMap(toX, toY)) return false;
    path->clear();
    if (fromX == toX && fromY == toY) return true;

    std::array<std::int16_t, kMapSize * kMapSize> came;
    came.fill(-1);
    std::array<std::int16_t, kMapSize * kMapSize> queue;
    int head = 0, tail = 0;
    const auto index = [](int x, int y) { return static_cast<std::int16_t>(y * kMapSize + x); };
    queue[tail++] = index(fromX, fromY);
    came[index(fromX, fromY)] = index(fromX, fromY);
    static constexpr int kDx[4] = {1, 0, -1, 0}, kDy[4] = {0, -1, 0, 1};
    while (head < tail) {
        const int at = queue[head++];
        const int x = at % kMapSize, y = at / kMapSize;
        if (x == toX && y == toY) break;
        for (int d = 0; d < 4; ++d) {
            const int nx = x + kDx[d], ny = y + kDy[d];
            if (!Walkable(avoid, nx, ny) || came[index(nx, ny)] != -1 || !StepAllowed(x, y, nx, ny)) continue;
            if (LiveActorIn(nx, ny) != nullptr && !(nx == toX && ny == toY)) continue;
            came[index(nx, ny)] = static_cast<std::int16_t>(at);
            queue[tail++] = index(nx, ny);
        }
    }
    if (came[index(toX, toY)] == -1) return false;
    for (int at = index(toX, toY); at != index(fromX, fromY); at = came[at]) path->push_back({at % kMapSize, at / kMapSize});
    std::reverse(path->begin(), path->end());
    return true;
}

// Whether the player's box, a little widened, fits all along the line: the
// walker heads straight for the farthest such point of its path.
bool Autopilot::StraightLineClear(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY) const {
    constexpr std::int32_t kMargin = 0x0C00;
    const std::int64_t dx = std::int64_t{toX} - fromX, dy = std::int64_t{toY} - fromY;
    const std::int64_t length = std::max(std::abs(dx), std::abs(dy));
    const int samples = static_cast<int>(length / 0x2000) + 1;
    for (int i = 1; i <= samples; ++i) {
        const std::int32_t x = static_cast<std::int32_t>(fromX + dx * i / samples);
        const std::int32_t y = static_cast<std::int32_t>(fromY + dy * i / samples);
        for (auto [ox, oy] : {std::pair{0, 0}, std::pair{-kMargin, -kMargin}, std::pair{kMargin, -kMargin},
                              std::pair{-kMargin, kMargin}, std::pair{kMargin, kMargin}}) {
            if (!PlayerFits(x + ox, y + oy)) return false;
        }
    }
    return true;
}

// Turning ---------------------------------------------------------------------------------------

// The turning input that brings the facing nearest to `degrees` this frame,
// at keyboard speed at most: the game turns by whole degrees and carries the
// rest of moveX x 4 in twentieths to the next frame.
DemoRecord Autopilot::TurnTo(int degrees, DemoRecord record) const {
    const int angle = playerObject->angleDeg;
    int bestMove = 0, bestError = 1000;
    for (int m = -kTurnSpeed; m <= kTurnSpeed; ++m) {
        const int units = (turnRemainder + m * 4) / 20;
        const int error = std::abs(Wrap180(degrees - (angle - units)));
        if (error < bestError || (error == bestError && std::abs(m) < std::abs(bestMove))) bestError = error, bestMove = m;
    }
    record.moveX = static_cast<std::int8_t>(bestMove);
    return record;
}

bool Autopilot::Pressable(std::uint8_t button) const { return (lastButtons_ & button) == 0; }

// The best weapon that has ammunition, else the hand weapon.
void Autopilot::ChooseWeapon(DemoRecord* record) const {
    if (playerObject->currentState != StateOf(StateId::playerWalking)) return;
    int wanted = handWeapon;
    for (int w = progress.bestWeapon; w > handWeapon; --w) {
        if (WeaponCanFire(w)) {
            wanted = w;
            break;
        }
    }
    if (wanted != progress.weapon) record->buttons |= static_cast<std::uint8_t>(kDemoWeapon1 << wanted);
}

// Fighting ----------------------------------------------------------------------------------------

namespace {

constexpr std::int64_t kSightRange = 12 * kTileGlobal;   // enemies seen this near are fought
constexpr std::int64_t kAlertRange = 6 * kTileGlobal;    // alerted ones this near, seen or not
constexpr std::int64_t kGunRange = 6 * kTileGlobal;      // beyond this a pistol shot mostly misses
constexpr std::int64_t kStrikeRange = kTileGlobal + kTileGlobal / 2;

}  // namespace

// The nearest live enemy in a clear line that was drawn in the last frame or
// is coming for the player.
ActorObject* Autopilot::Target() const {
    ActorObject* best = nullptr;
    std::int64_t bestDistance = 0;
    for (ActorObject* actor = playerObject->nextActor; actor != nullptr; actor = actor->nextActor) {
        if ((actor->actorFlags & kActorShootable) == 0) continue;
        const std::int64_t distance = Chebyshev(actor->posX, actor->posY);
        const bool seen = (actor->actorFlags & kActorVisible) != 0 && distance <= kSightRange;
        const bool coming = (actor->actorFlags & kActorAttackMode) != 0 && distance <= kAlertRange;
        if (!(seen || coming) || !HasLineOfSight(actor)) continue;
        if (best == nullptr || distance < bestDistance) best = actor, bestDistance = distance;
    }
    return best;
}

DemoRecord Autopilot::Fight(ActorObject* target) {
    DemoRecord record;
    ChooseWeapon(&record);
    const int bearing = BearingTo(target->posX, target->posY);
    record = TurnTo(bearing, record);
    const int units = (turnRemainder + record.moveX * 4) / 20;
    const int aimError = std::abs(Wrap180(bearing - (playerObject->angleDeg - units)));

    const std::int64_t distance = Chebyshev(target->posX, target->posY);
    const bool hand = progress.weapon == handWeapon;
    const std::int64_t range = hand ? kStrikeRange : kGunRange;
    const bool walking = playerObject->currentState == StateOf(StateId::playerWalking);
    ActorObject* inAim = NearestActorInAim();
    if (walking && WeaponCanFire(progress.weapon) && aimError <= 1 && inAim != nullptr && HasLineOfSight(inAim) &&
        distance <= range && Pressable(kDemoAttack)) {
        record.buttons |= kDemoAttack;
        ++shots_;
    }
    // Closer, along a path, to a target out of reach that is not coming
    // anyway: one on guard, or any when only the hand weapon is left.
    const bool coming = (target->actorFlags & kActorAttackMode) != 0;
    if (distance > range && aimError <= 30 && (!coming || hand)) {
        std::vector<Point> path;
        if (FindPath(target->tileX, target->tileY, &path) && !path.empty()) {
            const std::uint8_t t = tileMap[path[0].x][path[0].y];
            if ((t & 0x80) == 0 || DoorOpen(t & 0x7F)) record.moveY = -kWalkSpeed;
        }
    }
    return record;
}

// Pickups on the way -----------------------------------------------------------------------------

// A useful item a few steps away, without a door between.
bool Autopilot::DetourForPickup(Point* goal) const {
    constexpr int kReach = 4;
    int bestLength = 0;
    bool found = false;
    for (const StaticObject* item = staticList; item < laststatobj; ++item) {
        if (!WorthTaking(*item)) continue;
        const int dx = std::abs(item->tileX - playerObject->tileX), dy = std::abs(item->tileY - playerObject->tileY);
        if (std::max(dx, dy) > kReach) continue;
        std::vector<Point> path;
        if (!FindPath(item->tileX, item->tileY, &path) || path.size() > kReach + 2) continue;
        bool throughDoor = false;
        for (const Point& p : path) throughDoor |= (tileMap[p.x][p.y] & 0x80) != 0;
        if (throughDoor) continue;
        if (!found || static_cast<int>(path.size()) < bestLength) {
            found = true;
            bestLength = static_cast<int>(path.size());
            *goal = {item->tileX, item->tileY};
        }
    }
    return found;
}

// The route ------------------------------------------------------------------------------------------

Autopilot::Autopilot(std::vector<RouteStep> route) : route_(std::move(route)) {}

DemoRecord Autopilot::NextRecord() {
    DemoRecord record;
    if (ActorObject* target = Target()) {
        record = Fight(target);
    } else {
        record = FollowRoute();
        ChooseWeapon(&record);
    }
    lastButtons_ = record.buttons;
    return record;
}

DemoRecord Autopilot::FollowRoute() {
    constexpr int kGiveUpFrames = 60;  // a step that makes no headway this long is dropped
    DemoRecord record;
    // Steps done without a frame of their own (a waypoint reached, a facing
    // already held) hand over to the next one at once.
    for (int guard = 0; guard < 8 && !Finished(); ++guard) {
        const RouteStep& step = route_[step_];
        const bool passing = step_ + 1 < route_.size() &&
                             (route_[step_ + 1].op == RouteStep::Op::go || route_[step_ + 1].op == RouteStep::Op::run);
        bool done = false;
        record = {};
        switch (step.op) {
        case RouteStep::Op::go:
        case RouteStep::Op::run: {
            Point pickup;
            if (DetourForPickup(&pickup)) {
                bool unused = false;
                return WalkTo(pickup.x, pickup.y, false, false, &unused);
            }
            record = WalkTo(step.a, step.b, step.op == RouteStep::Op::run, passing, &done);
            break;
        }
        case RouteStep::Op::face:
            record = TurnTo(step.a, record);
            done = playerObject->angleDeg == step.a;
            break;
        case RouteStep::Op::wait:
            done = stepFrames_ >= step.a;
            break;
        case RouteStep::Op::push:
            record = UseTile(step.a, step.b);
            // The block starts in the frame the press is played; the way on
            // opens behind it as it slides.
            done = pressed_ && stepFrames_ > pressedAt_;
            if (pressed_ && stepFrames_ == pressedAt_) ++pushes_;
            break;
        case RouteStep::Op::open: {
            const std::uint8_t t = TileInMap(step.a, step.b) ? tileMap[step.a][step.b] : 0;
            const int action = (t & 0x80) != 0 ? doorList[t & 0x7F].doorAction : doorOpen;
            // Pressing use at an open door would close it again.
            done = action == doorOpen || action == doorOpening;
            if (!done) {
                record = UseTile(step.a, step.b);
                if (pressed_ && stepFrames_ == pressedAt_) ++doors_;
            }
            break;
        }
        }
        if (stuckFrames_ > kGiveUpFrames) {
            done = true;
            ++dropped_;
        }
        if (!done) {
            ++stepFrames_;
            return record;
        }
        ++step_;
        stepFrames_ = 0;
        stuckFrames_ = 0;
        bestDistance_ = 0;
        pressed_ = false;
    }
    return record;
}

DemoRecord Autopilot::WalkTo(int tileX, int tileY, bool running, bool passing, bool* arrived) {
    DemoRecord record;
    const std::int32_t goalX = TileCentre(tileX), goalY = TileCentre(tileY);
    const std::int64_t remaining = Chebyshev(goalX, goalY);
    *arrived = remaining <= (passing ? kPassing : kArrived);
    if (*arrived) return record;

    // Headway is judged by the distance left to the goal.
    if (trackedX_ != tileX || trackedY_ != tileY) {
        trackedX_ = tileX;
        trackedY_ = tileY;
        bestDistance_ = 0;
    }
    if (bestDistance_ == 0 || remaining < bestDistance_) {
        bestDistance_ = remaining;
        stuckFrames_ = 0;
    } else if (movingWallTimer == 0) {
        ++stuckFrames_;
    }

    std::vector<Point> path;
    if (!FindPath(tileX, tileY, &path)) {
        // A sliding wall may be in the way only until it has passed.
        if (movingWallTimer == 0) ++stuckFrames_;
        return record;
    }
    // A closed door next: face it square and open it, then wait for it.
    if (!path.empty() && (tileMap[path[0].x][path[0].y] & 0x80) != 0 && !DoorOpen(tileMap[path[0].x][path[0].y] & 0x7F)) {
        const int door = tileMap[path[0].x][path[0].y] & 0x7F;
        const int dx = path[0].x - playerObject->tileX, dy = path[0].y - playerObject->tileY;
        const int facing = dx > 0 ? 0 : dx < 0 ? 180 : dy < 0 ? 90 : 270;
        record = TurnTo(facing, record);
        const int action = doorList[door].doorAction;
        if (std::abs(Wrap180(facing - playerObject->angleDeg)) <= 30 && (action == doorClosed || action == doorClosing) &&
            Pressable(kDemoUse)) {
            record.buttons |= kDemoUse;
            ++doors_;
        }
        stuckFrames_ = 0;  // waiting for a door is headway
        return record;
    }

    // Head for the farthest point of the path in a clear straight line; with
    // none in the clear (a corner or a door straight ahead, not square to
    // it), for the middle of the tile first.
    std::int32_t aimX = goalX, aimY = goalY;
    bool stopAtAim = !passing;
    if (!path.empty()) {
        int chosen = -1;
        for (std::size_t i = 0; i < path.size() && i < 5; ++i) {
            const std::uint8_t t = tileMap[path[i].x][path[i].y];
            if ((t & 0x80) != 0 && !DoorOpen(t & 0x7F)) break;
            if (StraightLineClear(playerObject->posX, playerObject->posY, TileCentre(path[i].x), TileCentre(path[i].y)))
                chosen = static_cast<int>(i);
        }
        const std::int32_t hereX = TileCentre(playerObject->tileX), hereY = TileCentre(playerObject->tileY);
        if (chosen >= 0) {
            aimX = TileCentre(path[chosen].x);
            aimY = TileCentre(path[chosen].y);
        } else if (Chebyshev(hereX, hereY) > kArrived / 2) {
            aimX = hereX;
            aimY = hereY;
            stopAtAim = true;
        } else {
            aimX = TileCentre(path[0].x);
            aimY = TileCentre(path[0].y);
        }
    }
    const int bearing = BearingTo(aimX, aimY);
    const int error = std::abs(Wrap180(bearing - playerObject->angleDeg));
    // A degree off is near enough to walk on without twitching.
    if (error > 1) record = TurnTo(bearing, record);
    if (error < 45) {
        const int speed = running ? kRunSpeed : kWalkSpeed;
        // Slow down into a point to stop at instead of overshooting it.
        const std::int64_t units = stopAtAim ? (Chebyshev(aimX, aimY) + kForwardPerUnit / 2) / kForwardPerUnit : speed;
        record.moveY = static_cast<std::int8_t>(-std::clamp<std::int64_t>(units, 1, speed));
    }
    return record;
}

// One press of use on the tile (a secret wall, a door), from beside it,
// facing it square.
DemoRecord Autopilot::UseTile(int tileX, int tileY) {
    DemoRecord record;
    if (pressed_) return record;
    const int dx = tileX - playerObject->tileX, dy = tileY - playerObject->tileY;
    if (std::abs(dx) + std::abs(dy) != 1) {
        // Not beside it yet: the first side a path leads to.
        static constexpr int kDx[4] = {1, 0, -1, 0}, kDy[4] = {0, -1, 0, 1};
        for (int d = 0; d < 4; ++d) {
            std::vector<Point> path;
            if (FindPath(tileX + kDx[d], tileY + kDy[d], &path)) {
                bool unused = false;
                return WalkTo(tileX + kDx[d], tileY + kDy[d], false, false, &unused);
            }
        }
        ++stuckFrames_;
        return record;
    }
    const int facing = dx > 0 ? 0 : dx < 0 ? 180 : dy < 0 ? 90 : 270;
    record = TurnTo(facing, record);
    if (playerObject->angleDeg == facing && Pressable(kDemoUse)) {
        record.buttons |= kDemoUse;
        pressed_ = true;
        pressedAt_ = stepFrames_;
    }
    return record;
}

}  // namespace stock
