// The state table and the routine bindings.
//
// The rows below are the states of every kind, one per line, in StateId order;
// BuildStateTable places each row at its own id and the static_assert proves
// that every state appears exactly once, so a row typed out of order or
// forgotten does not compile.
#include "world/actorstate.h"

#include "sound/soundmanager.h"
#include "world/actors.h"
#include "world/bosses.h"
#include "world/enemies.h"
#include "world/player.h"

namespace {

using R = Routine;

// One typed line of the table. The braces in kStateRows fill the members by position, so their
// order here is the column order of the rows. sprite and tics have the same type, as do think and
// action, so two values swapped within either pair still compile and pass the table checks; such a
// slip shows only in play. The row differs from an ActorState by carrying its own id, which is
// what lets BuildStateTable verify the rows instead of trusting their order.
struct StateRow {
    // The slot the row is placed in, used while the table is built and then dropped: the finished
    // ActorState does not hold it. It must lie in 0..kNumStates-1 and occur in one row only, so
    // noState can stand under next but a row for it is not possible.
    StateId id;
    // Takes the values 0, 1 and 2 in the rows. Rows with 1 have sprite numbers eight apart, as
    // riflemanWatch at 50, riflemanPath1 at 58 and riflemanPath2 at 66, so each of them owns a
    // block of eight. The value 2 stands only on the pain rows, which own no such block:
    // riflemanPain1 is 90 and 91 already belongs to riflemanDie1. Changing a 0 to 1 therefore
    // needs eight pictures in a row from sprite on.
    std::uint8_t rotate;
    // The picture number, or the first of its block where rotate is 1. Numbers may be shared
    // between states: riflemanPath1 and riflemanPath1s both show 58, so the split step looks like
    // one, and houndJump5 shows the plain picture 99, which houndPath1 uses as the start of a
    // block. The player's rows and emptyState hold 0.
    std::int16_t sprite;
    // How long the state lasts. The rifleman's patrol cycle takes 20+5+15+20+5+15 = 80 tics and
    // his pursuit cycle 10+3+8+10+3+8 = 42, so the same pictures run almost twice as fast in a
    // chase. A 0 stands on states with no timed end, such as the watches, most of the resting
    // bodies and the player; each of those rows has itself or noState as next. The longest time,
    // 300 in runnerJump4, is too large for a byte. SetDeathPause replaces this value for a state
    // while the game runs.
    std::int16_t tics;
    // Run by StepActor during the state, as opposed to action, which belongs to its end. The short
    // states ending in "s" have none here, so a walking enemy stands still in its thinking for a
    // moment: T_Path is named for 70 of the 80 tics of a patrol cycle, T_Pursue for 36 of the 42
    // of a pursuit cycle. Giving those short states a think would make the kind cover more ground
    // at the same pictures.
    Routine think;
    // Run when the state's time is up, not when it begins. The rifleman's shot therefore comes 40
    // tics after riflemanShoot1 starts, 20 for that state and 20 for riflemanShoot2, while the
    // marksman's first comes after 6. A state that is its own next repeats its action at each end:
    // grenadierDead calls DeathReplay again every 20 tics for as long as the actor stays in it.
    // The flame has T_Flight here rather than under think, so it is moved once per 6-tic state and
    // not in each frame.
    Routine action;
    // The state that follows when the time runs out. Naming itself holds the actor in place, as
    // the resting bodies do; a ring such as riflemanPath1 to riflemanPath4 and back repeats until
    // other code changes the state. noState removes the actor: a smoke puff is gone after 4 x 3 =
    // 12 tics and a blast after 3 x 6 = 18. The player's rows also name noState, and what keeps
    // the player in the level is that their time is 0, so a positive time there would let the
    // state end and the removal apply.
    StateId next;
};

// clang-format off
constexpr StateRow kStateRows[] = {
    // {state, rotate, sprite, tics, think, action, next}
    // The player
    {playerWalking,        0,   0,   0, R::PlayerThink,       R::none,              noState},
    {playerAttacking,      0,   0,   0, R::PlayerAttackThink, R::none,              noState},

    // The frozen player of the death replay
    {emptyState,           0,   0,   0, R::none,              R::none,              noState},

    // Rifleman
    {riflemanWatch,        1,  50,   0, R::SightPlayer,       R::none,              riflemanWatch},
    {riflemanPath1,        1,  58,  20, R::T_Path,            R::none,              riflemanPath1s},
    {riflemanPath1s,       1,  58,   5, R::none,              R::none,              riflemanPath2},
    {riflemanPath2,        1,  66,  15, R::T_Path,            R::none,              riflemanPath3},
    {riflemanPath3,        1,  74,  20, R::T_Path,            R::none,              riflemanPath3s},
    {riflemanPath3s,       1,  74,   5, R::none,              R::none,              riflemanPath4},
    {riflemanPath4,        1,  82,  15, R::T_Path,            R::none,              riflemanPath1},
    {riflemanPain1,        2,  90,  10, R::none,              R::none,              riflemanPursue1},
    {riflemanPain2,        2,  94,  10, R::none,              R::none,              riflemanPursue1},
    {riflemanShoot1,       0,  96,  20, R::none,              R::none,              riflemanShoot2},
    {riflemanShoot2,       0,  97,  20, R::none,              R::FireAtPlayer,      riflemanShoot3},
    {riflemanShoot3,       0,  98,  20, R::none,              R::none,              riflemanPursue1},
    {riflemanPursue1,      1,  58,  10, R::T_Pursue,          R::none,              riflemanPursue1s},
    {riflemanPursue1s,     1,  58,   3, R::none,              R::none,              riflemanPursue2},
    {riflemanPursue2,      1,  66,   8, R::T_Pursue,          R::none,              riflemanPursue3},
    {riflemanPursue3,      1,  74,  10, R::T_Pursue,          R::none,              riflemanPursue3s},
    {riflemanPursue3s,     1,  74,   3, R::none,              R::none,              riflemanPursue4},
    {riflemanPursue4,      1,  82,   8, R::T_Pursue,          R::none,              riflemanPursue1},
    {riflemanDie1,         0,  91,  15, R::none,              R::DeathCry,          riflemanDie2},
    {riflemanDie2,         0,  92,  15, R::none,              R::none,              riflemanDie3},
    {riflemanDie3,         0,  93,  15, R::none,              R::none,              riflemanDead},
    {riflemanDead,         0,  95,   0, R::none,              R::none,              riflemanDead},

    // Striker
    {strikerWatch,         1, 238,   0, R::SightPlayer,       R::none,              strikerWatch},
    {strikerPath1,         1, 246,  20, R::T_Path,            R::none,              strikerPath1s},
    {strikerPath1s,        1, 246,   5, R::none,              R::none,              strikerPath2},
    {strikerPath2,         1, 254,  15, R::T_Path,            R::none,              strikerPath3},
    {strikerPath3,         1, 262,  20, R::T_Path,            R::none,              strikerPath3s},
    {strikerPath3s,        1, 262,   5, R::none,              R::none,              strikerPath4},
    {strikerPath4,         1, 270,  15, R::T_Path,            R::none,              strikerPath1},
    {strikerPain1,         2, 278,  10, R::none,              R::none,              strikerPursue1},
    {strikerPain2,         2, 282,  10, R::none,              R::none,              strikerPursue1},
    {strikerShoot1,        0, 285,   6, R::none,              R::none,              strikerShoot2},
    {strikerShoot2,        0, 286,  20, R::none,              R::FireAtPlayer,      strikerShoot3},
    {strikerShoot3,        0, 287,  10, R::none,              R::none,              strikerPursue1},
    {strikerPursue1,       1, 246,  10, R::T_Pursue,          R::none,              strikerPursue1s},
    {strikerPursue1s,      1, 246,   3, R::none,              R::none,              strikerPursue2},
    {strikerPursue2,       1, 254,   8, R::T_Pursue,          R::none,              strikerPursue3},
    {strikerPursue3,       1, 262,  10, R::T_Pursue,          R::none,              strikerPursue3s},
    {strikerPursue3s,      1, 262,   3, R::none,              R::none,              strikerPursue4},
    {strikerPursue4,       1, 270,   8, R::T_Pursue,          R::none,              strikerPursue1},
    {strikerDie1,          0, 279,  11, R::none,              R::DeathCry,          strikerDie2},
    {strikerDie2,          0, 280,  11, R::none,              R::none,              strikerDie3},
    {strikerDie3,          0, 281,  11, R::none,              R::none,              strikerDie4},
    {strikerDie4,          0, 283,  11, R::none,              R::none,              strikerDead},
    {strikerDead,          0, 284,   0, R::none,              R::none,              strikerDead},

    // Gunner
    {gunnerWatch,          1, 138,   0, R::SightPlayer,       R::none,              gunnerWatch},
    {gunnerPath1,          1, 146,  20, R::T_Path,            R::none,              gunnerPath1s},
    {gunnerPath1s,         1, 146,   5, R::none,              R::none,              gunnerPath2},
    {gunnerPath2,          1, 154,  15, R::T_Path,            R::none,              gunnerPath3},
    {gunnerPath3,          1, 162,  20, R::T_Path,            R::none,              gunnerPath3s},
    {gunnerPath3s,         1, 162,   5, R::none,              R::none,              gunnerPath4},
    {gunnerPath4,          1, 170,  15, R::T_Path,            R::none,              gunnerPath1},
    {gunnerPain1,          2, 178,  10, R::none,              R::none,              gunnerPursue1},
    {gunnerPain2,          2, 182,  10, R::none,              R::none,              gunnerPursue1},
    {gunnerShoot1,         0, 184,  20, R::none,              R::none,              gunnerShoot2},
    {gunnerShoot2,         0, 185,  20, R::none,              R::FireAtPlayer,      gunnerShoot3},
    {gunnerShoot3,         0, 186,  10, R::none,              R::none,              gunnerShoot4},
    {gunnerShoot4,         0, 185,  10, R::none,              R::FireAtPlayer,      gunnerShoot5},
    {gunnerShoot5,         0, 186,  10, R::none,              R::none,              gunnerShoot6},
    {gunnerShoot6,         0, 185,  10, R::none,              R::FireAtPlayer,      gunnerShoot7},
    {gunnerShoot7,         0, 186,  10, R::none,              R::none,              gunnerShoot8},
    {gunnerShoot8,         0, 185,  10, R::none,              R::FireAtPlayer,      gunnerShoot9},
    {gunnerShoot9,         0, 186,  10, R::none,              R::none,              gunnerPursue1},
    {gunnerPursue1,        1, 146,  10, R::T_Pursue,          R::none,              gunnerPursue1s},
    {gunnerPursue1s,       1, 146,   3, R::none,              R::none,              gunnerPursue2},
    {gunnerPursue2,        1, 154,   8, R::T_Pursue,          R::none,              gunnerPursue3},
    {gunnerPursue3,        1, 162,  10, R::T_Pursue,          R::none,              gunnerPursue3s},
    {gunnerPursue3s,       1, 162,   3, R::none,              R::none,              gunnerPursue4},
    {gunnerPursue4,        1, 170,   8, R::T_Pursue,          R::none,              gunnerPursue1},
    {gunnerDie1,           0, 179,  15, R::none,              R::DeathCry,          gunnerDie2},
    {gunnerDie2,           0, 180,  15, R::none,              R::none,              gunnerDie3},
    {gunnerDie3,           0, 181,  15, R::none,              R::none,              gunnerDead},
    {gunnerDead,           0, 183,   0, R::none,              R::none,              gunnerDead},

    // Marksman
    {marksmanWatch,        1, 187,   0, R::SightPlayer,       R::none,              marksmanWatch},
    {marksmanPath1,        1, 195,  20, R::T_Path,            R::none,              marksmanPath1s},
    {marksmanPath1s,       1, 195,   5, R::none,              R::none,              marksmanPath2},
    {marksmanPath2,        1, 203,  15, R::T_Path,            R::none,              marksmanPath3},
    {marksmanPath3,        1, 211,  20, R::T_Path,            R::none,              marksmanPath3s},
    {marksmanPath3s,       1, 211,   5, R::none,              R::none,              marksmanPath4},
    {marksmanPath4,        1, 219,  15, R::T_Path,            R::none,              marksmanPath1},
    {marksmanPain1,        2, 227,  10, R::none,              R::none,              marksmanPursue1},
    {marksmanPain2,        2, 231,  10, R::none,              R::none,              marksmanPursue1},
    {marksmanShoot1,       0, 234,   6, R::none,              R::FireAtPlayer,      marksmanShoot2},
    {marksmanShoot2,       0, 235,  20, R::none,              R::none,              marksmanShoot3},
    {marksmanShoot3,       0, 236,  10, R::none,              R::FireAtPlayer,      marksmanShoot4},
    {marksmanShoot4,       0, 237,  20, R::none,              R::none,              marksmanPursue1},
    {marksmanPursue1,      1, 195,  10, R::T_Pursue,          R::none,              marksmanPursue1s},
    {marksmanPursue1s,     1, 195,   3, R::none,              R::none,              marksmanPursue2},
    {marksmanPursue2,      1, 203,   8, R::T_Pursue,          R::none,              marksmanPursue3},
    {marksmanPursue3,      1, 211,  10, R::T_Pursue,          R::none,              marksmanPursue3s},
    {marksmanPursue3s,     1, 211,   3, R::none,              R::none,              marksmanPursue4},
    {marksmanPursue4,      1, 219,   8, R::T_Pursue,          R::none,              marksmanPursue1},
    {marksmanDie1,         0, 228,   7, R::none,              R::DeathCry,          marksmanDie2},
    {marksmanDie2,         0, 229,   7, R::none,              R::none,              marksmanDie3},
    {marksmanDie3,         0, 230,   7, R::none,              R::none,              marksmanDie4},
    {marksmanDie4,         0, 232,   7, R::none,              R::none,              marksmanDead},
    {marksmanDead,         0, 233,   0, R::none,              R::none,              marksmanDead},

    // Hound
    {houndPath1,           1,  99,  20, R::T_Path,            R::none,              houndPath1s},
    {houndPath1s,          1,  99,   5, R::none,              R::none,              houndPath2},
    {houndPath2,           1, 107,  15, R::T_Path,            R::none,              houndPath3},
    {houndPath3,           1, 115,  20, R::T_Path,            R::none,              houndPath3s},
    {houndPath3s,          1, 115,   5, R::none,              R::none,              houndPath4},
    {houndPath4,           1, 123,  15, R::T_Path,            R::none,              houndPath1},
    {houndJump1,           0, 135,  10, R::none,              R::none,              houndJump2},
    {houndJump2,           0, 136,  10, R::none,              R::BiteAtPlayer,      houndJump3},
    {houndJump3,           0, 137,  10, R::none,              R::none,              houndJump4},
    {houndJump4,           0, 135,  10, R::none,              R::none,              houndJump5},
    {houndJump5,           0,  99,  10, R::none,              R::none,              houndPursue1},
    {houndPursue1,         1,  99,  10, R::T_HoundPursue,     R::none,              houndPursue1s},
    {houndPursue1s,        1,  99,   3, R::none,              R::none,              houndPursue2},
    {houndPursue2,         1, 107,   8, R::T_HoundPursue,     R::none,              houndPursue3},
    {houndPursue3,         1, 115,  10, R::T_HoundPursue,     R::none,              houndPursue3s},
    {houndPursue3s,        1, 115,   3, R::none,              R::none,              houndPursue4},
    {houndPursue4,         1, 123,   8, R::T_HoundPursue,     R::none,              houndPursue1},
    {houndDie1,            0, 131,  15, R::none,              R::DeathCry,          houndDie2},
    {houndDie2,            0, 132,  15, R::none,              R::none,              houndDie3},
    {houndDie3,            0, 133,  15, R::none,              R::none,              houndDead},
    {houndDead,            0, 134,  15, R::none,              R::none,              houndDead},

    // Phantoms, four variants
    {phantom1a,            0, 288,  10, R::T_PhantomPursue,   R::none,              phantom1b},
    {phantom1b,            0, 289,  10, R::T_PhantomPursue,   R::none,              phantom1a},
    {phantom2a,            0, 292,  10, R::T_PhantomPursue,   R::none,              phantom2b},
    {phantom2b,            0, 293,  10, R::T_PhantomPursue,   R::none,              phantom2a},
    {phantom3a,            0, 290,  10, R::T_PhantomPursue,   R::none,              phantom3b},
    {phantom3b,            0, 291,  10, R::T_PhantomPursue,   R::none,              phantom3a},
    {phantom4a,            0, 294,  10, R::T_PhantomPursue,   R::none,              phantom4b},
    {phantom4b,            0, 295,  10, R::T_PhantomPursue,   R::none,              phantom4a},

    // Warlord
    {warlordWatch,         0, 296,   0, R::SightPlayer,       R::none,              warlordWatch},
    {warlordPursue1,       0, 296,  10, R::T_Pursue,          R::none,              warlordPursue1s},
    {warlordPursue1s,      0, 296,   3, R::none,              R::none,              warlordPursue2},
    {warlordPursue2,       0, 297,   8, R::T_Pursue,          R::none,              warlordPursue3},
    {warlordPursue3,       0, 298,  10, R::T_Pursue,          R::none,              warlordPursue3s},
    {warlordPursue3s,      0, 298,   3, R::none,              R::none,              warlordPursue4},
    {warlordPursue4,       0, 299,   8, R::T_Pursue,          R::none,              warlordPursue1},
    {warlordDie1,          0, 304,  15, R::none,              R::DeathCry,          warlordDie2},
    {warlordDie2,          0, 305,  15, R::none,              R::none,              warlordDie3},
    {warlordDie3,          0, 306,  15, R::none,              R::none,              warlordDead},
    {warlordDead,          0, 303,   0, R::none,              R::none,              warlordDead},
    {warlordShoot1,        0, 300,  30, R::none,              R::none,              warlordShoot2},
    {warlordShoot2,        0, 301,  10, R::none,              R::FireAtPlayer,      warlordShoot3},
    {warlordShoot3,        0, 302,  10, R::none,              R::FireAtPlayer,      warlordShoot4},
    {warlordShoot4,        0, 301,  10, R::none,              R::FireAtPlayer,      warlordShoot5},
    {warlordShoot5,        0, 302,  10, R::none,              R::FireAtPlayer,      warlordShoot6},
    {warlordShoot6,        0, 301,  10, R::none,              R::FireAtPlayer,      warlordShoot7},
    {warlordShoot7,        0, 302,  10, R::none,              R::FireAtPlayer,      warlordShoot8},
    {warlordShoot8,        0, 300,  10, R::none,              R::none,              warlordPursue1},

    // Overseer
    {overseerWatch,        0, 385,   0, R::SightPlayer,       R::none,              overseerWatch},
    {overseerPursue1,      0, 385,  10, R::T_Pursue,          R::none,              overseerPursue1s},
    {overseerPursue1s,     0, 385,   3, R::none,              R::none,              overseerPursue2},
    {overseerPursue2,      0, 386,   8, R::T_Pursue,          R::none,              overseerPursue3},
    {overseerPursue3,      0, 387,  10, R::T_Pursue,          R::none,              overseerPursue3s},
    {overseerPursue3s,     0, 387,   3, R::none,              R::none,              overseerPursue4},
    {overseerPursue4,      0, 388,   8, R::T_Pursue,          R::none,              overseerPursue1},
    {overseerDie1,         0, 393,  15, R::none,              R::DeathCry,          overseerDie2},
    {overseerDie2,         0, 394,  15, R::none,              R::none,              overseerDie3},
    {overseerDie3,         0, 395,  15, R::none,              R::none,              overseerDead},
    {overseerDead,         0, 392,   0, R::none,              R::none,              overseerDead},
    {overseerShoot1,       0, 389,  30, R::none,              R::none,              overseerShoot2},
    {overseerShoot2,       0, 390,  10, R::none,              R::FireAtPlayer,      overseerShoot3},
    {overseerShoot3,       0, 391,  10, R::none,              R::FireAtPlayer,      overseerShoot4},
    {overseerShoot4,       0, 390,  10, R::none,              R::FireAtPlayer,      overseerShoot5},
    {overseerShoot5,       0, 391,  10, R::none,              R::FireAtPlayer,      overseerShoot6},
    {overseerShoot6,       0, 390,  10, R::none,              R::FireAtPlayer,      overseerShoot7},
    {overseerShoot7,       0, 391,  10, R::none,              R::FireAtPlayer,      overseerShoot8},
    {overseerShoot8,       0, 389,  10, R::none,              R::none,              overseerPursue1},

    // Captain
    {captainWatch,         0, 488,   0, R::SightPlayer,       R::none,              captainWatch},
    {captainPursue1,       0, 488,  10, R::T_Pursue,          R::none,              captainPursue1s},
    {captainPursue1s,      0, 488,   3, R::none,              R::none,              captainPursue2},
    {captainPursue2,       0, 489,   8, R::T_Pursue,          R::none,              captainPursue3},
    {captainPursue3,       0, 490,  10, R::T_Pursue,          R::none,              captainPursue3s},
    {captainPursue3s,      0, 490,   3, R::none,              R::none,              captainPursue4},
    {captainPursue4,       0, 491,   8, R::T_Pursue,          R::none,              captainPursue1},
    {captainDie1,          0, 496,  15, R::none,              R::DeathCry,          captainDie2},
    {captainDie2,          0, 497,  15, R::none,              R::none,              captainDie3},
    {captainDie3,          0, 498,  15, R::none,              R::none,              captainDead},
    {captainDead,          0, 495,   0, R::none,              R::none,              captainDead},
    {captainShoot1,        0, 492,  30, R::none,              R::none,              captainShoot2},
    {captainShoot2,        0, 493,  10, R::none,              R::FireAtPlayer,      captainShoot3},
    {captainShoot3,        0, 494,  10, R::none,              R::FireAtPlayer,      captainShoot4},
    {captainShoot4,        0, 493,  10, R::none,              R::FireAtPlayer,      captainShoot5},
    {captainShoot5,        0, 494,  10, R::none,              R::FireAtPlayer,      captainShoot6},
    {captainShoot6,        0, 493,  10, R::none,              R::FireAtPlayer,      captainShoot7},
    {captainShoot7,        0, 494,  10, R::none,              R::FireAtPlayer,      captainShoot8},
    {captainShoot8,        0, 492,  10, R::none,              R::none,              captainPursue1},

    // Colossus
    {colossusWatch,        0, 334,   0, R::SightPlayer,       R::none,              colossusWatch},
    {colossusPursue1,      0, 334,  10, R::T_Pursue,          R::StompSound,        colossusPursue1s},
    {colossusPursue1s,     0, 334,   6, R::none,              R::none,              colossusPursue2},
    {colossusPursue2,      0, 335,   8, R::T_Pursue,          R::none,              colossusPursue3},
    {colossusPursue3,      0, 336,  10, R::T_Pursue,          R::StompSound,        colossusPursue3s},
    {colossusPursue3s,     0, 336,   6, R::none,              R::none,              colossusPursue4},
    {colossusPursue4,      0, 337,   8, R::T_Pursue,          R::none,              colossusPursue1},
    {colossusDie1,         0, 342,  10, R::none,              R::DeathCry,          colossusDie2},
    {colossusDie2,         0, 343,  10, R::none,              R::none,              colossusDie3},
    {colossusDie3,         0, 344,  10, R::none,              R::SpawnBareColossus, colossusDead},
    {colossusDead,         0, 341,   0, R::none,              R::none,              colossusDead},
    {colossusShoot1,       0, 338,  30, R::none,              R::none,              colossusShoot2},
    {colossusShoot2,       0, 339,  10, R::none,              R::FireAtPlayer,      colossusShoot3},
    {colossusShoot3,       0, 340,  10, R::none,              R::FireAtPlayer,      colossusShoot4},
    {colossusShoot4,       0, 339,  10, R::none,              R::FireAtPlayer,      colossusShoot5},
    {colossusShoot5,       0, 340,  10, R::none,              R::FireAtPlayer,      colossusShoot6},
    {colossusShoot6,       0, 339,  10, R::none,              R::FireAtPlayer,      colossusPursue1},

    // Bare colossus, the second form
    {bareColossusPursue1,  0, 345,   6, R::T_Pursue,          R::none,              bareColossusPursue1s},
    {bareColossusPursue1s, 0, 345,   4, R::none,              R::none,              bareColossusPursue2},
    {bareColossusPursue2,  0, 346,   2, R::T_Pursue,          R::none,              bareColossusPursue3},
    {bareColossusPursue3,  0, 347,   6, R::T_Pursue,          R::none,              bareColossusPursue3s},
    {bareColossusPursue3s, 0, 347,   4, R::none,              R::none,              bareColossusPursue4},
    {bareColossusPursue4,  0, 348,   2, R::T_Pursue,          R::none,              bareColossusPursue1},
    {bareColossusDie0,     0, 345,  10, R::none,              R::none,              bareColossusDie1},
    {bareColossusDie1,     0, 345,   1, R::none,              R::DeathCry,          bareColossusDie2},
    {bareColossusDie2,     0, 345,  10, R::none,              R::none,              bareColossusDie3},
    {bareColossusDie3,     0, 353,  10, R::none,              R::BareColossusCry,   bareColossusDie4},
    {bareColossusDie4,     0, 354,  10, R::none,              R::none,              bareColossusDie5},
    {bareColossusDie5,     0, 355,  10, R::none,              R::none,              bareColossusDie6},
    {bareColossusDie6,     0, 356,  10, R::none,              R::none,              bareColossusDie7},
    {bareColossusDie7,     0, 357,  10, R::none,              R::none,              bareColossusDie8},
    {bareColossusDie8,     0, 358,  10, R::none,              R::none,              bareColossusDie9},
    {bareColossusDie9,     0, 359,  10, R::none,              R::none,              bareColossusDead},
    {bareColossusDead,     0, 352,  20, R::none,              R::DeathReplay,       bareColossusDead},
    {bareColossusShoot1,   0, 349,  30, R::none,              R::none,              bareColossusShoot2},
    {bareColossusShoot2,   0, 350,  10, R::none,              R::FireAtPlayer,      bareColossusShoot3},
    {bareColossusShoot3,   0, 351,  10, R::none,              R::FireAtPlayer,      bareColossusShoot4},
    {bareColossusShoot4,   0, 350,  10, R::none,              R::FireAtPlayer,      bareColossusShoot5},
    {bareColossusShoot5,   0, 351,  10, R::none,              R::FireAtPlayer,      bareColossusShoot6},
    {bareColossusShoot6,   0, 350,  10, R::none,              R::FireAtPlayer,      bareColossusPursue1},

    // Grenadier
    {grenadierWatch,       0, 307,   0, R::SightPlayer,       R::none,              grenadierWatch},
    {grenadierPursue1,     0, 307,  10, R::T_RangedPursue,    R::none,              grenadierPursue1s},
    {grenadierPursue1s,    0, 307,   3, R::none,              R::none,              grenadierPursue2},
    {grenadierPursue2,     0, 308,   8, R::T_RangedPursue,    R::none,              grenadierPursue3},
    {grenadierPursue3,     0, 309,  10, R::T_RangedPursue,    R::none,              grenadierPursue3s},
    {grenadierPursue3s,    0, 309,   3, R::none,              R::none,              grenadierPursue4},
    {grenadierPursue4,     0, 310,   8, R::T_RangedPursue,    R::none,              grenadierPursue1},
    {grenadierDie0,        0, 307,   1, R::none,              R::none,              grenadierDie1},
    {grenadierDie1,        0, 307,  10, R::none,              R::DeathCry,          grenadierDie2},
    {grenadierDie2,        0, 307,  10, R::none,              R::none,              grenadierDie3},
    {grenadierDie3,        0, 313,  10, R::none,              R::none,              grenadierDie4},
    {grenadierDie4,        0, 314,  10, R::none,              R::none,              grenadierDie5},
    {grenadierDie5,        0, 315,  10, R::none,              R::none,              grenadierDead},
    {grenadierDead,        0, 316,  20, R::none,              R::DeathReplay,       grenadierDead},
    {grenadierShoot1,      0, 311,  30, R::none,              R::none,              grenadierShoot2},
    {grenadierShoot2,      0, 312,  10, R::none,              R::ThrowShell,        grenadierPursue1},

    // Shell
    {shellFly1,            0, 317,   6, R::T_Flight,          R::none,              shellFly2},
    {shellFly2,            0, 318,   6, R::T_Flight,          R::none,              shellFly3},
    {shellFly3,            0, 319,   6, R::T_Flight,          R::none,              shellFly4},
    {shellFly4,            0, 320,   6, R::T_Flight,          R::none,              shellFly1},

    // Rocketeer
    {rocketeerWatch,       0, 360,   0, R::SightPlayer,       R::none,              rocketeerWatch},
    {rocketeerPursue1,     0, 360,  10, R::T_RangedPursue,    R::none,              rocketeerPursue1s},
    {rocketeerPursue1s,    0, 360,   3, R::none,              R::none,              rocketeerPursue2},
    {rocketeerPursue2,     0, 361,   8, R::T_RangedPursue,    R::none,              rocketeerPursue3},
    {rocketeerPursue3,     0, 362,  10, R::T_RangedPursue,    R::none,              rocketeerPursue3s},
    {rocketeerPursue3s,    0, 362,   3, R::none,              R::none,              rocketeerPursue4},
    {rocketeerPursue4,     0, 363,   8, R::T_RangedPursue,    R::none,              rocketeerPursue1},
    {rocketeerDie0,        0, 360,   1, R::none,              R::none,              rocketeerDie1},
    {rocketeerDie1,        0, 360,   1, R::none,              R::DeathCry,          rocketeerDie2},
    {rocketeerDie2,        0, 360,  10, R::none,              R::none,              rocketeerDie3},
    {rocketeerDie3,        0, 366,  10, R::none,              R::none,              rocketeerDie4},
    {rocketeerDie4,        0, 367,  10, R::none,              R::none,              rocketeerDie5},
    {rocketeerDie5,        0, 368,  10, R::none,              R::none,              rocketeerDead},
    {rocketeerDead,        0, 369,  20, R::none,              R::DeathReplay,       rocketeerDead},
    {rocketeerShoot1,      0, 364,  30, R::none,              R::none,              rocketeerShoot2},
    {rocketeerShoot2,      0, 365,  10, R::none,              R::LaunchRocket,      rocketeerPursue1},

    // Bombardier
    {bombardierWatch,      0, 396,   0, R::SightPlayer,       R::none,              bombardierWatch},
    {bombardierPursue1,    0, 396,  10, R::T_RangedPursue,    R::none,              bombardierPursue1s},
    {bombardierPursue1s,   0, 396,   3, R::none,              R::none,              bombardierPursue2},
    {bombardierPursue2,    0, 397,   8, R::T_RangedPursue,    R::none,              bombardierPursue3},
    {bombardierPursue3,    0, 398,  10, R::T_RangedPursue,    R::none,              bombardierPursue3s},
    {bombardierPursue3s,   0, 398,   3, R::none,              R::none,              bombardierPursue4},
    {bombardierPursue4,    0, 399,   8, R::T_RangedPursue,    R::none,              bombardierPursue1},
    {bombardierDie0,       0, 396,   1, R::none,              R::none,              bombardierDie1},
    {bombardierDie1,       0, 396,   1, R::none,              R::DeathCry,          bombardierDie2},
    {bombardierDie2,       0, 396,  10, R::none,              R::none,              bombardierDie3},
    {bombardierDie3,       0, 404,  10, R::none,              R::none,              bombardierDie4},
    {bombardierDie4,       0, 405,  10, R::none,              R::none,              bombardierDie5},
    {bombardierDie5,       0, 406,  10, R::none,              R::none,              bombardierDead},
    {bombardierDead,       0, 407,  20, R::none,              R::DeathReplay,       bombardierDead},
    {bombardierShoot1,     0, 400,  30, R::none,              R::none,              bombardierShoot2},
    {bombardierShoot2,     0, 401,  10, R::none,              R::LaunchRocket,      bombardierShoot3},
    {bombardierShoot3,     0, 402,  10, R::none,              R::FireAtPlayer,      bombardierShoot4},
    {bombardierShoot4,     0, 403,  10, R::none,              R::FireAtPlayer,      bombardierShoot5},
    {bombardierShoot5,     0, 402,  10, R::none,              R::FireAtPlayer,      bombardierShoot6},
    {bombardierShoot6,     0, 403,  10, R::none,              R::FireAtPlayer,      bombardierPursue1},

    // Flamer
    {flamerWatch,          0, 321,   0, R::SightPlayer,       R::none,              flamerWatch},
    {flamerPursue1,        0, 321,  10, R::T_FlamerPursue,    R::none,              flamerPursue1s},
    {flamerPursue1s,       0, 321,   3, R::none,              R::none,              flamerPursue2},
    {flamerPursue2,        0, 322,   8, R::T_FlamerPursue,    R::none,              flamerPursue3},
    {flamerPursue3,        0, 323,  10, R::T_FlamerPursue,    R::none,              flamerPursue3s},
    {flamerPursue3s,       0, 323,   3, R::none,              R::none,              flamerPursue4},
    {flamerPursue4,        0, 324,   8, R::T_FlamerPursue,    R::none,              flamerPursue1},
    {flamerDie1,           0, 328,  10, R::none,              R::DeathCry,          flamerDie2},
    {flamerDie2,           0, 329,  10, R::none,              R::none,              flamerDie3},
    {flamerDie3,           0, 330,  10, R::none,              R::none,              flamerDie4},
    {flamerDie4,           0, 331,  10, R::none,              R::none,              flamerDie5},
    {flamerDie5,           0, 332,  10, R::none,              R::none,              flamerDead},
    {flamerDead,           0, 333,   0, R::none,              R::none,              flamerDead},
    {flamerShoot1,         0, 325,   8, R::none,              R::LaunchFlame,       flamerShoot2},
    {flamerShoot2,         0, 325,   8, R::none,              R::LaunchFlame,       flamerShoot3},
    {flamerShoot3,         0, 325,   8, R::none,              R::LaunchFlame,       flamerShoot4},
    {flamerShoot4,         0, 325,   8, R::none,              R::LaunchFlame,       flamerShoot5},
    {flamerShoot5,         0, 325,   8, R::none,              R::LaunchFlame,       flamerShoot6},
    {flamerShoot6,         0, 325,   8, R::none,              R::LaunchFlame,       flamerShoot7},
    {flamerShoot7,         0, 325,   8, R::none,              R::LaunchFlame,       flamerShoot8},
    {flamerShoot8,         0, 325,   8, R::none,              R::LaunchFlame,       flamerShoot9},
    {flamerShoot9,         0, 325,   8, R::none,              R::none,              flamerPursue1},

    // Flame
    {flameFly1,            0, 326,   6, R::none,              R::T_Flight,          flameFly2},
    {flameFly2,            0, 327,   6, R::none,              R::T_Flight,          flameFly1},

    // Rocket
    {rocketFly,            1, 370,   3, R::T_Flight,          R::EmitSmokePuff,     rocketFly},

    // Smoke puff
    {smoke1,               0, 378,   3, R::none,              R::none,              smoke2},
    {smoke2,               0, 379,   3, R::none,              R::none,              smoke3},
    {smoke3,               0, 380,   3, R::none,              R::none,              smoke4},
    {smoke4,               0, 381,   3, R::none,              R::none,              noState},

    // Rocket blast
    {blast1,               0, 382,   6, R::none,              R::none,              blast2},
    {blast2,               0, 383,   6, R::none,              R::none,              blast3},
    {blast3,               0, 384,   6, R::none,              R::none,              noState},

    // Runner
    {runnerRun1,           0, 408,  12, R::T_Runner,          R::none,              runnerRun1s},
    {runnerRun1s,          0, 408,   3, R::none,              R::none,              runnerRun2},
    {runnerRun2,           0, 409,   8, R::T_Runner,          R::none,              runnerRun3},
    {runnerRun3,           0, 410,  12, R::T_Runner,          R::none,              runnerRun3s},
    {runnerRun3s,          0, 410,   3, R::none,              R::none,              runnerRun4},
    {runnerRun4,           0, 411,   8, R::T_Runner,          R::none,              runnerRun1},
    {runnerJump1,          0, 412,  14, R::RunnerStride,      R::none,              runnerJump2},
    {runnerJump2,          0, 413,  14, R::RunnerStride,      R::RunnerShout,       runnerJump3},
    {runnerJump3,          0, 414,  14, R::RunnerStride,      R::none,              runnerJump4},
    {runnerJump4,          0, 415, 300, R::none,              R::RunnerFinish,      runnerJump4},
};
// clang-format on

struct BuiltTable {
    // Indexed by StateId, so states[riflemanShoot1] is that state whatever line its row stands on.
    // The braces give every slot a defined value before the first row is placed, which the
    // evaluation at compile time relies on when a table is handed back half filled.
    std::array<ActorState, kNumStates> states{};
    // Starts false and is set in one place, after both passes of BuildStateTable have succeeded.
    // An early return needs no error code of its own: leaving this untouched is the report, and
    // the static_assert below turns it into a failed build.
    bool complete = false;
};

// Works in two passes. The first checks each row and places it at its id, giving up at the first
// bad one; the second looks for ids that no row claimed. Failure is a plain return with complete
// still false, so the function remains a valid constant expression and the static_assert can
// report the problem with a readable message. Since it runs in the compiler, none of these checks
// costs anything in the game.
constexpr BuiltTable BuildStateTable() {
    // The result is filled in place and returned from every exit. After a failure it holds only
    // the rows placed so far, which is harmless because the static_assert stops the build before
    // such a table can be used.
    BuiltTable built;
    // Kept apart from the states because the content of a slot cannot tell whether it was filled:
    // the row of emptyState is made of zeros, none and noState, and looks much like a slot that
    // was never written. One flag per id also serves both passes, against duplicates in the first
    // and against gaps in the second.
    std::array<bool, kNumStates> seen{};
    // Each row goes to the slot of its own id, so the order of the lines has no influence on the
    // result. Keeping them in StateId order is for the reader, who can then compare the table with
    // the enumeration.
    for (const StateRow& row : kStateRows) {
        // Converted before the range has been checked, so a negative id would become a huge index
        // here. That does no damage, because the value is not used to reach an element until the
        // tests on row.id itself have passed.
        const auto index = static_cast<std::size_t>(row.id);
        // The order of the three tests matters: || stops at the first true one, so seen[index] is
        // read only for an id inside the table. The last test catches a state listed twice. With a
        // copied line that still says strikerWatch, the second occurrence finds its flag set and
        // the build fails, where otherwise the later row would silently replace the earlier.
        if (row.id < 0 || row.id >= kNumStates || seen[index]) return built;
        // The lower bound is noState and not 0, since ending without a successor is legal, as in
        // smoke4 and blast3. Only the range is tested: a rifleman state that leads to
        // strikerPursue1 would pass, so keeping a chain within its kind is up to whoever edits the
        // rows.
        if (row.next < noState || row.next >= kNumStates) return built;
        // Set only once the id and the link have both been accepted, so a true flag means that the
        // slot is being filled by a sound row.
        seen[index] = true;
        // Filled by position, so this list must follow the order of ActorState's members. A member
        // added to ActorState needs a column in StateRow, a value in the rows and an entry here.
        // The id is left out because the index now stands for it.
        built.states[index] = {row.rotate, row.sprite, row.tics, row.think, row.action, row.next};
    }
    // Finds the forgotten states, which the first pass cannot see because it looks only at rows
    // that exist. If an id is added to StateId without a row, kNumStates grows with the
    // enumeration, the new flag stays false and the build stops here.
    for (bool present : seen) {
        // One gap is enough to reject the table. Without this test the slot would keep its initial
        // value, and an actor put in that state would run on a state nobody wrote.
        if (!present) return built;
    }
    // Reached only when every id from 0 to kNumStates-1 has been claimed once and every next is
    // either noState or an id in that range. Any new check on the rows belongs before this line,
    // or the static_assert will not notice its failure.
    built.complete = true;
    // Returned by value as a constant; kBuiltTable keeps this copy and actorStates takes a second
    // one from it.
    return built;
}

// Declaring it constexpr forces the build into the compiler, which the static_assert needs in
// order to read complete. This copy can never change, so it still holds the times as typed after
// SetDeathPause has altered the working table.
constexpr BuiltTable kBuiltTable = BuildStateTable();
// Fails for any of four causes: an id out of range, an id used twice, an id without a row, or a
// next out of range. The message names only the rows, so when each state does have its one row,
// look at the last column for a bad link.
static_assert(kBuiltTable.complete, "every state has exactly one row");
// Follows from the check above, since no gaps and no duplicates leave exactly kNumStates rows, but
// it helps to tell failures apart. If both fail, a row is missing or there is one too many. If
// only the first fails, the count is right and the fault lies in a row: strikerPain1 typed twice
// in place of strikerPain2 keeps the count but leaves strikerPain2 unclaimed.
static_assert(std::size(kStateRows) == kNumStates);

}  // namespace

