// Saved games on a small floor written with the project's own writers: the
// file's layout and round trip, what a load repairs and keeps, the damaged
// checksum and its penalty, a table of refused files that must leave the game
// untouched, and saves that fail or are cut short without losing the old file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/random.h"
#include "data/data_dir.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "frame/savegame.h"
#include "frame/savegame_world.h"
#include "sound/soundmanager.h"
#include "support/fixture_dataset.h"
#include "world/doors.h"
#include "world/level.h"
#include "world/pushwall.h"
#include "world/world.h"
#include "writers/mapfile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The notices the save routines showed, instead of a message box.
std::vector<std::string> notices;
// Takes the place of ShowSaveGameNotice while a test runs. SetUp empties the list, so a test can
// count exactly which notices its own calls raised.
void RecordNotice(const char* text) { notices.emplace_back(text); }

// File offsets.
constexpr std::size_t kProgress = 32;
// One byte per tile of a 64 by 64 map, so the next block starts at 276 + 4096 = 4372. Like the
// other offsets, it counts from the start of the slot file, with the 32-byte name included.
constexpr std::size_t kTileMap = 276;
// Two bytes per cell, so the cells end at 4372 + 8192 = 12564. The bytes from there up to the
// first actor are not part of the checksum.
constexpr std::size_t kActorMap = 4372;
constexpr std::size_t kFirstActor = 14370;
// Record 0 is the player's. A terminator of the same 76 bytes closes the list, so for a file with
// n actors ActorAt(n) is the terminator: with one actor, 14370 + 76 = 14446.
std::size_t ActorAt(int record) { return kFirstActor + 76 * static_cast<std::size_t>(record); }

// Stores the low 16 bits, low byte first, and drops the rest. PutU32 relies on that when it passes
// its whole value for the lower half.
void PutU16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
    PutU16(b, at, v);
    PutU16(b, at + 2, v >> 16);
}
// The top byte is widened to unsigned before its shift, because a byte of 128 or more shifted by
// 24 would not fit a signed int.
std::uint32_t GetU32(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// The floor, top-left at (10, 10): area a with the player (facing south)
// and a rifleman, a door east into area b with another rifleman and a
// blocking static, and below the player a secret block that slides south
// into area c, where a pickup lies.
constexpr int kBlockX = 13, kBlockY = 14;
// A string's row and column plus 10 give the map tile: the door '|' at row 1, column 5 is tile
// (15, 11). 'P' is no lower-case letter and no door, so it stays wall 1; at row 4, column 3 it is
// the block's tile (13, 14).
const char* const kRows[] = {
    "##########",
    "#aaaa|bbb#",
    "#aaaa#bbb#",
    "#aaaa#bbb#",
    "###P######",
    "#ccccc####",
    "#ccccc####",
    "#ccccc####",
    "##########",
};

// Fills the map with wall 1 and then carves the rooms out of it, so everything outside kRows
// except the four map corners stays solid. The object plane is written last and must agree with
// the glyphs by hand.
bk::MapLevel FixtureFloor() {
    bk::MapLevel level;
    level.name = "Save floor";
    auto& walls = level.planes[0];
    auto& objects = level.planes[1];
    walls.fill(1);
    walls[0] = walls[63] = walls[63 * 64] = walls[63 * 64 + 63] = 0;
    // The map planes run row by row, while tileMap and actorMap are indexed [x][y]. Swapping the
    // two would put things at the mirrored tile.
    const auto at = [](int x, int y) { return y * 64 + x; };
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; kRows[row][col] != '\0'; ++col) {
            const char glyph = kRows[row][col];
            std::uint16_t code = 1;
            // Each letter is an area of its own: 'a' gives 107, 'b' 108 and 'c' 109. The
            // pushed-away block's test counts on 109 for area c.
            if (glyph >= 'a' && glyph <= 'z') code = static_cast<std::uint16_t>(107 + glyph - 'a');
            if (glyph == '|') code = 90;
            walls[at(10 + col, 10 + row)] = code;
        }
    }
    // The tile below stays an ordinary wall 1; this object code is what marks it as a push-wall.
    objects[at(kBlockX, kBlockY)] = 98;
    objects[at(13, 13)] = 21;  // the player, facing south
    objects[at(11, 11)] = 108; // standing riflemen facing east
    objects[at(17, 12)] = 108;
    objects[at(16, 13)] = 24;  // a blocking static
    objects[at(11, 16)] = 29;  // a pickup
    return level;
}

