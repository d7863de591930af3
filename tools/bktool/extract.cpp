// bktool extract.
#include "bktool/extract.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "bktool/files.h"
#include "bktool/fmrender.h"
#include "bktool/image.h"
#include "bktool/layout.h"
#include "bktool/textform.h"
#include "bktool/wave.h"
#include "data/audiofile.h"
#include "data/file_io.h"
#include "data/graphicsfile.h"
#include "data/mapfile.h"
#include "data/pagefile.h"
#include "writers/content.h"

namespace bktool {

namespace {

using data_io::U16At;
using data_io::U32At;

// Side in pixels of the square wall and sprite pages. A wall page holds kSize * kSize bytes, one
// palette index a pixel.
constexpr int kSize = bk::kTextureSize;

// The text of manifest.txt. Extract sets its first lines, each extractor appends its own while it
// runs, and Extract writes it out at the end, so the order of lines follows the order of the
// calls.
std::string manifest;

// For data that is left out or replaced without ending the run; what must end it is thrown as a
// Fault instead.
void Note(const std::string& text) { std::printf("bktool: %s\n", text.c_str()); }

// The path doubles as the name in a Fault, so an encoding error names the file that was to be
// written.
void WritePng(const std::string& path, const IndexedPixels& image) {
    WriteOutputFile(path, EncodeIndexedPng(image, path));
}

// A planar picture (four planes of width / 4 columns) to rows of pixels.
IndexedPixels Unplanar(const std::uint8_t* planar, int width, int height) {
    // The plane of a pixel is x % 4 and its column within the plane x / 4; a plane takes width / 4
    // * height bytes. In an 8 x 8 tile, pixel (5, 2) lies in plane 1, column 1, at byte 2 * (2 + 8
    // * 1) + 1 = 21. The width must be a multiple of 4, which ExtractGraphics checks before it
    // calls.
    IndexedPixels image{width, height, std::vector<std::int16_t>(static_cast<std::size_t>(width) * height)};
    const int rowBytes = width / 4;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels[y * width + x] = planar[rowBytes * (y + height * (x % 4)) + x / 4];
    return image;
}

// Page file ----------------------------------------------------------------------------

// A sprite page (checked by the page-file reader) back to its 128 x 128 grid.
IndexedPixels DecodeSprite(const std::uint8_t* page, std::uint32_t size) {
    // The grid starts out clear, so only rows covered by a post become opaque, and a page too
    // short for its header gives a wholly transparent picture.
    IndexedPixels image{kSize, kSize, std::vector<std::int16_t>(kSize * kSize, kTransparent)};
    if (size < 4) return image;
    // The header is the first and last column in use. A table of 16-bit offsets follows from byte
    // 4, one for each column from left to right, each pointing to that column's list of posts.
    const int left = U16At(page), right = U16At(page + 2);
    for (int x = left; x <= right && x < kSize; ++x) {
        const std::uint32_t column = 4 + 2u * static_cast<std::uint32_t>(x - left);
        if (column + 2 > size) break;
        // A post is six bytes: the end row doubled, a signed base, and the start row doubled. An
        // end of 0 closes the list; the bound on size stops a list that lacks it.
        for (std::uint32_t post = U16At(page + column); post + 6 <= size; post += 6) {
            const int end = U16At(page + post) / 2;
            if (end == 0) break;
            // The base is what must be added to a row number to reach its pixel, not the offset of
            // the first pixel. It is signed because a run that starts low in the picture may have
            // its bytes near the start of the page. With end 40, base 790 and start 20, rows 10 to
            // 19 come from bytes 800 to 809.
            const int base = data_io::S16At(page + post + 2);
            const int start = U16At(page + post + 4) / 2;
            for (int y = start; y < end && y < kSize; ++y) {
                const long at = static_cast<long>(base) + y;
                if (at >= 0 && at < static_cast<long>(size)) image.pixels[y * kSize + x] = page[at];
            }
        }
    }
    return image;
}

// Pages run in three groups: walls from 0, sprites from PMSpriteStart, sounds from PMSoundStart.
// The manifest takes the count of each group, since pages without a picture leave gaps in the
// numbered files.
void ExtractPages(const std::string& out) {
    MakeDirectory(out + "/walls");
    MakeDirectory(out + "/sprites");
    MakeDirectory(out + "/sounds");
    manifest += "walls " + std::to_string(PMSpriteStart) + "\n";
    manifest += "sprites " + std::to_string(PMSoundStart - PMSpriteStart) + "\n";
    // Collects pages too small to hold a picture. They are listed by page number in the whole
    // file, while sprite files are numbered from the first sprite: with PMSpriteStart at 100, page
    // 103 would be sprite_003.png, but 103 in this list.
    std::string empty;
    for (int page = 0; page < PMSoundStart; ++page) {
        const std::uint8_t* bytes = PM_GetPage(page);
        const std::uint32_t size = PM_GetPageSize(page);
        if (page < PMSpriteStart) {
            if (size < kSize * kSize) {
                empty += " " + std::to_string(page);
                continue;
            }
            IndexedPixels image{kSize, kSize, std::vector<std::int16_t>(kSize * kSize)};
            // Wall pages are stored column by column and the picture row by row, so this swaps the
            // axes: pixel (2, 5) comes from byte 2 * 128 + 5 = 261 and goes to 5 * 128 + 2 = 642.
            for (int x = 0; x < kSize; ++x)
                for (int y = 0; y < kSize; ++y) image.pixels[y * kSize + x] = bytes[x * kSize + y];
            WritePng(Numbered(out + "/walls", "wall_%03d.png", page), image);
        } else {
            if (size < 4) {
                empty += " " + std::to_string(page);
                continue;
            }
            WritePng(Numbered(out + "/sprites", "sprite_%03d.png", page - PMSpriteStart), DecodeSprite(bytes, size));
        }
    }
    if (!empty.empty()) manifest += "empty-pages" + empty + "\n";

    // digiCount and DigiList are used only between this call and PM_FreeDigiList.
    PM_BuildDigiList();
    manifest += "sounds " + std::to_string(digiCount) + "\n";
    for (int sound = 0; sound < digiCount; ++sound) {
        // startPage counts from the first sound page, hence the added PMSoundStart. The samples
        // are then read as one run of length bytes, which relies on the pages of a sound lying one
        // after another in memory.
        const std::uint8_t* first = PM_GetPage(static_cast<std::int32_t>(PMSoundStart + DigiList[sound].startPage));
        std::vector<std::uint8_t> samples(first, first + DigiList[sound].length);
        WriteOutputFile(Numbered(out + "/sounds", "sound_%02d.wav", sound), EncodeWav8(samples, kDigitizedRate));
    }
    PM_FreeDigiList();
}

// Maps ---------------------------------------------------------------------------------

// A plan for looking at: 4 x 4 pixels a tile; walls grey, doors orange,
// floor areas in a shade of their area, anything on the object plane a dot
// (the player's start white, the rest red).
bk::Bytes LevelPlan(const bk::MapLevel& level, const std::string& name) {
    // 64 tiles of 4 pixels make a picture of 256 x 256.
    constexpr int kScale = 4, kSide = 64 * kScale;
    std::vector<std::uint8_t> rgb(kSide * kSide * 3);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int wall = level.planes[0][y * 64 + x], object = level.planes[1][y * 64 + x];
            // The near-black default stays for wall plane values outside the three ranges below: 0
            // and 102 to 105.
            std::uint8_t colour[3] = {16, 16, 16};
            if (wall >= 1 && wall < 90) {
                // The factors only spread neighbouring numbers over distinct shades, and the
                // remainder keeps them in range: greys run from 96 to 223. Wall 5 gives 96 + 185 %
                // 128 = 153.
                const auto grey = static_cast<std::uint8_t>(96 + (wall * 37) % 128);
                colour[0] = colour[1] = colour[2] = grey;
            } else if (wall >= 90 && wall <= 101) {
                colour[0] = 230, colour[1] = 140, colour[2] = 20;
            } else if (wall >= 106) {
                colour[0] = static_cast<std::uint8_t>(20 + (wall * 53) % 60);
                colour[1] = static_cast<std::uint8_t>(50 + (wall * 29) % 80);
                colour[2] = static_cast<std::uint8_t>(40 + (wall * 17) % 60);
            }
            for (int py = 0; py < kScale; ++py) {
                for (int px = 0; px < kScale; ++px) {
                    // The dot is the middle 2 x 2 pixels of the tile, so the tile's own colour
                    // still shows as a rim around it.
                    const bool dot = object != 0 && px >= 1 && px <= 2 && py >= 1 && py <= 2;
                    const bool start = object >= 19 && object <= 22;
                    // Rows are kSide pixels of three bytes. Tile (1, 2) begins at row 8, pixel 4,
                    // which is byte (8 * 256 + 4) * 3 = 6156.
                    std::uint8_t* p = &rgb[((y * kScale + py) * kSide + x * kScale + px) * 3];
                    p[0] = dot ? 255 : colour[0];
                    p[1] = dot ? (start ? 255 : 40) : colour[1];
                    p[2] = dot ? (start ? 255 : 40) : colour[2];
                }
            }
        }
    }
    return EncodeRgbPng(kSide, kSide, rgb, name);
}

