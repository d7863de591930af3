// The configuration file: a fixed 738-byte little-endian record in the
// working directory ("config." + the data set's extension), read once at
// start-up and written once at a normal exit.
//
// Layout: magic 0xFEFA; the seven high-score rows (68 bytes each); effect,
// music and digitized modes (s32); mouse and joystick enable bytes; two
// zero bytes and a zero word; move keys, key, mouse and joystick bindings;
// view size; mouse sensitivity. Values out of range are brought into range;
// a missing or foreign file gives the defaults, which depend on the sound
// hardware found at start-up; a file cut short keeps every field it holds
// whole and takes the defaults for the rest. Bindings are taken as stored: the input
// manager ignores any that point outside its tables.
#include "frame/config.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/file_io.h"

#include "data/pagefile.h"
#include "platform/input.h"
#include "render/view.h"
#include "sound/soundmanager.h"
#include "ui/controlpanel.h"
#include "ui/highscores.h"
#include "ui/menu.h"

namespace {

constexpr std::uint16_t kMagic = 0xFEFA;
constexpr std::size_t kConfigBytes = 738;
constexpr std::size_t kHighScoreRowBytes = 68;
constexpr std::int64_t kMaxTailBytes = 1 << 20;
constexpr std::int32_t kDefaultSensitivity = 5;
constexpr std::int32_t kUnset = -1;  // a sound mode the file does not hold

// Reads little-endian fields from the file image, in order. A file may be
// shorter than the record: a field it holds whole is taken, and a field it
// cuts or lacks leaves the value as it was (the caller's default).
class FieldReader {
public:
    FieldReader(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
    bool Has(std::size_t count) const { return size_ >= at_ && size_ - at_ >= count; }
    void U8(std::uint8_t& value) {
        if (Has(1)) value = bytes_[at_];
        at_ += 1;
    }
    void U16(std::uint16_t& value) {
        if (Has(2)) value = static_cast<std::uint16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
        at_ += 2;
    }
    void S32(std::int32_t& value) {
        if (Has(4)) {
            std::uint32_t bits = 0;
            for (int i = 3; i >= 0; --i) bits = (bits << 8) | bytes_[at_ + static_cast<std::size_t>(i)];
            value = static_cast<std::int32_t>(bits);
        }
        at_ += 4;
    }
    void Bytes(void* dest, std::size_t count) {
        if (Has(count)) std::memcpy(dest, bytes_ + at_, count);
        at_ += count;
    }
    void Skip(std::size_t count) { at_ += count; }

private:
    const std::uint8_t* bytes_;
    std::size_t size_;
    std::size_t at_ = 0;
};

class FieldWriter {
public:
    explicit FieldWriter(std::uint8_t* bytes) : bytes_(bytes) {}
    void U8(std::uint8_t value) { bytes_[at_++] = value; }
    void U16(std::uint16_t value) {
        bytes_[at_++] = static_cast<std::uint8_t>(value);
        bytes_[at_++] = static_cast<std::uint8_t>(value >> 8);
    }
    void S32(std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i) bytes_[at_++] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
    void Bytes(const void* source, std::size_t count) {
        std::memcpy(bytes_ + at_, source, count);
        at_ += count;
    }
    std::size_t size() const { return at_; }

private:
    std::uint8_t* bytes_;
    std::size_t at_ = 0;
};

// A high-score row is taken only whole: a name without its score (or the
// reverse) would put a stranger in the table.
void ReadHighScore(FieldReader& in, HighScoreEntry& entry) {
    if (!in.Has(kHighScoreRowBytes)) {
        in.Skip(kHighScoreRowBytes);
        return;
    }
    in.Bytes(entry.name, kHighScoreNameBytes);
    entry.name[kHighScoreNameBytes - 1] = '\0';  // a stored name may lack its terminator
    in.S32(entry.score);
    in.U16(entry.completed);
    in.U16(entry.episode);
    in.Skip(2);
}

void WriteHighScore(FieldWriter& out, const HighScoreEntry& entry) {
    out.Bytes(entry.name, kHighScoreNameBytes);
    out.S32(entry.score);
    out.U16(entry.completed);
    out.U16(entry.episode);
    out.U16(0);
}

// The file's first bytes, up to the record's length. False when there is no
// file to read; any reason other than a missing file is printed, naming the
// file, since the player would otherwise never learn why the settings went.
bool ReadConfigImage(std::array<std::uint8_t, kConfigBytes>& image, std::size_t& have) {
    std::string why;
    int file = data_io::OpenForReading(configFileName, &why);
    if (file < 0) {
        if (errno != ENOENT) {
            std::printf("%s: %s; the default settings are used\n", configFileName, why.c_str());
            std::fflush(stdout);
        }
        return false;
    }
    const std::int64_t size = data_io::FileSizeOf(file);
    have = size < 0 ? 0 : static_cast<std::size_t>(std::min<std::int64_t>(size, kConfigBytes));
    const bool read = data_io::ReadAt(file, 0, image.data(), have);
    data_io::CloseFile(file);
    if (!read) {
        std::printf("%s: the file cannot be read; the default settings are used\n", configFileName);
        std::fflush(stdout);
        return false;
    }
    return true;
}

}  // namespace

void LoadSettings() {
    std::int32_t sd = kUnset;
    std::int32_t sm = kUnset;
    std::int32_t sds = kUnset;

    std::array<std::uint8_t, kConfigBytes> image{};
    std::size_t have = 0;
    if (ReadConfigImage(image, have) && have >= 2 && (image[0] | (image[1] << 8)) == kMagic) {
        // A short file keeps what it holds; what it lacks takes the defaults.
        FieldReader in(image.data(), have);
        in.Skip(2);
        for (HighScoreEntry& entry : highScores) ReadHighScore(in, entry);
        in.S32(sd);
        in.S32(sm);
        in.S32(sds);
        std::uint8_t storedMouse = 0;
        std::uint8_t storedJoystick = JoystickPresent() ? 1 : 0;
        in.U8(storedMouse);
        in.U8(storedJoystick);
        in.Skip(2 + 4);
        for (std::int32_t& key : moveKeys) in.S32(key);
        for (std::int32_t& key : keyBindings) in.S32(key);
        for (std::int32_t& button : mouseBindings) in.S32(button);
        for (std::int32_t& button : joyBindings) in.S32(button);
        viewSize = kDefaultViewSize;
        mouseSensitivity = kDefaultSensitivity;
        in.S32(viewSize);
        in.S32(mouseSensitivity);

        // A mode the sound manager does not know would end the program at
        // start-up; such a damaged (or missing) value gets the default for
        // its hardware.
        if (sd < 0 || sd > 2) sd = fmChipPresent || digiDevicePresent ? 2 : 1;
        if (sm < 0 || sm > 1) sm = fmChipPresent || digiDevicePresent ? 1 : 0;
        if (sds < 0 || sds > 2) sds = digiDevicePresent ? 2 : 0;
        if ((sd == 2 || sm == 1) && !fmChipPresent && !digiDevicePresent) {
            sd = 1;
            sm = 0;
        }
        if (sds == 2 && !digiDevicePresent) sds = 0;
        useMouse = false;  // no mouse is ever present
        useJoystick = storedJoystick != 0 && JoystickPresent();
        static_cast<void>(storedMouse);
        mouseSensitivity = std::clamp(mouseSensitivity, 0, 9);
        viewSize = std::clamp(viewSize, 1, 21);
        MarkHelpSeen();
    } else {
        if (digiDevicePresent) {
            sd = 2, sm = 1, sds = 2;
        } else if (fmChipPresent) {
            sd = 2, sm = 1, sds = 0;
        } else {
            sd = 1, sm = 0, sds = 0;
        }
        useMouse = false;
        useJoystick = JoystickPresent();
        viewSize = kDefaultViewSize;
        mouseSensitivity = kDefaultSensitivity;
    }

    SD_SelectMusicMode(sm);
    SD_SetSoundMode(sd);
    SD_SetDigitizedMode(sds);
}

void SaveSettings() {
    std::array<std::uint8_t, kConfigBytes> image{};
    FieldWriter out(image.data());
    out.U16(kMagic);
    for (const HighScoreEntry& entry : highScores) WriteHighScore(out, entry);
    out.S32(soundMode);
    out.S32(musicMode);
    out.S32(digiMode);
    out.U8(useMouse ? 1 : 0);
    out.U8(useJoystick ? 1 : 0);
    out.U8(0);
    out.U8(0);
    out.S32(0);
    for (std::int32_t key : moveKeys) out.S32(key);
    for (std::int32_t key : keyBindings) out.S32(key);
    for (std::int32_t button : mouseBindings) out.S32(button);
    for (std::int32_t button : joyBindings) out.S32(button);
    out.S32(viewSize);
    out.S32(mouseSensitivity);

    // The record replaces the file's first 738 bytes; a longer file keeps its
    // tail (up to kMaxTailBytes: a configuration holds nothing past its
    // record, so a runaway file is not copied whole). The new file is
    // written beside the old one and renamed over it once it is whole, so a
    // failed save leaves the old settings as they were.
    std::vector<std::uint8_t> file(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(out.size()));
    std::string why;
    const int old = data_io::OpenForReading(configFileName, &why);
    if (old < 0 && errno != ENOENT) {
        // Whatever stands in the file's place (a directory, a pipe, a file
        // that cannot be read) is left alone.
        std::printf("%s: %s; the settings are not saved\n", configFileName, why.c_str());
        std::fflush(stdout);
        return;
    }
    // A file made read-only is kept as it is: the player froze those
    // settings (renaming over it would otherwise replace it all the same).
    if (old >= 0 && access(configFileName, W_OK) != 0) {
        const int error = errno;
        int handle = old;
        data_io::CloseFile(handle);
        std::printf("%s: the settings could not be saved: %s\n", configFileName, std::strerror(error));
        std::fflush(stdout);
        return;
    }
    if (old >= 0) {
        const std::int64_t size = data_io::FileSizeOf(old);
        if (size > static_cast<std::int64_t>(kConfigBytes)) {
            const auto tail = static_cast<std::size_t>(
                std::min<std::int64_t>(size - static_cast<std::int64_t>(kConfigBytes), kMaxTailBytes));
            file.resize(kConfigBytes + tail);
            if (!data_io::ReadAt(old, kConfigBytes, file.data() + kConfigBytes, tail)) file.resize(kConfigBytes);
        }
        int handle = old;
        data_io::CloseFile(handle);
    }
    if (!data_io::ReplaceFile(configFileName, file.data(), file.size(), &why)) {
        std::printf("%s: the settings could not be saved: %s\n", configFileName, why.c_str());
        std::fflush(stdout);
    }
}