// Gives each test a new data directory with two equal floors and a level already built from the
// first. The game's state is global, so SetUp sets what the tests depend on and TearDown puts back
// what would leak into the next test.
class SaveGameTest : public DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        WriteFixtureDataSet(dir.path());
        bk::MapSet maps;
        maps[0] = FixtureFloor();
        // The second floor lets a test build a different floor index before loading. Index 5 is
        // left out of the map file, which the FloorNotInTheMapFile case needs.
        maps[1] = FixtureFloor();
        bk::WriteMapFiles(dir.path(), "bk6", maps);
        // The data files must be on disk before they are opened, so this follows the writers, and
        // BuildLevel comes last because it needs the open files and the progress set below.
        PM_LoadPageFile();
        CA_OpenDataFiles();
        savedModes_[0] = soundMode;
        savedModes_[1] = musicMode;
        savedModes_[2] = digiMode;
        soundMode = musicMode = digiMode = 0;
        progress = GameProgress{};
        progress.lives = 3;
        progress.health = 100;
        progress.ammo = 8;
        progress.bestWeapon = progress.weapon = progress.chosenWeapon = 1;
        restoredFromSave = false;
        demoPlayback = false;
        savedMusicOffset = 0;
        // A fixed step keeps the runs repeatable: the default 30 frames make 60 tics, at which the
        // block is still sliding, and 120 frames make 240, by which it has left its tile.
        frameTics = 2;
        exitReason = 0;
        notices.clear();
        saveGameNotice = RecordNotice;
        BuildLevel();
    }
    void TearDown() override {
        saveGameNotice = ShowSaveGameNotice;
        restoredFromSave = false;
        savedMusicOffset = 0;
        soundMode = savedModes_[0];
        musicMode = savedModes_[1];
        digiMode = savedModes_[2];
        // PlaySomeFrames fills one entry of this table, so it is cleared here for the tests that
        // follow.
        std::memset(levelRatios, 0, sizeof levelRatios);
        ResetPushWall();
        DataDirTest::TearDown();
    }

    // A level in play: the door opening, the block sliding, the riflemen
    // awake, a few frames run.
    static void PlaySomeFrames(int frames = 30) {
        // Door 0 is the floor's only door. Direction 2 in the next call is south, into area c.
        UseDoor(0);
        StartPushWall(kBlockX, kBlockY, 2);
        // The walk starts behind the player, who heads the actor list, so only the riflemen are
        // woken.
        for (ActorObject* a = playerObject->nextActor; a != nullptr; a = a->nextActor) a->awake = 1;
        levelRatios[3] = {90, 50, 70, 123};
        for (int i = 0; i < frames; ++i) StepWorld();
    }

    // The whole slot file as SaveGameToSlot writes it.
    static Bytes SavedFile(const char* name = "a game") {
        // The zeroed 32 bytes supply the name's terminator and padding, as only the characters are
        // copied. A name must therefore be shorter than 32 characters. SaveGameData adds its data
        // behind them.
        Bytes bytes(32, 0);
        std::memcpy(bytes.data(), name, std::strlen(name));
        SaveGameData(bytes, 0, 0);
        return bytes;
    }

    // Hands over the data without the slot name. The flag is raised around the call as a caller in
    // the game would have it, and lowered again so that a later BuildLevel in the same test does
    // not run with it set.
    static bool Load(const Bytes& file, std::string* fault = nullptr) {
        restoredFromSave = true;
        const bool loaded = LoadGameData(file.data() + 32, file.size() - 32, 0, 0, fault);
        restoredFromSave = false;
        return loaded;
    }

    // Returns where the static count starts, just past the terminator. With the floor's three
    // actors that is 14370 + 76 * 4 = 14674. The file must still be undamaged, because the actor
    // count comes from CheckSaveGameData.
    static std::size_t TailOf(const Bytes& file) {
        const SaveGameCheck check = CheckSaveGameData(file.data() + 32, file.size() - 32);
        return kFirstActor + 76 * (check.actors + 1);
    }

    void WriteSlot(int slot, const Bytes& file) {
        char name[32];
        SlotFileName(slot, name, sizeof name);
        dir.Write(name, std::string(file.begin(), file.end()));
    }

private:
    std::int32_t savedModes_[3] = {};
};

// Layout and round trip --------------------------------------------------------------------

