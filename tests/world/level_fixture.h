// A small level for the world tests: the map planes filled in memory from a
// few lines of text, then built with BuildLevelFromPlanes.
//
// Legend of the wall plane: '#' wall code 1, 'a'..'z' floor areas 0..25
// (codes 107..132), '*' an ambush tile (106), '|' a vertical door (90), '-'
// a horizontal door (91), 'D' a vertical door locked with the first key (92).
// Everything outside the drawing is wall 1; the four corner tiles are 0 so
// that no level feature is switched on unless a test asks for it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "frame/game.h"
#include "frame/playloop.h"
#include "sound/soundmanager.h"
#include "world/world.h"

namespace worldtest {

inline std::uint16_t WallCodeForGlyph(char glyph) {
    if (glyph >= 'a' && glyph <= 'z') return static_cast<std::uint16_t>(kFirstAreaCode + (glyph - 'a'));
    switch (glyph) {
    case '*': return kAmbushCode;
    case '|': return 90;
    case '-': return 91;
    case 'D': return 92;
    default: return 1;
    }
}

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::uint16_t buffers[3][kMapSize * kMapSize];
        for (int plane = 0; plane < 3; ++plane) {
            if (mapPlanes[plane] == nullptr) mapPlanes[plane] = buffers[plane];
            for (int i = 0; i < kMapSize * kMapSize; ++i) mapPlanes[plane][i] = plane == 0 ? 1 : 0;
        }
        SetWallCode(0, 0, 0);
        SetWallCode(63, 0, 0);
        SetWallCode(0, 63, 0);
        SetWallCode(63, 63, 0);
        progress = GameProgress{};
        restoredFromSave = false;
        demoPlayback = false;
        digiMode = 0;
        frameTics = 1;
        exitReason = 0;
        messageTics = 0;
    }

    // Draws rows of the legend with their top-left glyph on tile (left, top).
    static void DrawWalls(std::initializer_list<const char*> rows, int left = 1, int top = 1) {
        int y = top;
        for (const char* row : rows) {
            for (int x = 0; row[x] != '\0'; ++x) SetWallCode(left + x, y, WallCodeForGlyph(row[x]));
            ++y;
        }
    }

    static void PutObject(int x, int y, std::uint16_t code) { SetObjectCode(x, y, code); }

    static void Build() { BuildLevelFromPlanes(); }

    // Runs `frames` frames of the world's furniture with `tics` tics each.
    template <typename Step>
    static void RunFrames(int frames, int tics, Step step) {
        frameTics = tics;
        for (int i = 0; i < frames; ++i) step();
    }

    // Every actor after the player, in list order.
    static std::vector<ActorObject*> Actors() {
        std::vector<ActorObject*> actors;
        for (ActorObject* actor = playerObject->nextActor; actor != nullptr; actor = actor->nextActor) {
            actors.push_back(actor);
        }
        return actors;
    }
};

}  // namespace worldtest
