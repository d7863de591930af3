// The graphics file: the Huffman dictionary, chunk offsets, the picture-size
// table and the decoded chunks (CA_ routines; shared pieces in
// data/datafiles.h). Chunk buffers come from std::malloc; CA_FreeGraphicsChunk
// frees one and sets its entry back to null.
#pragma once

#include <cstdint>

extern int graphicsFileHandle;  // -1 while not open

constexpr int kNumGraphicsChunks = 161;
constexpr int kNumGraphicsStarts = 162;
constexpr int kPictureTableChunk = 0;
constexpr int kTileChunk = 147;
constexpr int kTileChunkSize = 4608;
constexpr int kFirstPicture = 3;
constexpr int kLastPicture = 146;

extern std::uint16_t huffmanNodes[255][2];
extern std::int32_t grstarts[kNumGraphicsStarts];
extern std::uint8_t* pictureTable;  // 144 entries of { s16 width, s16 height }
extern std::uint8_t* graphicsChunks[kNumGraphicsChunks];
extern std::int32_t graphicsChunkSizes[kNumGraphicsChunks];  // decoded bytes of each loaded chunk
extern std::int32_t chunkExpandedLength;
extern std::int32_t chunkCompressedLength;

void CA_OpenGraphicsFiles();
std::int32_t GRFILEPOS(int index);
// Chunks 0..160; a missing chunk leaves its entry null.
void CA_LoadGraphicsChunk(int chunk);
void CA_DecodeGraphicsChunk(int chunk, const std::uint8_t* source, std::int32_t sourceLength);
// Reads by offset, so it leaves no file position behind; only the picture
// table's start-up uses it.
void CA_ReadChunkLengths(int chunk);
void CA_FreeGraphicsChunk(int chunk);  // also resets graphicsChunkSizes[chunk]

// Width and height of picture 3..146 from the picture-size table.
struct PictureSize {
    std::int16_t width;
    std::int16_t height;
};
PictureSize PictureSizeOf(int picture);

// Closes the file and frees what is loaded.
void CA_CloseGraphicsFiles();
