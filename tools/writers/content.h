// Plain in-memory content of a data set, as the writers take it.
//
// The data-set builder generates these records; the writers turn them into
// the game's files, and tests build small ones as fixtures. Nothing here
// knows about file layouts: that is the writers' business.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bk {

constexpr int kTextureSize = 128;

// A wall page: 128 x 128 palette indices. Texel (column c, row r) is
// texels[c * 128 + r], the order the page file stores them.
struct WallTexture {
    std::array<std::uint8_t, kTextureSize * kTextureSize> texels{};
};

// A sprite shape on its 128 x 128 grid, row-major: pixel (x, y) is
// pixels[y * 128 + x]; -1 is transparent, 0..255 a palette index.
struct SpriteImage {
    std::array<std::int16_t, kTextureSize * kTextureSize> pixels;
    SpriteImage() { pixels.fill(-1); }
};

// A picture (also a tile): width x height palette indices, row-major.
// Widths of pictures are multiples of 4.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height
};

// A proportional font: one glyph per character code; a glyph of width 0 is
// not drawn and takes no space. Glyph bitmaps are row-major, width * height
// bytes, non-zero = set pixel.
struct Font {
    int height = 0;
    std::array<std::uint8_t, 256> widths{};
    std::array<std::vector<std::uint8_t>, 256> glyphs;
};

// A digitized sound: 8-bit unsigned mono at 7042 samples per second, 128 silence.
struct DigitizedSound {
    std::vector<std::uint8_t> samples;
};

// A tone-device effect: never played, but kept with its priority.
struct ToneEffect {
    std::uint16_t priority = 0;
    std::vector<std::uint8_t> data;  // must not be empty
};

// An FM effect: the instrument bytes in file order (modulator and carrier
// characteristic, scaling/level, attack/decay, sustain/release, waveform,
// then connection, voice, mode and three reserved bytes), the octave block
// and one note byte per 1/140 s step (low 8 bits of the frequency number;
// 0 is a rest).
struct FMEffect {
    std::uint16_t priority = 0;
    std::array<std::uint8_t, 16> instrument{};
    std::uint8_t block = 0;
    std::vector<std::uint8_t> notes;  // must not be empty
};

// A music track: FM register writes, each followed by a delay in 1/700 s
// ticks. The game loops the list.
struct MusicEvent {
    std::uint8_t reg = 0;
    std::uint8_t value = 0;
    std::uint16_t delay = 0;
};
struct MusicTrack {
    std::vector<MusicEvent> events;
};

// A level: three 64 x 64 planes of words (wall, object, and the third plane),
// row-major: tile (x, y) is plane[y * 64 + x].
struct MapLevel {
    std::string name;
    std::array<std::array<std::uint16_t, 64 * 64>, 3> planes{};
};
using MapSet = std::array<std::optional<MapLevel>, 60>;  // empty = missing level

}  // namespace bk
