// Assembles the stock set's sound from its generators: the digitized sounds
// (digitized.cpp), the FM and tone-device effects (fmeffects.cpp) and the
// music (songs.cpp, arranged by compose.cpp). Called by the data-set builder.
#include "mkdata/audio/audio.h"

#include "mkdata/audio/digitized.h"
#include "mkdata/audio/fmeffects.h"
#include "mkdata/audio/music.h"

namespace stock {

AudioSet BuildAudio() {
    AudioSet set;
    set.fm = BuildFmEffects();
    set.tone = BuildToneEffects(set.fm);
    set.music = BuildMusic();
    set.digitized = BuildDigitizedSounds();
    return set;
}

}  // namespace stock
