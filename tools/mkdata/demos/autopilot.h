// The demo player: decides, frame by frame, what a player at the controls
// would press, from the world as the game left it after the last frame.
//
// It walks a route of waypoints along paths it finds through the tile map,
// opens the doors on its way and waits for them, pushes the secret walls the
// route names, turns to and shoots the enemies that come for it, and picks
// up what lies close to its way when it can use it. Everything it reads is
// the running world (world/world.h and friends); everything it does goes out
// as a demo record, so the game replaying the record does exactly the same.
//
// Owned by the demo recorder (mkdata/demos/demos.cpp), which calls NextRecord
// once before each frame it runs.
//
// Contents
//   Records ....... DemoRecord, the button bits
//   Autopilot ..... Autopilot::NextRecord, Finished, the tallies
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mkdata/demos/route.h"

struct ActorObject;

namespace stock {

// Records --------------------------------------------------------------------------
// One frame of a demo: buttons 0..7 of the control state and the turning and
// forward movement per tic.
struct DemoRecord {
    std::uint8_t buttons = 0;
    std::int8_t moveX = 0;  // positive turns right
    std::int8_t moveY = 0;  // negative moves forward
};

constexpr std::uint8_t kDemoAttack = 1 << 0;
constexpr std::uint8_t kDemoUse = 1 << 3;
constexpr std::uint8_t kDemoWeapon1 = 1 << 4;  // weapons 0..3 on bits 4..7

// Autopilot ------------------------------------------------------------------------
class Autopilot {
public:
    explicit Autopilot(std::vector<RouteStep> route);

    // The record for the next frame. The game's world must be the one the
    // last frame left.
    DemoRecord NextRecord();
    // Every step of the route is done.
    bool Finished() const { return step_ >= route_.size(); }
    std::size_t StepsLeft() const { return route_.size() - step_; }

    // What the demo showed, for the recorder's checks.
    int shotsFired() const { return shots_; }
    int doorsOpened() const { return doors_; }
    int wallsPushed() const { return pushes_; }
    int stepsDropped() const { return dropped_; }  // given up after making no headway

private:
    struct Point {
        int x, y;
    };

    DemoRecord Fight(ActorObject* target);
    DemoRecord FollowRoute();
    DemoRecord WalkTo(int tileX, int tileY, bool running, bool passing, bool* arrived);
    DemoRecord UseTile(int tileX, int tileY);
    DemoRecord TurnTo(int degrees, DemoRecord record) const;
    void ChooseWeapon(DemoRecord* record) const;
    bool Pressable(std::uint8_t button) const;

    ActorObject* Target() const;
    bool FindPath(int toX, int toY, std::vector<Point>* path) const;
    bool DetourForPickup(Point* goal) const;
    bool StraightLineClear(std::int32_t fromX, std::int32_t fromY, std::int32_t toX, std::int32_t toY) const;

    std::vector<RouteStep> route_;
    std::size_t step_ = 0;
    int stepFrames_ = 0;    // frames spent on the current step
    int stuckFrames_ = 0;   // frames without getting nearer the next point
    std::int64_t bestDistance_ = 0;  // to the goal below, the nearest yet
    int trackedX_ = -1, trackedY_ = -1;
    std::uint8_t lastButtons_ = 0;
    bool pressed_ = false;  // the current push or open step has pressed use
    int pressedAt_ = 0;     // in this frame of the step
    int shots_ = 0, doors_ = 0, pushes_ = 0, dropped_ = 0;
};

}  // namespace stock
