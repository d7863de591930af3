// Floor pickups and hint books.
//
// Sections: the pickup table; taking an item; hint books (the line, fitting
// it to the box, showing it).
//
// Each kind of pickup is one row of the table: what it needs, what it gives,
// its sound and its message. The caps (health 100, ammunition 99, belt 200,
// lives 9) are playerstatus's.
#include "world/pickups.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/clock.h"
#include "data/datafiles.h"
#include "data/graphicsfile.h"
#include "data/mapfile.h"
#include "data/pagefile.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "platform/input.h"
#include "sound/soundmanager.h"
#include "ui/menu.h"
#include "ui/text.h"
#include "world/player.h"
#include "world/playerstatus.h"
#include "world/statusbar.h"
#include "world/weapons.h"
#include "world/world.h"

namespace {

// The pickup table -------------------------------------------------------------------------

enum class Needs { nothing, healthAtMost10, healthBelowFull, ammoBelowFull, beltBelowFull };
enum class Gives { health, key, points, hint, ammo, beltAmmo, machineGun, gatlingGun, extraLife };

struct Pickup {
    std::uint8_t kind;
    Needs needs;
    Gives gives;
    std::int32_t amount;  // health, key bit, points or rounds
    bool treasure;        // counts towards the level's treasure ratio
    int sound;
    const char* message;  // the hint book shows its hint instead
};

// clang-format off
constexpr Pickup kPickups[] = {
    // kind needs                     gives              amount treasure sound message
    { 2, Needs::healthAtMost10,  Gives::health,         1, false, 61, "GIBS!!!!!!!!!!!!!"},
    { 3, Needs::healthBelowFull, Gives::health,         4, false, 33, "Dog scraps: 4 health points."},
    { 4, Needs::healthBelowFull, Gives::health,        25, false, 34, "25 health restored by medkit."},
    { 5, Needs::nothing,         Gives::key,            0, false, 12, "Key to locked door obtained."},
    { 6, Needs::nothing,         Gives::key,            1, false, 12, "Key to locked door obtained."},
    { 7, Needs::nothing,         Gives::key,            2, false, 12, "Key to locked door obtained."},
    { 8, Needs::nothing,         Gives::key,            3, false, 12, "Key to locked door obtained."},
    { 9, Needs::nothing,         Gives::points,       100, true,  35, "Cross: 100 points."},
    {10, Needs::nothing,         Gives::points,       500, true,  36, "Chalice: 500 points."},
    {11, Needs::nothing,         Gives::points,      1000, true,  37, "Chest of jewels: 1000 points."},
    {12, Needs::nothing,         Gives::points,      5000, true,  45, "Crown: 5000 points!"},
    {13, Needs::nothing,         Gives::points,       400, true,  35, "Treasure 1: 400 points."},
    {14, Needs::nothing,         Gives::points,       800, true,   2, "Treasure 2: 800 points."},
    {15, Needs::nothing,         Gives::points,      1200, true,   3, "Treasure 3: 1200 points."},
    {16, Needs::nothing,         Gives::points,      1600, true,   7, "Treasure 4: 1600 points."},
    {17, Needs::nothing,         Gives::points,      2000, true,   2, "Treasure 5: 2000 points."},
    {18, Needs::nothing,         Gives::points,      2400, true,   1, "Treasure 6: 2400 points."},
    {19, Needs::nothing,         Gives::points,      2800, true,   3, "Treasure 7: 2800 points."},
    {20, Needs::nothing,         Gives::points,      3200, true,   7, "Treasure 8: 3200 points."},
    {21, Needs::nothing,         Gives::hint,         500, true,  71, nullptr},
    {22, Needs::ammoBelowFull,   Gives::ammo,           8, false, 31, "Unused clip: 8 bullets."},
    {23, Needs::ammoBelowFull,   Gives::ammo,           4, false, 31, "Used clip: 4 bullets."},
    {24, Needs::beltBelowFull,   Gives::beltAmmo,      15, false, 14, "Bullet belt: 15 Gatling gun shots."},
    {25, Needs::nothing,         Gives::machineGun,     6, false, 30, "Machine gun acquired."},
    {26, Needs::nothing,         Gives::gatlingGun,     0, false, 38, "NOW we're cookin'!"},
    {27, Needs::healthBelowFull, Gives::health,        10, false, 33, "Dinner: 10 health points."},
    {28, Needs::nothing,         Gives::extraLife,      0, true,  44, "1-up obtained!"},
    {29, Needs::ammoBelowFull,   Gives::ammo,          25, false, 32, "Ammo Box: 25 bullets."},
};
// clang-format on

const Pickup* PickupOfKind(int kind) {
    for (const Pickup& pickup : kPickups) {
        if (pickup.kind == kind) return &pickup;
    }
    return nullptr;
}

bool Satisfied(Needs needs) {
    switch (needs) {
    case Needs::nothing: return true;
    case Needs::healthAtMost10: return progress.health <= 10;
    case Needs::healthBelowFull: return progress.health < kMaxHealth;
    case Needs::ammoBelowFull: return progress.ammo < kMaxAmmo;
    case Needs::beltBelowFull: return progress.beltAmmo < kMaxBeltAmmo;
    }
    return false;
}

constexpr int kExtraLifeAmmo = 25;
constexpr int kExtraLifeBelt = 75;
constexpr int kExtraLifeHealth = 99;
constexpr int kGatlingGunBelt = 50;
constexpr int kGatlingGunPlainAmmo = 6;

void ShowHint(const StaticObject& book);

void Give(const Pickup& pickup, const StaticObject& item) {
    switch (pickup.gives) {
    case Gives::health:
        RestoreHealth(pickup.amount);
        break;
    case Gives::key:
        AwardKey(pickup.amount);
        break;
    case Gives::points:
        AddScore(pickup.amount);
        break;
    case Gives::hint:
        AddScore(pickup.amount);
        ShowHint(item);
        break;
    case Gives::ammo:
        GiveAmmo(pickup.amount);
        break;
    case Gives::beltAmmo:
        GiveBeltAmmo(pickup.amount);
        break;
    case Gives::machineGun:
        GiveAmmo(pickup.amount);
        AwardWeapon(machineGun);
        break;
    case Gives::gatlingGun:
        // In plain mode the gatling gun fires bullets.
        if (levelPlainMode != 0) {
            GiveAmmo(kGatlingGunPlainAmmo);
        } else {
            GiveBeltAmmo(kGatlingGunBelt);
        }
        AwardWeapon(gatlingGun);
        StatusGrinningFace();
        faceTimer = 0;
        break;
    case Gives::extraLife:
        RestoreHealth(kExtraLifeHealth);
        GiveAmmo(kExtraLifeAmmo);
        GiveBeltAmmo(kExtraLifeBelt);
        AwardExtraLife();  // its own sound 44 again, after the life
        break;
    }
}

}  // namespace

