// Writer of the page file ("vswap." + extension): wall pages, sprite shapes,
// digitized sounds and the list page that groups sound pages into sounds.
//
// Usage (the data-set builder):
//   bk::PageFileContent content;
//   content.walls   = ...;   // pages 0 .. walls.size() - 1
//   content.sprites = ...;   // from PMSpriteStart = walls.size()
//   content.sounds  = ...;   // digitized sound indexes 0, 1, ...
//   bk::WritePageFile(dir, "bk6", content);
//
// Usage (a test that needs an odd file):
//   bk::PageFileLayout layout = bk::LayoutPages(content);
//   layout.pages[3].reset();               // make page 3 empty (offset 0)
//   std::string file = bk::AsString(bk::PageFileBytes(layout));
//
// Walls are stored column by column; sprites are encoded into the post
// format (pixel runs first, then the post lists, so every pixel base fits in
// 16 bits); each sound is cut into pages of kSoundPageSize bytes, the last
// one shorter. The list page holds one entry per sound: its first page
// relative to PMSoundStart and the low 16 bits of its length.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "writers/bytes.h"
#include "writers/content.h"

namespace bk {

constexpr int kSoundPageSize = 4096;

struct PageFileContent {
    std::vector<WallTexture> walls;
    std::vector<SpriteImage> sprites;
    std::vector<DigitizedSound> sounds;
};

// The file as raw pages in index order, the list page last. An absent page
// is an empty page (offset 0, no bytes); so is a page of no bytes. `lengths`, when not empty, gives the
// length-table values (one per page); otherwise each page's byte count (0
// for an empty page) is stored.
struct PageFileLayout {
    std::vector<std::optional<Bytes>> pages;
    std::vector<std::uint16_t> lengths;
    int spriteStart = 0;
    int soundStart = 0;
};

// One page's bytes.
Bytes EncodeWallPage(const WallTexture& wall);
Bytes EncodeSpriteShape(const SpriteImage& sprite);

// The list page for these sounds, the first starting at the first sound page.
Bytes EncodeSoundList(const std::vector<DigitizedSound>& sounds);

PageFileLayout LayoutPages(const PageFileContent& content);
Bytes PageFileBytes(const PageFileLayout& layout);
Bytes PageFileBytes(const PageFileContent& content);

// Writes directory/vswap.<extension>.
void WritePageFile(const std::string& directory, const std::string& extension,
                   const PageFileContent& content);
void WritePageFile(const std::string& directory, const std::string& extension,
                   const PageFileLayout& layout);

std::string AsString(const Bytes& bytes);

}  // namespace bk
