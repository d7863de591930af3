// mkdata: builds the stock data set into a directory.
//
//   mkdata [--ext bk6|bk3|bk1] [--png DIR] OUTDIR
//
// Generates the art, the sound and music, the 60 levels, the hint texts,
// the articles and the demos, checks every level with the level checker,
// and writes every file of the data set with the writers: the page file,
// the map header and map file, the graphics dictionary, header and file, the
// audio header and file, and the hint files. The extension tells how many
// episodes the set holds, as the game expects of it: bk6 all six, bk3 the
// first three, bk1 the first only. A smaller set leaves out the levels of the
// other episodes (missing in the map header), their hint files and their
// end-of-episode articles (missing chunks), and the wall textures that none
// of its own levels shows (empty pages); everything start-up or the menus
// load whatever the episode (pictures, fonts, sprites, sounds, music, the
// door, sky and floor pages) stays. With --png the art is also rendered to
// PNG files in DIR for people to look at. The output is the same bytes on
// every run.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <set>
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

// The number of episodes a set of this extension holds.
int EpisodesFor(const std::string& extension) { return extension == "bk1" ? 1 : extension == "bk3" ? 3 : 6; }

// The wall pages a set's levels can show. The wall plane's codes 1..63 are
// walls, code c drawn with pages 2(c - 1) and 2(c - 1) + 1 (a push-wall keeps
// its code as it moves); the exit switch (21) turns into the next code when
// thrown, so both are always kept. The third plane names floor and ceiling
// pages. The sky, floor and door pages past the wall codes are always kept.
std::set<int> WallPagesShown(const bk::MapSet& maps) {
    constexpr int kWallCodes = stock::kWallCodePages / 2;
    std::set<int> pages;
    for (int page = stock::kWallCodePages; page < stock::kSpriteStartPage; ++page) pages.insert(page);
    auto keepCode = [&pages](int code) {
        pages.insert(2 * (code - 1));
        pages.insert(2 * (code - 1) + 1);
    };
    keepCode(21);
    keepCode(22);
    for (const std::optional<bk::MapLevel>& level : maps) {
        if (!level) continue;
        for (std::uint16_t code : level->planes[0])
            if (code >= 1 && code <= kWallCodes) keepCode(code);
        for (std::uint16_t cell : level->planes[2]) {
            pages.insert(cell & 0xFF);
            pages.insert(cell >> 8);
        }
    }
    return pages;
}

int Build(const std::string& directory, const std::string& extension, const std::string& pngDirectory) {
    std::filesystem::create_directories(directory);

    const int episodes = EpisodesFor(extension);
    bk::MapSet maps = stock::BuildMaps();
    for (int map = episodes * 10; map < 60; ++map) maps[map].reset();
    int faults = 0;
    for (int map = 0; map < episodes * 10; ++map) {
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
    bk::PageFileLayout layout = bk::LayoutPages(pages);
    if (episodes < 6) {
        const std::set<int> shown = WallPagesShown(maps);
        for (int page = 0; page < stock::kWallCodePages; ++page)
            if (!shown.count(page)) layout.pages[static_cast<std::size_t>(page)].reset();
    }
    bk::WritePageFile(directory, extension, layout);

    bk::WriteMapFiles(directory, extension, maps);

    graphics.helpArticle = stock::BuildHelpArticle();
    graphics.episodeArticles = stock::BuildEpisodeArticles();
    for (int e = episodes; e < 6; ++e) graphics.episodeArticles[static_cast<std::size_t>(e)].clear();
    graphics.spare = {SparePicture(), SparePicture()};
    bk::WriteGraphicsFiles(directory, extension, graphics);

    bk::AudioContent sound;
    sound.tone = audio.tone;
    sound.fm = audio.fm;
    sound.music = audio.music;
    bk::WriteAudioFiles(directory, extension, sound);

    std::array<std::string, 6> hints = stock::BuildHintTexts(maps);
    for (int e = 0; e < episodes; ++e) {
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