// Taking an item ---------------------------------------------------------------------------

void CollectPickup(StaticObject* item) {
    const Pickup* pickup = PickupOfKind(item->itemKind);
    if (pickup != nullptr) {
        if (!Satisfied(pickup->needs)) return;
        SD_PlaySound(pickup->sound);
        if (pickup->message != nullptr) ShowViewMessage(pickup->message);
        if (pickup->treasure) progress.treasureFound = static_cast<std::int16_t>(progress.treasureFound + 1);
        Give(*pickup, *item);
    }
    // Anything else lying about as a pickup is simply taken.
    item->spriteNum = -1;
    // The hint's message box is flash enough.
    if (pickup == nullptr || pickup->gives != Gives::hint) BeginPickupFlash();
}

// Hint books ---------------------------------------------------------------------------------

bool HintLine(const std::uint8_t* text, std::int32_t size, std::int32_t index, char* line) {
    if (index < 0) return false;
    std::int32_t at = 0;
    for (std::int32_t skipped = 0; skipped < index; ++skipped) {
        while (at < size && text[at] != '\n') ++at;
        if (at >= size) return false;
        ++at;  // past the newline
    }
    if (at >= size) return false;  // the text ends with the line before
    int length = 0;
    while (at < size && text[at] != '\n' && length < kHintCharacters) line[length++] = static_cast<char>(text[at++]);
    if (length > 0 && line[length - 1] == '\r' && (at >= size || text[at] == '\n')) --length;
    line[length] = '\0';
    return true;
}

