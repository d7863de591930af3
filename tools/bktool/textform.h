// The toolkit's text forms: levels, effects, names and the manifest.
//
// A level file:
//   name Hidden Cellars           (printable ASCII; other bytes as \xHH, \ as \\)
//   plane 0
//   0001 0001 ...                 (64 lines of 64 four-digit hex words, row y
//   ...                            from the top, x from the left)
//   plane 1 ... plane 2 ...
//
// The manifest and the effect files are lines of "key value..." pairs; blank
// lines and lines starting with # are skipped. A fault names the file and
// the line.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "writers/bytes.h"
#include "writers/content.h"

namespace bktool {

std::string EscapeName(const std::string& name);
std::string UnescapeName(const std::string& text, const std::string& file, int line);

std::string HexBytes(const std::vector<std::uint8_t>& bytes);  // "0a ff ..."
std::vector<std::uint8_t> ParseHexBytes(const std::string& text, const std::string& file, int line);

std::string LevelText(const bk::MapLevel& level);
bk::MapLevel ParseLevelText(const std::string& text, const std::string& file);

// Key-value lines: key -> (the rest of the line, its line number). A key may
// appear once.
struct KeyLines {
    std::string file;
    std::map<std::string, std::pair<std::string, int>> values;

    bool Has(const std::string& key) const { return values.count(key) != 0; }
    const std::string& Text(const std::string& key) const;  // a missing key is a fault
    int Line(const std::string& key) const;                  // likewise
    long Number(const std::string& key, long low, long high) const;
    std::vector<long> Numbers(const std::string& key, std::size_t count, long low, long high) const;
};
KeyLines ParseKeyLines(const std::string& text, const std::string& file);

// A whole number in low..high (decimal, or hex with 0x); a fault otherwise.
long ParseNumber(const std::string& text, long low, long high, const std::string& file, int line);

}  // namespace bktool
