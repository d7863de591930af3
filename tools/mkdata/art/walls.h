// Wall pages of the stock data set: the 63 wall codes (two faces each), the
// parallax sky panorama, the textures of floors and ceilings and the eight
// door pages, in page-file order (pages 0..157).
//
// Wall codes by theme (the page pair of code n is 2(n-1), 2(n-1)+1):
//    1 grey stone            2 .. 4 grey stone with red banner, blue banner, portrait
//    5 blue stone            6, 7 blue stone prison cell, cell with bones
//    8 wood panelling        9, 10 wood with crest, with painting
//   11 brown brick          12 brown brick with torch
//   13 red brick            14 red brick with wreath
//   15 steel plates         16, 17 steel with vent, with warning stripes
//   18 concrete             19 cracked concrete
//   20 elevator panels      21 exit switch (lever up)   22 exit switch thrown
//   23 mossy stone          24 mossy stone with slime
//   25 dark purple stone    26 cracked grey stone
//   27 white tiles          28 white tiles, bloodied
//   29 blue and gold mosaic 30 stained-glass window
//   31 cave rock            32 cave rock with crystals
//   33 grey stone with map  34 brown brick with pipes   35 brown brick with plaque
//   36 sandstone            37 log wall                 38 marble
//   39 marble column        40 green tiles              41 green tiles, infirmary sign
//   42 rusted metal         43 rusted metal, hazard sign
//   44 blue stone, banner   45 grey stone, torch        46 red brick, barred window
//   47 bookshelf            48 weapon rack              49 bunker control panel
//   50 concrete hatch       51 mossy stone with roots   52 grey stone, skull niche
//   53 dark stone, chains   54 brown stone, lantern     55 marble, gold trim
//   56 blue stone, crest    57 sandstone, carved runes  58 plaster
//   59 plaster, painting    60 grey stone, arrow slit   61 iron grating
//   62 red brick, sooty     63 grey stone, weathered
#pragma once

#include <vector>

#include "writers/content.h"

namespace stock::art {

// Pages 0..157: wall faces, sky panorama, floor textures, doors.
std::vector<bk::WallTexture> BuildWallPages();

}  // namespace stock::art
