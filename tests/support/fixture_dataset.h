// A small but complete data set for tests that start the real program: one
// wall page, one empty level, silent effects, and graphics with everything
// start-up and the title screens draw - two fonts in a plain 5 x 7 type,
// recognisable title pictures, the status bar, the latched pictures and the
// window tiles. Written with the project's own data-set writers.
#pragma once

#include <string>

#include "writers/content.h"

// Writes the "bk6" files into the directory.
void WriteFixtureDataSet(const std::string& directory);

// The fixture's type as a font: capitals, digits and some punctuation,
// lower case drawn as capitals; 6 x 8 with the spacing column and row.
bk::Font FixtureFont();
