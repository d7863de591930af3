// Fuzz target: the article mark-up. The input is one article's bytes, held
// in a block of exactly its size. With the stock graphics (font 0, the
// frame and the pictures an article may name, decoded once), it is
// scanned, its first page laid out, then it is paged forward to its last
// page and back to the first, as a player would with the pad (at most
// kTurns turns each way).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "data/graphicsfile.h"
#include "fuzz/fuzz_support.h"
#include "ui/articles.h"
#include "ui/text.h"

namespace {

constexpr int kArticleFontChunk = 1;
constexpr int kTurns = 40;

std::uint8_t* article = nullptr;
std::size_t articleSize = 0;

void LayOutEveryPage() {
    fontNumber = 0;
    OpenArticle(article, static_cast<std::int32_t>(articleSize));
    CacheLayoutGraphics();
    PageLayout(true);
    for (int turn = 0; turn < kTurns && articlePage < articlePages; ++turn) TurnArticlePage(ArticleCommand::next);
    for (int turn = 0; turn < kTurns && articlePage > 1; ++turn) TurnArticlePage(ArticleCommand::previous);
}

// The stock pictures, decoded once: what an article names is found loaded,
// as it is in the game after the first article. Decoding them again for
// every input was most of a run's time, and they do not depend on it.
std::uint8_t* stockPictures[kLastPicture + 1];

// A picture the input's run loaded afresh (one it freed and reloaded) goes,
// so that every input starts alike.
void ReleasePictures() {
    for (int chunk = kFirstPicture; chunk <= kLastPicture; ++chunk) {
        if (graphicsChunks[chunk] != stockPictures[chunk]) CA_FreeGraphicsChunk(chunk);
        if (graphicsChunks[chunk] == nullptr) stockPictures[chunk] = nullptr;
    }
    std::free(article);
    article = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    fuzz::StartStockText(kArticleFontChunk);
    for (int chunk = kFirstPicture; chunk <= kLastPicture; ++chunk) {
        CA_LoadGraphicsChunk(chunk);
        stockPictures[chunk] = graphicsChunks[chunk];
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    article = static_cast<std::uint8_t*>(std::malloc(size > 0 ? size : 1));
    if (size > 0) std::memcpy(article, data, size);
    articleSize = size;
    fuzz::RunGuarded(LayOutEveryPage, ReleasePictures);
    return 0;
}
