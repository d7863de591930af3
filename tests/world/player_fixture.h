// Small levels with the player in them, and frames of play driven from a
// control state the test writes, for the tests of the player's movement, use
// command and weapons.
//
// The level is drawn with worldtest::LevelTest's legend; the player starts on
// a given tile and facing (object codes 19..22). Frame() does what the play
// loop does around the actors: the previous buttons, the new control state,
// doors, the push-wall, then every actor stepped in list order.
#pragma once

#include <cstring>
#include <initializer_list>
#include <vector>

#include "base/random.h"
#include "frame/playloop.h"
#include "platform/input.h"
#include "render/view.h"
#include "world/actors.h"
#include "world/doors.h"
#include "world/level_fixture.h"
#include "world/player.h"
#include "world/pushwall.h"
#include "world/world.h"

namespace playertest {

enum Facing { faceNorth = 0, faceEast = 1, faceSouth = 2, faceWest = 3 };

// The aiming window of a 304-column view.
constexpr int kAimCentre = 151;
constexpr int kAimHalfWidth = 30;

struct Controls {
    std::vector<int> buttons = {};
    std::int32_t moveX = 0;
    std::int32_t moveY = 0;
};

class PlayerTest : public worldtest::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        std::memset(buttonsDown, 0, sizeof buttonsDown);
        std::memset(buttonsPrev, 0, sizeof buttonsPrev);
        moveX = 0;
        moveY = 0;
        turnRemainder = 0;
        faceTimer = 0;  // the face's random draws start alike in every test
        playerStride = 0;
        noiseHeard = false;
        randomIndex = 0;
        ResetFlashes();
        BuildTrigTables();
        viewCentreX = kAimCentre;
        aimHalfWidth = kAimHalfWidth;
        // What a new game starts with.
        progress.health = 100;
        progress.ammo = 8;
        progress.lives = 3;
        progress.nextExtraLife = 40000;
        progress.difficulty = 2;
        progress.bestWeapon = 1;
        progress.weapon = 1;
        progress.chosenWeapon = 1;
    }

    // Draws the rows (top-left glyph on tile (1, 1)) and builds the level with
    // the player on (x, y).
    static void BuildWithPlayer(std::initializer_list<const char*> rows, int x, int y, Facing facing) {
        DrawWalls(rows);
        PutObject(x, y, static_cast<std::uint16_t>(19 + facing));
        Build();
    }

    static ActorObject& Player() { return *playerObject; }

    // One frame of `tics` tics with these controls held.
    static void Frame(const Controls& controls, int tics = 1) {
        frameTics = tics;
        std::memcpy(buttonsPrev, buttonsDown, sizeof buttonsPrev);
        std::memset(buttonsDown, 0, sizeof buttonsDown);
        for (int button : controls.buttons) buttonsDown[button] = true;
        moveX = controls.moveX;
        moveY = controls.moveY;
        noiseHeard = false;
        AdvanceDoors();
        AdvancePushWall();
        for (ActorObject* actor = playerObject; actor != nullptr; actor = actor->nextActor) StepActor(actor);
    }

    static void Frames(int count, const Controls& controls, int tics = 1) {
        for (int i = 0; i < count; ++i) Frame(controls, tics);
    }

    // A shootable, alerted actor standing on tile (x, y), drawn in the last
    // frame at the centre of the aim with the given view depth.
    static ActorObject* TargetAt(int x, int y, std::int32_t depth = 0x20000, std::int16_t hitPoints = 1000) {
        ActorObject* actor = GetNewActor();
        actor->actorKind = ActorKind::rifleman;
        actor->currentState = StateOf(emptyState);  // holds still: no think, no time-out
        actor->posX = TileCentre(x);
        actor->posY = TileCentre(y);
        actor->tileX = static_cast<std::uint16_t>(x);
        actor->tileY = static_cast<std::uint16_t>(y);
        actor->actorFlags = kActorShootable | kActorVisible | kActorAttackMode;
        actor->screenX = kAimCentre;
        actor->viewDepth = depth;
        actor->hitPoints = hitPoints;
        actorMap[x][y] = ActorCellOf(actor);
        return actor;
    }

    // Sets the random index so that the next US_RandomByte returns a value
    // that passes `wanted`.
    template <typename Wanted>
    static int PrimeRandom(Wanted wanted) {
        for (int i = 0; i < 256; ++i) {
            if (wanted(randomTable[(i + 1) & 255])) {
                randomIndex = i;
                return randomTable[(i + 1) & 255];
            }
        }
        ADD_FAILURE() << "no such random byte";
        return -1;
    }
};

}  // namespace playertest
