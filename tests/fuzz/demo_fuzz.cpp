// Fuzz target: a demo chunk as the title plays it. The input is the chunk
// (the floor byte, the 16-bit length, the pad byte, then 3 bytes a frame),
// cut at 300 frames; it stands in for graphics chunk 151 and is played by
// RunDemo on the stock floors, every frame read, stepped and drawn, whatever
// the length field says. A floor the map file lacks ends the program.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "data/graphicsfile.h"
#include "data/pagefile.h"
#include "frame/game.h"
#include "frame/playloop.h"
#include "fuzz/fuzz_support.h"
#include "platform/input.h"
#include "render/pictures.h"
#include "render/video.h"
#include "render/view.h"
#include "ui/text.h"

namespace {

constexpr std::size_t kMaxInput = kDemoHeaderSize + 300 * kDemoRecordSize;
constexpr int kDemoChunk = 151;

const std::uint8_t* input = nullptr;
std::size_t inputSize = 0;

void Play() {
    // The chunk as the graphics reader leaves it: a block of its own with
    // its size beside it.
    auto* chunk = static_cast<std::uint8_t*>(std::malloc(inputSize == 0 ? 1 : inputSize));
    if (chunk == nullptr) return;
    if (inputSize != 0) std::memcpy(chunk, input, inputSize);
    graphicsChunks[kDemoChunk] = chunk;
    graphicsChunkSizes[kDemoChunk] = static_cast<std::int32_t>(inputSize);
    RunDemo(0);
}

// What a demo cut short by the end of the program leaves: the chunk, the
// demo state, and the chunks the level loaded (a hint book's font).
void Cleanup() {
    demoPlayback = false;
    demoPtr = demoEnd = nullptr;
    for (int chunk = 2; chunk < kNumGraphicsChunks; ++chunk) {
        if (chunk != 98) CA_FreeGraphicsChunk(chunk);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    fuzz::StartStockGame({1, 98});
    InitFlashPalettes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input = data;
    inputSize = size < kMaxInput ? size : kMaxInput;
    fuzz::RunGuarded(Play, Cleanup);
    return 0;
}
