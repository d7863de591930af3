// Play-loop values and the message line.
#include "frame/playloop.h"

#include <cstring>

#include "world/world.h"

std::int32_t frameTics = 1;
std::int32_t exitReason = 0;
bool noiseHeard = false;
std::int32_t frameCounter = 0;
std::int32_t messageTics = 0;

static_assert(sizeof progress.messageText == kMessageTextLimit + 1);

void ShowViewMessage(const char* text) {
    const std::size_t length = std::strlen(text);
    const std::size_t kept = length < kMessageTextLimit ? length : kMessageTextLimit;
    std::memmove(progress.messageText, text, kept);  // the text may be the message itself
    progress.messageText[kept] = '\0';
    messageTics = kMessageShowTics;
}
