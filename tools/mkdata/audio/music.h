// The stock set's music: 27 looping tracks (track n is audio chunk 261 + n),
// composed for this game and arranged by the tracker of compose.h.
//
// Uses: level songs (ordinary floors, boss floors, secret floors), the
// title theme (7), the control panel (14), the intermission (16), the high
// scores (23), the victory (24) and the help pages (0). Nothing in the game
// plays 5, 10, 13 or 25; they complete the numbering and are songs all the
// same.
#pragma once

#include <vector>

#include "writers/content.h"

namespace stock {

constexpr int kMusicTrackCount = 27;

std::vector<bk::MusicTrack> BuildMusic();

// The track's title, as a jukebox might show it (at most 35 characters).
const char* MusicTitle(int track);

}  // namespace stock