namespace {

// The message box is centred on the 320 x 200 art screen with 5 pixels of
// frame around the text, and it makes the last line 10 pixels wider for the
// answer cursor of a question: text lines of 300 pixels and 190 pixels of
// lines fit.
constexpr int kBoxTextWidth = 300;
constexpr int kBoxTextHeight = 190;

int TextWidth(const char* text, std::size_t length) {
    char piece[256];
    length = std::min(length, sizeof piece - 1);
    std::memcpy(piece, text, length);
    piece[length] = '\0';
    int width = 0, height = 0;
    US_MeasureString(piece, &width, &height);
    return width;
}

// Appends one wrapped line; false once the box is full or `out` is.
struct BoxText {
    char* out;
    std::size_t size;
    std::size_t used = 0;
    int lines = 0;
    int maxLines;

    bool Add(const char* text, std::size_t length) {
        if (lines >= maxLines) return false;
        const std::size_t separator = lines > 0 ? 1 : 0;
        if (used + separator + length >= size) return false;
        if (separator != 0) out[used++] = '\n';
        std::memcpy(out + used, text, length);
        used += length;
        out[used] = '\0';
        ++lines;
        return true;
    }
};

// One line of the source text, broken where it is wider than the box.
bool WrapLine(BoxText& box, const char* text, std::size_t length) {
    std::size_t start = 0;
    while (true) {
        // The longest run from start that fits: up to the last space that
        // keeps it within the width, else as many characters as fit.
        std::size_t end = start;
        std::size_t lastBreak = start;
        while (end < length && TextWidth(text + start, end + 1 - start) <= kBoxTextWidth) {
            ++end;
            if (end < length && text[end] == ' ') lastBreak = end;
        }
        if (end >= length) return box.Add(text + start, length - start);
        if (lastBreak > start) end = lastBreak;
        if (end == start) end = start + 1;  // a glyph wider than the box goes alone
        if (!box.Add(text + start, end - start)) return false;
        start = end;
        while (start < length && text[start] == ' ') ++start;
        if (start >= length) return true;
    }
}

}  // namespace

void FitToMessageBox(const char* text, char* out, std::size_t outSize) {
    if (outSize == 0) return;
    out[0] = '\0';
    const int lineHeight = US_FontHeight();
    BoxText box{out, outSize, 0, 0, lineHeight > 0 ? kBoxTextHeight / lineHeight : kBoxTextHeight};
    const char* line = text;
    for (;;) {
        const char* end = line;
        while (*end != '\0' && *end != '~' && *end != '\n') ++end;
        if (!WrapLine(box, line, static_cast<std::size_t>(end - line))) return;
        if (*end == '\0') return;
        line = end + 1;
    }
}

namespace {

constexpr int kMessageFontChunk = 2;
constexpr std::uint32_t kDemoHintMs = 1680;

// The book's line: its area (the floor code of its tile) plus ten per floor.
std::int32_t HintLineOf(const StaticObject& book) {
    if (book.tileX >= kMapSize || book.tileY >= kMapSize) return -1;
    return std::int32_t{AreaOfCode(WallCode(book.tileX, book.tileY))} + 10 * std::int32_t{progress.floorIndex};
}

void ResetTextWindow() {
    windowX = 0;
    windowY = 0;
    windowW = 320;
    windowH = 200;
    printX = 0;
    printY = 0;
}

// The book's hint in a message box until a key or button (a moment during a
// demo). The hint file is untrusted text: a book whose line the file lacks
// shows nothing, and a line is fitted to the box before it is shown.
void ShowHint(const StaticObject& book) {
    SD_HaltDigitized();
    CA_LoadGraphicsChunk(kMessageFontChunk);
    ResetTextWindow();

    char name[32];
    std::snprintf(name, sizeof name, "hintep%d.%s", progress.episode + 1, dataExtension);
    std::uint8_t* file = nullptr;
    std::int32_t size = 0;
    CA_LoadFileOrFail(name, &file, &size);

    char line[kHintCharacters + 1];
    const bool found = HintLine(file, size, HintLineOf(book), line);
    if (found) {
        fontNumber = 1;
        char shown[2 * kHintCharacters + 2];
        FitToMessageBox(line, shown, sizeof shown);
        Message(shown);
    }
    CA_FreeGraphicsChunk(kMessageFontChunk);
    SD_WaitForEffect();  // the book's sound plays out
    if (found) {
        if (demoPlayback) {
            SleepMilliseconds(kDemoHintMs);
        } else {
            IN_ResetKeys();
            IN_WaitAck();
        }
    }
    std::free(file);
    DrawViewFrameSides();
}

}  // namespace
