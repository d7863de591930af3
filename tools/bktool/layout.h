// Where each part of a data set lives in its extracted form, shared by
// extract and build. Under the extracted directory:
//
//   manifest.txt                 the set's extension, the map files' tag, the
//                                page file's counts and empty pages, the
//                                number of music tracks and the fonts' metrics
//   walls/wall_NNN.png           page NNN, 128 x 128, column x of the picture
//                                = texel column x
//   sprites/sprite_NNN.png       sprite shape NNN (page PMSpriteStart + NNN)
//   sounds/sound_NN.wav          digitized sound NN, 8-bit mono, 7042 Hz
//   pictures/picture_NNN.png     graphics chunk NNN (3..146)
//   fonts/font_N.png             font N (1, 2): 16 x 16 cells, character c at
//                                cell (c % 16, c / 16), its width from the
//                                manifest; the cell's pixels are the glyph's
//                                bytes as palette indices
//   tiles.png                    the 72 8 x 8 tiles, 8 to a row
//   graphics/chunk_148.bin, chunk_149.bin   the two chunks the game leaves unused
//   texts/help.txt, texts/episode_N.txt     the articles (mark-up as stored)
//   demos/demo_N.bin             demos 1..4 as stored
//   hints/hintepN.txt            the hint texts, as stored
//   audio/tone_NN.txt, audio/fm_NN.txt      the 87 effects of each device
//   audio/fm_NN.wav              (listening only: not read back)
//   music/music_NN.bin           track NN's events (register, value, delay)
//   music/music_NN.wav           (listening only)
//   maps/level_NN.txt            level NN (episode NN / 10 + 1, floor NN % 10 + 1)
//   maps/level_NN.png            (looking only) a plan of the level
//
// A picture, article, demo, spare chunk, hint text or level whose file is
// absent is absent from the built set; the rest must be there.
#pragma once

#include <cstdio>
#include <string>

namespace bktool {

inline std::string Numbered(const std::string& directory, const char* format, int number) {
    char name[64];
    std::snprintf(name, sizeof name, format, number);
    return directory + "/" + name;
}

constexpr int kDigitizedRate = 7042;

}  // namespace bktool
