// The graphics file: dictionary, header, picture table, chunk loading with
// the Huffman decoder, the checks of decoded chunks, and refused files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/file_io.h"
#include "data/graphicsfile.h"
#include "data_dir.h"
#include "writers/graphics.h"

namespace {

using bk::Bytes;

// The pixel value is i * 5 + seed modulo 256. As 5 is odd, values repeat only after 256 pixels, so
// the 64 pixels of an 8 x 8 picture are distinct and a misplaced one is noticed.
bk::Picture MakePicture(int width, int height, int seed) {
    bk::Picture picture{width, height, {}};
    for (int i = 0; i < width * height; ++i) picture.pixels.push_back(static_cast<std::uint8_t>(i * 5 + seed));
    return picture;
}

// Only the capitals have glyphs; other characters keep no pixels. Widths vary from 1 to 7: 'K' is
// 75, 75 % 7 = 5, so it is 6 wide.
bk::Font MakeFont(int height) {
    bk::Font font;
    font.height = height;
    for (int c = 'A'; c <= 'Z'; ++c) {
        const int width = 1 + c % 7;
        font.widths[c] = static_cast<std::uint8_t>(width);
        for (int i = 0; i < width * height; ++i) font.glyphs[c].push_back(static_cast<std::uint8_t>((i + c) % 3 == 0));
    }
    return font;
}

// Deliberately sparse: the pictures, demos and articles left out become missing chunks, which
// tests use to check null results and the search for a chunk's end across gaps.
bk::GraphicsContent MakeContent() {
    bk::GraphicsContent content;
    content.pictures[3] = MakePicture(8, 8, 1);
    content.pictures[98] = MakePicture(320, 40, 2);
    content.pictures[146] = MakePicture(224, 48, 3);
    content.fonts[0] = MakeFont(10);
    content.fonts[1] = MakeFont(13);
    // 72 tiles of 64 bytes make the 4608 bytes that the tile chunk decodes to.
    for (int t = 0; t < 72; ++t) content.tiles.push_back(MakePicture(8, 8, t));
    content.helpArticle = "^P\nHelp page\n^E";
    content.demos[0] = {1, 16, 0, 0, 3, 4, 5};
    content.demos[2] = {2, 7, 0, 0};
    content.episodeArticles[0] = "The end of episode one.^E";
    content.episodeArticles[5] = "The end of episode six.^E";
    content.spare[0] = Bytes{9, 8, 7};
    return content;
}

// Files built from stored chunk bytes as given, with a hand-made dictionary.
bk::GraphicsFiles HandFiles(const std::array<std::array<std::uint16_t, 2>, 255>& nodes,
                            const std::vector<std::pair<int, Bytes>>& stored) {
    bk::GraphicsFiles files;
    // Each node is two 16-bit words, so the 255 nodes fill the 1020 bytes of the dictionary.
    for (const auto& node : nodes) {
        bk::PutU16(files.dictionary, node[0]);
        bk::PutU16(files.dictionary, node[1]);
    }
    std::array<std::uint32_t, kNumGraphicsStarts> starts;
    // 0xFFFFFF marks a missing chunk; entries not named in `stored` keep it.
    starts.fill(0xFFFFFF);
    // The stored chunks must be given in ascending order: each start is the data size so far, and
    // a chunk ends at the next start that is present.
    for (const auto& [chunk, bytes] : stored) {
        starts[chunk] = static_cast<std::uint32_t>(files.data.size());
        bk::PutBytes(files.data, bytes);
    }
    // The entry after the last chunk holds the end of the data, so the last stored chunk has an
    // end too.
    starts[161] = static_cast<std::uint32_t>(files.data.size());
    for (std::uint32_t start : starts) bk::PutU24(files.header, start);
    return files;
}

// A three-letter code: A = 0, B = 1 0, C = 1 1 (bits in the order they are read).
std::array<std::array<std::uint16_t, 2>, 255> ThreeLetterCode() {
    // Decoding starts at node 254. A 0 bit takes the first word and a 1 bit the second; a value
    // below 256 is a decoded byte, and 256 + n leads on to node n. So bits 1 0 go from the root to
    // node 253 and give B.
    std::array<std::array<std::uint16_t, 2>, 255> nodes{};
    nodes[254] = {'A', 256 + 253};
    nodes[253] = {'B', 'C'};
    return nodes;
}

// The decoded length goes in front as given and is not compared with the coded bits, so a test can
// claim a length that the data does not support.
Bytes Stored(std::uint32_t length, const Bytes& coded) {
    Bytes out;
    bk::PutU32(out, length);
    bk::PutBytes(out, coded);
    return out;
}

// A picture table of 576 letters A: 576 zero bits.
Bytes ZeroPictureTable() { return Stored(576, Bytes(72, 0)); }

// Writes the three graphics files together, since the header's offsets and the dictionary's code
// both belong to one particular data file.
class GraphicsFileTest : public DataDirTest {
protected:
    void WriteFiles(const bk::GraphicsFiles& files) {
        Write("vgadict.bk6", files.dictionary);
        Write("vgahead.bk6", files.header);
        Write("vgagraph.bk6", files.data);
    }
    void WriteFiles(const bk::GraphicsChunks& chunks) { WriteFiles(bk::GraphicsFilesBytes(chunks)); }
};

TEST_F(GraphicsFileTest, EveryChunkKindReadsBackAsWritten) {
    const bk::GraphicsContent content = MakeContent();
    const bk::GraphicsChunks chunks = bk::GraphicsChunksFrom(content);
    WriteFiles(chunks);
    // Cleared so that the check after opening proves that opening loaded the table.
    pictureTableLoaded = false;

    CA_OpenGraphicsFiles();

    EXPECT_TRUE(pictureTableLoaded);
    EXPECT_EQ(PictureSizeOf(98).width, 320);
    EXPECT_EQ(PictureSizeOf(98).height, 40);
    // Picture 4 is missing, and its table entry reads as zero size.
    EXPECT_EQ(PictureSizeOf(4).width, 0);
    // Starts at 1 because chunk 0 is the picture table, which opening has already read.
    for (int chunk = 1; chunk < kNumGraphicsChunks; ++chunk) {
        CA_LoadGraphicsChunk(chunk);
        ASSERT_EQ(graphicsChunks[chunk] != nullptr, chunks[chunk].has_value()) << "chunk " << chunk;
        if (!chunks[chunk]) continue;
        ASSERT_EQ(graphicsChunkSizes[chunk], static_cast<std::int32_t>(chunks[chunk]->size())) << "chunk " << chunk;
        EXPECT_EQ(std::memcmp(graphicsChunks[chunk], chunks[chunk]->data(), chunks[chunk]->size()), 0)
            << "chunk " << chunk;
    }
    EXPECT_EQ(graphicsChunkSizes[kTileChunk], kTileChunkSize);

    // The layouts as their users read them.
    const bk::Picture& bar = *content.pictures[98];
    // Pictures are stored as four planes, one for each value of x % 4, each width / 4 bytes wide.
    // Pixel (6, 7) of this 320 x 40 picture is at 80 * (7 + 40 * 2) + 1 = 6961. A column step of 3
    // visits all four planes.
    for (int y = 0; y < bar.height; y += 7)
        for (int x = 0; x < bar.width; x += 3)
            ASSERT_EQ(graphicsChunks[98][(bar.width / 4) * (y + bar.height * (x % 4)) + x / 4], bar.pixels[y * bar.width + x]);
    // Two bytes per row in a plane: 2 * (1 + 8 * 1) + 5 / 4 = 19.
    EXPECT_EQ(graphicsChunks[3][19], content.pictures[3]->pixels[1 * 8 + 5]) << "pixel (5, 1) of an 8 x 8 picture";
    // Tiles follow one another without a header, 64 bytes each, so tile 5 begins at byte 320.
    // Inside a tile the same four planes apply: pixel (6, 3) is at 2 * (3 + 8 * 2) + 1 = 39.
    const std::uint8_t* tile5 = graphicsChunks[kTileChunk] + 5 * 64;
    EXPECT_EQ(tile5[2 * (3 + 8 * (6 % 4)) + 6 / 4], content.tiles[5].pixels[3 * 8 + 6]);
    const std::uint8_t* font = graphicsChunks[2];
    EXPECT_EQ(data_io::S16At(font), 13);
    // A font starts with its height in two bytes, then 256 glyph offsets of two bytes from byte 2,
    // then 256 widths from byte 514. For 'K' the offset is at 2 + 150 = 152 and the width at 514 +
    // 75 = 589. Offsets count from the start of the chunk.
    const std::uint8_t* glyph = font + data_io::U16At(font + 2 + 2 * 'K');
    const int width = font[514 + 'K'];
    ASSERT_EQ(width, content.fonts[1].widths['K']);
    // Glyphs are stored row by row, unlike the planes of pictures.
    for (int r = 0; r < 13; ++r)
        for (int c = 0; c < width; ++c) ASSERT_EQ(glyph[r * width + c], content.fonts[1].glyphs['K'][r * width + c]);
}

TEST_F(GraphicsFileTest, ALoadedChunkIsKeptUntilFreedAndAMissingOneStaysNull) {
    WriteFiles(bk::GraphicsChunksFrom(MakeContent()));
    CA_OpenGraphicsFiles();
    CA_LoadGraphicsChunk(150);
    std::uint8_t* const first = graphicsChunks[150];
    graphicsChunks[150][0] = '#';  // a second load must not decode again
    CA_LoadGraphicsChunk(150);
    EXPECT_EQ(graphicsChunks[150], first);
    EXPECT_EQ(graphicsChunks[150][0], '#');
    CA_FreeGraphicsChunk(150);
    EXPECT_EQ(graphicsChunks[150], nullptr);
    // The size is cleared along with the pointer, so it cannot describe a chunk that is gone.
    EXPECT_EQ(graphicsChunkSizes[150], 0);

    CA_LoadGraphicsChunk(152);  // demo 1 is missing
    EXPECT_EQ(graphicsChunks[152], nullptr);
}

// Data of a single byte value still gets a code the decoder can walk.
TEST_F(GraphicsFileTest, ChunksOfASingleByteValueReadBack) {
    bk::GraphicsChunks chunks;
    // A picture table of zeros gives every picture the size 0 x 0, which fits a file without
    // pictures.
    chunks[0] = Bytes(576, 0);
    chunks[150] = Bytes(5000, 0);
    WriteFiles(chunks);
    CA_OpenGraphicsFiles();
    CA_LoadGraphicsChunk(150);
    ASSERT_NE(graphicsChunks[150], nullptr);
    EXPECT_EQ(Bytes(graphicsChunks[150], graphicsChunks[150] + 5000), *chunks[150]);
}

// Bits are read least significant first, the ninth from the next byte; the
// picture table is followed by missing chunks up to chunk 148.
TEST_F(GraphicsFileTest, CodedBitsAreReadLeastSignificantFirst) {
    // A B C A A then C: bits 0 10 11 0 0 11 -> 0x9A 0x01.
    WriteFiles(HandFiles(ThreeLetterCode(), {{0, ZeroPictureTable()}, {148, Stored(6, {0x9A, 0x01})}}));
    CA_OpenGraphicsFiles();
    CA_LoadGraphicsChunk(148);
    ASSERT_NE(graphicsChunks[148], nullptr);
    // The low bits of 0x9A give 0, 1 0, 1 1, 0, 0 and then a lone 1; the lowest bit of 0x01
    // completes the last C. The code is thus split across two bytes, and the seven bits left over
    // are ignored.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(graphicsChunks[148]), 6), "ABCAAC");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(pictureTable), 4), "AAAA");
}

// Malformed files -------------------------------------------------------------------------------

TEST_F(GraphicsFileTest, BrokenCodedDataEndsTheProgram) {
    struct Case {
        const char* name;
        std::array<std::array<std::uint16_t, 2>, 255> nodes;
        Bytes chunk148;
        const char* message;
    };
    auto badBranch = ThreeLetterCode();
    // Node 253 is reached by a 1 bit, and a second 1 bit then leads to node 300, beyond the root
    // at 254.
    badBranch[253][1] = 256 + 300;
    // Nine letters C need 18 bits and two bytes hold 16, so the data runs out after eight. The
    // claim of 17 bytes is impossible for any code, since each decoded byte takes at least one
    // bit. The last case has two bytes where the length alone needs four.
    const Case cases[] = {
        {"a branch past the root", badBranch, Stored(2, {0xFF}), "vgadict.bk6: node 253 branches to node 300, past the root"},
        {"data that ends early", ThreeLetterCode(), Stored(9, {0xFF, 0xFF}), "vgagraph.bk6: chunk 148 ends before its 9 bytes are decoded"},
        {"more bytes than bits", ThreeLetterCode(), Stored(17, {0, 0}), "vgagraph.bk6: chunk 148 claims 17 bytes from 2 coded bytes"},
        {"a zero length", ThreeLetterCode(), Stored(0, {0, 0}), "length or dest is null!"},
        {"no room for the length", ThreeLetterCode(), Bytes{1, 0}, "vgagraph.bk6: chunk 148 is too short to hold its length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFiles(HandFiles(c.nodes, {{0, ZeroPictureTable()}, {148, c.chunk148}}));
        // Opening decodes the picture table with the same dictionary, the bad one included. That
        // table is zero bits only, which decode to A at the root and never reach node 253.
        CA_OpenGraphicsFiles();
        EXPECT_QUITS(CA_LoadGraphicsChunk(148), c.message);
        CA_CloseDataFiles();
    }
}

TEST_F(GraphicsFileTest, TheTileChunkHasNoLengthAndAlwaysDecodes4608Bytes) {
    // 4608 letters A take 576 zero bytes.
    WriteFiles(HandFiles(ThreeLetterCode(), {{0, ZeroPictureTable()}, {147, Bytes(576, 0)}, {148, Bytes(575, 0)}}));
    CA_OpenGraphicsFiles();
    CA_LoadGraphicsChunk(147);
    // 4608 bits fill exactly 576 bytes, so the chunk must decode to its last letter without
    // touching chunk 148 behind it.
    ASSERT_NE(graphicsChunks[147], nullptr);
    EXPECT_EQ(graphicsChunkSizes[147], 4608);
    EXPECT_EQ(graphicsChunks[147][4607], 'A');

    // 4608 letters C take 1152 bytes of one bits.
    WriteFiles(HandFiles(ThreeLetterCode(), {{0, ZeroPictureTable()}, {147, Bytes(1151, 0xFF)}}));
    // Opened again with no close in between. The check below relies on this dropping the chunk 147
    // decoded before, because a chunk still loaded would not be decoded again.
    CA_OpenGraphicsFiles();
    // Two bits for each C make 9216 bits or 1152 bytes; the chunk has 1151.
    EXPECT_QUITS(CA_LoadGraphicsChunk(147), "vgagraph.bk6: chunk 147 ends before its 4608 bytes are decoded");
}

// Pictures and fonts are drawn without checks, so what they hold is checked
// against what drawing reads.
TEST_F(GraphicsFileTest, PicturesAndFontsThatDoNotHoldWhatTheirUsersReadAreRefused) {
    // The damage is done to the decoded chunks before they are coded, so decoding succeeds and the
    // check of the content is what must refuse them.
    struct Case {
        int chunk;
        std::function<void(bk::GraphicsChunks&)> spoil;
        const char* message;
    };
    // Picture 3 has the first table entry, so picture 98 has entry 95, with its height at byte 4 *
    // 95 + 2 = 382. Raising that to 41 asks for 320 * 41 = 13120 bytes where 12800 are held. A
    // font needs 2 + 512 + 256 = 770 bytes before its glyphs, one more than the 769 left here. The
    // offset of 'Z' is moved to the last byte, where its 7 x 13 pixels cannot fit.
    const Case cases[] = {
        {3, [](bk::GraphicsChunks& c) { c[3]->resize(60); }, "vgagraph.bk6: picture 3 holds 60 bytes; 8x8 needs 64"},
        {3, [](bk::GraphicsChunks& c) { bk::SetU16(*c[0], 0, 0xFFFC); }, "vgagraph.bk6: picture 3 is -4x8 in the picture table"},
        {98, [](bk::GraphicsChunks& c) { bk::SetU16(*c[0], 4 * 95 + 2, 41); }, "vgagraph.bk6: picture 98 holds 12800 bytes; 320x41 needs 13120"},
        {1, [](bk::GraphicsChunks& c) { c[1]->resize(769); }, "vgagraph.bk6: font chunk 1 is too short"},
        {2, [](bk::GraphicsChunks& c) { bk::SetU16(*c[2], 0, 0x8000); }, "vgagraph.bk6: font chunk 2 has the height -32768"},
        {2, [](bk::GraphicsChunks& c) { bk::SetU16(*c[2], 2 + 2 * 'Z', static_cast<std::uint16_t>(c[2]->size() - 1)); },
         "vgagraph.bk6: font chunk 2: glyph 90 lies outside the chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        bk::GraphicsChunks chunks = bk::GraphicsChunksFrom(MakeContent());
        c.spoil(chunks);
        WriteFiles(chunks);
        CA_OpenGraphicsFiles();
        EXPECT_QUITS(CA_LoadGraphicsChunk(c.chunk), c.message);
        CA_CloseDataFiles();
    }
}

TEST_F(GraphicsFileTest, HeadersWhoseOffsetsCannotBeReadAreRefused) {
    const bk::GraphicsFiles good = bk::GraphicsFilesBytes(bk::GraphicsChunksFrom(MakeContent()));
    // Takes the files by value and returns the changed copy, so calls can be nested to move two
    // starts. An offset is three bytes, lowest first.
    auto setStart = [](bk::GraphicsFiles files, int chunk, std::uint32_t start) {
        files.header[3 * chunk] = static_cast<std::uint8_t>(start);
        files.header[3 * chunk + 1] = static_cast<std::uint8_t>(start >> 8);
        files.header[3 * chunk + 2] = static_cast<std::uint8_t>(start >> 16);
        return files;
    };
    auto startOf = [&](int chunk) {
        return static_cast<std::uint32_t>(good.header[3 * chunk] | (good.header[3 * chunk + 1] << 8) |
                                          (good.header[3 * chunk + 2] << 16));
    };
    bk::GraphicsFiles cut = good;
    // The header still gives the old end, so the last chunk, 160, lacks one byte.
    cut.data.resize(cut.data.size() - 1);
    struct Case {
        bk::GraphicsFiles files;
        int chunk;
        const char* message;
    };
    // In the first case chunk 1 starts one byte after chunk 2 does. In the second, chunks 156 to
    // 159 are missing already; marking 160 and the final entry as missing too leaves no later
    // start that could end chunk 155.
    const Case cases[] = {
        {setStart(good, 1, startOf(2) + 1), 1, "vgahead.bk6: chunk 1 ends before it starts"},
        {setStart(setStart(good, 161, 0xFFFFFF), 160, 0xFFFFFF), 155, "vgahead.bk6: chunk 155 has no end offset"},
        {cut, 160, "vgagraph.bk6: chunk 160 is cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        WriteFiles(c.files);
        // Opening succeeds in all three cases because the picture table can still be decoded. In
        // the first, moving the start of chunk 1 also moves the end of chunk 0, which only gives
        // the table spare bytes.
        CA_OpenGraphicsFiles();
        EXPECT_QUITS(CA_LoadGraphicsChunk(c.chunk), c.message);
        CA_CloseDataFiles();
    }
}

TEST_F(GraphicsFileTest, MissingOrShortGraphicsFilesEndTheProgram) {
    const bk::GraphicsFiles good = bk::GraphicsFilesBytes(bk::GraphicsChunksFrom(MakeContent()));
    // The files are supplied one at a time in the order in which opening asks for them:
    // dictionary, header, data. Each message therefore shows that the earlier files were accepted.
    EXPECT_QUITS(CA_OpenGraphicsFiles(), "Can't open vgadict.bk6!\n");
    Write("vgadict.bk6", Bytes(good.dictionary.begin(), good.dictionary.end() - 1));
    EXPECT_QUITS(CA_OpenGraphicsFiles(), "vgadict.bk6: the dictionary is shorter than 1020 bytes");
    Write("vgadict.bk6", good.dictionary);
    EXPECT_QUITS(CA_OpenGraphicsFiles(), "Can't open vgahead.bk6!\n");
    // 162 offsets of three bytes make 486, so one byte less cuts the final entry.
    Write("vgahead.bk6", Bytes(good.header.begin(), good.header.end() - 1));
    EXPECT_QUITS(CA_OpenGraphicsFiles(), "vgahead.bk6: the header is shorter than 486 bytes");
    Write("vgahead.bk6", good.header);
    EXPECT_QUITS(CA_OpenGraphicsFiles(), "Can't open vgagraph.bk6!\n");

    bk::GraphicsChunks noTable = bk::GraphicsChunksFrom(MakeContent());
    // The other pictures stay in place; without chunk 0 their sizes are unknown, so opening itself
    // must fail.
    noTable[0].reset();
    WriteFiles(noTable);
    EXPECT_QUITS(CA_OpenGraphicsFiles(), "vgahead.bk6: chunk 0 is missing");
}

TEST_F(GraphicsFileTest, ChunkNumbersOutsideTheHeaderAreProgrammingErrors) {
    WriteFiles(bk::GraphicsChunksFrom(MakeContent()));
    CA_OpenGraphicsFiles();
    // 161 is a valid offset though not a chunk: it gives the end of the data, hence the size of
    // the file. The offset lookup therefore accepts one number more than the chunk loader, which
    // refuses 161 below.
    EXPECT_EQ(GRFILEPOS(161), static_cast<std::int32_t>(bk::GraphicsFilesBytes(bk::GraphicsChunksFrom(MakeContent())).data.size()));
    // The expected text is the failed condition itself, matched literally, so rewording that check
    // in the reader breaks this test.
    EXPECT_QUITS(GRFILEPOS(162), "idx < (sizeof(grstarts) / sizeof(*(grstarts)))");
    EXPECT_QUITS(CA_LoadGraphicsChunk(161), "CA_LoadGraphicsChunk: Illegal chunk 161");
}

}  // namespace
