// The map, graphics and audio files: opened at start-up, read on demand.
//
// Maps: the level headers and three 64 x 64 plane buffers that a level's
// planes are expanded into. Graphics: the Huffman dictionary, chunk offsets,
// the picture-size table and the decoded chunks. Audio: the chunk offsets and
// the loaded effect and music chunks. Also the shared 4096-byte read buffer
// and the file helpers CA_LoadFile and CA_OpenFailed.
//
// Chunk buffers come from std::malloc; whoever releases a chunk frees it and
// sets its entry back to null (CA_FreeGraphicsChunk and CA_FreeAudioChunk do
// both).
//
// The files are untrusted: a reader never reads or writes outside its
// buffers, and a file that breaks its format ends the program through Quit
// with a message naming the file and the fault. What a loaded chunk holds is
// checked against what its users read: a picture holds width x height bytes,
// a font's glyphs lie inside it, the tile chunk is 4608 bytes, an FM effect
// holds its notes, a tone effect its length and priority, and a music track
// a whole number of 4-byte events inside the chunk. Demos and articles are
// bounded by graphicsChunkSizes; their users stop at the chunk's end.
#pragma once

#include <cstdint>
#include <string>

// Shared ---------------------------------------------------------------------
constexpr int kReadBufferSize = 4096;
extern std::uint8_t readBuffer[kReadBufferSize];

extern int mapFileHandle;       // -1 while not open
extern int graphicsFileHandle;
extern int audioFileHandle;

void CA_OpenDataFiles();
// Safe to call when the files were never opened, and more than once.
void CA_CloseDataFiles();
// Its graphics and audio halves (close the file, free what is loaded).
void CA_CloseGraphicsFiles();
void CA_CloseAudioFiles();

// Loads a whole file into a new std::malloc buffer owned by the caller. False
// when the file cannot be opened, is not a regular file, holds no bytes,
// holds more than maxBytes, or cannot be read whole; `why` (when given) then
// holds the reason. Nothing is allocated for a file that is refused. The
// default limit is for the hint texts, a line for each area of each floor:
// a megabyte is far past any such file, and a sparse or runaway file in its
// place is refused without being read.
constexpr std::int32_t kLoadFileLimit = 1 << 20;
bool CA_LoadFile(const char* name, std::uint8_t** buffer, std::int32_t* size,
                 std::string* why = nullptr, std::int32_t maxBytes = kLoadFileLimit);

// "Can't open <name>!" and a newline, through Quit. With a reason, the line
// "<name>: <reason>" is printed first, since the fixed message gives none.
[[noreturn]] void CA_OpenFailed(const char* name, const char* why = nullptr);
// Opens a data file for reading (see data_io::OpenForReading), or ends the
// program through CA_OpenFailed with the reason.
int CA_OpenDataFile(const char* name);
// CA_LoadFile, or the same end.
void CA_LoadFileOrFail(const char* name, std::uint8_t** buffer, std::int32_t* size,
                       std::int32_t maxBytes = kLoadFileLimit);

// Maps -----------------------------------------------------------------------
constexpr int kNumMaps = 60;
constexpr int kMapSize = 64;
constexpr int kMapHeaderSize = 40;

extern std::uint16_t rlewTag;
extern std::uint8_t* mapHeaders[kNumMaps];  // 40-byte copies, null for a missing level
extern std::uint16_t* mapPlanes[3];        // 64 x 64 words each, index y * 64 + x
extern std::int32_t currentMap;

void CA_OpenMapFiles();
// Ends the program for a missing level (or one outside 0..59).
void CA_LoadMapPlanes(std::int32_t map);
// Expands back-reference-compressed words from source (sourceLength bytes
// available) into dest (byteLength bytes). Never reads or writes outside.
// False when the source ends before dest is full or a copy refers to words
// not yet written; a copy longer than what remains ends the expansion early,
// which is not a failure.
bool CA_BackrefExpand(const std::uint8_t* source, std::int32_t sourceLength,
                      std::uint16_t* dest, std::int32_t byteLength);

// Graphics ------------------------------------------------------------------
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

// Audio ------------------------------------------------------------------------
constexpr int kNumEffects = 87;
constexpr int kToneEffectsStart = 0;
constexpr int kFMEffectsStart = 87;
constexpr int kUnusedEffectsStart = 174;
constexpr int kMusicStart = 261;

extern std::uint32_t* audioStarts;
extern std::int32_t audioStartCount;   // entries in audioStarts
extern std::uint8_t** audioChunks;     // audioStartCount - 1 entries
extern std::int32_t loadedSoundMode;   // 0 off, 1 tone device, 2 FM chip

// An FM sound effect as held in memory: this record, then its `length` note
// bytes in the same allocation (at least `length`; the chunk may hold more).
// Length and priority sit at the same offsets as in a tone-effect chunk.
struct FMSoundChunk {
    std::uint32_t length;  // note bytes
    std::uint16_t priority;
    std::uint8_t instrument[16];  // file offsets 6..21, in file order
    std::uint8_t block;

    const std::uint8_t* notes() const { return reinterpret_cast<const std::uint8_t*>(this + 1); }
    std::uint8_t* notes() { return reinterpret_cast<std::uint8_t*>(this + 1); }
};

void CA_OpenAudioFiles();
// Stored size of a chunk; ends the program for a chunk the header lacks.
std::int32_t CA_AudioChunkSize(int chunk);
std::int32_t CA_LoadAudioChunk(int chunk);
void CA_LoadFMSoundChunk(int chunk);
// Loads the effects of sound mode `mode` (0 off, 1 tone, 2 FM: the sound
// manager's soundMode) and frees those of the mode loaded before.
void CA_LoadSoundsForMode(std::int32_t mode);
void CA_FreeAudioChunk(int chunk);
