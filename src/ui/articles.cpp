// Help and article pages (see articles.h).
//
// PLACEHOLDER: the article engine is not built yet; both entry points show
// nothing.
#include "ui/articles.h"

void ShowHelpPages() {}       // PLACEHOLDER
void ShowEpisodeEndText() {}  // PLACEHOLDER
