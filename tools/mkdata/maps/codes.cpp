// The object-plane dispatch as the level set-up applies it, for the tools
// that write and check the stock maps. It follows the game's table code for
// code; the kinds of the item table are the game's too (the checker needs
// to know what blocks, what is a key and what counts as treasure).
#include "mkdata/maps/codes.h"

namespace stock::codes {

// sprite, kind for entries 0..99.
const std::array<ItemEntry, 100> kItems = {{
    {436, 13}, {437, 14}, {438, 15}, {439, 16}, {440, 17}, {441, 18}, {442, 19}, {443, 20}, {444, 29}, {445, 21},
    {446, 0},  {447, 0},  {448, 1},  {449, 1},  {450, 1},  {451, 1},  {452, 1},  {453, 0},  {2, 0},    {3, 1},
    {476, 32}, {5, 1},    {6, 0},    {7, 1},    {8, 3},    {9, 1},    {10, 1},   {11, 0},   {12, 1},   {13, 1},
    {14, 1},   {15, 1},   {16, 0},   {17, 0},   {18, 1},   {19, 1},   {20, 1},   {21, 0},   {22, 5},   {23, 6},
    {24, 1},   {25, 0},   {26, 27},  {27, 4},   {28, 22},  {29, 25},  {30, 26},  {31, 9},   {32, 10},  {33, 11},
    {34, 12},  {35, 28},  {36, 2},   {37, 1},   {38, 1},   {39, 1},   {40, 2},   {41, 1},   {42, 1},   {43, 0},
    {44, 0},   {45, 0},   {46, 0},   {47, 1},   {48, 1},   {49, 0},   {28, 23},  {454, 1},  {455, 1},  {456, 24},
    {457, 1},  {458, 1},  {459, 1},  {460, 1},  {461, 1},  {462, 1},  {463, 1},  {464, 0},  {465, 7},  {466, 8},
    {467, 1},  {468, 1},  {469, 1},  {470, 1},  {471, 1},  {472, 1},  {473, 1},  {474, 0},  {475, 1},  {4, 1},
    {481, 1},  {482, 1},  {480, 1},  {483, 1},  {484, 1},  {485, 1},  {486, 1},  {487, 1},  {499, 1},  {500, 1},
}};

bool IsBlockingKind(int kind) { return kind == 1 || kind == 32; }
// Kind 28 sits apart from the run 9..21 but counts as treasure too; it is the kind of entry 51,
// the extra life.
bool IsTreasureKind(int kind) { return (kind >= 9 && kind <= 21) || kind == 28; }
bool IsFoodKind(int kind) { return kind == 3 || kind == 4 || kind == 27; }
bool IsAmmoKind(int kind) { return kind == 22 || kind == 23 || kind == 24 || kind == 29; }
bool IsKeyKind(int kind) { return kind >= 5 && kind <= 8; }

// The five kinds here are the soldier types of kSoldierCodes plus 3, the same sum DecodeObject
// uses, so a new soldier type has to be added in both places.
bool IsOrdinaryEnemyKind(int kind) {
    return kind == kKindRifleman || kind == kKindStriker || kind == kKindGunner || kind == kKindHound ||
           kind == kKindMarksman;
}
bool HasDeathReplay(int kind) {
    // The colossus replays through its second form, which it always leaves.
    return kind == kKindGrenadier || kind == kKindRocketeer || kind == kKindBombardier || kind == kKindColossus;
}
bool DropsKey(int kind) { return kind == kKindWarlord || kind == kKindOverseer; }

namespace {

// First code of each soldier type's block of four facings, by tier, for the
// standing and the patrolling spawners (0: no such code).
struct SoldierCodes {
    Soldier type;
    // Indexed by Tier, so the three columns must stay in the order All, Medium, Hard.
    std::uint16_t standing[3];
    std::uint16_t patrolling[3];
};
// Each number opens a block of four codes, one per facing, and the blocks must not overlap,
// because DecodeObject takes the first block that contains a code. The hound has no standing
// codes, hence its zeros.
constexpr SoldierCodes kSoldierCodes[] = {
    {Soldier::Rifleman, {108, 144, 180}, {112, 148, 184}},
    {Soldier::Striker,  {116, 152, 188}, {120, 156, 192}},
    {Soldier::Gunner,   {126, 162, 198}, {130, 166, 202}},
    {Soldier::Hound,    {0, 0, 0},       {138, 174, 210}},
    {Soldier::Marksman, {216, 234, 252}, {220, 238, 256}},
};

// Gives null for a type without a row; both makers below turn that into code 0.
const SoldierCodes* CodesOf(Soldier type) {
    for (const SoldierCodes& c : kSoldierCodes)
        if (c.type == type) return &c;
    return nullptr;
}

// Lowest difficulty at which each tier appears, indexed by Tier: All from 0, Medium from 2, Hard
// at 3.
constexpr int kMinimumDifficulty[3] = {0, 2, 3};

}  // namespace

// Adds the facing to the first code of the block: a medium striker facing west is 152 + 2 = 154.
// The mask keeps the facing in 0..3, so a stray value cannot spill into the next block.
std::uint16_t StandingCode(Soldier type, Tier tier, int facing) {
    const SoldierCodes* c = CodesOf(type);
    std::uint16_t first = c ? c->standing[static_cast<int>(tier)] : 0;
    // The zero test comes before the facing is added; otherwise a standing hound facing north
    // would come out as code 1, which is a static.
    return first == 0 ? 0 : static_cast<std::uint16_t>(first + (facing & 3));
}

// Works like StandingCode on the patrolling column, where the hound does have codes: a hard one
// facing south is 210 + 3 = 213.
std::uint16_t PatrollingCode(Soldier type, Tier tier, int facing) {
    const SoldierCodes* c = CodesOf(type);
    std::uint16_t first = c ? c->patrolling[static_cast<int>(tier)] : 0;
    return first == 0 ? 0 : static_cast<std::uint16_t>(first + (facing & 3));
}

// The inverse of the static branches of DecodeObject, so the offsets of the two must change
// together. Entry 47 becomes code 52, and 52 - 5 decodes to 47 again. The entries are split into
// runs because other objects occupy the codes between them.
std::uint16_t StaticCode(int entry) {
    if (entry >= 0 && entry <= 17) return static_cast<std::uint16_t>(entry + 1);
    if (entry >= 18 && entry <= 67) return static_cast<std::uint16_t>(entry + 5);
    if (entry >= 68 && entry <= 81) return static_cast<std::uint16_t>(entry + 8);
    if (entry >= 82 && entry <= 89) return static_cast<std::uint16_t>(entry + 18);
    if (entry >= 90 && entry <= 93) return static_cast<std::uint16_t>(entry + 138);
    if (entry >= 94 && entry <= 97) return static_cast<std::uint16_t>(entry + 148);
    if (entry == 98 || entry == 99) return static_cast<std::uint16_t>(entry + 36);
    // An entry outside 0..99 gives the code of an empty tile, so a wrong entry places nothing and
    // raises no error.
    return 0;
}

// Tests the fixed codes and ranges first, then the bosses, then the soldier blocks; whatever falls
// through is Invalid. Only codes 232 and 233, the bosses and the soldiers look at the difficulty.
ObjectEffect DecodeObject(std::uint16_t code, int difficulty) {
    using T = ObjectEffect::Type;
    ObjectEffect e;
    // Fills in the shared result and returns a copy of it, so each static range below needs only
    // its own offset.
    auto statik = [&](int entry) {
        e.type = T::Static;
        e.entry = entry;
        return e;
    };
    if (code == 0) return e;
    if (code >= 1 && code <= 18) return statik(code - 1);
    if (code >= 19 && code <= 22) {
        e.type = T::Start;
        // Start facings count clockwise from north, unlike the four-way facings of enemies, which
        // count from east the other way round.
        e.facing = code - 19;
        return e;
    }
    // The four start codes interrupt the statics, so the offset grows from 1 to 5: code 18 is
    // entry 17 and code 23 is entry 18.
    if (code >= 23 && code <= 72) return statik(code - 5);
    // Code 75 gives entry 67, as code 72 does; StaticCode writes 72 for it.
    if (code >= 75 && code <= 89) return statik(code - 8);
    if (code >= 90 && code <= 97) {
        e.type = T::TurnMarker;
        e.facing = code - 90;
        return e;
    }
    if (code == kPushWall) {
        e.type = T::PushWall;
        return e;
    }
    if (code == kExitMarker) {
        e.type = T::ExitMarker;
        return e;
    }
    if (code >= 100 && code <= 107) return statik(code - 18);
    if (code == 134 || code == 135) return statik(code - 36);
    if (code >= 228 && code <= 231) return statik(code - 138);
    // This code and the next place an item that depends on the difficulty: entry 80 on the lower
    // ones, entry 93 from 2 (here) or 3 (next line) upwards. Both entries are blocking, so the
    // tile is blocked either way. StaticCode never produces these two codes.
    if (code == 232) return statik(difficulty >= 2 ? 93 : 80);
    if (code == 233) return statik(difficulty >= 3 ? 93 : 80);
    if (code >= 242 && code <= 245) return statik(code - 148);
    if (code == kCorpse) {
        e.type = T::Corpse;
        e.kind = 2;
        return e;
    }
    if (code >= kFirstPhantom && code <= kFirstPhantom + 3) {
        e.type = T::Phantom;
        e.kind = kKindPhantom;
        return e;
    }
    struct BossCode {
        std::uint16_t code;
        int kind;
        int minimumDifficulty;
    };
    static constexpr BossCode kBosses[] = {
        {kFlamer, kKindFlamer, 0},       {kColossus, kKindColossus, 0},     {kBombardier, kKindBombardier, 0},
        {kGrenadier, kKindGrenadier, 0}, {kOverseer, kKindOverseer, 0},     {kWarlord, kKindWarlord, 0},
        {kRocketeer, kKindRocketeer, 0}, {kCaptain, kKindCaptain, 0},       {kCaptainMedium, kKindCaptain, 2},
        {kCaptainHard, kKindCaptain, 3},
    };
    for (const BossCode& b : kBosses) {
        if (b.code != code) continue;
        // A gated boss still reports its kind, so a caller can tell what would stand here at a
        // higher difficulty.
        e.type = difficulty >= b.minimumDifficulty ? T::Boss : T::Gated;
        e.kind = b.kind;
        return e;
    }
    for (const SoldierCodes& c : kSoldierCodes) {
        for (int tier = 0; tier < 3; ++tier) {
            for (int patrolling = 0; patrolling < 2; ++patrolling) {
                std::uint16_t first = patrolling ? c.patrolling[tier] : c.standing[tier];
                // A zero marks a block that does not exist and must not be read as codes 0..3.
                if (first == 0 || code < first || code >= first + 4) continue;
                // Code 239 lies in the medium patrolling marksman block that starts at 238: at
                // difficulty 1 it is Gated, at 2 it is Patrolling, with facing 1 in both cases.
                e.type = difficulty >= kMinimumDifficulty[tier] ? (patrolling ? T::Patrolling : T::Standing)
                                                                : T::Gated;
                e.kind = static_cast<int>(c.type) + 3;
                e.facing = code - first;
                return e;
            }
        }
    }
    // 0 handled above; 73-74, 125, 136-137, 142-143, 161, 170-173, 206-209,
    // 246-248 and everything above 259 make nothing (170-173 and 206-209
    // would reach the hound spawner with a facing outside 0..3 at
    // difficulty 3): the stock maps never use them.
    e.type = T::Invalid;
    return e;
}

}  // namespace stock::codes
