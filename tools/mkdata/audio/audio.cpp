// Assembles the stock set's sound from its generators.
#include "mkdata/audio/audio.h"

#include "mkdata/audio/digitized.h"

namespace stock {

AudioSet BuildAudio() {
    AudioSet set;
    set.digitized = BuildDigitizedSounds();
    return set;
}

}  // namespace stock