TEST_F(SaveGameTest, AGameWithOnlyThePlayerIsTheSmallestFile) {
    while (playerObject->nextActor != nullptr) RemoveObj(playerObject->nextActor);
    // One actor and the terminator make 14370 + 2 * 76 + 16916 = 31438 bytes, the slot name
    // included.
    const Bytes file = SavedFile();
    EXPECT_EQ(file.size(), 31438u);
    EXPECT_EQ(SaveFileBytes(1), 31438u);
    // The terminator copies the last record with awake -1.
    EXPECT_EQ(GetU32(file, ActorAt(1)), 0xFFFFFFFFu);
    EXPECT_TRUE(std::equal(file.begin() + ActorAt(0) + 4, file.begin() + ActorAt(1), file.begin() + ActorAt(1) + 4));
}

// Comparing bytes and digest covers different ground: the second save must repeat the first
// exactly, and the digest must match the world as it was before anything was written.
TEST_F(SaveGameTest, ALoadedGameSavesToTheSameBytesAndTheSameWorld) {
    PlaySomeFrames();
    savedMusicOffset = 4321;
    ASSERT_NE(movingWallTimer, 0) << "the block is still moving when saved";
    const std::uint64_t before = savetest::WorldDigest(false);
    const Bytes first = SavedFile();

    // Something else entirely in between: another floor, the song elsewhere.
    progress.floorIndex = 1;
    // Rebuilding on the other floor and zeroing the song position means that what is found after
    // the load can only have come from the file.
    BuildLevel();
    savedMusicOffset = 0;

    ASSERT_TRUE(Load(first));
    EXPECT_TRUE(notices.empty()) << notices.front();
    EXPECT_EQ(savetest::WorldDigest(false), before);
    EXPECT_EQ(SavedFile(), first);
    EXPECT_EQ(savedMusicOffset, 4321);
}

// The blocks the checksum covers, by file offset and length, each summed on
// its own; the tail's offsets count from the static count.
TEST_F(SaveGameTest, TheChecksumSumsNeighbouringBytesOfTheCoveredBlocks) {
    PlaySomeFrames();
    const Bytes file = SavedFile();
    const std::size_t tail = TailOf(file);
    std::vector<std::pair<std::size_t, std::size_t>> blocks = {{32, 116}, {148, 128}, {276, 4096}};
    // Each cell is a block of two bytes, so it adds a single term and no pair reaches across two
    // cells. Summing the 8192 bytes as one block would give another result.
    for (std::size_t cell = 0; cell < 4096; ++cell) blocks.push_back({kActorMap + 2 * cell, 2});
    blocks.push_back({tail, 2});
    for (std::size_t i = 0; i < 1000; ++i) blocks.push_back({tail + 2 + 16 * i, 16});
    // The gaps in these offsets are deliberate: the single bytes at 16900 and 16905 hold the
    // block's wall code and direction and are not summed. Neither are the actor records, the area
    // links or the song position.
    for (auto block : {std::pair<std::size_t, std::size_t>{16002, 128}, {16130, 768}, {16898, 2}, {16901, 2},
                       {16903, 2}, {16906, 2}}) {
        blocks.push_back({tail + block.first, block.second});
    }
    // A block of n bytes adds n - 1 terms, each the exclusive-or of two neighbours: bytes 5, 7, 4
    // add 2 + 3 = 5. The sum is an unsigned 32-bit value.
    std::uint32_t sum = 0;
    for (const auto& [at, size] : blocks)
        for (std::size_t i = 0; i + 1 < size; ++i) sum += file[at + i] ^ file[at + i + 1];
    EXPECT_EQ(GetU32(file, tail + 16908), sum);
    EXPECT_EQ(file.size(), tail + 16916);
}

TEST_F(SaveGameTest, TheSlotNameIsCutAtThirtyOneCharactersAndTheRestIsZero) {
    // The first 31 characters end at "thirty-", and byte 32 is the terminator.
    ASSERT_TRUE(SaveGameToSlot(4, "A name much longer than thirty-one characters", 0, 0));
    const std::string file = dir.Read("savegam4.bk6");
    EXPECT_EQ(file.substr(0, 32), std::string("A name much longer than thirty-") + '\0');
    // Saving the shorter name over the longer one in the same slot would show any characters left
    // behind.
    ASSERT_TRUE(SaveGameToSlot(4, "Short", 0, 0));
    EXPECT_EQ(dir.Read("savegam4.bk6").substr(0, 32), std::string("Short") + std::string(27, '\0'));
}

