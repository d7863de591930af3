// bktool: looks inside a data set with the game's own readers.
//
//   bktool info DIR         the set's extension, its pages, levels, pictures and sounds
//   bktool check DIR        the level checker on every level of the set
//   bktool extract DIR OUT  the set as PNG, WAV and text files (see layout.h)
//   bktool build SRC OUT    such a directory back to a data set
//
// DIR holds a data set as the game reads it (vswap.<ext> and the rest). The
// files are read exactly as the game reads them, so a malformed file ends
// the tool with the game's own message naming the file and the fault, and
// status 1. `check` prints each fault of each level and ends with status 1
// when there is one. `build` reads files that people edit: a fault in one
// is printed naming the file (and line or pixel) and ends with status 1,
// and then nothing of the set is written. `extract` fills OUT whole or not
// at all: a run that fails part-way leaves nothing behind.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "bktool/build.h"
#include "bktool/extract.h"
#include "bktool/files.h"

#include "base/clock.h"
#include "data/datafiles.h"
#include "data/graphicsfile.h"
#include "data/mapfile.h"
#include "data/pagefile.h"
#include "mkdata/levelcheck.h"
#include "writers/content.h"

namespace {

void Usage() {
    std::fprintf(stderr, "usage: bktool info DIR | bktool check DIR | bktool extract DIR OUT | bktool build SRC OUT\n");
}

// The level's name from its header: 16 bytes at offset 22, not always
// terminated.
std::string LevelName(int level) {
    const auto* header = mapHeaders[level];
    std::string name(reinterpret_cast<const char*>(header) + 22, 16);
    name.resize(std::strlen(name.c_str()));
    for (char& c : name) {
        if (c < 32 || c > 126) c = '?';
    }
    return name;
}

void OpenSet(const char* directory) {
    if (chdir(directory) != 0) {
        std::printf("bktool: cannot enter %s\n", directory);
        std::exit(1);
    }
    DetectDataSet();
    PM_LoadPageFile();
    CA_OpenDataFiles();
}

int Info() {
    std::printf("data set: %s\n", dataExtension);
    std::printf("pages: %d (walls %d, sprites %d, sound pages %d)\n", static_cast<int>(pageCount),
                static_cast<int>(PMSpriteStart), static_cast<int>(PMSoundStart - PMSpriteStart),
                static_cast<int>(pageCount - PMSoundStart));
    int levels = 0;
    for (int level = 0; level < kNumMaps; ++level) levels += mapHeaders[level] != nullptr;
    std::printf("levels: %d of %d\n", levels, kNumMaps);
    for (int level = 0; level < kNumMaps; ++level) {
        if (mapHeaders[level] == nullptr) continue;
        std::printf("  episode %d floor %2d: %s\n", level / 10 + 1, level % 10 + 1, LevelName(level).c_str());
    }
    int pictures = 0;
    for (int picture = kFirstPicture; picture <= kLastPicture; ++picture) {
        pictures += PictureSizeOf(picture).width > 0;
    }
    std::printf("pictures: %d of %d\n", pictures, kLastPicture - kFirstPicture + 1);
    return 0;
}

int Check() {
    int faults = 0;
    for (int level = 0; level < kNumMaps; ++level) {
        if (mapHeaders[level] == nullptr) continue;
        CA_LoadMapPlanes(level);
        bk::MapLevel map;
        map.name = LevelName(level);
        for (int plane = 0; plane < 3; ++plane) {
            std::memcpy(map.planes[plane].data(), mapPlanes[plane], sizeof map.planes[plane]);
        }
        for (const std::string& fault : stock::CheckLevel(map, stock::RulesForFloor(level / 10, level % 10))) {
            std::printf("episode %d floor %d: %s\n", level / 10 + 1, level % 10 + 1, fault.c_str());
            ++faults;
        }
    }
    std::printf(faults == 0 ? "every level passes\n" : "%d faults\n", faults);
    return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    const bool single = command == "info" || command == "check";
    const bool pair = command == "extract" || command == "build";
    if ((!single || argc != 3) && (!pair || argc != 4)) {
        Usage();
        return 2;
    }
    // The game pauses after a fatal message so that a player can read it;
    // the tool's reader is a terminal or a script, and nothing here keeps
    // time, so the clock does not run.
    UseManualClock(0);
    try {
        if (command == "build") {
            bktool::Build(argv[2], argv[3]);
            return 0;
        }
        // The set is opened in its own directory, so the output path is
        // taken before.
        const std::string out = pair ? std::filesystem::absolute(argv[3]).string() : "";
        OpenSet(argv[2]);
        if (command == "extract") return bktool::Extract(out);
        return command == "info" ? Info() : Check();
    } catch (const std::exception& e) {
        std::printf("bktool: %s\n", e.what());
        return 1;
    }
}
