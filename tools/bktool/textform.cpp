// The toolkit's text forms.
#include "bktool/textform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "bktool/files.h"

namespace bktool {

namespace {

// Callers pass line numbers that count from 1, as an editor shows them.
Fault LineFault(const std::string& file, int line, const std::string& fault) {
    return Fault(file, "line " + std::to_string(line) + ": " + fault);
}

// Returns -1 for any other character, so callers test the result before they combine digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Blank lines are kept, so a line's index plus 1 is its number in the file, which the fault
// messages rely on. Dropping a trailing carriage return lets files with CRLF line ends parse the
// same as those with LF.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Splits on runs of white space, so extra spaces or tabs between words do no harm and a blank line
// gives an empty list.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

}  // namespace

// Doubling the backslash keeps the form reversible by UnescapeName. The loop variable is unsigned
// so that a high byte prints as two digits: byte 0xe9 becomes \xe9, where a negative char would
// widen to ffffffe9 and be cut short by the buffer.
std::string EscapeName(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

// Turns the text of EscapeName back into raw bytes, taking hex digits of either case. A lone
// backslash at the end, or one before any other character, is a fault rather than being kept as it
// stands.
std::string UnescapeName(const std::string& text, const std::string& file, int line) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            // Steps over the second backslash; otherwise it would be read as the start of another
            // escape.
            ++i;
        } else if (i + 3 < text.size() && text[i + 1] == 'x' && HexDigit(text[i + 2]) >= 0 && HexDigit(text[i + 3]) >= 0) {
            // For \x4a the digits 4 and 10 give 4 * 16 + 10 = 74, the letter J.
            out += static_cast<char>(HexDigit(text[i + 2]) * 16 + HexDigit(text[i + 3]));
            i += 3;
        } else {
            throw LineFault(file, line, "a \\ in a name starts \\\\ or \\xHH");
        }
    }
    return out;
}

std::string HexBytes(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    char hex[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(hex, sizeof hex, i ? " %02x" : "%02x", bytes[i]);
        out += hex;
    }
    return out;
}

// Reads back what HexBytes writes: "0a ff" gives 10 and 255. Each word needs exactly two digits,
// so "a" or "0aff" is a fault, while empty text gives an empty list.
std::vector<std::uint8_t> ParseHexBytes(const std::string& text, const std::string& file, int line) {
    std::vector<std::uint8_t> out;
    for (const std::string& word : Words(text)) {
        if (word.size() != 2 || HexDigit(word[0]) < 0 || HexDigit(word[1]) < 0)
            throw LineFault(file, line, "\"" + word + "\" is not a byte in two hex digits");
        out.push_back(static_cast<std::uint8_t>(HexDigit(word[0]) * 16 + HexDigit(word[1])));
    }
    return out;
}

// Writes 196 lines: the name, then a header and 64 rows for each of the three planes.
// ParseLevelText expects exactly this order, so the two must change together.
std::string LevelText(const bk::MapLevel& level) {
    std::string out = "name " + EscapeName(level.name) + "\n";
    char word[6];
    for (int plane = 0; plane < 3; ++plane) {
        out += "plane " + std::to_string(plane) + "\n";
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                std::snprintf(word, sizeof word, x ? " %04x" : "%04x", level.planes[plane][y * 64 + x]);
                out += word;
            }
            out += '\n';
        }
    }
    return out;
}

