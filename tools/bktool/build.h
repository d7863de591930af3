// bktool build: an extracted directory (layout.h) back to a data set,
// through the same writers the stock builder uses.
#pragma once

#include <string>

namespace bktool {

// Throws Fault naming the file and the fault; nothing is written to `out`
// unless every input was read and encoded.
void Build(const std::string& source, const std::string& out);

}  // namespace bktool
