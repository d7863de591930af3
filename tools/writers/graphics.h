// Writer of the graphics dictionary ("vgadict."), header ("vgahead.") and
// graphics file ("vgagraph.").
//
// Usage (the data-set builder):
//   bk::GraphicsContent content;
//   content.pictures[98] = statusBar;        // chunk numbers 3..146
//   content.fonts[0] = smallFont;            // chunks 1 and 2
//   content.tiles = windowTiles;             // chunk 147, up to 72 8x8 tiles
//   content.helpArticle = "...^E";           // chunk 150
//   content.demos[0] = demoBytes;            // chunks 151..154
//   content.episodeArticles[0] = "...";      // chunks 155..160
//   bk::WriteGraphicsFiles(dir, "bk6", content);
//
// Usage (a test that wants chosen decoded bytes in chosen chunks):
//   bk::GraphicsChunks chunks = bk::GraphicsChunksFrom(content);
//   chunks[148] = bk::Bytes{1, 2, 3};
//   chunks[149].reset();                     // missing chunk
//   bk::GraphicsFiles files = bk::GraphicsFilesBytes(chunks);
//
// The Huffman code is built from the byte frequencies of all chunks (node
// 254 is the root; unused nodes are zero). Every chunk but 147 is stored as
// its decoded length (32 bits) followed by its coded bits, least significant
// bit first; chunk 147 is coded bits only. A missing chunk's header entry is
// three 0xFF bytes; entry 161 is the end of the file.
//
// Chunk 0, the picture-size table, is derived from the pictures (0 x 0 for a
// missing one). Pictures are stored in the four-plane layout; fonts as the
// height, 256 glyph offsets, 256 widths, then the glyph bitmaps row by row.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "writers/bytes.h"
#include "writers/content.h"

namespace bk {

constexpr int kGraphicsChunkCount = 161;
constexpr int kTileCount = 72;

// Decoded chunk bytes by chunk number; absent = missing chunk. A present
// empty chunk is stored with a decoded length of 0.
using GraphicsChunks = std::array<std::optional<Bytes>, kGraphicsChunkCount>;

struct GraphicsContent {
    std::array<std::optional<Picture>, 147> pictures;  // index = chunk 3..146; 0..2 unused
    std::array<Font, 2> fonts;                         // chunks 1 and 2
    std::vector<Picture> tiles;                        // chunk 147; missing tiles are zero
    std::string helpArticle;                           // chunk 150; empty = missing
    std::array<Bytes, 4> demos;                        // chunks 151..154; empty = missing
    std::array<std::string, 6> episodeArticles;        // chunks 155..160; empty = missing
    std::array<std::optional<Bytes>, 2> spare;         // chunks 148 and 149 as they are
};

// Decoded chunk contents.
Bytes EncodePicture(const Picture& picture);  // planar; width a multiple of 4
Bytes EncodePictureTable(const std::array<std::optional<Picture>, 147>& pictures);
Bytes EncodeFont(const Font& font);
Bytes EncodeTiles(const std::vector<Picture>& tiles);  // 4608 bytes
GraphicsChunks GraphicsChunksFrom(const GraphicsContent& content);

// The Huffman code. nodes[i] = { 0-branch, 1-branch }: below 256 a byte,
// 256 + n node n. codes[b] are the bits of byte b from the root down.
struct HuffmanCode {
    std::array<std::array<std::uint16_t, 2>, 255> nodes{};
    std::array<std::vector<bool>, 256> codes;
};
HuffmanCode BuildHuffmanCode(const std::array<std::uint64_t, 256>& frequencies);
Bytes HuffmanEncode(const HuffmanCode& code, std::span<const std::uint8_t> data);
Bytes DictionaryBytes(const HuffmanCode& code);  // 1020 bytes

struct GraphicsFiles {
    Bytes dictionary;  // vgadict
    Bytes header;      // vgahead
    Bytes data;        // vgagraph
};
GraphicsFiles GraphicsFilesBytes(const GraphicsChunks& chunks);

// Writes directory/vgadict.<ext>, vgahead.<ext> and vgagraph.<ext>.
void WriteGraphicsFiles(const std::string& directory, const std::string& extension,
                        const GraphicsContent& content);
void WriteGraphicsFiles(const std::string& directory, const std::string& extension,
                        const GraphicsChunks& chunks);
void WriteGraphicsFiles(const std::string& directory, const std::string& extension,
                        const GraphicsFiles& files);

}  // namespace bk
