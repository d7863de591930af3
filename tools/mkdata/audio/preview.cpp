// WAV copies of the stock set's sound (see preview.h).
//
// The FM renderings follow the game's music hook: a music tick 700 times a
// second (rate / 700 samples, rounded down as the game rounds it), an
// effect step on every fifth tick, the effect's instrument written to
// channel 0 in the sound manager's order, and the chip initialised as the
// sound manager's start-up leaves it.
#include "mkdata/audio/preview.h"

#include <string>

#include "mkdata/audio/synth.h"
#include "sound/fmchip.h"
#include "writers/bytes.h"

namespace stock {
namespace {

constexpr int kChipClock = 3579545;
constexpr int kDefaultRate = 11025;

// A canonical 44-byte PCM header followed by the samples.
bk::Bytes WavFile(const bk::Bytes& data, int rate, int bits) {
    const auto size = static_cast<std::uint32_t>(data.size());
    const int bytesPerSample = bits / 8;
    bk::Bytes out;
    bk::PutText(out, "RIFF");
    bk::PutU32(out, 36 + size + (size & 1));
    bk::PutText(out, "WAVEfmt ");
    bk::PutU32(out, 16);
    bk::PutU16(out, 1);  // PCM
    bk::PutU16(out, 1);  // mono
    bk::PutU32(out, static_cast<std::uint32_t>(rate));
    bk::PutU32(out, static_cast<std::uint32_t>(rate * bytesPerSample));
    bk::PutU16(out, static_cast<std::uint16_t>(bytesPerSample));
    bk::PutU16(out, static_cast<std::uint16_t>(bits));
    bk::PutText(out, "data");
    bk::PutU32(out, size);
    bk::PutBytes(out, data);
    if (size & 1) out.push_back(bits == 8 ? 128 : 0);  // chunks are padded to an even length
    return out;
}

std::string Numbered(const std::string& directory, const char* stem, std::size_t n) {
    return directory + "/" + stem + (n < 10 ? "0" : "") + std::to_string(n) + ".wav";
}

// The music hook's view of the chip: ticks, the effect stepper and the
// music list, with the samples collected.
class Hook {
public:
    explicit Hook(int rate) : samplesPerTick_(rate / 700) {
        FM_Reset(0);
        for (int reg = 1; reg <= 245; ++reg) FM_WriteRegister(0, reg, 0);
        FM_WriteRegister(0, 1, 0x20);  // waveform select on
    }

    void StartEffect(const bk::FMEffect& e) {
        // Channel 0: modulator then carrier registers, then the connection.
        static constexpr int kRegisters[10] = {0x20, 0x40, 0x60, 0x80, 0xE0, 0x23, 0x43, 0x63, 0x83, 0xE3};
        static constexpr int kBytes[10] = {0, 2, 4, 6, 8, 1, 3, 5, 7, 9};
        FM_WriteRegister(0, 0xB0, 0);
        for (int k = 0; k < 10; ++k) FM_WriteRegister(0, kRegisters[k], e.instrument[static_cast<std::size_t>(kBytes[k])]);
        FM_WriteRegister(0, 0xC0, 0);
        effect_ = &e;
        step_ = 0;
    }

    void StartMusic(const bk::MusicTrack& track) {
        music_ = &track;
        next_ = 0;
        time_ = 0;
        nextTime_ = 0;
    }

    bool EffectSounding() const { return effect_ != nullptr; }
    bool LoopedOnce() const { return loops_ > 0; }

    void Tick() {
        if (--divider_ == 0) {
            divider_ = 5;
            StepEffect();
        }
        if (music_) StepMusic();
        std::int16_t frames[2 * 64];
        FM_Generate(0, frames, samplesPerTick_);
        for (int i = 0; i < samplesPerTick_; ++i) bk::PutU16(samples_, static_cast<std::uint16_t>(frames[2 * i]));
    }

    const bk::Bytes& Samples() const { return samples_; }

private:
    void StepEffect() {
        if (!effect_) return;
        const std::uint8_t note = effect_->notes[step_];
        if (note != 0) {
            FM_WriteRegister(0, 0xA0, note);
            FM_WriteRegister(0, 0xB0, static_cast<std::uint8_t>(0x20 + (effect_->block & 7) * 4));
        } else {
            FM_WriteRegister(0, 0xB0, 0);
        }
        if (++step_ == effect_->notes.size()) {
            effect_ = nullptr;
            FM_WriteRegister(0, 0xB0, 0);
        }
    }

    void StepMusic() {
        const auto& events = music_->events;
        while (nextTime_ <= time_ && next_ < events.size()) {
            const bk::MusicEvent& e = events[next_++];
            nextTime_ = time_ + e.delay;
            FM_WriteRegister(0, e.reg, e.value);
        }
        ++time_;
        if (next_ == events.size()) {
            next_ = 0;
            time_ = 0;
            nextTime_ = 0;
            ++loops_;
        }
    }

    int samplesPerTick_;
    int divider_ = 5;
    const bk::FMEffect* effect_ = nullptr;
    std::size_t step_ = 0;
    const bk::MusicTrack* music_ = nullptr;
    std::size_t next_ = 0;
    std::uint32_t time_ = 0, nextTime_ = 0;
    int loops_ = 0;
    bk::Bytes samples_;
};

}  // namespace

void WriteAudioPreviews(const AudioSet& audio, const std::string& directory) {
    for (std::size_t i = 0; i < audio.digitized.size(); ++i)
        bk::WriteBytesFile(Numbered(directory, "digitized_", i),
                           WavFile(audio.digitized[i].samples, synth::kSampleRate, 8));

    if (FM_Chip(0) == nullptr && FM_Create(1, kChipClock, kDefaultRate) != 0) return;
    const int rate = static_cast<int>(FM_Chip(0)->rate);
    if (rate < 700 || rate / 700 > 64) return;  // no tick fits the hook's buffer

    for (std::size_t i = 0; i < audio.fm.size(); ++i) {
        if (audio.fm[i].notes.empty()) continue;
        Hook hook(rate);
        hook.StartEffect(audio.fm[i]);
        while (hook.EffectSounding()) hook.Tick();
        for (int t = 0; t < 700 / 4; ++t) hook.Tick();  // the release
        bk::WriteBytesFile(Numbered(directory, "fm_", i), WavFile(hook.Samples(), rate, 16));
    }
    for (std::size_t n = 0; n < audio.music.size(); ++n) {
        if (audio.music[n].events.empty()) continue;
        Hook hook(rate);
        hook.StartMusic(audio.music[n]);
        while (!hook.LoopedOnce()) hook.Tick();
        for (int t = 0; t < 2 * 700; ++t) hook.Tick();  // the way back into the loop
        bk::WriteBytesFile(Numbered(directory, "music_", n), WavFile(hook.Samples(), rate, 16));
    }
    FM_Reset(0);
}

}  // namespace stock
