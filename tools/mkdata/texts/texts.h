// The stock data set's texts: hint files, the help article and the six
// end-of-episode articles.
//
// The hint file of an episode holds one line per (book area + 10 x floor);
// it is derived from the books the maps place, so that every book has its
// line. Articles are in the page mark-up the help viewer lays out and end
// with ^E.
#pragma once

#include <array>
#include <string>

#include "writers/content.h"

namespace stock {

// The contents of "hintep1." .. "hintep6." (without the extension).
std::array<std::string, 6> BuildHintTexts(const bk::MapSet& maps);

// Graphics chunk 150: the help pages.
std::string BuildHelpArticle();

// Graphics chunks 155..160: the text shown after each episode's victory.
std::array<std::string, 6> BuildEpisodeArticles();

}  // namespace stock
