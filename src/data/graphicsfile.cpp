// The graphics file: Huffman dictionary, chunk offsets, the picture-size
// table and the chunks decoded on demand.
//
// Sections: opening (dictionary, header, picture table); chunk offsets; the
// Huffman decoder; loading and decoding a chunk; the checks of what a decoded
// chunk holds; release.
//
// Owns huffmanNodes, grstarts, pictureTable, the graphics file handle and the
// decoded chunks in graphicsChunks (each a std::malloc block that its user
// frees, or CA_CloseDataFiles at shutdown). Pictures, fonts, tiles, demos and
// articles all come through CA_LoadGraphicsChunk.
#include "data/graphicsfile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/quit.h"
#include "data/datafiles.h"
#include "data/file_io.h"
#include "data/pagefile.h"

using data_io::S16At;
using data_io::U16At;
using data_io::U32At;

int graphicsFileHandle = -1;
std::uint16_t huffmanNodes[255][2] = {};
std::int32_t grstarts[kNumGraphicsStarts] = {};
std::uint8_t* pictureTable = nullptr;
std::uint8_t* graphicsChunks[kNumGraphicsChunks] = {};
std::int32_t graphicsChunkSizes[kNumGraphicsChunks] = {};
std::int32_t chunkExpandedLength = 0;
std::int32_t chunkCompressedLength = 0;

namespace {

constexpr int kRootNode = 254;
constexpr int kDictionaryBytes = 255 * 4;
constexpr int kHeaderBytes = kNumGraphicsStarts * 3;
constexpr int kPictureTableBytes = (kLastPicture - kFirstPicture + 1) * 4;
constexpr int kFontHeaderBytes = 2 + 2 * 256 + 256;
constexpr int kFirstFont = 1;
constexpr int kLastFont = 2;

char dictionaryName[13] = "";
char headerName[13] = "";
char graphicsName[13] = "";

// Compressed bytes being decoded (when they did not fit readBuffer). Held
// here so that CA_CloseGraphicsFiles releases them when a damaged chunk ends
// the program half way.
std::uint8_t* pendingCompressed = nullptr;

std::uint8_t* TakeCompressedBuffer(std::int32_t length) {
    std::free(pendingCompressed);
    pendingCompressed = static_cast<std::uint8_t*>(std::malloc(length > 0 ? length : 1));
    RequireMemory(pendingCompressed, "ca", __LINE__);
    return pendingCompressed;
}

void ReleaseCompressedBuffer() {
    std::free(pendingCompressed);
    pendingCompressed = nullptr;
}

// Reads a whole small file of a fixed size, or ends the program naming it.
void ReadFixedFile(const char* name, std::uint8_t* dest, std::size_t count, const char* shortFault) {
    int file = CA_OpenDataFile(name);
    const bool whole = data_io::ReadAt(file, 0, dest, count);
    data_io::CloseFile(file);
    if (!whole) Quit(shortFault, name, static_cast<int>(count));
}

}  // namespace

// Chunk offsets ----------------------------------------------------------------------

std::int32_t GRFILEPOS(int index) {
    if (index < 0 || index >= kNumGraphicsStarts)
        Quit("idx < (sizeof(grstarts) / sizeof(*(grstarts)))");
    return grstarts[index];
}

namespace {

// The coded bytes of a chunk run to the next chunk that is present; missing
// chunks in between take no room.
std::int32_t NextPresentStart(int chunk) {
    for (int next = chunk + 1; next < kNumGraphicsStarts; ++next)
        if (GRFILEPOS(next) != -1) return GRFILEPOS(next);
    Quit("%s: chunk %i has no end offset", headerName, chunk);
}

// The compressed length of a present chunk, checked against the file.
std::int32_t CompressedLengthOf(int chunk) {
    const std::int32_t start = GRFILEPOS(chunk);
    const std::int32_t end = NextPresentStart(chunk);
    if (end < start) Quit("%s: chunk %i ends before it starts", headerName, chunk);
    return end - start;
}

// Huffman decoder -------------------------------------------------------------------------

enum class DecodeResult { done, sourceEnded, badNode };

struct DecodeFault {
    int node = 0;
    int branch = 0;
};

// Bits are taken least significant first. The next source byte is loaded only
// when another bit is needed, so the decoder never reads past the source.
DecodeResult HuffmanDecode(const std::uint8_t* source, std::int32_t sourceLength, std::uint8_t* dest,
                           std::int32_t destLength, DecodeFault* fault) {
    if (destLength <= 0) return DecodeResult::done;
    std::int32_t in = 0;
    std::int32_t out = 0;
    unsigned mask = 1;
    int node = kRootNode;
    for (;;) {
        if (in >= sourceLength) return DecodeResult::sourceEnded;
        const std::uint16_t branch = huffmanNodes[node][(source[in] & mask) != 0 ? 1 : 0];
        if (mask == 0x80) {
            mask = 1;
            ++in;
        } else {
            mask <<= 1;
        }
        if (branch > 255) {
            const int next = branch - 256;
            if (next > kRootNode) {
                fault->node = node;
                fault->branch = next;
                return DecodeResult::badNode;
            }
            node = next;
            continue;
        }
        dest[out++] = static_cast<std::uint8_t>(branch);
        if (out == destLength) return DecodeResult::done;
        node = kRootNode;
    }
}

void DecodeOrQuit(int chunk, const std::uint8_t* source, std::int32_t sourceLength, std::uint8_t* dest,
                  std::int32_t destLength) {
    DecodeFault fault;
    switch (HuffmanDecode(source, sourceLength, dest, destLength, &fault)) {
        case DecodeResult::done:
            return;
        case DecodeResult::sourceEnded:
            Quit("%s: chunk %i ends before its %i bytes are decoded", graphicsName, chunk, destLength);
        case DecodeResult::badNode:
            Quit("%s: node %i branches to node %i, past the root", dictionaryName, fault.node,
                 fault.branch);
    }
}

}  // namespace

