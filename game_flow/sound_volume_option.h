#pragma once
// The volume options on every spatial sound source: at its start a source
// takes the music or the sound-effect volume by its kind (`TYPE`), then plays
// when set to play on start. The game installs this as the audio system's
// default start hook, so it holds in every world of the program.
#include "host/audio/audio.h"

namespace game {

// Kinds of spatial sound source (SpatialAudioSource::TYPE).
inline constexpr int SOUNDFX = 0;  // sound effects, the default
inline constexpr int MUSIC = 1;

// Sets the source's volume from the first Settings component of its world:
// `musicVolume` for MUSIC, `soundfxVolume` for SOUNDFX; another kind keeps
// its own volume, and so does every source of a world without settings
// (logging "GameSettings is null").
void apply_volume_option(host::SpatialAudioSource& source);

}  // namespace game