// What a load repairs and keeps -------------------------------------------------------------

TEST_F(SaveGameTest, EditedActorRecordsAndUnsummedFieldsLoadWithoutTheCorruptedNotice) {
    PlaySomeFrames();
    Bytes file = SavedFile();
    const std::size_t tail = TailOf(file);
    // This and the edits after it all land outside the summed blocks, and the new values stay
    // within what a load accepts. Direction 1, for instance, is one of the allowed 0 to 3.
    PutU16(file, ActorAt(1) + 53, 77);          // a rifleman's hit points
    file[12564 + 5] = 3;                        // an area link
    file[tail + 16900] = 9;                     // the block's wall code
    file[tail + 16905] = 1;                     // its direction
    PutU32(file, tail + 16912, 99);             // the song position
    ASSERT_TRUE(Load(file));
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(playerObject->nextActor->hitPoints, 77);
    EXPECT_EQ(movingWallCode, 9);
    EXPECT_EQ(savedMusicOffset, 99);
}

TEST_F(SaveGameTest, APushedAwayBlockLeavesFloorOfItsNeighboursArea) {
    // The default 30 frames would leave the block on its way, so this runs long enough for its
    // tile to become 0.
    PlaySomeFrames(120);
    ASSERT_EQ(tileMap[kBlockX][kBlockY], 0) << "the block has left its tile";
    const Bytes file = SavedFile();
    progress.floorIndex = 1;
    // Reads the floor from the map file again, where the tile is still wall 1 with push-wall
    // object 98. The values checked below must therefore come from the load, which has the saved
    // tile 0 to go by.
    BuildLevel();
    ASSERT_TRUE(Load(file));
    // West of the block is wall, south is area c.
    EXPECT_EQ(WallCode(kBlockX, kBlockY), 107 + 2);
    EXPECT_EQ(ObjectCode(kBlockX, kBlockY), 0) << "no longer a push-wall";
}

// Shows that list order and record numbers may differ when a game is saved. A load numbers the
// actors by their place in the file, but does not renumber the map cells.
TEST_F(SaveGameTest, RestoredActorsTakeRecordsInFileOrderWhileMapCellsKeepTheirIndex) {
    // Record 1 freed and taken again: the list runs player, 2, 1.
    ActorObject* first = objlist + 1;
    ActorObject* second = objlist + 2;
    ASSERT_EQ(playerObject->nextActor, first);
    RemoveObj(first);
    ActorObject* spawned = GetNewActor();
    // The assertion pins that a freed record is the next one handed out. Without it the list order
    // here would match the record order and the test would prove nothing.
    ASSERT_EQ(spawned, first);
    *spawned = *second;
    // The copy above also overwrote the links, so they are set again: this actor is now the last,
    // behind the second rifleman.
    spawned->prevActor = second;
    spawned->nextActor = nullptr;
    spawned->posX = TileCentre(12);
    spawned->tileX = 12;
    const std::int32_t secondX = second->posX;
    const Bytes file = SavedFile();

    ASSERT_TRUE(Load(file));
    EXPECT_EQ(playerObject->nextActor, objlist + 1);
    EXPECT_EQ(objlist[1].posX, secondX) << "the list's first actor is record 1";
    EXPECT_EQ(objlist[1].nextActor, objlist + 2);
    EXPECT_EQ(objlist[2].tileX, 12);
    EXPECT_EQ(objListTail, objlist + 2);
    // The rifleman at (17, 12) was record 2 when saved and is record 1 after the load, yet the
    // cell still says 2, which is now the actor at x 12.
    EXPECT_EQ(actorMap[17][12], kActorCell | 2) << "a cell keeps the saved index";
    EXPECT_EQ(actorCount, 3);
}

TEST_F(SaveGameTest, ANegativeSongPositionPlaysTheSongFromItsStart) {
    struct Case {
        std::int32_t stored, loaded;
    };
    for (const Case c : {Case{-5, 0}, Case{0, 0}, Case{70000, 70000}}) {
        Bytes file = SavedFile();
        // The song position is the file's last field and is not summed, so changing it brings no
        // penalty. The value 70000 shows that more than 16 bits survive.
        PutU32(file, file.size() - 4, static_cast<std::uint32_t>(c.stored));
        ASSERT_TRUE(Load(file));
        EXPECT_EQ(savedMusicOffset, c.loaded) << c.stored;
    }
}

