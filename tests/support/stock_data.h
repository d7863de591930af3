// Running the stock data-set builder from tests. Under the sanitizers and on
// a loaded machine a build can take a minute or more, so every caller gets
// the same generous limit.
#pragma once

#include <string>
#include <vector>

#include "support/program.h"

constexpr int kMkdataSeconds = 900;

// Runs mkdata with `args` (the output directory last) in `workingDirectory`.
ProgramRun RunMkdata(const std::vector<std::string>& args, const std::string& workingDirectory);

// Builds the stock "bk6" set into `directory`; its output is in the result.
ProgramRun BuildStockDataSet(const std::string& directory);
