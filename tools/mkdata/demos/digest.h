// A 64-bit FNV-1a hash over whole values, byte by byte from the lowest: the
// demos' world digests and the saved-game tests' level digests are made with
// it, so a figure from one can be read against the other.
#pragma once

#include <cstddef>
#include <cstdint>

namespace stock {

class Fnv64 {
public:
    void Add(std::int64_t value) {
        const auto bits = static_cast<std::uint64_t>(value);
        for (int i = 0; i < 8; ++i) {
            value_ ^= (bits >> (8 * i)) & 0xFF;
            value_ *= 0x100000001B3ull;
        }
    }
    // Each byte as a whole value of its own.
    void Bytes(const void* bytes, std::size_t count) {
        const auto* p = static_cast<const std::uint8_t*>(bytes);
        for (std::size_t i = 0; i < count; ++i) Add(p[i]);
    }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xCBF29CE484222325ull;
};

}  // namespace stock
