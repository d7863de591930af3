// Writer of the audio header ("audiohed.") and audio file ("audiot.").
//
// Usage (the data-set builder):
//   bk::AudioContent content;
//   content.tone[n] = ...;                   // tone-device effect n, chunk n
//   content.fm[n] = ...;                     // FM effect n, chunk 87 + n
//   content.music = tracks;                  // track n, chunk 261 + n
//   bk::WriteAudioFiles(dir, "bk6", content);
//
// Usage (a test that needs a raw chunk):
//   bk::AudioChunks chunks = bk::AudioChunksFrom(content);
//   chunks[261] = bk::Bytes{0, 0, 0x20, 0x01, 5, 0};   // list from the first byte
//   bk::AudioFiles files = bk::AudioFilesBytes(chunks);
//
// Chunks 174..260 have no use in the game and are written empty. The header
// holds one 32-bit offset per chunk and one more for the end of the file.
// Stored forms: a tone effect is its data length (32 bits), priority (16)
// and data; an FM effect its note count (32), priority (16), the 16
// instrument bytes, the octave block and the notes; a music track the byte
// length of its events (16) followed by the events (register, value, 16-bit
// delay).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "writers/bytes.h"
#include "writers/content.h"

namespace bk {

constexpr int kEffectCount = 87;
constexpr int kFirstMusicChunk = 261;

// Stored bytes by chunk number.
using AudioChunks = std::vector<Bytes>;

struct AudioContent {
    std::array<ToneEffect, kEffectCount> tone;
    std::array<FMEffect, kEffectCount> fm;
    std::vector<MusicTrack> music;
};

Bytes EncodeToneEffect(const ToneEffect& effect);
Bytes EncodeFMEffect(const FMEffect& effect);
Bytes EncodeMusicTrack(const MusicTrack& track);  // 1..16383 events
AudioChunks AudioChunksFrom(const AudioContent& content);

struct AudioFiles {
    Bytes header;  // audiohed
    Bytes data;    // audiot
};
AudioFiles AudioFilesBytes(const AudioChunks& chunks);

// Writes directory/audiohed.<ext> and directory/audiot.<ext>.
void WriteAudioFiles(const std::string& directory, const std::string& extension,
                     const AudioContent& content);
void WriteAudioFiles(const std::string& directory, const std::string& extension,
                     const AudioChunks& chunks);

}  // namespace bk
