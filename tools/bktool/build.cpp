// bktool build.
#include "bktool/build.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "bktool/files.h"
#include "bktool/image.h"
#include "bktool/layout.h"
#include "bktool/textform.h"
#include "bktool/wave.h"
#include "data/file_io.h"
#include "writers/audio.h"
#include "writers/graphics.h"
#include "writers/mapfile.h"
#include "writers/pagefile.h"

namespace bktool {

namespace {

// Turns an extracted directory of PNG, WAV, text and binary files back into the files of a data
// set. Build wraps BuildSet, which parses manifest.txt first because its counts, tag and font
// metrics steer the page, map, graphics and audio builders. Each builder reads its own
// subdirectories, fills a content structure and hands it to the bk writers for encoding. The
// results gather in memory as path and byte pairs, and the output directory is touched once they
// are all there. Input problems travel as Fault exceptions that name a path.
constexpr int kSize = bk::kTextureSize;
// Bounds of what the page file's 16-bit counts can mean.
constexpr long kMaxPages = 0xFFFF;

std::string ReadText(const std::string& path) {
    const bk::Bytes bytes = ReadInputFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// A width of 0 turns the size check off, which is how pictures of varying size are read. Callers
// that index the pixels with fixed strides must pass both dimensions, because the check is what
// keeps their indexing inside the image.
IndexedPixels ReadPng(const std::string& path, bool transparency, int width = 0, int height = 0) {
    IndexedPixels image = DecodeIndexedPng(ReadInputFile(path), path, transparency);
    if (width > 0 && (image.width != width || image.height != height))
        throw Fault(path, "the image is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                              ", not " + std::to_string(width) + " x " + std::to_string(height));
    return image;
}

bk::Picture AsPicture(const IndexedPixels& image) {
    bk::Picture picture;
    picture.width = image.width;
    picture.height = image.height;
    picture.pixels.assign(image.pixels.begin(), image.pixels.end());
    return picture;
}

// Page file ----------------------------------------------------------------------------

bk::Bytes BuildPageFile(const std::string& source, const KeyLines& manifest) {
    const long walls = manifest.Number("walls", 0, kMaxPages);
    // Walls and sprites share one page numbering, so sprites get what the walls leave: 65000 walls
    // allow at most 535 sprites.
    const long sprites = manifest.Number("sprites", 0, kMaxPages - walls);
    // This counts recordings, not pages. How many pages they fill is known only after the layout,
    // so the total is checked there.
    const long sounds = manifest.Number("sounds", 0, kMaxPages);
    std::set<long> empty;
    if (manifest.Has("empty-pages")) {
        std::istringstream words(manifest.Text("empty-pages"));
        std::string word;
        // The numbers run over the walls and then the sprites: with 100 walls, sprite 2 is page
        // 102. The set absorbs a page that is listed twice.
        while (words >> word)
            empty.insert(ParseNumber(word, 0, walls + sprites - 1, manifest.file, manifest.Line("empty-pages")));
    }
    bk::PageFileContent content;
    for (long page = 0; page < walls; ++page) {
        // The entry is added before the empty test so that later walls keep their page numbers. An
        // empty page needs no PNG.
        bk::WallTexture& wall = content.walls.emplace_back();
        if (empty.count(page)) continue;
        const IndexedPixels image = ReadPng(Numbered(source + "/walls", "wall_%03d.png", static_cast<int>(page)), false, kSize, kSize);
        // The image is stored row by row but a wall column by column, so the axes swap here: the
        // pixel at x=2, y=5 is read from 5 * kSize + 2 and lands in 2 * kSize + 5.
        for (int x = 0; x < kSize; ++x)
            for (int y = 0; y < kSize; ++y) wall.texels[x * kSize + y] = static_cast<std::uint8_t>(image.pixels[y * kSize + x]);
    }
    for (long sprite = 0; sprite < sprites; ++sprite) {
        bk::SpriteImage& shape = content.sprites.emplace_back();
        if (empty.count(walls + sprite)) continue;
        const IndexedPixels image =
            ReadPng(Numbered(source + "/sprites", "sprite_%03d.png", static_cast<int>(sprite)), true, kSize, kSize);
        // Sprites keep the image's row order, unlike walls, and the values are copied without a
        // cast to a byte.
        std::copy(image.pixels.begin(), image.pixels.end(), shape.pixels.begin());
    }
    for (long sound = 0; sound < sounds; ++sound) {
        const std::string path = Numbered(source + "/sounds", "sound_%02d.wav", static_cast<int>(sound));
        content.sounds.push_back({DecodeWav8(ReadInputFile(path), path, kDigitizedRate)});
    }
    bk::PageFileLayout layout = bk::LayoutPages(content);
    // The placeholders took part in the layout to hold their positions; their pages are dropped
    // only now. This relies on the layout putting walls first and sprites next, one page each, as
    // the numbering in the manifest does.
    for (long page : empty) layout.pages[static_cast<std::size_t>(page)].reset();
    if (layout.pages.size() > kMaxPages) throw Fault(source + "/sounds", "the sounds take more pages than a page file holds");
    try {
        return bk::PageFileBytes(layout);
    } catch (const std::exception& e) {
        throw Fault(source, std::string("the page file cannot hold this: ") + e.what());
    }
}

// Maps ---------------------------------------------------------------------------------

bk::MapFiles BuildMaps(const std::string& source, const KeyLines& manifest) {
    const auto tag = static_cast<std::uint16_t>(manifest.Number("rlew-tag", 0, 0xFFFF));
    bk::MapSet maps;
    for (int map = 0; map < 60; ++map) {
        const std::string path = Numbered(source + "/maps", "level_%02d.txt", map);
        // A level without a file leaves its slot as it was constructed. Numbers count from 0 with
        // ten floors to an episode, so level_10.txt is episode 2 floor 1.
        if (InputExists(path)) maps[map] = ParseLevelText(ReadText(path), path);
    }
    return bk::MapFilesBytes(maps, tag);
}

// Graphics -----------------------------------------------------------------------------

bk::Font BuildFont(const std::string& source, const KeyLines& manifest, int number) {
    const std::string key = "font-" + std::to_string(number);
    bk::Font font;
    font.height = static_cast<int>(manifest.Number(key, 0, 255));
    // Height 0 stands for a font without glyphs; neither its widths line nor its sheet is read.
    if (font.height == 0) return font;
    const std::vector<long> widths = manifest.Numbers(key + "-widths", 256, 0, 255);
    // The widest character sets the cell width for the whole sheet. The minimum of 1 matters when
    // every width is 0: a sheet width of 0 would switch off the size check in ReadPng.
    const int cell = std::max<int>(1, static_cast<int>(*std::max_element(widths.begin(), widths.end())));
    const std::string path = Numbered(source + "/fonts", "font_%d.png", number);
    const IndexedPixels sheet = ReadPng(path, false, 16 * cell, 16 * font.height);
    for (int c = 0; c < 256; ++c) {
        font.widths[c] = static_cast<std::uint8_t>(widths[c]);
        // The sheet is 16 by 16 cells in character order. With cells 8 wide and 10 high, character
        // 65 is in row 4, column 1, so its corner is x=8, y=40. Only its own width is taken from
        // each row; the rest of the cell is ignored.
        for (int y = 0; y < font.height; ++y)
            for (int x = 0; x < widths[c]; ++x)
                font.glyphs[c].push_back(static_cast<std::uint8_t>(
                    sheet.pixels[(c / 16 * font.height + y) * sheet.width + c % 16 * cell + x]));
    }
    return font;
}

std::optional<bk::Bytes> OptionalBytes(const std::string& path) {
    // A missing file gives nullopt and an empty one gives empty bytes, so callers can tell the two
    // apart.
    if (!InputExists(path)) return std::nullopt;
    return ReadInputFile(path);
}

std::string OptionalText(const std::string& path) {
    const std::optional<bk::Bytes> bytes = OptionalBytes(path);
    // An empty string is the result for a missing file, so an empty file could not be told from
    // one left out.
    if (bytes && bytes->empty()) throw Fault(path, "an empty text; remove the file to leave the text out");
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

bk::GraphicsFiles BuildGraphics(const std::string& source, const KeyLines& manifest) {
    bk::GraphicsContent content;
    content.fonts[0] = BuildFont(source, manifest, 1);
    content.fonts[1] = BuildFont(source, manifest, 2);
    for (int picture = 3; picture <= 146; ++picture) {
        const std::string path = Numbered(source + "/pictures", "picture_%03d.png", picture);
        // Gaps are allowed: a picture without a file leaves its slot unset, and the others keep
        // their numbers.
        if (!InputExists(path)) continue;
        const IndexedPixels image = ReadPng(path, false);
        if (image.width % 4 != 0) throw Fault(path, "a picture's width is a multiple of 4");
        content.pictures[picture] = AsPicture(image);
    }
    if (InputExists(source + "/tiles.png")) {
        const IndexedPixels sheet = ReadPng(source + "/tiles.png", false, 64, 72);
        // The sheet holds 8 tiles across and 9 down. Tile 10 is in row 1, column 2, so its corner
        // is x=16, y=8. Without a sheet the tile list stays empty.
        for (int tile = 0; tile < bk::kTileCount; ++tile) {
            bk::Picture& one = content.tiles.emplace_back();
            one.width = one.height = 8;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    one.pixels.push_back(static_cast<std::uint8_t>(sheet.pixels[(tile / 8 * 8 + y) * 64 + tile % 8 * 8 + x]));
        }
    }
    content.spare[0] = OptionalBytes(source + "/graphics/chunk_148.bin");
    content.spare[1] = OptionalBytes(source + "/graphics/chunk_149.bin");
    content.helpArticle = OptionalText(source + "/texts/help.txt");
    for (int demo = 0; demo < 4; ++demo) {
        const std::string path = Numbered(source + "/demos", "demo_%d.bin", demo + 1);
        // Here a missing demo becomes empty bytes, which is why the next line asks again whether
        // the file exists before refusing it.
        content.demos[demo] = OptionalBytes(path).value_or(bk::Bytes{});
        if (InputExists(path) && content.demos[demo].empty()) throw Fault(path, "an empty demo; remove the file to leave it out");
    }
    for (int episode = 0; episode < 6; ++episode)
        content.episodeArticles[episode] = OptionalText(Numbered(source + "/texts", "episode_%d.txt", episode + 1));
    return bk::GraphicsFilesBytes(bk::GraphicsChunksFrom(content));
}

// Audio --------------------------------------------------------------------------------

std::vector<std::uint8_t> HexLine(const KeyLines& lines, const std::string& key) {
    return ParseHexBytes(lines.Text(key), lines.file, lines.Line(key));
}

bk::AudioFiles BuildAudio(const std::string& source, const KeyLines& manifest) {
    bk::AudioContent content;
    // Each effect number needs both a tone and an fm file; unlike levels and pictures, they are
    // read without first asking whether they exist.
    for (int effect = 0; effect < bk::kEffectCount; ++effect) {
        const std::string tonePath = Numbered(source + "/audio", "tone_%02d.txt", effect);
        const KeyLines tone = ParseKeyLines(ReadText(tonePath), tonePath);
        content.tone[effect].priority = static_cast<std::uint16_t>(tone.Number("priority", 0, 0xFFFF));
        content.tone[effect].data = HexLine(tone, "data");

        const std::string fmPath = Numbered(source + "/audio", "fm_%02d.txt", effect);
        const KeyLines fm = ParseKeyLines(ReadText(fmPath), fmPath);
        bk::FMEffect& out = content.fm[effect];
        out.priority = static_cast<std::uint16_t>(fm.Number("priority", 0, 0xFFFF));
        const std::vector<std::uint8_t> instrument = HexLine(fm, "instrument");
        // The length must match before the copy, which does not check the room at its destination.
        if (instrument.size() != out.instrument.size())
            throw Fault(fmPath, "line " + std::to_string(fm.Line("instrument")) + ": an instrument is 16 bytes");
        std::copy(instrument.begin(), instrument.end(), out.instrument.begin());
        out.block = static_cast<std::uint8_t>(fm.Number("block", 0, 255));
        out.notes = HexLine(fm, "notes");
    }
    const long tracks = manifest.Number("music", 0, 1000);
    for (long track = 0; track < tracks; ++track) {
        const std::string path = Numbered(source + "/music", "music_%02d.bin", static_cast<int>(track));
        const bk::Bytes events = ReadInputFile(path);
        // 0xFFFC is 65532, the largest multiple of 4 that fits in 16 bits, and gives the 16383
        // events of the message.
        if (events.empty() || events.size() % 4 != 0 || events.size() > 0xFFFC)
            throw Fault(path, "a track is 1..16383 events of 4 bytes (register, value, 16-bit delay)");
        bk::MusicTrack& music = content.music.emplace_back();
        for (std::size_t at = 0; at < events.size(); at += 4)
            music.events.push_back({events[at], events[at + 1], data_io::U16At(&events[at + 2])});
    }
    return bk::AudioFilesBytes(bk::AudioChunksFrom(content));
}

// Declared ahead because Build calls it; the unnamed namespace reopened below is the same one, so
// the definition matches.
void BuildSet(const std::string& source, const std::string& out);

}  // namespace

void Build(const std::string& source, const std::string& out) {
    try {
        BuildSet(source, out);
    } catch (const Fault&) {
        // A Fault already names the file at fault, so it passes unchanged; other exceptions are
        // given the source directory as their place.
        throw;
    } catch (const std::exception& e) {
        // The writers refuse content their formats cannot hold.
        throw Fault(source, std::string("the data set cannot hold this: ") + e.what());
    }
}

namespace {

void BuildSet(const std::string& source, const std::string& out) {
    const std::string manifestPath = source + "/manifest.txt";
    const KeyLines manifest = ParseKeyLines(ReadText(manifestPath), manifestPath);
    const std::string extension = manifest.Text("extension");
    if (extension != "bk6" && extension != "bk3" && extension != "bk1")
        throw Fault(manifestPath, "line " + std::to_string(manifest.Line("extension")) +
                                      ": the extension is bk6, bk3 or bk1");

    // Everything is encoded before anything is written.
    std::vector<std::pair<std::string, bk::Bytes>> files;
    // The base names end in a dot because the extension follows them. The bytes are moved in, so
    // each builder's result is used up field by field.
    auto add = [&](const std::string& base, bk::Bytes bytes) {
        files.emplace_back(bk::DataFilePath(out, base, extension), std::move(bytes));
    };
    add("vswap.", BuildPageFile(source, manifest));
    bk::MapFiles maps = BuildMaps(source, manifest);
    add("maphead.", std::move(maps.head));
    add("gamemaps.", std::move(maps.maps));
    bk::GraphicsFiles graphics = BuildGraphics(source, manifest);
    add("vgadict.", std::move(graphics.dictionary));
    add("vgahead.", std::move(graphics.header));
    add("vgagraph.", std::move(graphics.data));
    bk::AudioFiles audio = BuildAudio(source, manifest);
    add("audiohed.", std::move(audio.header));
    add("audiot.", std::move(audio.data));
    for (int episode = 1; episode <= 6; ++episode) {
        const std::string path = Numbered(source + "/hints", "hintep%d.txt", episode);
        // Hint files are optional and are copied byte for byte, without parsing.
        if (InputExists(path)) add("hintep" + std::to_string(episode) + ".", ReadInputFile(path));
    }
    MakeDirectory(out);
    for (const auto& [path, bytes] : files) WriteOutputFile(path, bytes);
}

}  // namespace

}  // namespace bktool
