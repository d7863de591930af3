// Running the stock data-set builder from tests. Under the sanitizers and on
// a loaded machine a build can take a minute or more, so every caller gets
// the same generous limit.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/program.h"

constexpr int kMkdataSeconds = 900;

// Runs mkdata with `args` (the output directory last) in `workingDirectory`.
ProgramRun RunMkdata(const std::vector<std::string>& args, const std::string& workingDirectory);

// Builds the stock "bk6" set into `directory`; its output is in the result.
ProgramRun BuildStockDataSet(const std::string& directory);

// A suite that shares one stock set, built once before its first test into
// a scratch directory that goes with its last.
class StockDataSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        data_ = new ScratchDir;
        const ProgramRun built = BuildStockDataSet(data_->path());
        ASSERT_EQ(built.status, 0) << "mkdata failed: " << built.output;
    }
    static void TearDownTestSuite() {
        delete data_;
        data_ = nullptr;
    }
    inline static ScratchDir* data_ = nullptr;
};
