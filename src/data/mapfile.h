// The map file: the level headers and the three 64 x 64 plane buffers that a
// level's planes are expanded into (CA_ routines; shared pieces in
// data/datafiles.h).
#pragma once

#include <cstdint>

extern int mapFileHandle;  // -1 while not open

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
