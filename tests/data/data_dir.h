// Fixture for the data-file readers: each test runs in a fresh scratch
// directory (the readers open their files by name in the working directory)
// with the "bk6" extension, and leaves every reader shut down behind it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "data/datafiles.h"
#include "data/pagefile.h"
#include "support/exit_watch.h"
#include "support/program.h"
#include "writers/bytes.h"

class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(savedDirectory_, sizeof savedDirectory_), nullptr);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        std::strcpy(dataExtension, "bk6");
        std::strcpy(graphicsExtension, "bk6");
        std::strcpy(audioExtension, "bk6");
    }
    void TearDown() override {
        PM_FreeDigiList();
        PM_FreePageFile();
        CA_CloseDataFiles();
        ASSERT_EQ(chdir(savedDirectory_), 0);
    }

    void Write(const std::string& name, const bk::Bytes& bytes) const {
        dir.Write(name, std::string(bytes.begin(), bytes.end()));
    }

    ScratchDir dir;

private:
    char savedDirectory_[PATH_MAX] = "";
};

// A fatal message as a death-test pattern that matches it literally.
inline std::string Literal(const std::string& text) {
    std::string pattern;
    for (char c : text) {
        if (std::strchr("\\^$.|?*+()[]{}", c) != nullptr) pattern += '\\';
        pattern += c;
    }
    return pattern;
}

// Runs `statement` as the game would meet a fatal error: the test passes when
// it ends through Quit with status 1 and the message on the way out.
#define EXPECT_QUITS(statement, message)                                      \
    EXPECT_EXIT(                                                              \
        {                                                                     \
            SendOutputToDeathTest();                                          \
            statement;                                                        \
        },                                                                    \
        ::testing::ExitedWithCode(1), Literal(message))