bk::MapLevel ParseLevelText(const std::string& text, const std::string& file) {
    const std::vector<std::string> lines = SplitLines(text);
    bk::MapLevel level;
    std::size_t at = 0;
    // Hands out the next line and moves past it, so after a call `at` is the number, counted from
    // 1, of the line just returned. Running out of lines is a fault that says what was due there.
    auto next = [&](const char* expected) -> const std::string& {
        if (at >= lines.size())
            throw LineFault(file, static_cast<int>(at + 1), std::string("the file ends where ") + expected + " belongs");
        return lines[at++];
    };
    const std::string& nameLine = next("the name line");
    // LevelText writes an empty name as "name" and a space; the bare word is accepted too, so a
    // file whose trailing space was stripped still loads.
    if (nameLine.rfind("name ", 0) != 0 && nameLine != "name")
        throw LineFault(file, 1, "a level file starts with \"name \" and the level's name");
    level.name = UnescapeName(nameLine.size() > 5 ? nameLine.substr(5) : "", file, 1);
    // The length is checked after unescaping, so an escape such as \xe9 counts as one character,
    // not four.
    if (level.name.size() > 15) throw LineFault(file, 1, "a level's name has at most 15 characters");
    for (int plane = 0; plane < 3; ++plane) {
        const std::string& header = next("a plane");
        if (Words(header) != std::vector<std::string>{"plane", std::to_string(plane)})
            throw LineFault(file, static_cast<int>(at), "\"plane " + std::to_string(plane) + "\" expected");
        for (int y = 0; y < 64; ++y) {
            const std::vector<std::string> words = Words(next("a row of the plane"));
            const int line = static_cast<int>(at);
            if (words.size() != 64)
                throw LineFault(file, line, "a row holds 64 words, not " + std::to_string(words.size()));
            for (int x = 0; x < 64; ++x) {
                const std::string& w = words[x];
                int value = 0;
                bool good = w.size() == 4;
                for (char c : w) {
                    if (HexDigit(c) < 0) good = false;
                    value = value * 16 + (HexDigit(c) < 0 ? 0 : HexDigit(c));
                }
                if (!good) throw LineFault(file, line, "\"" + w + "\" is not a word in four hex digits");
                level.planes[plane][y * 64 + x] = static_cast<std::uint16_t>(value);
            }
        }
    }
    // Blank lines may follow the last row; anything else is a fault. Here `at` has not yet moved
    // past the line, hence the + 1.
    for (; at < lines.size(); ++at)
        if (!Words(lines[at]).empty()) throw LineFault(file, static_cast<int>(at + 1), "text after the third plane");
    return level;
}

long ParseNumber(const std::string& text, long low, long high, const std::string& file, int line) {
    // strtol sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would look like a failure.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 0);
    // Empty text needs its own test, because strtol then stops at the terminator just as it does
    // after a good number. The test on `end` turns away trailing characters, as in "12x".
    if (text.empty() || *end != '\0' || errno != 0 || value < low || value > high)
        throw LineFault(file, line, "\"" + text + "\" is not a number in " + std::to_string(low) + ".." +
                                        std::to_string(high));
    return value;
}

// The reference points into the map, so it lasts no longer than this KeyLines.
const std::string& KeyLines::Text(const std::string& key) const {
    const auto found = values.find(key);
    if (found == values.end()) throw Fault(file, "no \"" + key + "\" line");
    return found->second.first;
}

int KeyLines::Line(const std::string& key) const {
    // Called only for its check: a missing key then gives a Fault naming the file, not the
    // out_of_range that at() would throw.
    Text(key);
    return values.at(key).second;
}

// The whole rest of the line must be one number, so even a trailing space is a fault here, whereas
// Numbers splits its text into words first.
long KeyLines::Number(const std::string& key, long low, long high) const {
    return ParseNumber(Text(key), low, high, file, Line(key));
}

std::vector<long> KeyLines::Numbers(const std::string& key, std::size_t count, long low, long high) const {
    const std::vector<std::string> words = Words(Text(key));
    const int line = Line(key);
    if (words.size() != count)
        throw LineFault(file, line, "\"" + key + "\" takes " + std::to_string(count) + " numbers, not " +
                                        std::to_string(words.size()));
    std::vector<long> out;
    for (const std::string& w : words) out.push_back(ParseNumber(w, low, high, file, line));
    return out;
}

KeyLines ParseKeyLines(const std::string& text, const std::string& file) {
    KeyLines out;
    out.file = file;
    const std::vector<std::string> lines = SplitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty() || line[0] == '#') continue;
        const std::size_t space = line.find(' ');
        // Only the first space separates, so "key 1 2" gives the value "1 2". With no space, find
        // returns npos and the whole line becomes the key, with an empty value.
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        // emplace does not overwrite, so its false result reveals a repeated key.
        if (!out.values.emplace(key, std::make_pair(value, static_cast<int>(i + 1))).second)
            throw LineFault(file, static_cast<int>(i + 1), "a second \"" + key + "\" line");
    }
    return out;
}

}  // namespace bktool
