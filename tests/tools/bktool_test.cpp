// bktool on the stock data set (the one the build makes for installing), on
// a set whose only level is empty, and on damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/fixture_dataset.h"
#include "support/program.h"

namespace {

const std::string kStockSet = std::string(BRACKMOOR_BINARY_DIR) + "/stockdata";

ProgramRun Bktool(const std::string& command, const std::string& directory) {
    return RunExecutable(BRACKMOOR_BKTOOL_PATH, {command, directory}, directory, {}, 120);
}

class Bktool : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kStockSet + "/vswap.bk6")) GTEST_SKIP() << "no stock data set built";
    }
};

TEST_F(Bktool, InfoNamesTheSetAndEveryLevel) {
    const ProgramRun run = ::Bktool("info", kStockSet);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("data set: bk6\n"), std::string::npos);
    EXPECT_NE(run.output.find("levels: 60 of 60\n"), std::string::npos);
    EXPECT_NE(run.output.find("episode 1 floor  1: "), std::string::npos);
    EXPECT_NE(run.output.find("episode 6 floor 10: "), std::string::npos);
}

TEST_F(Bktool, CheckPassesTheStockLevelsAndReportsBrokenOnes) {
    const ProgramRun stock = ::Bktool("check", kStockSet);
    EXPECT_EQ(stock.status, 0) << stock.output;
    EXPECT_EQ(stock.output, "every level passes\n");

    ScratchDir dir;
    WriteFixtureDataSet(dir.path());  // one level, with nothing on it
    const ProgramRun fixture = ::Bktool("check", dir.path());
    EXPECT_EQ(fixture.status, 1);
    EXPECT_NE(fixture.output.find("episode 1 floor 1: "), std::string::npos) << fixture.output;
}

TEST_F(Bktool, DamagedFilesAreNamedWithTheirFault) {
    struct Case {
        const char* file;
        std::size_t keep;  // bytes left of it
        const char* message;
    };
    const Case cases[] = {
        {"vgahead.bk6", 100, "vgahead.bk6: the header is shorter than 486 bytes"},
        {"maphead.bk6", 10, "maphead.bk6: the file is shorter than its 242 bytes"},
        {"vswap.bk6", 0, "vswap.bk6"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.CopyFrom(kStockSet);
        std::filesystem::resize_file(dir.File(c.file), c.keep);
        for (const char* command : {"info", "check"}) {
            const ProgramRun run = ::Bktool(command, dir.path());
            EXPECT_EQ(run.status, 1) << command << " " << c.file;
            EXPECT_NE(run.output.find(c.message), std::string::npos) << command << ": " << run.output;
        }
    }
    EXPECT_EQ(RunExecutable(BRACKMOOR_BKTOOL_PATH, {"unpack"}, ".", {}, 10).status, 2);
}

}  // namespace
