// Writer of the audio header and audio file.
#include "writers/audio.h"

#include <stdexcept>

namespace bk {

// Turns in-memory sound content into two byte buffers and writes them as files. The encoders each
// produce one chunk, AudioChunksFrom places the chunks by number, and AudioFilesBytes joins them
// and records where each starts. A chunk's position in the vector is its only identity, so order
// must be kept throughout.
Bytes EncodeToneEffect(const ToneEffect& effect) {
    Bytes out;
    PutU32(out, static_cast<std::uint32_t>(effect.data.size()));
    PutU16(out, effect.priority);
    PutBytes(out, effect.data);
    return out;
}

Bytes EncodeFMEffect(const FMEffect& effect) {
    Bytes out;
    PutU32(out, static_cast<std::uint32_t>(effect.notes.size()));
    PutU16(out, effect.priority);
    out.insert(out.end(), effect.instrument.begin(), effect.instrument.end());
    PutU8(out, effect.block);
    PutBytes(out, effect.notes);
    return out;
}

Bytes EncodeMusicTrack(const MusicTrack& track) {
    // The byte length goes into 16 bits, so the largest track is 16383 events: 4 * 16383 = 65532
    // still fits.
    if (track.events.empty() || track.events.size() > 0xFFFF / 4)
        throw std::invalid_argument("a music track holds 1..16383 events");
    Bytes out;
    PutU16(out, static_cast<std::uint16_t>(4 * track.events.size()));
    for (const MusicEvent& event : track.events) {
        PutU8(out, event.reg);
        PutU8(out, event.value);
        PutU16(out, event.delay);
    }
    return out;
}

AudioChunks AudioChunksFrom(const AudioContent& content) {
    // Tone effects fill 0..86 and FM effects 87..173; sizing the vector up front leaves the gap
    // before the music as empty chunks.
    AudioChunks chunks(kFirstMusicChunk + content.music.size());
    for (int n = 0; n < kEffectCount; ++n) {
        chunks[n] = EncodeToneEffect(content.tone[n]);
        chunks[kEffectCount + n] = EncodeFMEffect(content.fm[n]);
    }
    // Chunks 174..260 have no use in the game and stay empty.
    for (std::size_t n = 0; n < content.music.size(); ++n)
        chunks[kFirstMusicChunk + n] = EncodeMusicTrack(content.music[n]);
    return chunks;
}

AudioFiles AudioFilesBytes(const AudioChunks& chunks) {
    AudioFiles files;
    // Chunks of 6, 0 and 4 bytes give offsets 0, 6, 6, 10: an empty chunk shows as two equal
    // neighbours, and the closing entry gives the last chunk its end.
    for (const Bytes& chunk : chunks) {
        if (files.data.size() + chunk.size() > 0xFFFFFFFFu) throw std::invalid_argument("audio file too large");
        PutU32(files.header, static_cast<std::uint32_t>(files.data.size()));
        PutBytes(files.data, chunk);
    }
    PutU32(files.header, static_cast<std::uint32_t>(files.data.size()));
    return files;
}

void WriteAudioFiles(const std::string& directory, const std::string& extension,
                     const AudioContent& content) {
    WriteAudioFiles(directory, extension, AudioChunksFrom(content));
}

void WriteAudioFiles(const std::string& directory, const std::string& extension,
                     const AudioChunks& chunks) {
    // Both buffers are complete before a file is opened, so content that is rejected leaves
    // existing files untouched.
    const AudioFiles files = AudioFilesBytes(chunks);
    WriteBytesFile(DataFilePath(directory, "audiohed.", extension), files.header);
    WriteBytesFile(DataFilePath(directory, "audiot.", extension), files.data);
}

}  // namespace bk
