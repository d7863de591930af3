// The columns of each plane row that no wall covers, as runs.
//
// The textured planes and the cloud sky draw the rows from the tallest
// wall's reach (lowestWallHeight) out to the edge of the view; in row y a
// column is free when its wall's half-height (columnHeight >> 3) is at most
// y. Rather than testing every pixel, the rows are walked outwards and each
// column is switched on in the row where it becomes free, in a bit set of
// the view's columns; a row's free columns are then read off the set as
// runs, a word of 64 columns at a time.
//
// Owns the bit set and the per-frame column order, grown with the view and
// never per frame.
//
// Contents
//   FreeColumns ... Begin, AdvanceTo, ForEachRun
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

class FreeColumns {
public:
    // Sorts the view's columns by the first row of [firstRow, lastRow) in
    // which they are free, from columnHeight.
    void Begin(std::int32_t firstRow, std::int32_t lastRow);
    // Switches on the columns that become free by row y; rows only go out.
    void AdvanceTo(std::int32_t y);
    // Calls draw(from, to) for each run of free columns, left to right.
    template <typename Draw>
    void ForEachRun(Draw draw) const {
        const std::uint64_t* const words = bits_.data();
        const std::int32_t count = wordCount_;
        std::int32_t w = 0;
        std::uint64_t word = count > 0 ? words[0] : 0;
        for (;;) {
            // The next set bit starts a run, the next clear one ends it; the
            // bits past the view's width are always clear.
            while (word == 0) {
                if (++w >= count) return;
                word = words[w];
            }
            const std::int32_t from = w * 64 + std::countr_zero(word);
            std::uint64_t gaps = ~word & (~std::uint64_t{0} << (from & 63));
            while (gaps == 0) {
                ++w;
                gaps = w < count ? ~words[w] : ~std::uint64_t{0};
            }
            const std::int32_t to = w * 64 + std::countr_zero(gaps);
            draw(from, to);
            if (w >= count) return;
            word = words[w] & (~std::uint64_t{0} << (to & 63));
        }
    }

private:
    std::vector<std::uint64_t> bits_;
    std::vector<std::int32_t> order_;     // columns by the row they become free in
    std::vector<std::int32_t> rowStart_;  // per row from firstRow, its first entry in order_
    std::vector<std::int32_t> scratch_;   // the fill positions of the sort
    std::vector<std::int32_t> bucket_;    // per column, its row from firstRow
    std::int32_t wordCount_ = 0;
    std::int32_t firstRow_ = 0;
    std::int32_t rows_ = 0;
    std::int32_t next_ = 0;  // rows switched on so far
};
