// The configuration file: a fixed 738-byte little-endian record in the
// working directory ("config." + the data set's extension), read once at
// start-up and written once at a normal exit.
//
// Layout: magic 0xFEFA; the seven high-score rows (68 bytes each); effect,
// music and digitized modes (s32); mouse and joystick enable bytes; two
// zero bytes and a zero word; move keys, key, mouse and joystick bindings;
// view size; mouse sensitivity. Values out of range are brought into range;
// a missing, foreign or short file gives the defaults, which depend on the
// sound hardware found at start-up. Bindings are taken as stored: the input
// manager ignores any that point outside its tables.
#include "frame/config.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "data/pm.h"
#include "platform/input.h"
#include "render/view.h"
#include "sound/sd.h"
#include "ui/controlpanel.h"
#include "ui/highscores.h"
#include "ui/menu.h"

namespace {

constexpr std::uint16_t kMagic = 0xFEFA;
constexpr std::size_t kConfigBytes = 738;

// Reads little-endian fields from the file image, in order.
class FieldReader {
public:
    explicit FieldReader(const std::uint8_t* bytes) : bytes_(bytes) {}
    std::uint8_t U8() { return bytes_[at_++]; }
    std::uint16_t U16() {
        const auto value = static_cast<std::uint16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
        at_ += 2;
        return value;
    }
    std::int32_t S32() {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = (value << 8) | bytes_[at_ + static_cast<std::size_t>(i)];
        at_ += 4;
        return static_cast<std::int32_t>(value);
    }
    void Bytes(void* dest, std::size_t count) {
        std::memcpy(dest, bytes_ + at_, count);
        at_ += count;
    }
    void Skip(std::size_t count) { at_ += count; }

private:
    const std::uint8_t* bytes_;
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

void ReadHighScore(FieldReader& in, HighScoreEntry& entry) {
    in.Bytes(entry.name, kHighScoreNameBytes);
    entry.name[kHighScoreNameBytes - 1] = '\0';  // a stored name may lack its terminator
    entry.score = in.S32();
    entry.completed = in.U16();
    entry.episode = in.U16();
    in.Skip(2);
}

void WriteHighScore(FieldWriter& out, const HighScoreEntry& entry) {
    out.Bytes(entry.name, kHighScoreNameBytes);
    out.S32(entry.score);
    out.U16(entry.completed);
    out.U16(entry.episode);
    out.U16(0);
}

// The whole file, or false when it is missing, foreign or shorter than the
// record (a short file cannot be trusted to hold the fields it claims).
bool ReadConfigImage(std::array<std::uint8_t, kConfigBytes>& image) {
    const int file = open(configFileName, O_RDONLY);
    if (file < 0) return false;
    std::size_t have = 0;
    while (have < image.size()) {
        const ssize_t got = read(file, image.data() + have, image.size() - have);
        if (got <= 0) break;
        have += static_cast<std::size_t>(got);
    }
    close(file);
    if (have < 2) return false;
    if ((image[0] | (image[1] << 8)) != kMagic) return false;
    return have == image.size();
}

}  // namespace

void LoadSettings() {
    std::int32_t sd = 0;
    std::int32_t sm = 0;
    std::int32_t sds = 0;

    std::array<std::uint8_t, kConfigBytes> image{};
    if (ReadConfigImage(image)) {
        FieldReader in(image.data());
        in.Skip(2);
        for (HighScoreEntry& entry : highScores) ReadHighScore(in, entry);
        sd = in.S32();
        sm = in.S32();
        sds = in.S32();
        const std::uint8_t storedMouse = in.U8();
        const std::uint8_t storedJoystick = in.U8();
        in.Skip(2 + 4);
        for (std::int32_t& key : moveKeys) key = in.S32();
        for (std::int32_t& key : keyBindings) key = in.S32();
        for (std::int32_t& button : mouseBindings) button = in.S32();
        for (std::int32_t& button : joyBindings) button = in.S32();
        viewSize = in.S32();
        mouseSensitivity = in.S32();

        // A mode the sound manager does not know would end the program at
        // start-up; such a damaged value gets the default for its hardware.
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
        viewSize = 19;
        mouseSensitivity = 5;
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

    // Overwritten from its start, not truncated: a longer file keeps its tail.
    const int file = open(configFileName, O_WRONLY | O_CREAT, 0644);
    if (file < 0) return;
    std::size_t written = 0;
    while (written < out.size()) {
        const ssize_t put = write(file, image.data() + written, out.size() - written);
        if (put <= 0) break;
        written += static_cast<std::size_t>(put);
    }
    close(file);
}