// The working table, indexed by StateId. It is a separate copy and not const because SetDeathPause
// writes into it. All actors in a state share its entry, so a change made here reaches every one
// of them and lasts until it is overwritten. Its initial value is a constant, so it is filled
// before any start-up code runs and the order in which source files are initialised does not
// matter.
std::array<ActorState, kNumStates> actorStates = kBuiltTable.states;

// Routine bodies arrive with the behaviours that own them; until then a state
// naming a routine without a body just holds its frame.
const std::array<ActorRoutine, static_cast<int>(Routine::count)> routineTable = {
    nullptr,  // none
    PlayerThink,
    PlayerAttackThink,
    [](ActorObject* actor) { SightPlayer(actor); },  // as a think its answer is not used
    T_Path,
    T_Pursue,
    T_HoundPursue,
    T_PhantomPursue,
    T_RangedPursue,
    T_FlamerPursue,
    T_Flight,
    T_Runner,
    RunnerStride,
    FireAtPlayer,
    BiteAtPlayer,
    DeathCry,
    ThrowShell,
    LaunchRocket,
    LaunchFlame,
    EmitSmokePuff,
    SpawnBareColossus,
    StompSound,
    BareColossusCry,
    DeathReplay,
    RunnerShout,
    RunnerFinish,
};

// Sets the length of one state to suit the current sound setting, by writing into the shared table
// and not into an actor. The id is handed to StateOf as it comes, so the caller must pass a real
// state and not noState. digiMode is read at the moment of the call: if the sound mode changes
// later, the old time stays in place until this is called again.
void SetDeathPause(StateId pauseState) {
    // Replaces whatever time the row gave, in both cases, so the typed value no longer counts once
    // this has run. For grenadierDie2, typed as 10, the way from grenadierDie0 to grenadierDead
    // would change from 1+10+10+10+10+10 = 51 tics to 181 with a nonzero digiMode, or to 46 with
    // zero. Writing the short time explicitly also undoes an earlier 140 when the mode has since
    // gone back to zero.
    StateOf(pauseState)->tics = digiMode != 0 ? 140 : 5;
}