TEST_F(SaveGameTest, AChangedByteInsideTheChecksumCostsScoreLivesAndWeapons) {
    PlaySomeFrames();
    progress.score = 5000;
    progress.startScore = 4000;
    progress.lives = 4;
    progress.ammo = 60;
    progress.beltAmmo = 30;
    progress.health = 64;
    progress.bestWeapon = progress.weapon = progress.chosenWeapon = 3;
    Bytes file = SavedFile();
    // The last byte of a block belongs to one pair only, so flipping its lowest bit changes the
    // sum by exactly 1. In the middle of a block it would alter two terms, which could cancel out:
    // +1 and -1.
    file[kTileMap + 63 * 64 + 63] ^= 1;  // a corner wall's code, summed with its neighbour
    ASSERT_TRUE(Load(file));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "Your Save Game file is,\nshall we say, \"corrupted\".\nBut I'll let you go on and\nplay anyway....");
    EXPECT_EQ(progress.score, 0);
    EXPECT_EQ(progress.startScore, 0);
    EXPECT_EQ(progress.lives, 1);
    EXPECT_EQ(progress.ammo, 8);
    EXPECT_EQ(progress.beltAmmo, 0);
    EXPECT_EQ(progress.bestWeapon, 1);
    EXPECT_EQ(progress.weapon, 1);
    EXPECT_EQ(progress.chosenWeapon, 1);
    EXPECT_EQ(progress.health, 64) << "everything else stays";
    // The load keeps the altered byte as it is; the penalty touches only the progress fields
    // checked above.
    EXPECT_EQ(tileMap[63][63], file[kTileMap + 63 * 64 + 63]);
}

// Refused files -------------------------------------------------------------------------

struct BadFile {
    const char* name;
    // Damages the bytes in place. The checksum is not recomputed, so a refusal must come from the
    // bad field itself and not be replaced by the "corrupted" notice and its penalty.
    std::function<void(Bytes&, std::size_t tail)> damage;
    const char* fault;
};

class RefusedFile : public SaveGameTest, public ::testing::WithParamInterface<BadFile> {};

// The load has to find each fault before it changes anything: the digest and the random table's
// place must be the same afterwards. The reason comes back through the fault string alone, with no
// notice shown.
TEST_P(RefusedFile, LeavesTheGameAsItWas) {
    PlaySomeFrames();
    Bytes file = SavedFile();
    // The tail is worked out before the damage is done, as a shortened or broken file could no
    // longer be measured.
    GetParam().damage(file, TailOf(file));
    const std::uint64_t before = savetest::WorldDigest(true);
    const std::int32_t random = randomIndex;
    std::string fault;
    EXPECT_FALSE(Load(file, &fault));
    EXPECT_EQ(fault, GetParam().fault);
    EXPECT_EQ(savetest::WorldDigest(true), before);
    EXPECT_EQ(randomIndex, random);
    EXPECT_TRUE(notices.empty());
}

void Truncate(Bytes& file, std::size_t size) { file.resize(size); }

// Records of awake riflemen from the first actor on, `count` of them, and
// nothing after.
void ActorsWithoutEnd(Bytes& file, std::size_t count) {
    // The record is copied out first because the resize below cuts it off the file.
    const Bytes record(file.begin() + ActorAt(1), file.begin() + ActorAt(2));
    file.resize(ActorAt(1));
    for (std::size_t i = 0; i < count; ++i) file.insert(file.end(), record.begin(), record.end());
}