// Each level present is written twice, as text and as a plan. A map number without a header is
// passed over, and the files keep the map's own number, so gaps stay visible.
void ExtractMaps(const std::string& out) {
    MakeDirectory(out + "/maps");
    char tag[8];
    std::snprintf(tag, sizeof tag, "0x%04x", rlewTag);
    manifest += std::string("rlew-tag ") + tag + "\n";
    for (int map = 0; map < kNumMaps; ++map) {
        if (mapHeaders[map] == nullptr) continue;
        CA_LoadMapPlanes(map);
        bk::MapLevel level;
        // The name is a field of 16 bytes at offset 22 of the header. A name that fills it has no
        // closing zero, so its length is bounded by strnlen.
        const char* name = reinterpret_cast<const char*>(mapHeaders[map]) + 22;
        level.name.assign(name, strnlen(name, 16));
        // The planes are copied out because mapPlanes is indexed by plane alone, not by map: the
        // next CA_LoadMapPlanes works on the same three entries.
        for (int plane = 0; plane < 3; ++plane)
            std::copy(mapPlanes[plane], mapPlanes[plane] + 64 * 64, level.planes[plane].begin());
        WriteOutputFile(Numbered(out + "/maps", "level_%02d.txt", map), LevelText(level));
        const std::string plan = Numbered(out + "/maps", "level_%02d.png", map);
        WriteOutputFile(plan, LevelPlan(level, plan));
    }
}

