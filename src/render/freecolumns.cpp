// The free columns of the plane rows.
//
// Begin is a counting sort of the columns by the row where they become
// free; AdvanceTo sets their bits. Both cost a few operations per column a
// frame, against the test per pixel they save.
#include "render/freecolumns.h"

#include <algorithm>

#include "render/video.h"
#include "render/view.h"

void FreeColumns::Begin(std::int32_t firstRow, std::int32_t lastRow) {
    const std::int32_t width = std::max<std::int32_t>(viewWidth, 0);
    firstRow_ = firstRow;
    rows_ = std::max<std::int32_t>(lastRow - firstRow, 0);
    next_ = 0;
    wordCount_ = (width + 63) / 64;
    bits_.assign(static_cast<std::size_t>(wordCount_), 0);
    if (order_.size() < static_cast<std::size_t>(width)) order_.resize(static_cast<std::size_t>(width));
    rowStart_.assign(static_cast<std::size_t>(rows_) + 2, 0);

    // A column free in no row of the range goes into the last bucket, which
    // is never switched on. Each column's bucket is found once and kept for
    // the second pass.
    if (bucket_.size() < static_cast<std::size_t>(width)) bucket_.resize(static_cast<std::size_t>(width));
    std::int32_t* const bucket = bucket_.data();
    std::int32_t* const count = rowStart_.data() + 1;
    for (std::int32_t x = 0; x < width; ++x) {
        const std::int32_t b = std::clamp((columnHeight[x] >> 3) - firstRow, 0, rows_);
        bucket[x] = b;
        ++count[b];
    }
    for (std::int32_t r = 0; r <= rows_; ++r) rowStart_[static_cast<std::size_t>(r) + 1] += rowStart_[static_cast<std::size_t>(r)];
    std::vector<std::int32_t>& fill = scratch_;
    fill.assign(rowStart_.begin(), rowStart_.end() - 1);
    std::int32_t* const next = fill.data();
    std::int32_t* const order = order_.data();
    for (std::int32_t x = 0; x < width; ++x) order[next[bucket[x]]++] = x;
}

void FreeColumns::AdvanceTo(std::int32_t y) {
    const std::int32_t upTo = std::min(y - firstRow_ + 1, rows_);
    for (; next_ < upTo; ++next_) {
        const std::int32_t end = rowStart_[static_cast<std::size_t>(next_) + 1];
        for (std::int32_t i = rowStart_[static_cast<std::size_t>(next_)]; i < end; ++i) {
            const std::int32_t x = order_[static_cast<std::size_t>(i)];
            bits_[static_cast<std::size_t>(x >> 6)] |= std::uint64_t{1} << (x & 63);
        }
    }
}
