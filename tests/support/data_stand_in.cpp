// Stand-in for the graphics reader's state while the readers are not yet
// merged: the globals the picture and text layers read, and chunk loading
// that finds only what a test installed. Removed when the readers arrive.
#include <cstdlib>

#include "data/ca.h"
#include "data/pm.h"

char graphicsExtension[4] = "bk6";
std::uint8_t* pictureTable = nullptr;
std::uint8_t* graphicsChunks[kNumGraphicsChunks];
std::int32_t graphicsChunkSizes[kNumGraphicsChunks];

void CA_LoadGraphicsChunk(int) {}

void CA_FreeGraphicsChunk(int chunk) {
    std::free(graphicsChunks[chunk]);
    graphicsChunks[chunk] = nullptr;
    graphicsChunkSizes[chunk] = 0;
}

PictureSize PictureSizeOf(int picture) {
    const std::uint8_t* entry = pictureTable + 4 * (picture - kFirstPicture);
    return {static_cast<std::int16_t>(entry[0] | entry[1] << 8),
            static_cast<std::int16_t>(entry[2] | entry[3] << 8)};
}
