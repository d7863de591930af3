// The message line's entry point.
#include <gtest/gtest.h>

#include <string>

#include "frame/playloop.h"
#include "world/world.h"

namespace {

TEST(ViewMessage, ShowsForOneHundredFiftyTicsCutAtFortyTwoCharacters) {
    messageTics = 0;
    ShowViewMessage("Got a key from a table.");
    EXPECT_STREQ(progress.messageText, "Got a key from a table.");
    EXPECT_EQ(messageTics, 150);

    const std::string tooLong(60, 'x');
    ShowViewMessage(tooLong.c_str());
    EXPECT_EQ(std::string(progress.messageText), std::string(42, 'x'));
}

}  // namespace
