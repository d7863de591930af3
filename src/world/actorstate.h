// What drives every actor: the ActorState record, the one table of all
// states, the names of the routines the states call, and the numbering of
// actor kinds.
//
// Each actor points at its current entry of `actorStates`. StateId names every
// entry in table order; saved games store an actor's state as its distance in
// that order from playerWalking or riflemanWatch, so the order is part of the
// save format. A state names its think and action as a Routine, and
// `routineTable` binds each name to the function that runs it: giving a
// routine its body is one line there. The table is constant except for four
// death pauses that the boss spawners set for the sound mode in use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct ActorObject;

// The value stored in ActorObject.actorKind. Saved games hold these numbers;
// 0 and 21..28 belong to no actor.
enum class ActorKind : std::int32_t {
    player = 1,
    inert = 2,  // corpse decoration, smoke puff: only animates
    rifleman = 3,
    striker = 4,
    gunner = 5,
    hound = 6,
    warlord = 7,
    grenadier = 8,
    flamer = 9,
    colossus = 10,
    marksman = 11,
    shell = 12,
    flame = 13,
    runner = 14,
    phantom = 15,
    bareColossus = 16,
    overseer = 17,
    rocketeer = 18,
    bombardier = 19,
    rocket = 20,
    captain = 29,
};

// The think and action routines that states name.
enum class Routine : std::uint8_t {
    none,
    PlayerThink, PlayerAttackThink,
    SightPlayer, T_Path, T_Pursue, T_HoundPursue, T_PhantomPursue,
    T_RangedPursue, T_FlamerPursue, T_Flight, T_Runner, RunnerStride,
    FireAtPlayer, BiteAtPlayer, DeathCry,
    ThrowShell, LaunchRocket, LaunchFlame, EmitSmokePuff,
    SpawnBareColossus, StompSound, BareColossusCry, DeathReplay,
    RunnerShout, RunnerFinish,
    count
};

using ActorRoutine = void (*)(ActorObject* actor);

// Every state of every kind, in table order.
enum StateId : std::int16_t {
    noState = -1,  // "none" as a next state: the actor is removed

    // The player
    playerWalking, playerAttacking,

    // The frozen player of the death replay
    emptyState,

    // Rifleman
    riflemanWatch, riflemanPath1, riflemanPath1s, riflemanPath2, riflemanPath3, riflemanPath3s,
    riflemanPath4, riflemanPain1, riflemanPain2, riflemanShoot1, riflemanShoot2, riflemanShoot3,
    riflemanPursue1, riflemanPursue1s, riflemanPursue2, riflemanPursue3, riflemanPursue3s,
    riflemanPursue4, riflemanDie1, riflemanDie2, riflemanDie3, riflemanDead,

    // Striker
    strikerWatch, strikerPath1, strikerPath1s, strikerPath2, strikerPath3, strikerPath3s,
    strikerPath4, strikerPain1, strikerPain2, strikerShoot1, strikerShoot2, strikerShoot3,
    strikerPursue1, strikerPursue1s, strikerPursue2, strikerPursue3, strikerPursue3s,
    strikerPursue4, strikerDie1, strikerDie2, strikerDie3, strikerDie4, strikerDead,

    // Gunner
    gunnerWatch, gunnerPath1, gunnerPath1s, gunnerPath2, gunnerPath3, gunnerPath3s, gunnerPath4,
    gunnerPain1, gunnerPain2, gunnerShoot1, gunnerShoot2, gunnerShoot3, gunnerShoot4, gunnerShoot5,
    gunnerShoot6, gunnerShoot7, gunnerShoot8, gunnerShoot9, gunnerPursue1, gunnerPursue1s,
    gunnerPursue2, gunnerPursue3, gunnerPursue3s, gunnerPursue4, gunnerDie1, gunnerDie2, gunnerDie3,
    gunnerDead,

    // Marksman
    marksmanWatch, marksmanPath1, marksmanPath1s, marksmanPath2, marksmanPath3, marksmanPath3s,
    marksmanPath4, marksmanPain1, marksmanPain2, marksmanShoot1, marksmanShoot2, marksmanShoot3,
    marksmanShoot4, marksmanPursue1, marksmanPursue1s, marksmanPursue2, marksmanPursue3,
    marksmanPursue3s, marksmanPursue4, marksmanDie1, marksmanDie2, marksmanDie3, marksmanDie4,
    marksmanDead,

    // Hound
    houndPath1, houndPath1s, houndPath2, houndPath3, houndPath3s, houndPath4, houndJump1,
    houndJump2, houndJump3, houndJump4, houndJump5, houndPursue1, houndPursue1s, houndPursue2,
    houndPursue3, houndPursue3s, houndPursue4, houndDie1, houndDie2, houndDie3, houndDead,

    // Phantoms, four variants
    phantom1a, phantom1b, phantom2a, phantom2b, phantom3a, phantom3b, phantom4a, phantom4b,

    // Warlord
    warlordWatch, warlordPursue1, warlordPursue1s, warlordPursue2, warlordPursue3, warlordPursue3s,
    warlordPursue4, warlordDie1, warlordDie2, warlordDie3, warlordDead, warlordShoot1,
    warlordShoot2, warlordShoot3, warlordShoot4, warlordShoot5, warlordShoot6, warlordShoot7,
    warlordShoot8,

