// mkdata: builds the stock data set into a directory.
//
//   mkdata [--ext bk6|bk3|bk1] [--png DIR] OUTDIR
//
// Generates the art, the sound and music, the 60 levels, the hint texts,
// the articles and the demos, checks every level with the level checker,
// and writes every file of the data set with the writers: the page file,
// the map header and map file, the graphics dictionary, header and file, the
// audio header and file, and the six hint files. The same content goes under
// any of the three extensions. With --png the art is also rendered to PNG
// files in DIR for people to look at. The output is the same bytes on every
// run.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "mkdata/art/art.h"
#include "mkdata/audio/audio.h"
#include "mkdata/demos/demos.h"
#include "mkdata/levelcheck.h"
#include "mkdata/maps/maps.h"
#include "mkdata/texts/texts.h"
#include "writers/audio.h"
#include "writers/bytes.h"
#include "writers/graphics.h"
#include "writers/mapfile.h"
#include "writers/pagefile.h"

namespace {

void Usage() { std::fprintf(stderr, "usage: mkdata [--ext bk6|bk3|bk1] [--png DIR] OUTDIR\n"); }

// Chunks 148 and 149 have no use in the game but must be present: a small
// blank picture each.
bk::Bytes SparePicture() {
    bk::Picture p;
    p.width = 8;
    p.height = 8;
    p.pixels.assign(64, 0);
    return bk::EncodePicture(p);
}

int Build(const std::string& directory, const std::string& extension, const std::string& pngDirectory) {
    std::filesystem::create_directories(directory);

    bk::MapSet maps = stock::BuildMaps();
    int faults = 0;
    for (int map = 0; map < 60; ++map) {
        if (!maps[map]) {
            std::fprintf(stderr, "mkdata: level %d is missing\n", map);
            ++faults;
            continue;
        }
        for (const std::string& fault : stock::CheckLevel(*maps[map], stock::RulesForFloor(map / 10, map % 10))) {
            std::fprintf(stderr, "mkdata: level %d: %s\n", map, fault.c_str());
            ++faults;
        }
    }
    if (faults) return 1;

    stock::AudioSet audio = stock::BuildAudio();

    bk::PageFileContent pages;
    bk::GraphicsContent graphics;
    stock::ArtSet art = stock::BuildArt();
    pages.walls = art.wallPages;
    pages.sprites = art.sprites;
    graphics.pictures = art.pictures;
    graphics.fonts = art.fonts;
    graphics.tiles = art.tiles;
    pages.sounds = audio.digitized;
    bk::WritePageFile(directory, extension, pages);

    bk::WriteMapFiles(directory, extension, maps);

    graphics.helpArticle = stock::BuildHelpArticle();
    graphics.episodeArticles = stock::BuildEpisodeArticles();
    graphics.spare = {SparePicture(), SparePicture()};
    bk::WriteGraphicsFiles(directory, extension, graphics);

    bk::AudioContent sound;
    sound.tone = audio.tone;
    sound.fm = audio.fm;
    sound.music = audio.music;
    bk::WriteAudioFiles(directory, extension, sound);

    std::array<std::string, 6> hints = stock::BuildHintTexts(maps);
    for (int e = 0; e < 6; ++e) {
        std::string base = "hintep" + std::to_string(e + 1) + ".";
        bk::WriteBytesFile(bk::DataFilePath(directory, base, extension), hints[e]);
    }

    // The demos are played through the game on the data set just written,
    // which then gets its graphics again with them in.
    std::array<stock::RecordedDemo, stock::kStockDemoCount> demos = stock::RecordStockDemos(directory);
    for (int d = 0; d < stock::kStockDemoCount; ++d) graphics.demos[d] = demos[d].chunk;
    bk::WriteGraphicsFiles(directory, extension, graphics);

    if (!pngDirectory.empty()) {
        std::filesystem::create_directories(pngDirectory);
        stock::WriteArtPreviews(art, pngDirectory);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string extension = "bk6", png, out;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--ext") && i + 1 < argc) {
            extension = argv[++i];
        } else if (!std::strcmp(argv[i], "--png") && i + 1 < argc) {
            png = argv[++i];
        } else if (argv[i][0] == '-' || !out.empty()) {
            Usage();
            return 2;
        } else {
            out = argv[i];
        }
    }
    if (out.empty() || (extension != "bk6" && extension != "bk3" && extension != "bk1")) {
        Usage();
        return 2;
    }
    try {
        return Build(out, extension, png);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkdata: %s\n", e.what());
        return 1;
    }
}