// Most values sit just past a limit. Doors are coded 128 plus their number, so 192 is door 64
// where the last is 63. A waiting actor stores minus the door number minus 1, hence -65. An
// actor's state is a distance in steps of 20 bytes, counted from the table's start for the player
// and from riflemanWatch for the others: 30 falls between two states, and -20 * riflemanWatch
// takes a rifleman back to the player's.
const BadFile kBadFiles[] = {
    {"Empty", [](Bytes& f, std::size_t) { Truncate(f, 32); }, "it ends before its actors."},
    {"CutInTheGrids", [](Bytes& f, std::size_t) { Truncate(f, 5000); }, "it ends before its actors."},
    {"CutBeforeThePlayer", [](Bytes& f, std::size_t) { Truncate(f, kFirstActor + 75); }, "its actor list has no end."},
    {"CutInTheStatics", [](Bytes& f, std::size_t tail) { Truncate(f, tail + 900); }, "it ends before its last field."},
    {"CutInTheSongPosition", [](Bytes& f, std::size_t) { Truncate(f, f.size() - 1); }, "it ends before its last field."},
    {"NoTerminator", [](Bytes& f, std::size_t) { ActorsWithoutEnd(f, 30); }, "its actor list has no end."},
    {"MoreActorsThanThePool", [](Bytes& f, std::size_t) {
         // With the player these make 501 records, one more than the pool's 500.
         ActorsWithoutEnd(f, 500);
         // The 0xFF bytes give a terminator, whose first field reads -1, and a tail of full
         // length, so the actor count is what gets the file refused.
         f.resize(f.size() + 76 + 16916, 0xFF);
     }, "it has too many actors."},
    {"EpisodeSeven", [](Bytes& f, std::size_t) { PutU16(f, kProgress + 46, 6); }, "its episode is not 1..6."},
    {"EpisodeNegative", [](Bytes& f, std::size_t) { PutU16(f, kProgress + 46, 0xFFFF); }, "its episode is not 1..6."},
    {"FloorEleven", [](Bytes& f, std::size_t) { PutU16(f, kProgress + 2, 10); }, "its floor is not 1..10."},
    {"FloorNotInTheMapFile", [](Bytes& f, std::size_t) { PutU16(f, kProgress + 2, 5); }, "the map file lacks its floor."},
    {"MessageWithoutEnd", [](Bytes& f, std::size_t) { std::memset(&f[kProgress + 73], 'x', 43); }, "its message has no end."},
    {"TileOfDoor64", [](Bytes& f, std::size_t) { f[kTileMap + 100] = 192; }, "a tile names no door."},
    {"CellOfDoor64", [](Bytes& f, std::size_t) { PutU16(f, kActorMap + 200, 192); }, "a map cell names nothing."},
    {"CellOfActor500", [](Bytes& f, std::size_t) { PutU16(f, kActorMap + 200, 0x8000 + 500); }, "a map cell names nothing."},
    {"StateBetweenRecords", [](Bytes& f, std::size_t) { PutU32(f, ActorAt(1) + 10, 30); }, "an actor's state is unknown."},
    {"StatePastTheTable", [](Bytes& f, std::size_t) { PutU32(f, ActorAt(1) + 10, 20 * 4000); }, "an actor's state is unknown."},
    {"PlayerStateBeforeTheTable", [](Bytes& f, std::size_t) { PutU32(f, ActorAt(0) + 10, static_cast<std::uint32_t>(-20)); }, "an actor's state is unknown."},
    {"PlayerInARiflemansState", [](Bytes& f, std::size_t) { PutU32(f, ActorAt(0) + 10, 20 * riflemanWatch); }, "an actor has another's state."},
    {"RiflemanInThePlayersState", [](Bytes& f, std::size_t) { PutU32(f, ActorAt(1) + 10, static_cast<std::uint32_t>(-20 * riflemanWatch)); }, "an actor has another's state."},
    {"WatchingAndHunting", [](Bytes& f, std::size_t) {
         // Distance 0 is riflemanWatch itself. The next line adds the attack flag to those already
         // set, and it is the pair that is refused, as each is valid alone.
         PutU32(f, ActorAt(1) + 10, 0);  // riflemanWatch
         f[ActorAt(1) + 14] |= kActorAttackMode;
     }, "an actor's flags are bad."},
    {"HeadingNine", [](Bytes& f, std::size_t) { PutU32(f, ActorAt(1) + 22, 9); }, "an actor's heading is bad."},
    {"ActorTileOffTheMap", [](Bytes& f, std::size_t) { PutU16(f, ActorAt(1) + 34, 64); }, "an actor is off the map."},
    {"PlayerPositionOffTheMap", [](Bytes& f, std::size_t) { PutU32(f, ActorAt(0) + 30, 64 << 16); }, "an actor is off the map."},
    {"WaitForDoor64", [](Bytes& f, std::size_t) { PutU32(f, ActorAt(1) + 18, static_cast<std::uint32_t>(-65)); }, "an actor waits for no door."},
    {"Angle360", [](Bytes& f, std::size_t) { PutU16(f, ActorAt(0) + 51, 360); }, "an actor's angle is bad."},
    {"FasterThanATileATic", [](Bytes& f, std::size_t) { PutU32(f, ActorAt(1) + 55, 0x10001); }, "an actor's speed is bad."},
    {"NegativeSpeed", [](Bytes& f, std::size_t) { PutU32(f, ActorAt(1) + 55, static_cast<std::uint32_t>(-512)); }, "an actor's speed is bad."},
    {"StaticCount1001", [](Bytes& f, std::size_t tail) { PutU16(f, tail, 1001); }, "its static count is too big."},
    {"StaticOffTheMap", [](Bytes& f, std::size_t tail) { f[tail + 2] = 64; }, "a static is off the map."},
    {"StaticSpriteUnknown", [](Bytes& f, std::size_t tail) { PutU16(f, tail + 2 + 2, 9999); }, "a static's sprite is unknown."},
    {"SeenCellOffTheMap", [](Bytes& f, std::size_t tail) { PutU32(f, tail + 2 + 4, 4096); }, "a static's seen cell is bad."},
    {"UsedStaticWithoutSeenCell", [](Bytes& f, std::size_t tail) { PutU32(f, tail + 2 + 4, 0xFFFFFFFF); }, "a static's seen cell is bad."},
    {"DoorOffTheMap", [](Bytes& f, std::size_t tail) { f[tail + 16130 + 1] = 64; }, "a door is off the map."},
    {"DoorStateSeven", [](Bytes& f, std::size_t tail) { PutU32(f, tail + 16130 + 4, 7); }, "a door's state is unknown."},
    {"DoorCodeAwayFromItsDoor", [](Bytes& f, std::size_t) { PutU16(f, kActorMap + 2 * (12 * 64 + 12), 128); }, "a door's map cell is bad."},
    {"OpenDoorStillInTheMap", [](Bytes& f, std::size_t tail) { PutU32(f, tail + 16130 + 4, 0); }, "a door's map cell is bad."},
    {"PushWallDirectionFour", [](Bytes& f, std::size_t tail) { f[tail + 16905] = 4; }, "the push-wall's way is bad."},
    {"PushWallOffTheMap", [](Bytes& f, std::size_t tail) { PutU16(f, tail + 16901, 64); }, "the push-wall is off the map."},
    {"PushWallMovingOffTheMap", [](Bytes& f, std::size_t tail) {
         // Row 0 is on the map, but a step north from it would lead to row -1. The check applies
         // because the block is still sliding in the saved game.
         PutU16(f, tail + 16903, 0);
         f[tail + 16905] = 0;  // north of row 0
     }, "the push-wall leaves the map."},
    {"PushWallOffset64", [](Bytes& f, std::size_t tail) { PutU16(f, tail + 16906, 64); }, "the push-wall's offset is bad."},
};

