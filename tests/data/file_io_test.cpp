// Raw file access: what opening refuses and why, whole-file loading with its
// bounds, the open-failure report with its reason, and replacing a file
// whole.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/file_io.h"
#include "data_dir.h"

namespace {

// Works on short names inside the scratch directory, which the base fixture makes the working
// directory, so files made by shell or system calls and files opened by the reader are the same
// ones.
class FileIoTest : public DataDirTest {
protected:
    // Every name in the scratch directory, to see that nothing is left over.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        if (DIR* d = opendir(".")) {
            while (const dirent* entry = readdir(d)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            closedir(d);
        }
        // readdir promises no order; sorting lets tests compare against a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// One thing to place under the name "f" and the reason expected when it is opened. The lambdas in
// the table capture nothing, so they convert to the plain function pointer.
struct OpenCase {
    const char* name;
    void (*make)();
    const char* reason;  // empty: opens
    bool asRootToo;
};

// Three bytes, the size that the opening test expects to read back.
void MakeRegular() { ASSERT_EQ(system("printf abc > f"), 0); }

const OpenCase kOpenCases[] = {
    {"regular file", MakeRegular, "", true},
    {"missing", [] {}, "No such file or directory", true},
    {"directory", [] { ASSERT_EQ(mkdir("f", 0755), 0); }, "is a directory", true},
    // Nobody writes to the pipe: a blocking open would wait for ever.
    {"named pipe", [] { ASSERT_EQ(mkfifo("f", 0644), 0); }, "not a regular file", true},
    {"link to itself", [] { ASSERT_EQ(symlink("f", "f"), 0); }, "Too many levels of symbolic links", true},
    {"unreadable", [] {
         // The file has to exist before its permissions are removed, or the reason would be that
         // it is missing.
         MakeRegular();
         ASSERT_EQ(chmod("f", 0), 0);
     }, "Permission denied", false},
};

TEST_F(FileIoTest, OpeningTakesOnlyRegularFilesAndSaysWhyNot) {
    for (const OpenCase& c : kOpenCases) {
        if (!c.asRootToo && geteuid() == 0) continue;  // root reads any file
        c.make();
        // A failed open that gave no reason would leave this text behind and fail the comparison.
        std::string why = "untouched";
        const auto start = std::chrono::steady_clock::now();
        int handle = data_io::OpenForReading("f", &why);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.name;
        if (c.reason[0] == '\0') {
            EXPECT_GE(handle, 0) << c.name;
            EXPECT_EQ(data_io::FileSizeOf(handle), 3) << c.name;
            char bytes[3];
            EXPECT_TRUE(data_io::ReadAt(handle, 0, bytes, 3)) << c.name;
            // Two bytes remain from offset 1, so a read of three fails as a whole instead of
            // returning a short count.
            EXPECT_FALSE(data_io::ReadAt(handle, 1, bytes, 3)) << c.name << ": a read past the end";
        } else {
            EXPECT_EQ(handle, -1) << c.name;
            EXPECT_EQ(why, c.reason) << c.name;
        }
        // The handle is passed so that it can be reset: it reads -1 afterwards, also when the open
        // failed and it was -1 before.
        data_io::CloseFile(handle);
        EXPECT_EQ(handle, -1);
        // The name must be free for the next case. rmdir removes a directory and unlink anything
        // else; the call that does not fit fails, and its result is ignored.
        rmdir("f");
        unlink("f");
    }
}

TEST_F(FileIoTest, LoadFileRefusesWhatItCannotTakeWholeAndSaysWhy) {
    struct LoadCase {
        const char* name;
        std::string bytes;
        std::int32_t limit;
        const char* reason;
    };
    // The limit is inclusive: 10 bytes pass a limit of 10 and 11 do not. An empty file is refused
    // whatever the limit.
    const LoadCase cases[] = {
        {"empty", "", kLoadFileLimit, "the file is empty"},
        {"over its limit", std::string(11, 'x'), 10, "larger than the 10 bytes it may hold"},
        {"at its limit", std::string(10, 'x'), 10, ""},
    };
    for (const LoadCase& c : cases) {
        dir.Write("f", c.bytes);
        std::uint8_t* buffer = nullptr;
        std::int32_t size = 0;
        std::string why;
        const bool loaded = CA_LoadFile("f", &buffer, &size, &why, c.limit);
        EXPECT_EQ(loaded, c.reason[0] == '\0') << c.name;
        if (loaded) {
            EXPECT_EQ(size, static_cast<std::int32_t>(c.bytes.size())) << c.name;
            // The loaded buffer belongs to the caller and is released with free.
            std::free(buffer);
        } else {
            EXPECT_EQ(why, c.reason) << c.name;
            // A refusal leaves the pointer null, so there is nothing to release.
            EXPECT_EQ(buffer, nullptr) << c.name;
        }
    }
    ASSERT_EQ(mkfifo("pipe", 0644), 0);
    std::uint8_t* buffer = nullptr;
    std::string why;
    // No process writes to this pipe, so the loader must refuse it without waiting for data.
    EXPECT_FALSE(CA_LoadFile("pipe", &buffer, nullptr, &why));
    EXPECT_EQ(why, "not a regular file");
}

TEST_F(FileIoTest, AFileThatCannotBeOpenedIsReportedWithItsReason) {
    ASSERT_EQ(mkdir("hintep1.bk6", 0755), 0);
    std::uint8_t* buffer = nullptr;
    std::int32_t size = 0;
    // The reason comes on a line of its own before the fatal message; both loading and opening
    // report this way.
    EXPECT_QUITS(CA_LoadFileOrFail("hintep1.bk6", &buffer, &size),
                 "hintep1.bk6: is a directory\nCan't open hintep1.bk6!\n");
    EXPECT_QUITS(CA_OpenDataFile("maphead.bk6"),
                 "maphead.bk6: No such file or directory\nCan't open maphead.bk6!\n");
}

TEST_F(FileIoTest, ReplaceFilePutsTheNewBytesInPlaceWhole) {
    const std::string longer(100, 'o');
    dir.Write("f", longer);
    // Differs from the 0644 expected of a new file below, so a replacement that fell back to the
    // default would be noticed.
    ASSERT_EQ(chmod("f", 0600), 0);
    std::string why;
    ASSERT_TRUE(data_io::ReplaceFile("f", "new", 3, &why)) << why;
    EXPECT_EQ(dir.Read("f"), "new");  // the old, longer content is gone
    struct stat status;
    ASSERT_EQ(stat("f", &status), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions.
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "an existing file keeps its permission";

    ASSERT_TRUE(data_io::ReplaceFile("g", "x", 1, &why)) << why;
    ASSERT_EQ(stat("g", &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"f", "g"})) << "no temporary file is left";

    // A directory in the file's place: nothing changes, the reason is given.
    ASSERT_EQ(mkdir("d", 0755), 0);
    EXPECT_FALSE(data_io::ReplaceFile("d", "x", 1, &why));
    // Only the presence of a reason is checked, not its wording.
    EXPECT_FALSE(why.empty());
    ASSERT_EQ(stat("d", &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // The failed replacement must not leave a temporary file either.
    EXPECT_EQ(Names(), (std::vector<std::string>{"d", "f", "g"}));
    rmdir("d");
}

}  // namespace
