// Help and article pages: the mark-up engine that lays out an article page by
// page around its pictures, the pager, the help text and the episodes'
// closing texts.
//
// The control panel shows the help pages; the victory sequence shows the
// episode's closing text.
//
// Contents
//   Entry points .... ShowHelpPages, ShowEpisodeEndText
#pragma once

// Entry points ---------------------------------------------------------------------
void ShowHelpPages();       // the help article (Read This!, F1)
void ShowEpisodeEndText();  // the current episode's closing text