// Graphics -----------------------------------------------------------------------------

const std::uint8_t* LoadChunk(int chunk, std::int32_t* size) {
    // The pointer returned belongs to the graphics cache and is good until the caller hands the
    // chunk to CA_FreeGraphicsChunk. It may be null, so callers test it before reading.
    CA_LoadGraphicsChunk(chunk);
    *size = graphicsChunkSizes[chunk];
    return graphicsChunks[chunk];
}

// Writes a font as a sheet of 16 x 16 cells in character order, with height and widths in the
// manifest, because the equal cells of the sheet do not show how wide each glyph is.
void ExtractFont(const std::string& out, int font) {
    std::int32_t size = 0;
    const std::uint8_t* bytes = LoadChunk(font, &size);
    // The fixed part of a font is 770 bytes: a 16-bit height, 256 offsets of 16 bits from byte 2,
    // and 256 widths of one byte from byte 514.
    if (bytes == nullptr || size < 2 + 3 * 256) {
        Note("font " + std::to_string(font) + " is missing; the built set gets an empty one");
        manifest += "font-" + std::to_string(font) + " 0\n";
        return;
    }
    const int height = U16At(bytes);
    // The cell is as wide as the widest glyph. Starting at 1 here, and keeping rows at 1 or more,
    // means that even a font of all zero sizes gives a sheet with no side of 0.
    int cell = 1;
    for (int c = 0; c < 256; ++c) cell = std::max<int>(cell, bytes[514 + c]);
    const int rows = std::max(height, 1);
    IndexedPixels sheet{16 * cell, 16 * rows, std::vector<std::int16_t>(static_cast<std::size_t>(256) * cell * rows, 0)};
    std::string widths;
    for (int c = 0; c < 256; ++c) {
        const int width = bytes[514 + c];
        // The width is recorded before the glyph is checked, so the list has 256 entries even
        // where a cell stays blank.
        widths += (c ? " " : "") + std::to_string(width);
        const std::uint32_t glyph = U16At(bytes + 2 + 2 * c);
        // Glyph offsets count from the start of the chunk. A glyph that would run past its end is
        // skipped, and its cell keeps index 0.
        if (width == 0 || glyph + static_cast<std::uint32_t>(width) * height > static_cast<std::uint32_t>(size)) continue;
        // Character 65 goes to cell row 4, column 1; with a height of 10 and cells 8 wide, its top
        // left pixel is at (8, 40).
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                sheet.pixels[(c / 16 * rows + y) * sheet.width + c % 16 * cell + x] = bytes[glyph + y * width + x];
    }
    manifest += "font-" + std::to_string(font) + " " + std::to_string(height) + "\n";
    manifest += "font-" + std::to_string(font) + "-widths " + widths + "\n";
    WritePng(Numbered(out + "/fonts", "font_%d.png", font), sheet);
    CA_FreeGraphicsChunk(font);
}