// The names become part of the test names, so each must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Faults, RefusedFile, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// Slots -----------------------------------------------------------------------------------

TEST_F(SaveGameTest, ASlotThatCannotBeLoadedIsNamedInTheNoticeAndChangesNothing) {
    PlaySomeFrames();
    // Creates a file of no bytes, shorter even than the slot name. It is reported like a file cut
    // off before its actors.
    WriteSlot(1, {});
    ASSERT_EQ(mkdir(dir.File("savegam2.bk6").c_str(), 0755), 0);
    Bytes cut = SavedFile();
    // With three actors the statics start at 14676 and run to 30676, so a cut at 20000 falls among
    // them and leaves the actor list whole.
    cut.resize(20000);
    WriteSlot(3, cut);
    struct Case {
        int slot;
        const char* notice;
    };
    const std::uint64_t before = savetest::WorldDigest(true);
    for (const Case c : {Case{0, "Could not load savegam0.bk6:\nNo such file or directory."},
                         Case{1, "Could not load savegam1.bk6:\nit ends before its actors."},
                         Case{2, "Could not load savegam2.bk6:\n"},
                         Case{3, "Could not load savegam3.bk6:\nit ends before its last field."}}) {
        notices.clear();
        // The caller raises the flag before loading. LoadGameFromSlot lowers it on failure and
        // leaves it up on success, as the next test checks.
        restoredFromSave = true;
        EXPECT_FALSE(LoadGameFromSlot(c.slot, 0, 0));
        EXPECT_FALSE(restoredFromSave) << "nothing takes the level for a loaded one";
        ASSERT_EQ(notices.size(), 1u);
        // The reason for a directory is the file layer's own wording.
        if (c.slot == 2) {
            EXPECT_EQ(notices[0].rfind(c.notice, 0), 0u) << notices[0];
        } else {
            EXPECT_EQ(notices[0], c.notice);
        }
        EXPECT_EQ(savetest::WorldDigest(true), before);
    }
}

