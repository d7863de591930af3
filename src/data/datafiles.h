// The map, graphics and audio files: opened at start-up, read on demand.
// This header holds what the three readers share (their opening and closing
// as one, the 4096-byte read buffer and the file helpers); each reader has
// its own: data/mapfile.h, data/graphicsfile.h, data/audiofile.h.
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

constexpr int kReadBufferSize = 4096;
extern std::uint8_t readBuffer[kReadBufferSize];

void CA_OpenDataFiles();
// Safe to call when the files were never opened, and more than once.
void CA_CloseDataFiles();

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
