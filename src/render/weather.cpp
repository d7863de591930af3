// Rain and snow.
//
// Owns weatherPhase. Per drop: one projection with two divisions for its
// column and its height, then at most four pixels; nothing is shaded.
#include "render/weather.h"

#include "render/raycast.h"
#include "render/starsky.h"
#include "render/video.h"
#include "render/view.h"
#include "world/world.h"

std::int32_t weatherPhase = 0;

namespace {

constexpr std::int32_t kWeatherSetback = 0x7900;  // the drops are placed around a point behind the player
constexpr std::uint8_t kNearestDrop = 15;          // the white-to-grey ramp

// A drop ready to draw: its column, its row and its shade step.
struct Drop {
    std::int32_t column;
    std::int32_t row;
    std::int32_t c;
};

// Projects every sky point as a drop and hands the visible ones to draw.
// The phase moves on first; it wraps, as the drops' fall does.
template <typename DrawDrop>
void DrawDrops(std::int32_t phaseStep, std::int32_t firstColumn, DrawDrop draw) {
    weatherPhase = static_cast<std::int32_t>(static_cast<std::uint32_t>(weatherPhase) - static_cast<std::uint32_t>(phaseStep));
    const ActorObject& player = *playerObject;
    // 1/1024-tile units around the point behind the player.
    const std::int32_t px =
        static_cast<std::int32_t>((std::int64_t{player.posX} - FixedMul(kWeatherSetback, eyeCos)) >> 6);
    const std::int32_t py =
        static_cast<std::int32_t>((std::int64_t{player.posY} + FixedMul(kWeatherSetback, eyeSin)) >> 6);
    const std::int32_t half = viewHeight / 2;
    const std::int64_t heightNumerator = std::int64_t{heightScale} << 7;
    const std::int64_t sizeNumerator = std::int64_t{heightScale} << 10;

    for (const SkyPoint& point : skyPoints) {
        // Every drop repeats every 16 tiles around the viewer: the masks are
        // the remainders modulo 16384, also for positions left or north of 0.
        const std::int32_t A = 8191 - ((py + point.a) & 16383);
        const std::int32_t B = 8191 - ((px + point.b) & 16383);
        const std::int32_t depth = eyeCos * B - eyeSin * A;
        const std::int32_t side = eyeCos * A + eyeSin * B;
        const std::int32_t q = depth >> 8;
        if (q <= 0 || (depth >> 25) > 13) continue;
        const std::int32_t column = viewWidth / 2 + side / q;
        if (column < firstColumn || column >= viewWidth) continue;
        const std::int32_t fall = static_cast<std::int32_t>(
            (static_cast<std::uint32_t>(weatherPhase) + static_cast<std::uint32_t>(point.height) * 64) & 0xFFFF);
        const std::int64_t dy = ((std::int64_t{fall} << 11) - heightNumerator) / q;
        const std::int64_t hh = sizeNumerator / q;
        const std::int32_t wall = columnHeight[column];
        if ((dy < 0 ? -dy : dy) < (wall >> 3) && hh < wall) continue;  // behind the wall of its column
        const std::int64_t row = half - dy;
        if (row <= 0 || row >= viewHeight) continue;
        draw(Drop{column, static_cast<std::int32_t>(row), depth >> 25});
    }
}

}  // namespace

void DrawRain(std::uint8_t* buffer, std::int32_t pitch) {
    DrawDrops(1800, 0, [buffer, pitch](const Drop& d) {
        std::uint8_t* dest = buffer + static_cast<std::ptrdiff_t>(d.row) * pitch + d.column;
        dest[0] = static_cast<std::uint8_t>(d.c + kNearestDrop);
        dest[-pitch] = static_cast<std::uint8_t>(d.c + kNearestDrop + 1);
        if (d.row > 2) dest[-2 * pitch] = static_cast<std::uint8_t>(d.c + kNearestDrop + 2);
    });
}

void DrawSnow(std::uint8_t* buffer, std::int32_t pitch) {
    // A flake near by is a 2 x 2 block reaching one column to the left, so
    // its column is at least 1.
    DrawDrops(512, 1, [buffer, pitch](const Drop& d) {
        std::uint8_t* dest = buffer + static_cast<std::ptrdiff_t>(d.row) * pitch + d.column;
        if (d.c <= 9) {
            dest[0] = static_cast<std::uint8_t>(d.c + kNearestDrop + 2);
            dest[-1] = static_cast<std::uint8_t>(d.c + kNearestDrop + 1);
            dest[-pitch] = static_cast<std::uint8_t>(d.c + kNearestDrop + 1);
            dest[-pitch - 1] = static_cast<std::uint8_t>(d.c + kNearestDrop);
        } else {
            dest[0] = static_cast<std::uint8_t>(d.c + kNearestDrop);
        }
    });
}