// Opening ---------------------------------------------------------------------------------

void CA_ReadChunkLengths(int chunk) {
    const std::int32_t start = GRFILEPOS(chunk);
    if (start < 0) Quit("%s: chunk %i is missing", headerName, chunk);
    std::uint8_t length[4];
    if (!data_io::ReadAt(graphicsFileHandle, start, length, sizeof length))
        Quit("%s: chunk %i is cut short", graphicsName, chunk);
    chunkExpandedLength = static_cast<std::int32_t>(U32At(length));
    chunkCompressedLength = CompressedLengthOf(chunk) - 4;
}

void CA_OpenGraphicsFiles() {
    CA_CloseGraphicsFiles();
    std::snprintf(dictionaryName, sizeof dictionaryName, "vgadict.%s", graphicsExtension);
    std::snprintf(headerName, sizeof headerName, "vgahead.%s", graphicsExtension);
    std::snprintf(graphicsName, sizeof graphicsName, "vgagraph.%s", graphicsExtension);

    std::uint8_t dictionary[kDictionaryBytes];
    ReadFixedFile(dictionaryName, dictionary, sizeof dictionary,
                  "%s: the dictionary is shorter than %i bytes");
    for (int node = 0; node < 255; ++node) {
        huffmanNodes[node][0] = U16At(dictionary + 4 * node);
        huffmanNodes[node][1] = U16At(dictionary + 4 * node + 2);
    }

    std::uint8_t header[kHeaderBytes];
    ReadFixedFile(headerName, header, sizeof header, "%s: the header is shorter than %i bytes");
    for (int i = 0; i < kNumGraphicsStarts; ++i) {
        const std::uint8_t* entry = header + 3 * i;
        const std::int32_t start = entry[0] | (entry[1] << 8) | (entry[2] << 16);
        grstarts[i] = start == 0xFFFFFF ? -1 : start;
    }

    graphicsFileHandle = CA_OpenDataFile(graphicsName);

    pictureTable = static_cast<std::uint8_t*>(std::malloc(kPictureTableBytes));
    RequireMemory(pictureTable, "ca", __LINE__);

    // The picture-size table's stored length is not used: it is always 576.
    CA_ReadChunkLengths(kPictureTableChunk);
    if (chunkCompressedLength < 0)
        Quit("%s: chunk %i is too short to hold its length", graphicsName, kPictureTableChunk);
    std::uint8_t* compressed = TakeCompressedBuffer(chunkCompressedLength);
    if (!data_io::ReadAt(graphicsFileHandle, GRFILEPOS(kPictureTableChunk) + 4, compressed,
                         chunkCompressedLength))
        Quit("%s: chunk %i is cut short", graphicsName, kPictureTableChunk);
    if (pictureTable == nullptr) Quit("length or dest is null!");
    DecodeOrQuit(kPictureTableChunk, compressed, chunkCompressedLength, pictureTable,
                 kPictureTableBytes);
    ReleaseCompressedBuffer();
    pictureTableLoaded = true;
}

// Loading and decoding ------------------------------------------------------------------

