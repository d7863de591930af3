// The 3D view's frame over fixed views of the fixture floor (flat floor and
// ceiling, walls, doors half open, a moving push-wall), at 320 x 240,
// 640 x 480 and 1280 x 800 with the view over the whole screen: DrawView is
// the renderer's own work, RenderFrame adds the presentation. The sprite
// views fill the fixture's hall with statics and standing eight-view actors
// and put the pistol in hand (BM_DrawViewSprites, BM_RenderFrameSprites).
// Reported: frames per second, nanoseconds per view pixel, and the ratio to
// filling the same view buffer (BM_FillViewBuffer measures that fill on its
// own; fill_ratio repeats it here so the two sit side by side).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frame/playloop.h"
#include "render/raycast.h"
#include "render/sprites.h"
#include "render/view.h"
#include "render/vl.h"
#include "world/actorstate.h"
#include "world/pushwall.h"
#include "world/world.h"
#include "writers/pagefile.h"

#include "../tests/render/fixture_floors.h"

namespace {

using namespace renderfloors;

struct FixedView {
    double x, y;
    int degrees;
};

// Across the hall to its door, the pillars at an angle, through the half-open
// doors down the corridor, into the tiled room, at the moving push-wall, and
// close to a wall (the tallest posts).
constexpr FixedView kViews[] = {
    {2.6, 5.4, 10}, {9.8, 8.3, 135}, {9.3, 6.4, 0}, {12.6, 6.5, 0},
    {27.5, 7.5, 160}, {5.9, 7.6, 285}, {3.0, 2.5, 100}, {24.5, 4.5, 225},
};

// Sprites ---------------------------------------------------------------------------

// A figure: a body that narrows to the head, with gaps between arms and body
// and between the legs, so that columns hold one to three posts.
bk::SpriteImage Figure(int colour) {
    bk::SpriteImage sprite;
    for (int y = 8; y < 128; ++y) {
        for (int x = 34; x < 94; ++x) {
            const int dx = x - 64;
            const bool head = y < 30 && dx * dx + (y - 19) * (y - 19) < 120;
            const bool body = y >= 30 && y < 80 && (dx < -26 || dx > 26 ? y < 70 : true) &&
                              !(y < 70 && (dx == -22 || dx == -21 || dx == 21 || dx == 22));
            const bool legs = y >= 80 && (dx < -3 || dx > 3) && dx > -20 && dx < 20;
            if (head || body || legs) sprite.pixels[y * 128 + x] = static_cast<std::int16_t>(colour + (x + y) % 3);
        }
    }
    return sprite;
}

// A lamp, a barrel and a table: the lower part of the grid or a short run at
// the top, as statics are.
bk::SpriteImage Thing(int colour, int left, int right, int top, int bottom) {
    bk::SpriteImage sprite;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if ((x + 2 * y) % 7 != 0) sprite.pixels[y * 128 + x] = static_cast<std::int16_t>(colour);
        }
    }
    return sprite;
}

constexpr int kFirstThing = 10;  // sprites 10..13
constexpr int kFigureSprites = 50;  // the rifleman's watch views, 50..57

bk::PageFileContent SpritePages() {
    bk::PageFileContent content = FixturePages();
    content.sprites[kFirstThing] = Thing(40, 40, 88, 70, 127);
    content.sprites[kFirstThing + 1] = Thing(14, 56, 72, 0, 30);
    content.sprites[kFirstThing + 2] = Thing(170, 20, 108, 90, 127);
    content.sprites[kFirstThing + 3] = Thing(100, 48, 80, 40, 127);
    for (int view = 0; view < 8; ++view) content.sprites[kFigureSprites + view] = Figure(144 + 2 * view);
    // The pistol at rest: the lower middle of the view.
    content.sprites[421] = Thing(24, 44, 84, 64, 127);
    return content;
}

// Statics on every other tile of the hall and eight riflemen standing among
// them, facing every way.
void FillHallWithSprites() {
    int n = 0;
    for (int y = 2; y <= 8; y += 2) {
        for (int x = 2; x <= 10; x += 2) {
            if (tileMap[x][y] != 0) continue;
            StaticObject* item = laststatobj++;
            *item = StaticObject{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                 static_cast<std::int16_t>(kFirstThing + n++ % 4), &visibleTiles[x][y], 0, 0};
        }
    }
    constexpr int kStands[8][2] = {{3, 2}, {7, 2}, {10, 3}, {3, 5}, {6, 6}, {9, 5}, {5, 8}, {10, 8}};
    for (int i = 0; i < 8; ++i) {
        ActorObject* actor = GetNewActor();
        actor->actorKind = ActorKind::rifleman;
        actor->currentState = StateOf(riflemanWatch);
        actor->posX = TileCentre(kStands[i][0]);
        actor->posY = TileCentre(kStands[i][1]);
        actor->tileX = static_cast<std::uint16_t>(kStands[i][0]);
        actor->tileY = static_cast<std::uint16_t>(kStands[i][1]);
        actor->heading = i;
        actor->actorFlags = kActorShootable;
    }
    progress.weapon = 1;
    progress.weaponFrame = 0;
}

