// Writer of the graphics dictionary, header and graphics file.
#include "writers/graphics.h"

#include <queue>
#include <stdexcept>
#include <tuple>

namespace bk {

namespace {

// Packs pictures, fonts, tiles and texts into three buffers that depend on each other: a code
// tree, a table of offsets and the coded data. Content is first encoded into numbered chunks,
// where an absent chunk differs from an empty one. One Huffman code is then built from the bytes
// of all the chunks together, and each chunk is coded with it on its own, starting on a byte
// boundary. The code must therefore be finished before the first chunk is coded, and changing any
// chunk can change the coded form of all the others.
constexpr int kFirstPicture = 3;
constexpr int kLastPicture = 146;
constexpr int kTileChunk = 147;
constexpr int kTileSize = 8;
constexpr int kRootNode = 254;
constexpr std::uint32_t kMissing = 0xFFFFFF;

}  // namespace

// Decoded chunk contents -----------------------------------------------------------

Bytes EncodePicture(const Picture& picture) {
    const int width = picture.width, height = picture.height;
    if (width < 0 || height < 0 || width % 4 != 0)
        throw std::invalid_argument("a picture's width is a multiple of 4");
    // The loop below indexes by width and height alone, so the pixel count has to match them
    // exactly.
    if (picture.pixels.size() != static_cast<std::size_t>(width) * height)
        throw std::invalid_argument("a picture holds width x height pixels");
    const int rowBytes = width / 4;
    Bytes planar(picture.pixels.size());
    // Pixels are split into four planes by x % 4, each plane holding rowBytes * height bytes. In
    // an 8 x 8 picture, pixel (6, 1) at index 14 goes to 2 * (1 + 8 * 2) + 1 = 35, in the third
    // plane.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            planar[rowBytes * (y + height * (x % 4)) + x / 4] = picture.pixels[y * width + x];
    return planar;
}

Bytes EncodePictureTable(const std::array<std::optional<Picture>, 147>& pictures) {
    Bytes table;
    // Missing pictures still take their four bytes, because an entry is found by position: chunk n
    // sits at 4 * (n - 3), so chunk 98 starts at byte 380.
    for (int chunk = kFirstPicture; chunk <= kLastPicture; ++chunk) {
        const std::optional<Picture>& picture = pictures[chunk];
        PutU16(table, static_cast<std::uint16_t>(picture ? picture->width : 0));
        PutU16(table, static_cast<std::uint16_t>(picture ? picture->height : 0));
    }
    return table;
}

Bytes EncodeFont(const Font& font) {
    if (font.height < 0 || font.height > 0x7FFF) throw std::invalid_argument("bad font height");
    Bytes out;
    PutU16(out, static_cast<std::uint16_t>(font.height));
    // Reserves the offset table with zeros, to be patched once glyph positions are known.
    // Characters of width 0 keep offset 0.
    out.resize(2 + 2 * 256);
    for (int c = 0; c < 256; ++c) PutU8(out, font.widths[c]);
    for (int c = 0; c < 256; ++c) {
        if (font.widths[c] == 0) continue;
        if (font.glyphs[c].size() != static_cast<std::size_t>(font.widths[c]) * font.height)
            throw std::invalid_argument("a glyph holds width x height bytes");
        // Offsets count from the start of the chunk and are 16 bits wide. The first glyph lands at
        // 2 + 512 + 256 = 770; only a glyph's start has to fit, not its end.
        if (out.size() > 0xFFFF) throw std::invalid_argument("font too large");
        SetU16(out, 2 + 2 * c, static_cast<std::uint16_t>(out.size()));
        PutBytes(out, font.glyphs[c]);
    }
    return out;
}

Bytes EncodeTiles(const std::vector<Picture>& tiles) {
    if (tiles.size() > kTileCount) throw std::invalid_argument("at most 72 tiles");
    Bytes out;
    for (const Picture& tile : tiles) {
        if (tile.width != kTileSize || tile.height != kTileSize) throw std::invalid_argument("tiles are 8 x 8");
        PutBytes(out, EncodePicture(tile));
    }
    // This chunk is stored without its length, so it must always decode to the same size, however
    // few tiles were given.
    out.resize(kTileCount * kTileSize * kTileSize, 0);
    return out;
}

GraphicsChunks GraphicsChunksFrom(const GraphicsContent& content) {
    GraphicsChunks chunks;
    chunks[0] = EncodePictureTable(content.pictures);
    chunks[1] = EncodeFont(content.fonts[0]);
    chunks[2] = EncodeFont(content.fonts[1]);
    // A missing picture leaves its chunk absent, matching the 0 x 0 entry in the size table.
    for (int chunk = kFirstPicture; chunk <= kLastPicture; ++chunk)
        if (content.pictures[chunk]) chunks[chunk] = EncodePicture(*content.pictures[chunk]);
    chunks[kTileChunk] = EncodeTiles(content.tiles);
    chunks[148] = content.spare[0];
    chunks[149] = content.spare[1];
    // Empty text becomes an absent chunk rather than a present one of length 0, so the header
    // marks it as missing.
    auto text = [](const std::string& s) { return s.empty() ? std::nullopt : std::optional<Bytes>(Bytes(s.begin(), s.end())); };
    chunks[150] = text(content.helpArticle);
    for (int i = 0; i < 4; ++i)
        if (!content.demos[i].empty()) chunks[151 + i] = content.demos[i];
    for (int i = 0; i < 6; ++i) chunks[155 + i] = text(content.episodeArticles[i]);
    return chunks;
}

// The Huffman code -------------------------------------------------------------------

HuffmanCode BuildHuffmanCode(const std::array<std::uint64_t, 256>& frequencies) {
    std::vector<int> symbols;
    for (int b = 0; b < 256; ++b)
        if (frequencies[b] > 0) symbols.push_back(b);
    // A tree needs two leaves; unused values make up the count.
    for (int b = 0; symbols.size() < 2; ++b)
        if (frequencies[b] == 0) symbols.push_back(b);

    // Branch values: a byte below 256, node n as 256 + n. Ties are broken by
    // creation order so the code is the same on every run.
    using Entry = std::tuple<std::uint64_t, int, std::uint16_t>;  // weight, order, branch
    // std::greater puts the lightest entry on top. The order number is unique, so a comparison
    // never gets as far as the branch.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    int order = 0;
    for (int b : symbols) queue.emplace(frequencies[b], order++, static_cast<std::uint16_t>(b));

    HuffmanCode code;
    // The merges take the top node numbers, so the last one is the root.
    int node = kRootNode - static_cast<int>(symbols.size() - 2);
    while (queue.size() > 1) {
        const Entry zero = queue.top();
        queue.pop();
        const Entry one = queue.top();
        queue.pop();
        // The lighter entry takes the 0-branch. With weights 65:5, 66:2 and 67:1, node 253 becomes
        // {67, 66} with weight 3, then the root becomes {253, 65}. The codes are 65 = 1, 67 = 00
        // and 66 = 01.
        code.nodes[node] = {std::get<2>(zero), std::get<2>(one)};
        queue.emplace(std::get<0>(zero) + std::get<0>(one), order++, static_cast<std::uint16_t>(256 + node));
        ++node;
    }

    // Paths from the root give each byte's bits.
    struct Step {
        int node;
        std::vector<bool> bits;
    };
    // Walks the tree with an explicit stack. The visiting order does not matter, since each step
    // carries its full path from the root.
    std::vector<Step> pending{{kRootNode, {}}};
    while (!pending.empty()) {
        Step step = std::move(pending.back());
        pending.pop_back();
        for (int bit = 0; bit < 2; ++bit) {
            std::vector<bool> bits = step.bits;
            bits.push_back(bit == 1);
            const std::uint16_t branch = code.nodes[step.node][bit];
            if (branch < 256)
                code.codes[branch] = std::move(bits);
            else
                pending.push_back({branch - 256, std::move(bits)});
        }
    }
    return code;
}

Bytes HuffmanEncode(const HuffmanCode& code, std::span<const std::uint8_t> data) {
    Bytes out;
    std::uint8_t current = 0;
    unsigned mask = 1;  // least significant bit first
    for (std::uint8_t byte : data) {
        const std::vector<bool>& bits = code.codes[byte];
        // Bytes that were not among the symbols have no bits; skipping them silently would shorten
        // the decoded data.
        if (bits.empty()) throw std::invalid_argument("a byte the code does not cover");
        for (bool bit : bits) {
            if (bit) current = static_cast<std::uint8_t>(current | mask);
            mask <<= 1;
            // The mask has moved past bit 7, so the byte is full. With the codes 1, 00 and 01 for
            // 65, 67 and 66, the data 65, 67, 66 gives the bits 1 0 0 0 1 and the single byte
            // 0x11.
            if (mask == 0x100) {
                out.push_back(current);
                current = 0;
                mask = 1;
            }
        }
    }
    // A partly filled last byte goes out with zeros in its unused high bits. The decoded length
    // tells a reader where to stop.
    if (mask != 1) out.push_back(current);
    return out;
}

Bytes DictionaryBytes(const HuffmanCode& code) {
    Bytes out;
    // Unused nodes are written too: branches refer to nodes by index, so leaving them out would
    // shift the root and break every reference.
    for (const auto& node : code.nodes) {
        PutU16(out, node[0]);
        PutU16(out, node[1]);
    }
    return out;
}

// The files --------------------------------------------------------------------------

GraphicsFiles GraphicsFilesBytes(const GraphicsChunks& chunks) {
    // Counts the decoded chunk bytes only; the length fields are stored uncoded and need no code.
    std::array<std::uint64_t, 256> frequencies{};
    for (const std::optional<Bytes>& chunk : chunks)
        if (chunk)
            for (std::uint8_t byte : *chunk) ++frequencies[byte];
    const HuffmanCode code = BuildHuffmanCode(frequencies);

    GraphicsFiles files;
    files.dictionary = DictionaryBytes(code);
    for (int i = 0; i < kGraphicsChunkCount; ++i) {
        if (!chunks[i]) {
            // A missing chunk gets a marker and adds no data, so the next present chunk starts at
            // the offset this one would have had.
            PutU24(files.header, kMissing);
            continue;
        }
        // An offset equal to the marker would read as a missing chunk, so offsets must stay below
        // 0xFFFFFF, not merely fit in 24 bits.
        if (files.data.size() >= kMissing) throw std::invalid_argument("graphics file too large");
        PutU24(files.header, static_cast<std::uint32_t>(files.data.size()));
        if (i != kTileChunk) PutU32(files.data, static_cast<std::uint32_t>(chunks[i]->size()));
        PutBytes(files.data, HuffmanEncode(code, *chunks[i]));
    }
    // The loop tests only where chunks start; the end offset written next needs the same limit
    // after the last chunk has been added.
    if (files.data.size() >= kMissing) throw std::invalid_argument("graphics file too large");
    PutU24(files.header, static_cast<std::uint32_t>(files.data.size()));
    return files;
}

void WriteGraphicsFiles(const std::string& directory, const std::string& extension,
                        const GraphicsContent& content) {
    WriteGraphicsFiles(directory, extension, GraphicsChunksFrom(content));
}

void WriteGraphicsFiles(const std::string& directory, const std::string& extension,
                        const GraphicsChunks& chunks) {
    WriteGraphicsFiles(directory, extension, GraphicsFilesBytes(chunks));
}

void WriteGraphicsFiles(const std::string& directory, const std::string& extension,
                        const GraphicsFiles& files) {
    // The three buffers must come from the same GraphicsFilesBytes call, as the data can be read
    // only with its own tree and offsets. A failure partway leaves the files already written in
    // place.
    WriteBytesFile(DataFilePath(directory, "vgadict.", extension), files.dictionary);
    WriteBytesFile(DataFilePath(directory, "vgahead.", extension), files.header);
    WriteBytesFile(DataFilePath(directory, "vgagraph.", extension), files.data);
}

}  // namespace bk
