// What the writers promise beyond reading back (the reader tests cover
// that): compression that pays, the forms the expander needs, a Huffman code
// the decoder can walk, and content the formats cannot hold refused.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "data/mapfile.h"
#include "writers/audio.h"
#include "writers/graphics.h"
#include "writers/mapfile.h"
#include "writers/pagefile.h"

namespace {

using bk::Bytes;

// Unpacks with the game's own expander, so the round trips below test the writer against the real
// reader. The expander takes both of its sizes in bytes, hence twice the word count for the
// output.
std::vector<std::uint16_t> Expand(const Bytes& compressed, std::size_t words) {
    std::vector<std::uint16_t> out(words);
    EXPECT_TRUE(CA_BackrefExpand(compressed.data(), static_cast<std::int32_t>(compressed.size()), out.data(),
                                 static_cast<std::int32_t>(2 * words)));
    return out;
}

TEST(BackrefCompress, UsesNearAndFarCopiesWhereTheyPayAndEscapesTagWords) {
    std::vector<std::uint16_t> distinct;
    // The values 1000 to 1299 have high bytes 3 to 5, so none looks like a copy tag and each costs
    // two plain bytes.
    for (int i = 0; i < 300; ++i) distinct.push_back(static_cast<std::uint16_t>(1000 + i));
    std::vector<std::uint16_t> farRepeat = distinct;
    farRepeat.insert(farRepeat.end(), distinct.begin(), distinct.begin() + 10);

    struct Case {
        const char* name;
        std::vector<std::uint16_t> words;
        Bytes expectedTail;  // the last bytes of the compressed form
        std::size_t expectedSize;
    };
    // A near copy takes three bytes: count, 0xA7, distance back in words. Five 5s are one literal
    // and a copy of 4 from distance 1, which reads words it has just written. A single repeated
    // word costs two bytes as a literal, so a copy would lose. Count 0 marks an escaped word, its
    // low byte following the tag. The far copy ends in a word offset from the start, here 0, after
    // 300 literals of two bytes.
    const Case cases[] = {
        {"a run becomes a near copy of distance 1", {5, 5, 5, 5, 5}, {5, 0, 0x04, 0xA7, 1}, 5},
        {"a repeated pair becomes a near copy", {1, 2, 1, 2}, {1, 0, 2, 0, 0x02, 0xA7, 2}, 7},
        {"one repeated word stays literal", {1, 2, 1}, {1, 0, 2, 0, 1, 0}, 6},
        {"words with the copy tags are escaped", {0xA712, 0xA800}, {0x00, 0xA7, 0x12, 0x00, 0xA8, 0x00}, 6},
        {"a repeat from more than 255 words back is a far copy", farRepeat, {0x0A, 0xA8, 0, 0}, 600 + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes compressed = bk::BackrefCompress(c.words);
        EXPECT_EQ(compressed.size(), c.expectedSize);
        // Fatal, because the tail taken below would otherwise begin before the buffer.
        ASSERT_GE(compressed.size(), c.expectedTail.size());
        EXPECT_EQ(Bytes(compressed.end() - static_cast<std::ptrdiff_t>(c.expectedTail.size()), compressed.end()),
                  c.expectedTail);
        EXPECT_EQ(Expand(compressed, c.words.size()), c.words);
    }
}

TEST(RlewCompress, RunsOfFourAndEveryTagWordBecomeTriples) {
    constexpr std::uint16_t tag = 0xABCD;
    const std::vector<std::uint16_t> words = {1, 1, 1, 2, 2, 2, 2, tag, 3};
    // The leading 18 is the expanded size in bytes, nine words of two. Three 1s stay literal since
    // a triple would be no shorter, while a lone tag word must become a run of 1.
    const std::vector<std::uint16_t> expected = {18, 1, 1, 1, tag, 4, 2, tag, 1, tag, 3};
    EXPECT_EQ(bk::RlewCompress(words, tag), expected);
}

TEST(CompressPlane, AnEmptyPlaneTakesAFewBytes) {
    std::array<std::uint16_t, 64 * 64> plane{};
    EXPECT_LE(bk::CompressPlane(plane, bk::kDefaultRlewTag).size(), 16u);
}

TEST(BuildHuffmanCode, GivesEveryUsedByteAPrefixFreeCodeFromNode254) {
    struct Case {
        const char* name;
        std::vector<int> used;  // bytes with a frequency; byte b gets frequency b + 1
    };
    std::vector<int> all;
    for (int b = 0; b < 256; ++b) all.push_back(b);
    // A lone byte must still get a code of at least one bit. With nothing used, the builder only
    // has to return.
    const Case cases[] = {{"every byte", all}, {"three bytes", {7, 9, 200}}, {"one byte", {42}}, {"nothing", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<std::uint64_t, 256> frequencies{};
        // The added 1 keeps byte 0 in use and makes 255 the most frequent byte.
        for (int b : c.used) frequencies[b] = static_cast<std::uint64_t>(b) + 1;
        const bk::HuffmanCode code = bk::BuildHuffmanCode(frequencies);
        for (int b : c.used) {
            ASSERT_FALSE(code.codes[b].empty()) << b;
            // Walking the bits from the root ends at the byte and nowhere before.
            int node = 254;
            for (std::size_t i = 0; i < code.codes[b].size(); ++i) {
                // A branch below 256 is a byte; from 256 up it is a node number plus 256.
                const std::uint16_t branch = code.nodes[node][code.codes[b][i] ? 1 : 0];
                if (i + 1 == code.codes[b].size()) {
                    EXPECT_EQ(branch, b);
                } else {
                    // Stops before a byte reached too early turns into a negative node index.
                    ASSERT_GE(branch, 256);
                    node = branch - 256;
                }
            }
        }
        if (c.used.size() == 256) {
            // A tree of 256 leaves has 255 inner nodes, so node 0 must be filled. Its two branches
            // cannot both be byte 0, so a zero here means it was left empty.
            EXPECT_GE(code.nodes[0][0] | code.nodes[0][1], 1) << "all 255 nodes are used";
            EXPECT_LE(code.codes[255].size(), code.codes[0].size()) << "the most frequent byte is not coded longer";
        }
    }
}

TEST(Writers, ContentTheFormatsCannotHoldIsRefused) {
    bk::Font badGlyph;
    badGlyph.height = 2;
    // Three wide and two high needs six pixels; the glyph gets three.
    badGlyph.widths['A'] = 3;
    badGlyph.glyphs['A'] = {1, 1, 1};
    // Each write is wrapped in a function so that it runs, and throws, inside the check at the
    // end.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"a picture width that is no multiple of 4", [] { bk::EncodePicture(bk::Picture{6, 1, Bytes(6)}); }},
        {"a picture of the wrong pixel count", [] { bk::EncodePicture(bk::Picture{4, 2, Bytes(7)}); }},
        {"a glyph of the wrong size", [&] { bk::EncodeFont(badGlyph); }},
        {"more than 72 tiles", [] { bk::EncodeTiles(std::vector<bk::Picture>(73, bk::Picture{8, 8, Bytes(64)})); }},
        {"a music track without events", [] { bk::EncodeMusicTrack(bk::MusicTrack{}); }},
        {"a page longer than its length field", [] {
             bk::PageFileLayout layout;
             layout.pages = {Bytes(70000), Bytes(4)};
             bk::PageFileBytes(layout);
         }},
    };
    for (const auto& [name, write] : cases) EXPECT_THROW(write(), std::invalid_argument) << name;
}

}  // namespace