// Writes a chunk byte for byte as it was loaded. A chunk that is not there gives no file and no
// error.
void ExtractRaw(const std::string& path, int chunk) {
    std::int32_t size = 0;
    const std::uint8_t* bytes = LoadChunk(chunk, &size);
    if (bytes != nullptr) WriteOutputFile(path, bk::Bytes(bytes, bytes + size));
    CA_FreeGraphicsChunk(chunk);
}

// The directories come first because the writers below do not make them. The chunk numbers given
// as plain figures fix which chunk goes into which file.
void ExtractGraphics(const std::string& out) {
    for (const char* directory : {"/pictures", "/fonts", "/graphics", "/texts", "/demos"}) MakeDirectory(out + directory);
    ExtractFont(out, 1);
    ExtractFont(out, 2);
    for (int picture = kFirstPicture; picture <= kLastPicture; ++picture) {
        const PictureSize dimensions = PictureSizeOf(picture);
        std::int32_t size = 0;
        const std::uint8_t* bytes = LoadChunk(picture, &size);
        if (bytes == nullptr) continue;
        // The four planes divide the width evenly only if it is a multiple of 4, and the chunk
        // must hold a byte for each pixel; otherwise Unplanar would read past it.
        if (dimensions.width <= 0 || dimensions.height <= 0 || dimensions.width % 4 != 0 ||
            size < dimensions.width * dimensions.height) {
            Note("picture " + std::to_string(picture) + " of " + std::to_string(dimensions.width) + " x " +
                 std::to_string(dimensions.height) + " is not a picture the builder can store; left out");
        } else {
            WritePng(Numbered(out + "/pictures", "picture_%03d.png", picture),
                     Unplanar(bytes, dimensions.width, dimensions.height));
        }
        CA_FreeGraphicsChunk(picture);
    }
    std::int32_t size = 0;
    const std::uint8_t* tiles = LoadChunk(kTileChunk, &size);
    if (tiles != nullptr && size >= kTileChunkSize) {
        // 72 tiles at eight to a row make nine rows, so the sheet is 64 x 72. Tile 10 lands in row
        // 1, column 2, at pixel (16, 8).
        IndexedPixels sheet{64, 72, std::vector<std::int16_t>(64 * 72)};
        for (int tile = 0; tile < 72; ++tile) {
            const IndexedPixels one = Unplanar(tiles + 64 * tile, 8, 8);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) sheet.pixels[(tile / 8 * 8 + y) * 64 + tile % 8 * 8 + x] = one.pixels[y * 8 + x];
        }
        WritePng(out + "/tiles.png", sheet);
    }
    CA_FreeGraphicsChunk(kTileChunk);
    ExtractRaw(out + "/graphics/chunk_148.bin", 148);
    ExtractRaw(out + "/graphics/chunk_149.bin", 149);
    ExtractRaw(out + "/texts/help.txt", 150);
    // Demos take chunks 151 to 154 and the episode texts 155 to 160; the files count from 1.
    for (int demo = 0; demo < 4; ++demo) ExtractRaw(Numbered(out + "/demos", "demo_%d.bin", demo + 1), 151 + demo);
    for (int episode = 0; episode < 6; ++episode)
        ExtractRaw(Numbered(out + "/texts", "episode_%d.txt", episode + 1), 155 + episode);
}

void ExtractHints(const std::string& out) {
    MakeDirectory(out + "/hints");
    for (int episode = 1; episode <= 6; ++episode) {
        // The hint files are looked up by bare name, so they come from the working directory. An
        // episode without one is skipped.
        const std::string name = "hintep" + std::to_string(episode) + "." + dataExtension;
        if (InputExists(name)) WriteOutputFile(Numbered(out + "/hints", "hintep%d.txt", episode), ReadInputFile(name));
    }
}

// Audio --------------------------------------------------------------------------------