TEST_F(SaveGameTest, ASlotSavedAndLoadedBringsTheGameBack) {
    PlaySomeFrames();
    const std::uint64_t before = savetest::WorldDigest(false);
    ASSERT_TRUE(SaveGameToSlot(7, "Seven", 0, 0));
    // Puts the floor back to its start, so the digest can match again only if the slot was really
    // loaded.
    BuildLevel();
    restoredFromSave = true;
    ASSERT_TRUE(LoadGameFromSlot(7, 0, 0));
    EXPECT_TRUE(restoredFromSave) << "the game loop restarts on the loaded level";
    EXPECT_EQ(savetest::WorldDigest(false), before);
}

// Failed saves keep the old file ---------------------------------------------------------------

class FailedSave : public SaveGameTest {
protected:
    // Saves with score 111 and then plays on with 222, so the score after a later load tells which
    // state came back.
    void SaveOld() {
        progress.score = 111;
        ASSERT_TRUE(SaveGameToSlot(5, "Old", 0, 0));
        old_ = dir.Read("savegam5.bk6");
        progress.score = 222;
    }
    void ExpectOldLoads() {
        EXPECT_EQ(dir.Read("savegam5.bk6"), old_);
        restoredFromSave = true;
        // A failed save has left its own notice in the list; clearing it lets the check below see
        // only what the load shows.
        notices.clear();
        ASSERT_TRUE(LoadGameFromSlot(5, 0, 0));
        EXPECT_TRUE(notices.empty());
        EXPECT_EQ(progress.score, 111);
    }
    std::string old_;
};

TEST_F(FailedSave, AFullDiskIsReportedAndTheOldSaveStillLoads) {
    SaveOld();
    // Files may grow no larger than half a save: the write runs out of room
    // whoever runs the test.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the save can report.
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, because a process without privileges cannot raise its hard
    // limit again. A save of this floor takes 31590 bytes, about twice what is allowed here.
    small.rlim_cur = 16000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved5 = SaveGameToSlot(5, "New", 0, 0);
    // The limit and the signal are restored before any check, so that a failing assertion cannot
    // leave the rest of the test program under the small limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved5);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "Could not save savegam5.bk6:\nFile too large.\nThe old file is kept.");
    ExpectOldLoads();
}

TEST_F(FailedSave, ADirectoryInTheSlotsPlaceIsReported) {
    ASSERT_EQ(mkdir(dir.File("savegam6.bk6").c_str(), 0755), 0);
    EXPECT_FALSE(SaveGameToSlot(6, "New", 0, 0));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].rfind("Could not save savegam6.bk6:\n", 0), 0u) << notices[0];
    // The failed save must also leave the directory standing and not put a file in its place.
    struct stat info{};
    ASSERT_EQ(stat(dir.File("savegam6.bk6").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

// The kill can come at any moment of a save, so the test does not ask which save is found, the old
// one or one of the child's, only that it is complete.
TEST_F(FailedSave, AProcessKilledWhileSavingLeavesAWholeSave) {
    SaveOld();
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Saves over and over until it is killed, each file a new score.
        for (std::int32_t score = 1000;; ++score) {
            // The score is part of the summed bytes, so each of the child's files differs from the
            // one before and has its own checksum.
            progress.score = score;
            SaveGameToSlot(5, "New", 0, 0);
        }
    }
    usleep(150 * 1000);
    // This signal cannot be caught, so the child gets no chance to finish or tidy up. It has no
    // other way out of its loop and does not reach the checks below.
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string file = dir.Read("savegam5.bk6");
    const Bytes bytes(file.begin(), file.end());
    ASSERT_GE(bytes.size(), 32u);
    const SaveGameCheck check = CheckSaveGameData(bytes.data() + 32, bytes.size() - 32);
    EXPECT_TRUE(check.whole) << check.fault;
    EXPECT_TRUE(check.checksumOk);
    // The exact size also rules out bytes left over behind a whole save.
    EXPECT_EQ(bytes.size(), SaveFileBytes(check.actors));
    restoredFromSave = true;
    EXPECT_TRUE(LoadGameFromSlot(5, 0, 0));
    EXPECT_TRUE(notices.empty());
}

}  // namespace
