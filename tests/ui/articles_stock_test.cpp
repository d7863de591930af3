// The stock articles on the real pages: the help text and the six episode
// endings, with the stock fonts and pictures written into a graphics file
// and read back through the game's reader. Every page keeps all its text on
// its rows, the page counts are those of the mark-up, and three pages match
// their golden images (tests/golden/ui/).
//
// The art takes a tenth of a second to draw: each test's process draws it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/graphicsfile.h"
#include "data/pagefile.h"
#include "mkdata/art/fonts.h"
#include "mkdata/art/pictures.h"
#include "mkdata/texts/texts.h"
#include "render/video.h"
#include "support/png.h"
#include "support/program.h"
#include "support/screen.h"
#include "ui/articles.h"
#include "ui/text.h"
#include "writers/graphics.h"

namespace {

class StockArticles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new ScratchDir;
        bk::GraphicsContent content;
        content.fonts = stock::art::BuildFonts();
        content.pictures = stock::art::BuildPictures(content.fonts);
        content.tiles = stock::art::BuildWindowTiles();
        content.helpArticle = stock::BuildHelpArticle();
        content.episodeArticles = stock::BuildEpisodeArticles();
        bk::WriteGraphicsFiles(dir_->path(), "bk6", content);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    void SetUp() override {
        OpenTestScreen(320, 200);
        ASSERT_NE(getcwd(saved_, sizeof saved_), nullptr);
        ASSERT_EQ(chdir(dir_->path().c_str()), 0);
        std::strcpy(graphicsExtension, "bk6");
        CA_OpenGraphicsFiles();
        fontNumber = 0;
        fontColor = 0;
    }
    void TearDown() override {
        CA_CloseGraphicsFiles();
        ASSERT_EQ(chdir(saved_), 0);
    }

    // Opens an article chunk and lays out its first page.
    void FirstPage(int chunk) {
        CA_LoadGraphicsChunk(1);
        CA_LoadGraphicsChunk(chunk);
        ASSERT_NE(graphicsChunks[chunk], nullptr) << chunk;
        OpenArticle(graphicsChunks[chunk], graphicsChunkSizes[chunk]);
        CacheLayoutGraphics();
        PageLayout(true);
    }

    // The draw buffer against tests/golden/ui/<name>.png; a page that
    // differs is written beside the build for a look.
    void ExpectGoldenPage(const std::string& name) {
        IndexedImage page;
        page.width = drawBuffer->w;
        page.height = drawBuffer->h;
        page.pixels = SurfacePixels(drawBuffer);
        for (int i = 0; i < 256; ++i) page.palette[i] = gamePalette[i];
        const std::string path = GoldenPath("ui/" + name);
        if (UpdatingGoldens()) {
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            ASSERT_TRUE(WriteIndexedPng(path, page)) << path;
            return;
        }
        IndexedImage golden;
        ASSERT_TRUE(ReadIndexedPng(path, &golden)) << "no golden image " << path;
        ASSERT_EQ(golden.width, page.width);
        ASSERT_EQ(golden.height, page.height);
        if (golden.pixels != page.pixels) {
            const std::string actual = std::string(BRACKMOOR_BINARY_DIR) + "/ui_" + name + "_actual.png";
            WriteIndexedPng(actual, page);
            ADD_FAILURE() << name << " differs from its golden image; the page is in " << actual;
        }
    }

    static ScratchDir* dir_;
    char saved_[PATH_MAX] = "";
};
ScratchDir* StockArticles::dir_ = nullptr;

int PageCommands(int chunk) {
    const std::string text(reinterpret_cast<const char*>(graphicsChunks[chunk]), graphicsChunkSizes[chunk]);
    int pages = 0;
    for (std::size_t at = text.find("^P"); at < text.find("^E"); at = text.find("^P", at + 2)) ++pages;
    return pages;
}

// The rows never run out on a stock page (the viewer would drop what did
// not fit), each page ends where the next ^P or the ^E is, and paging back
// lands on the same pages.
TEST_F(StockArticles, EveryPageHoldsItsText) {
    for (int chunk : {150, 155, 156, 157, 158, 159, 160}) {
        FirstPage(chunk);
        EXPECT_EQ(articlePages, PageCommands(chunk)) << chunk;
        std::vector<const std::uint8_t*> ends;
        for (;;) {
            EXPECT_LT(textRow, kArticleRows) << "chunk " << chunk << " page " << articlePage << " runs out of rows";
            ASSERT_LT(articlePos + 1, articleEnd);
            EXPECT_EQ(articlePos[0], '^');
            EXPECT_EQ(articlePos[1], articlePage < articlePages ? 'P' : 'E') << chunk;
            ends.push_back(articlePos);
            if (articlePage == articlePages) break;
            TurnArticlePage(ArticleCommand::next);
        }
        for (int page = articlePages - 1; page >= 1; --page) {
            TurnArticlePage(ArticleCommand::previous);
            EXPECT_EQ(articlePage, page);
            EXPECT_EQ(articlePos, ends[page - 1]) << "chunk " << chunk << " page " << page;
        }
        CA_FreeGraphicsChunk(chunk);
    }
}

TEST_F(StockArticles, HelpHasSevenPagesAndEachEndingTwo) {
    FirstPage(150);
    EXPECT_EQ(articlePages, 7);
    for (int chunk = 155; chunk <= 160; ++chunk) {
        FirstPage(chunk);
        EXPECT_EQ(articlePages, 2) << chunk;
    }
}

TEST_F(StockArticles, FirstHelpPage) {
    FirstPage(150);
    ExpectGoldenPage("help_page1");
}

// Page 4 has a picture on each side of its first rows and another pair
// further down.
TEST_F(StockArticles, HelpPageWithAPictureOnEachSide) {
    FirstPage(150);
    for (int page = 1; page < 4; ++page) TurnArticlePage(ArticleCommand::next);
    ASSERT_EQ(articlePage, 4);
    EXPECT_GT(rowLeft[1], 16);
    EXPECT_LT(rowRight[1], 304);
    ExpectGoldenPage("help_page4");
}

TEST_F(StockArticles, EpisodeEndPage) {
    FirstPage(155);
    ExpectGoldenPage("episode1_end_page1");
}

}  // namespace