void ExtractAudio(const std::string& out) {
    MakeDirectory(out + "/audio");
    MakeDirectory(out + "/music");
    // One less than the number of starts, as a chunk reaches from one start to the next.
    const int chunks = audioStartCount - 1;
    const std::string audioFile = std::string("audiot.") + audioExtension;
    for (int effect = 0; effect < kNumEffects; ++effect) {
        // A tone chunk is a 32-bit length, a 16-bit priority and the data from byte 6. An effect
        // number may have a tone form, an FM form or both, so the two are bounded separately.
        if (effect < chunks) {
            const std::int32_t size = CA_LoadAudioChunk(effect);
            const std::uint8_t* bytes = audioChunks[effect];
            const std::uint32_t length = U32At(bytes);
            if (length > static_cast<std::uint32_t>(size - 6))
                throw Fault(audioFile, "tone effect " + std::to_string(effect) + " is longer than its chunk");
            WriteOutputFile(Numbered(out + "/audio", "tone_%02d.txt", effect),
                            "priority " + std::to_string(U16At(bytes + 4)) + "\ndata " +
                                HexBytes(std::vector<std::uint8_t>(bytes + 6, bytes + 6 + length)) + "\n");
            CA_FreeAudioChunk(effect);
        }
        const int chunk = kFMEffectsStart + effect;
        if (chunk >= chunks) continue;
        const std::int32_t size = CA_LoadAudioChunk(chunk);
        const std::uint8_t* bytes = audioChunks[chunk];
        // The header of 23 bytes is a 32-bit note count, a 16-bit priority, 16 instrument bytes
        // and the block. Its presence is tested first, so that size - 23 cannot go below zero; a
        // chunk of 100 bytes may hold up to 77 notes.
        if (size < 23 || U32At(bytes) > static_cast<std::uint32_t>(size - 23))
            throw Fault(audioFile, "FM effect chunk " + std::to_string(chunk) + " does not hold its notes");
        bk::FMEffect fm;
        fm.priority = U16At(bytes + 4);
        std::copy(bytes + 6, bytes + 22, fm.instrument.begin());
        fm.block = bytes[22];
        fm.notes.assign(bytes + 23, bytes + 23 + U32At(bytes));
        WriteOutputFile(Numbered(out + "/audio", "fm_%02d.txt", effect),
                        "priority " + std::to_string(fm.priority) + "\ninstrument " +
                            HexBytes(std::vector<std::uint8_t>(fm.instrument.begin(), fm.instrument.end())) +
                            "\nblock " + std::to_string(fm.block) + "\nnotes " + HexBytes(fm.notes) + "\n");
        WriteOutputFile(Numbered(out + "/audio", "fm_%02d.wav", effect), EncodeWav16(RenderFMEffect(fm), kRenderRate));
        CA_FreeAudioChunk(chunk);
    }
    // Chunks between the effects and the music are not written. One that has any content is
    // reported, so that the loss is seen.
    for (int chunk = kUnusedEffectsStart; chunk < std::min(chunks, kMusicStart); ++chunk)
        if (CA_AudioChunkSize(chunk) != 0) Note("audio chunk " + std::to_string(chunk) + " has no use in the game; left out");
    const int tracks = std::max(0, chunks - kMusicStart);
    manifest += "music " + std::to_string(tracks) + "\n";
    for (int track = 0; track < tracks; ++track) {
        const int chunk = kMusicStart + track;
        const std::int32_t size = CA_LoadAudioChunk(chunk);
        const std::uint8_t* bytes = audioChunks[chunk];
        // The first two bytes give the length of the events in bytes. It is cut to what the chunk
        // holds and to whole events of four bytes: a length of 403 in a chunk of 300 gives 298 / 4
        // = 74 events.
        const std::int32_t events = size >= 2 ? std::min<std::int32_t>(U16At(bytes), size - 2) / 4 : 0;
        bk::MusicTrack music;
        for (std::int32_t e = 0; e < events; ++e) {
            const std::uint8_t* p = bytes + 2 + 4 * e;
            // An event is a register, a value and a 16-bit delay before the next event, counted in
            // music ticks.
            music.events.push_back({p[0], p[1], U16At(p + 2)});
        }
        // The file holds the bare events without their length word, as its size tells how many
        // there are.
        WriteOutputFile(Numbered(out + "/music", "music_%02d.bin", track), bk::Bytes(bytes + 2, bytes + 2 + 4 * events));
        WriteOutputFile(Numbered(out + "/music", "music_%02d.wav", track), EncodeWav16(RenderMusic(music), kRenderRate));
        CA_FreeAudioChunk(chunk);
    }
}

}  // namespace

