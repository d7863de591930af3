/*
 * Builds a whole data set in memory and hands it to the writers, which put it into one directory
 * under the same extension. Pages, maps and sounds are cut down to minimal entries, while the
 * graphics are painted. Lettering comes from one glyph lookup, used by the painter for the title
 * pictures and by the font builder, so a character without a glyph leaves a gap in a picture and,
 * unless it is the space, is skipped in the font.
 */
#include "support/fixture_dataset.h"

#include <cctype>
#include <cstring>

#include "frame/signon.h"
#include "writers/audio.h"
#include "writers/graphics.h"
#include "writers/mapfile.h"
#include "writers/pagefile.h"

namespace {

// The fixtures are lettered in the program's own sign-on type, any case.
const char* const* GlyphOf(char c) {
    // The cast to unsigned char comes first because toupper is undefined for negative values. Both
    // users test the result for null before reading rows.
    return SignOnTypeRows(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
}

// Picture painting: a solid background and lettering in the type at a scale.
class Painter {
public:
    Painter(int width, int height, std::uint8_t background) {
        picture_.width = width;
        picture_.height = height;
        picture_.pixels.assign(static_cast<std::size_t>(width) * height, background);
    }
    void Fill(int x, int y, int w, int h, std::uint8_t colour) {
        for (int row = y; row < y + h; ++row) {
            for (int column = x; column < x + w; ++column) Put(column, row, colour);
        }
    }
    // Centres one line: each character advances 6 * scale pixels, and the last one's spacing is
    // taken off the width. FIXTURE TITLE at scale 3 is 13 * 18 - 3 = 231 wide, so in a 320 wide
    // picture it starts at x = 44. A missing glyph still advances x.
    void Text(const char* text, int y, int scale, std::uint8_t colour) {
        const int width = static_cast<int>(std::strlen(text)) * 6 * scale - scale;
        int x = (picture_.width - width) / 2;
        for (const char* p = text; *p != '\0'; ++p, x += 6 * scale) {
            const char* const* glyph = GlyphOf(*p);
            if (glyph == nullptr) continue;
            for (int row = 0; row < 7 * scale; ++row) {
                for (int column = 0; column < 5 * scale; ++column) {
                    if (glyph[row / scale][column / scale] == '#') Put(x + column, y + row, colour);
                }
            }
        }
    }
    bk::Picture Done() const { return picture_; }

private:
    // Clips to the picture, so a shape or text that is too large loses its outer pixels instead of
    // writing beyond the buffer.
    void Put(int x, int y, std::uint8_t colour) {
        if (x >= 0 && x < picture_.width && y >= 0 && y < picture_.height)
            picture_.pixels[static_cast<std::size_t>(y) * picture_.width + x] = colour;
    }
    bk::Picture picture_;
};

bk::Picture PlainPicture(int width, int height, std::uint8_t colour) {
    return Painter(width, height, colour).Done();
}

bk::GraphicsContent FixtureGraphics() {
    bk::GraphicsContent graphics;
    graphics.fonts[0] = FixtureFont();
    graphics.fonts[1] = FixtureFont();
    // Each picture chunk first gets a small square in the colour of its own number; the
    // assignments below replace a few, so this loop must stay ahead of them.
    for (int chunk = 3; chunk <= 146; ++chunk) graphics.pictures[chunk] = PlainPicture(8, 8, chunk);

    // The first title: an upper part in red bands with the name, a lower part
    // in blue bands.
    Painter upper(320, 100, 40);
    for (int band = 0; band < 10; ++band) upper.Fill(0, band * 10, 320, 10, 32 + band);
    upper.Text("FIXTURE TITLE", 36, 3, 15);
    graphics.pictures[100] = upper.Done();
    Painter lower(320, 80, 144);
    for (int band = 0; band < 8; ++band) lower.Fill(0, band * 10, 320, 10, 144 + band);
    lower.Text("UPPER AND LOWER PART", 30, 2, 14);
    graphics.pictures[99] = lower.Done();

    Painter second(320, 200, 104);
    second.Fill(20, 20, 280, 160, 2);
    second.Text("SECOND TITLE", 90, 3, 15);
    graphics.pictures[101] = second.Done();

    graphics.pictures[98] = PlainPicture(320, 40, 25);
    graphics.pictures[146] = PlainPicture(224, 48, 44);

    // Window tiles: corners and edges in greys, the rest numbered colours.
    for (int t = 0; t < bk::kTileCount; ++t) {
        graphics.tiles.push_back(PlainPicture(8, 8, t < 8 ? 16 + 2 * t : t));
    }
    return graphics;
}

}  // namespace

bk::Font FixtureFont() {
    bk::Font font;
    font.height = 8;
    for (int c = 32; c < 127; ++c) {
        const char* const* glyph = GlyphOf(static_cast<char>(c));
        // The space is kept even without a glyph, as it needs a width and a blank bitmap to move
        // text along.
        if (c != ' ' && glyph == nullptr) continue;
        font.widths[c] = 6;
        std::vector<std::uint8_t>& bitmap = font.glyphs[c];
        // Row 7 and column 5 of the cell stay 0, which gives the spacing between lines and
        // letters.
        bitmap.assign(6 * 8, 0);
        if (glyph == nullptr) continue;
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 5; ++column) {
                bitmap[row * 6 + column] = glyph[row][column] == '#' ? 1 : 0;
            }
        }
    }
    // The text-entry cursor.
    font.widths[128] = 1;
    font.glyphs[128].assign(8, 1);
    return font;
}

void WriteFixtureDataSet(const std::string& directory) {
    bk::PageFileContent pages;
    pages.walls.resize(1);
    pages.walls[0].texels.fill(26);
    pages.sprites.resize(501);  // every sprite the game draws, all blank
    bk::WritePageFile(directory, "bk6", pages);

    bk::MapSet maps;
    maps[0] = bk::MapLevel{};
    maps[0]->name = "Fixture";
    bk::WriteMapFiles(directory, "bk6", maps);

    bk::AudioContent audio;
    for (bk::ToneEffect& effect : audio.tone) effect.data = {0};
    for (bk::FMEffect& effect : audio.fm) effect.notes = {0};
    // Every song the game may start: a single quiet register write each.
    audio.music.assign(27, bk::MusicTrack{{bk::MusicEvent{0xB1, 0, 70}}});
    bk::WriteAudioFiles(directory, "bk6", audio);

    bk::WriteGraphicsFiles(directory, "bk6", FixtureGraphics());
}
