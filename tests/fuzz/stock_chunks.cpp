// The stock graphics chunks, decoded once per process, for the targets whose
// graphics file is the stock one (linked with
// -Wl,--wrap=_Z20CA_LoadGraphicsChunki).
//
// A hint book, a message or a demo loads a font or a picture and releases
// it again when it is done, so a target decodes the same stock chunk many
// times an input, and decoding is most of its time. Here the first load of a
// chunk decodes it as ever and keeps a copy outside the tracking; every
// later load gives the caller a fresh block of the chunk's exact size with
// the copy in it, just as the decoder leaves it (so an overrun is still
// caught, and a chunk nothing releases is still counted).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "data/graphicsfile.h"

extern "C" {
void __real__Z20CA_LoadGraphicsChunki(int chunk);
void* __real_malloc(std::size_t size);
}

namespace {

std::uint8_t* decoded[kNumGraphicsChunks];
std::int32_t decodedSizes[kNumGraphicsChunks];

}  // namespace

extern "C" void __wrap__Z20CA_LoadGraphicsChunki(int chunk) {
    if (chunk < 0 || chunk >= kNumGraphicsChunks || graphicsChunks[chunk] != nullptr) {
        __real__Z20CA_LoadGraphicsChunki(chunk);
        return;
    }
    if (decoded[chunk] != nullptr) {
        auto* block = static_cast<std::uint8_t*>(std::malloc(static_cast<std::size_t>(decodedSizes[chunk])));
        if (block == nullptr) std::abort();
        std::memcpy(block, decoded[chunk], static_cast<std::size_t>(decodedSizes[chunk]));
        graphicsChunks[chunk] = block;
        graphicsChunkSizes[chunk] = decodedSizes[chunk];
        return;
    }
    __real__Z20CA_LoadGraphicsChunki(chunk);
    if (graphicsChunks[chunk] == nullptr || graphicsChunkSizes[chunk] <= 0) return;
    auto* copy = static_cast<std::uint8_t*>(__real_malloc(static_cast<std::size_t>(graphicsChunkSizes[chunk])));
    if (copy == nullptr) std::abort();
    std::memcpy(copy, graphicsChunks[chunk], static_cast<std::size_t>(graphicsChunkSizes[chunk]));
    decoded[chunk] = copy;
    decodedSizes[chunk] = graphicsChunkSizes[chunk];
}
