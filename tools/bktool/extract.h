// bktool extract: a data set, opened with the game's own readers, to the
// extracted form that layout.h describes.
#pragma once

#include <string>

namespace bktool {

// The set was opened in the working directory; `out` is an absolute path.
// Returns the exit status; throws Fault for a file it cannot write.
int Extract(const std::string& out);

}  // namespace bktool
