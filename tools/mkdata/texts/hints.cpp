// The hint files: one line for every hint book of an episode's maps.
//
// A book's line is its area + 10 x its floor (the game's rule), and the line
// tells the reader where the nearest loose wall of that floor lies, in paces
// from the book, after an opening phrase in the episode's voice. The message
// box breaks the text at '~'; every part is kept short enough for the box
// and the whole line within the 99 characters the game shows.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "mkdata/maps/codes.h"
#include "mkdata/texts/texts.h"

namespace stock {

namespace {

namespace c = codes;

constexpr std::uint16_t kBookCode = 10;  // item-table entry 9, the hint book
constexpr std::size_t kShownCharacters = 99;

// Openings, in the voice of each episode's garrison.
constexpr const char* kOpenings[6][4] = {
    {"A guard's note says:", "Scrawled in the margin:", "An old servant wrote:", "Underlined twice:"},
    {"A stencilled order says:", "Pencilled on the cover:", "A sapper's log reads:", "On a torn requisition:"},
    {"A miner's tally says:", "Chalked inside the cover:", "A foreman's note:", "Smudged with coal dust:"},
    {"A frozen letter says:", "In a sentry's hand:", "Scratched into the page:", "A climber wrote:"},
    {"A smuggler's ledger:", "Written in the margin:", "A harbour clerk noted:", "Under a water stain:"},
    {"An acolyte copied out:", "In gold ink:", "A traitor's confession:", "The last page reads:"},
};

const char* Direction(int d, bool horizontal) {
    if (horizontal) return d > 0 ? "east" : "west";
    return d > 0 ? "south" : "north";
}

std::string Paces(int n) { return std::to_string(n) + (n == 1 ? " pace " : " paces "); }

// Where the nearest push-wall lies from (bx, by), as the clue lines.
std::string Clue(const bk::MapLevel& level, int bx, int by) {
    int best = -1, px = 0, py = 0;
    for (int y = 0; y < c::kMapSize; ++y) {
        for (int x = 0; x < c::kMapSize; ++x) {
            if (level.planes[1][y * c::kMapSize + x] != c::kPushWall) continue;
            int d = std::abs(x - bx) + std::abs(y - by);
            if (best < 0 || d < best) best = d, px = x, py = y;
        }
    }
    if (best < 0) return "~keep your eyes open.";
    int dx = px - bx, dy = py - by;
    if (dx == 0 && dy == 0) return "~the wall here is loose.";
    if (dx == 0 || dy == 0) {
        int n = dx == 0 ? std::abs(dy) : std::abs(dx);
        return "~a wall " + Paces(n) + Direction(dx == 0 ? dy : dx, dx != 0) + "~of here gives way.";
    }
    return "~go " + Paces(std::abs(dy)) + Direction(dy, false) + "~and " + Paces(std::abs(dx)) + Direction(dx, true) +
           ":~that wall gives way.";
}

}  // namespace

std::array<std::string, 6> BuildHintTexts(const bk::MapSet& maps) {
    std::array<std::string, 6> files;
    for (int episode = 0; episode < 6; ++episode) {
        std::vector<std::string> lines;
        std::vector<bool> taken;
        int books = 0;
        for (int floor = 0; floor < 10; ++floor) {
            const std::optional<bk::MapLevel>& level = maps[episode * 10 + floor];
            if (!level) continue;
            for (int y = 0; y < c::kMapSize; ++y) {
                for (int x = 0; x < c::kMapSize; ++x) {
                    if (level->planes[1][y * c::kMapSize + x] != kBookCode) continue;
                    int area = level->planes[0][y * c::kMapSize + x] - c::kFirstArea;
                    if (area < 0 || area >= c::kAreaCount)
                        throw std::runtime_error(level->name + ": a hint book off the floor areas");
                    std::size_t line = static_cast<std::size_t>(area + 10 * floor);
                    if (line >= lines.size()) lines.resize(line + 1), taken.resize(line + 1);
                    // Two books on one line would share one hint: the maps keep
                    // books of a floor in areas 0..9 and apart.
                    if (taken[line])
                        throw std::runtime_error(level->name + ": two hint books share hint line " +
                                                 std::to_string(line));
                    std::string text = std::string(kOpenings[episode][books++ % 4]) + Clue(*level, x, y);
                    if (text.size() > kShownCharacters)
                        throw std::runtime_error(level->name + ": hint longer than the game shows");
                    lines[line] = text;
                    taken[line] = true;
                }
            }
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            files[episode] += taken[i] ? lines[i] : "The pages are blank.";
            files[episode] += '\n';
        }
    }
    return files;
}

}  // namespace stock