    // Overseer
    overseerWatch, overseerPursue1, overseerPursue1s, overseerPursue2, overseerPursue3,
    overseerPursue3s, overseerPursue4, overseerDie1, overseerDie2, overseerDie3, overseerDead,
    overseerShoot1, overseerShoot2, overseerShoot3, overseerShoot4, overseerShoot5, overseerShoot6,
    overseerShoot7, overseerShoot8,

    // Captain
    captainWatch, captainPursue1, captainPursue1s, captainPursue2, captainPursue3, captainPursue3s,
    captainPursue4, captainDie1, captainDie2, captainDie3, captainDead, captainShoot1,
    captainShoot2, captainShoot3, captainShoot4, captainShoot5, captainShoot6, captainShoot7,
    captainShoot8,

    // Colossus
    colossusWatch, colossusPursue1, colossusPursue1s, colossusPursue2, colossusPursue3,
    colossusPursue3s, colossusPursue4, colossusDie1, colossusDie2, colossusDie3, colossusDead,
    colossusShoot1, colossusShoot2, colossusShoot3, colossusShoot4, colossusShoot5, colossusShoot6,

    // Bare colossus, the second form
    bareColossusPursue1, bareColossusPursue1s, bareColossusPursue2, bareColossusPursue3,
    bareColossusPursue3s, bareColossusPursue4, bareColossusDie0, bareColossusDie1, bareColossusDie2,
    bareColossusDie3, bareColossusDie4, bareColossusDie5, bareColossusDie6, bareColossusDie7,
    bareColossusDie8, bareColossusDie9, bareColossusDead, bareColossusShoot1, bareColossusShoot2,
    bareColossusShoot3, bareColossusShoot4, bareColossusShoot5, bareColossusShoot6,

    // Grenadier
    grenadierWatch, grenadierPursue1, grenadierPursue1s, grenadierPursue2, grenadierPursue3,
    grenadierPursue3s, grenadierPursue4, grenadierDie0, grenadierDie1, grenadierDie2, grenadierDie3,
    grenadierDie4, grenadierDie5, grenadierDead, grenadierShoot1, grenadierShoot2,

    // Shell
    shellFly1, shellFly2, shellFly3, shellFly4,

    // Rocketeer
    rocketeerWatch, rocketeerPursue1, rocketeerPursue1s, rocketeerPursue2, rocketeerPursue3,
    rocketeerPursue3s, rocketeerPursue4, rocketeerDie0, rocketeerDie1, rocketeerDie2, rocketeerDie3,
    rocketeerDie4, rocketeerDie5, rocketeerDead, rocketeerShoot1, rocketeerShoot2,

    // Bombardier
    bombardierWatch, bombardierPursue1, bombardierPursue1s, bombardierPursue2, bombardierPursue3,
    bombardierPursue3s, bombardierPursue4, bombardierDie0, bombardierDie1, bombardierDie2,
    bombardierDie3, bombardierDie4, bombardierDie5, bombardierDead, bombardierShoot1,
    bombardierShoot2, bombardierShoot3, bombardierShoot4, bombardierShoot5, bombardierShoot6,

    // Flamer
    flamerWatch, flamerPursue1, flamerPursue1s, flamerPursue2, flamerPursue3, flamerPursue3s,
    flamerPursue4, flamerDie1, flamerDie2, flamerDie3, flamerDie4, flamerDie5, flamerDead,
    flamerShoot1, flamerShoot2, flamerShoot3, flamerShoot4, flamerShoot5, flamerShoot6,
    flamerShoot7, flamerShoot8, flamerShoot9,

    // Flame
    flameFly1, flameFly2,

    // Rocket
    rocketFly,

    // Smoke puff
    smoke1, smoke2, smoke3, smoke4,

    // Rocket blast
    blast1, blast2, blast3,

    // Runner
    runnerRun1, runnerRun1s, runnerRun2, runnerRun3, runnerRun3s, runnerRun4, runnerJump1,
    runnerJump2, runnerJump3, runnerJump4,

    kNumStates
};

struct ActorState {
    std::uint8_t rotate;  // 0 one view, 1 eight views by viewing angle, 2 pain (one view)
    std::int16_t sprite;
    std::int16_t tics;  // 0: lasts until a routine replaces it; only the think runs
    Routine think;      // every frame while in the state
    Routine action;     // once, when the state's time runs out
    StateId next;
};

extern std::array<ActorState, kNumStates> actorStates;

// The function behind each routine name; null only for `none`, where the
// state simply does nothing at that point.
extern const std::array<ActorRoutine, static_cast<int>(Routine::count)> routineTable;

inline ActorState* StateOf(StateId id) { return &actorStates[static_cast<std::size_t>(id)]; }
inline StateId StateIdOf(const ActorState* state) {
    return static_cast<StateId>(state - actorStates.data());
}
inline ActorRoutine RoutineOf(Routine routine) { return routineTable[static_cast<std::size_t>(routine)]; }

// Sets one of the four death pauses (grenadierDie2, rocketeerDie2,
// bombardierDie2, bareColossusDie2) to 140 tics with digitized sound on, else
// 5, so that the boss's digitized death cry has time to play.
void SetDeathPause(StateId pauseState);