namespace {

// The extraction is written into a hidden directory beside OUT and renamed
// onto OUT once whole, so that OUT only ever holds a complete set. A reader
// that meets a malformed file ends the process through Quit, so the
// unfinished directory (and any parents made for it) is removed at exit
// rather than by the caller.
struct Staging {
    std::filesystem::path directory;  // the hidden directory; empty when none
    std::filesystem::path parent;     // OUT's parent
    std::filesystem::path madeFrom;   // the outermost parent this run made; empty when none
    // Set only after the rename, so that a run that ends earlier in any way still counts as
    // unfinished.
    bool committed = false;
};
// At namespace scope because an atexit handler takes no arguments. It is constructed before the
// handler is registered, so it still exists when the handler runs.
Staging staging;

// The process's file mode mask, which can only be read by setting it.
mode_t CurrentUmask() {
    // The mask belongs to the whole process, so it is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

void RemoveUnfinished() {
    if (staging.committed || staging.directory.empty()) return;
    std::error_code error;
    // Errors go into a code that nobody reads: during exit there is no caller left to catch an
    // exception.
    std::filesystem::remove_all(staging.directory, error);
    // Parents made for OUT go too, each only while empty.
    if (staging.madeFrom.empty()) return;
    // Works outwards from OUT's parent to madeFrom. If only /data existed for /data/a/b/set, b is
    // removed, then a, and the walk stops there. remove refuses a directory that is not empty,
    // which also ends the walk.
    for (std::filesystem::path p = staging.parent;; p = p.parent_path()) {
        if (!std::filesystem::remove(p, error)) break;
        if (p == staging.madeFrom) break;
    }
}

// The hidden directory beside `out` (an absolute path), made now.
std::filesystem::path StageBeside(const std::filesystem::path& out) {
    staging.parent = out.parent_path();
    std::error_code error;
    // Climbs until an ancestor exists; the last missing one seen is the outermost. This must come
    // before MakeDirectory, after which none would be missing.
    for (std::filesystem::path p = staging.parent; !p.empty() && !std::filesystem::exists(p, error); p = p.parent_path()) {
        staging.madeFrom = p;
        if (p == p.parent_path()) break;
    }
    // Registered before the hidden directory is made, so there is no moment when it exists without
    // its cleanup. Until staging.directory is set, the handler does nothing.
    std::atexit(RemoveUnfinished);
    MakeDirectory(staging.parent.string());
    // Being in the same parent lets the final rename move the directory without copying. mkdtemp
    // replaces the six X in place, which is why it gets the string's own buffer.
    std::string name = (staging.parent / ("." + out.filename().string() + ".extracting-XXXXXX")).string();
    if (::mkdtemp(name.data()) == nullptr)
        throw Fault(staging.parent.string(), std::string("cannot hold a new directory (") + std::strerror(errno) + ")");
    staging.directory = name;
    return staging.directory;
}

}  // namespace

// Checks OUT, stages a hidden directory, runs the extractors into it, writes the manifest and
// renames the whole onto OUT. A Fault from any step leaves through here with committed still
// false, so the exit handler clears up.
int Extract(const std::string& outPath) {
    std::filesystem::path target = std::filesystem::path(outPath).lexically_normal();
    // A path with a trailing slash, such as /a/set/, has an empty filename; its parent path is
    // /a/set, which is what the hidden name must be built from.
    if (!target.has_filename()) target = target.parent_path();
    // What a directory holds is what build reads back: files left from
    // another set would slip into this one.
    std::error_code error;
    if (std::filesystem::exists(target, error)) {
        if (!std::filesystem::is_directory(target, error)) throw Fault(outPath, "not a directory");
        if (!std::filesystem::is_empty(target, error)) throw Fault(outPath, "not empty; extract into a new directory");
    }
    const std::string out = StageBeside(target).string();
    // Assigned rather than appended, and before the extractors run, as they add their lines to it.
    manifest = "# bktool extracted data set\nextension " + std::string(dataExtension) + "\n";
    ExtractPages(out);
    ExtractMaps(out);
    ExtractGraphics(out);
    ExtractHints(out);
    ExtractAudio(out);
    // Comes after the extractors because each of them adds lines to the text.
    WriteOutputFile(out + "/manifest.txt", manifest);
    // mkdtemp makes the directory private; OUT gets the mode a plain new
    // one would. An empty OUT is replaced, one filled meanwhile is not.
    ::chmod(out.c_str(), 0777 & ~CurrentUmask());
    std::filesystem::rename(staging.directory, target, error);
    if (error) throw Fault(outPath, "cannot take the extracted set (" + error.message() + ")");
    staging.committed = true;
    return 0;
}

}  // namespace bktool