// Along the hall, across it from each corner, from its middle, and close
// behind a rifleman.
constexpr FixedView kSpriteViews[] = {
    {1.6, 5.4, 0}, {10.6, 8.6, 150}, {1.6, 1.6, 315}, {10.5, 1.5, 225},
    {6.0, 4.5, 90}, {6.0, 4.5, 270}, {2.2, 5.5, 10}, {7.5, 6.4, 200},
};

// The screen ----------------------------------------------------------------------------

void SetUpScreen(std::uint32_t width, std::uint32_t height, bool sprites) {
    static TemporaryDirectory* data = nullptr;
    static TemporaryDirectory* spriteData = nullptr;
    if (data == nullptr) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) std::abort();
        data = new TemporaryDirectory;
        LoadFixtureDataSet(data->path());
        BuildTrigTables();
        InitWallPageTables();
        spriteData = new TemporaryDirectory;
        bk::WritePageFile(spriteData->path(), "bk6", SpritePages());
    }
    // The page file of the views: plain walls and doors (every sprite blank),
    // or the same with the sprites above.
    char saved[PATH_MAX];
    if (getcwd(saved, sizeof saved) == nullptr || chdir((sprites ? spriteData : data)->path().c_str()) != 0) std::abort();
    PM_FreePageFile();
    PM_LoadPageFile();
    if (chdir(saved) != 0) std::abort();
    fullScreen = false;
    screenWidth = width;
    screenHeight = height;
    VL_SetVideoMode();
    NewViewSize(kFullScreenViewSize);

    BuildFixtureFloor(0);
    for (int door : {kHallDoor, kCorridorDoor, kKeyDoor, kWoodRoomDoor}) doorSlide[door] = 0x8000;
    PlaceViewer(5.9, 7.6, 285);
    StartPushWall(kPushWallX, kPushWallY, 2);
    frameTics = 64;
    AdvancePushWall();
    frameTics = 1;
    messageTics = 0;
    frameRateShown = false;
    dissolveNext = false;
    if (sprites) FillHallWithSprites();
}

// Nanoseconds per byte of filling a buffer of the view's size, the limit
// every renderer of this view is measured against.
double FillNanosecondsPerPixel(std::size_t pixels) {
    std::vector<std::uint8_t> buffer(pixels);
    constexpr int kRounds = 400;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
        std::memset(buffer.data(), i, buffer.size());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / kRounds / static_cast<double>(pixels);
}

template <void (*Draw)(), bool kSprites>
void BM_View(benchmark::State& state) {
    SetUpScreen(static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1)), kSprites);
    const double pixels = static_cast<double>(viewWidth) * viewHeight;
    std::size_t view = 0;
    std::int64_t drawn = 0;
    for (auto _ : state) {
        const FixedView& v = kSprites ? kSpriteViews[view] : kViews[view];
        PlaceViewer(v.x, v.y, v.degrees);
        Draw();
        benchmark::ClobberMemory();
        drawn += visibleObjectCount;
        view = (view + 1) % (kSprites ? std::size(kSpriteViews) : std::size(kViews));
    }
    if (kSprites) state.counters["sprites"] = static_cast<double>(drawn) / static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["ns_per_pixel"] = benchmark::Counter(
        pixels * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    const double fill = FillNanosecondsPerPixel(static_cast<std::size_t>(pixels));
    state.counters["fill_ns_per_pixel"] = fill;
    // The frame's time over the time of filling its pixels.
    state.counters["fill_ratio"] = benchmark::Counter(
        pixels * fill * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// The renderer's own work, and the whole frame with its presentation
// through the video layer.
BENCHMARK(BM_View<DrawView, false>)
    ->Name("BM_DrawView")
    ->Args({320, 240})->Args({640, 480})->Args({1280, 800})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_View<RenderFrame, false>)
    ->Name("BM_RenderFrame")
    ->Args({320, 240})->Args({640, 480})->Args({1280, 800})
    ->Unit(benchmark::kMicrosecond);
// The same with the hall full of sprites; "sprites" is the average drawn
// per frame.
BENCHMARK(BM_View<DrawView, true>)
    ->Name("BM_DrawViewSprites")
    ->Args({320, 240})->Args({640, 480})->Args({1280, 800})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_View<RenderFrame, true>)
    ->Name("BM_RenderFrameSprites")
    ->Args({320, 240})->Args({640, 480})->Args({1280, 800})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