namespace {

// What the users of pictures and fonts read, checked once when the chunk is
// decoded so that drawing needs no checks of its own.
void CheckChunkContents(int chunk) {
    const std::uint8_t* data = graphicsChunks[chunk];
    const std::int64_t size = graphicsChunkSizes[chunk];

    if (chunk >= kFirstPicture && chunk <= kLastPicture && pictureTable != nullptr) {
        const PictureSize picture = PictureSizeOf(chunk);
        if (picture.width < 0 || picture.height < 0)
            Quit("%s: picture %i is %ix%i in the picture table", graphicsName, chunk, picture.width,
                 picture.height);
        const std::int64_t needed = std::int64_t{picture.width} * picture.height;
        if (size < needed)
            Quit("%s: picture %i holds %lli bytes; %ix%i needs %lli", graphicsName, chunk,
                 static_cast<long long>(size), picture.width, picture.height,
                 static_cast<long long>(needed));
    }

    if (chunk >= kFirstFont && chunk <= kLastFont) {
        if (size < kFontHeaderBytes) Quit("%s: font chunk %i is too short", graphicsName, chunk);
        const std::int32_t height = S16At(data);
        if (height < 0) Quit("%s: font chunk %i has the height %i", graphicsName, chunk, height);
        for (int character = 0; character < 256; ++character) {
            const std::int64_t width = data[2 + 2 * 256 + character];
            const std::int64_t offset = U16At(data + 2 + 2 * character);
            if (width > 0 && offset + width * height > size)
                Quit("%s: font chunk %i: glyph %i lies outside the chunk", graphicsName, chunk,
                     character);
        }
    }
}

}  // namespace

void CA_DecodeGraphicsChunk(int chunk, const std::uint8_t* source, std::int32_t sourceLength) {
    if (chunk < 0 || chunk >= kNumGraphicsChunks)
        Quit("CA_DecodeGraphicsChunk: Illegal chunk %i", chunk);

    std::int64_t expanded;
    if (chunk == kTileChunk) {
        expanded = kTileChunkSize;
    } else {
        if (sourceLength < 4)
            Quit("%s: chunk %i is too short to hold its length", graphicsName, chunk);
        expanded = U32At(source);
        source += 4;
        sourceLength -= 4;
    }
    if (expanded == 0) {
        // The fixed message does not name the file.
        std::printf("%s: chunk %i decodes to no bytes\n", graphicsName, chunk);
        std::fflush(stdout);
        Quit("length or dest is null!");
    }
    // Every decoded byte takes at least one coded bit.
    if (expanded > std::int64_t{8} * sourceLength)
        Quit("%s: chunk %i claims %lli bytes from %i coded bytes", graphicsName, chunk,
             static_cast<long long>(expanded), sourceLength);

    std::free(graphicsChunks[chunk]);
    graphicsChunks[chunk] = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(expanded)));
    RequireMemory(graphicsChunks[chunk], "ca", __LINE__);
    graphicsChunkSizes[chunk] = static_cast<std::int32_t>(expanded);
    DecodeOrQuit(chunk, source, sourceLength, graphicsChunks[chunk], graphicsChunkSizes[chunk]);
    CheckChunkContents(chunk);
}

void CA_LoadGraphicsChunk(int chunk) {
    if (chunk < 0 || chunk >= kNumGraphicsChunks) Quit("CA_LoadGraphicsChunk: Illegal chunk %i", chunk);
    if (graphicsChunks[chunk] != nullptr) return;
    const std::int32_t start = GRFILEPOS(chunk);
    if (start < 0) return;  // a missing chunk: the caller finds the entry null

    const std::int32_t length = CompressedLengthOf(chunk);
    std::uint8_t* compressed = length > kReadBufferSize ? TakeCompressedBuffer(length) : readBuffer;
    if (!data_io::ReadAt(graphicsFileHandle, start, compressed, length))
        Quit("%s: chunk %i is cut short", graphicsName, chunk);
    CA_DecodeGraphicsChunk(chunk, compressed, length);
    ReleaseCompressedBuffer();
}

PictureSize PictureSizeOf(int picture) {
    if (picture < kFirstPicture || picture > kLastPicture || pictureTable == nullptr)
        Quit("PictureSizeOf: Illegal picture %i", picture);
    const std::uint8_t* entry = pictureTable + 4 * (picture - kFirstPicture);
    return {S16At(entry), S16At(entry + 2)};
}

// Release ----------------------------------------------------------------------------------

void CA_FreeGraphicsChunk(int chunk) {
    if (chunk < 0 || chunk >= kNumGraphicsChunks) return;
    std::free(graphicsChunks[chunk]);
    graphicsChunks[chunk] = nullptr;
    graphicsChunkSizes[chunk] = 0;
}

void CA_CloseGraphicsFiles() {
    data_io::CloseFile(graphicsFileHandle);
    ReleaseCompressedBuffer();
    for (int chunk = 0; chunk < kNumGraphicsChunks; ++chunk) CA_FreeGraphicsChunk(chunk);
    std::free(pictureTable);
    pictureTable = nullptr;
}
