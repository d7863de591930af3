// The help pages and the episode-end text as the panel and the victory
// sequence call them, with the sound manager running: the article chunk is
// released, the screen fades to black, and the menu track is stopped before
// its chunk is freed, so that the music hook never plays from freed memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/audiofile.h"
#include "data/graphicsfile.h"
#include "platform/input.h"
#include "render/video.h"
#include "sound/sound_fixture.h"
#include "support/graphics_fixture.h"
#include "support/screen.h"
#include "ui/articles.h"
#include "ui/menu.h"
#include "ui/text.h"
#include "world/world.h"

namespace {

class ArticleEntry : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        OpenTestScreen(320, 200);
        ResetGraphics();
        InstallBlockFont(1, 8, 4);
        IN_PumpEvents();
        IN_ResetKeys();
        // Button 1 leaves the pages at the first poll.
        IN_UseTestJoystick([] { return TestJoystickState{2, 0, 0}; });
        useJoystick = true;
        SetModes(2, 0, 1);
    }
    void TearDown() override {
        useJoystick = false;
        IN_UseTestJoystick(nullptr);
        IN_ResetKeys();
        progress = {};
        US_SetColors(0, 15);
        SoundTest::TearDown();
    }

    void InstallArticle(int chunk, const std::string& text) {
        InstallChunk(chunk, std::vector<std::uint8_t>(text.begin(), text.end()));
    }

    // The menu track playing, as Read This! and the victory page leave it.
    void StartTrack(int track) {
        StartMenuMusic(track);
        Ticks(20);
        ASSERT_EQ(SD_MusicActive(), 1);
        ASSERT_NE(audioChunks[kMusicStart + track], nullptr);
    }

    // After the pages: the music stopped, its chunk gone, and the hook, run
    // on, reads nothing of it (a sanitizer report if it did).
    void ExpectTrackReleased(int track) {
        EXPECT_EQ(SD_MusicActive(), 0);
        EXPECT_EQ(audioChunks[kMusicStart + track], nullptr);
        Ticks(200);
        EXPECT_TRUE(paletteFaded);
    }
};

TEST_F(ArticleEntry, HelpPagesReleaseTheirChunkAndTheMenuTrack) {
    InstallArticle(kHelpArticleChunk, "^P\nhelp\n^E");
    StartTrack(0);
    fontNumber = 1;
    ShowHelpPages();
    EXPECT_EQ(graphicsChunks[kHelpArticleChunk], nullptr);
    EXPECT_EQ(fontNumber, 1);
    ExpectTrackReleased(0);
}

TEST_F(ArticleEntry, MissingHelpArticleShowsNothingAndStillReleasesTheTrack) {
    StartTrack(0);
    ShowHelpPages();
    ExpectTrackReleased(0);
}

TEST_F(ArticleEntry, EpisodeEndShowsTheEpisodesArticle) {
    InstallArticle(kFirstEpisodeArticleChunk + 2, "^P\nthe end\n^E");
    progress.episode = 2;
    StartTrack(24);
    US_SetColors(71, 41);
    PushKey(SDLK_a, true);
    ShowEpisodeEndText();
    EXPECT_EQ(graphicsChunks[kFirstEpisodeArticleChunk + 2], nullptr);
    EXPECT_EQ(articlePages, 1);  // it was shown
    EXPECT_EQ(fontColor, 0);
    EXPECT_EQ(backColor, 15);
    EXPECT_FALSE(keyDown[SDLK_a]);
    ExpectTrackReleased(24);
}

TEST_F(ArticleEntry, EpisodeOutsideTheSixShowsNothing) {
    for (int chunk = kFirstEpisodeArticleChunk; chunk < kFirstEpisodeArticleChunk + 6; ++chunk)
        InstallArticle(chunk, "^P\nx\n^E");
    articlePages = 0;
    progress.episode = 6;
    StartTrack(24);
    ShowEpisodeEndText();
    EXPECT_EQ(articlePages, 0);
    ExpectTrackReleased(24);
}

}  // namespace
