/*
 * Sets a starting source's volume from the settings found in its world.
 */
#include "game_flow/sound_volume_option.h"

#include "game_flow/settings.h"

namespace game {

void apply_volume_option(host::SpatialAudioSource& source) {
  Settings* settings = find_settings(source.world());
  // A missing component and a component without a record both end as null here.
  const GameSettings* g = settings ? settings->_settings.get() : nullptr;
  if (!g) {
    source.log().info("GameSettings is null", source.object().name);
    return;
  }
  if (source.TYPE == MUSIC)
    source.set_volume(g->musicVolume);
  else if (source.TYPE == SOUNDFX)
    source.set_volume(g->soundfxVolume);
}

namespace {
// Initialising this constant runs the lambda, which installs the hook during static
// initialisation.
const bool installed = [] {
  host::AudioSystem::set_default_spatial_start_hook(apply_volume_option);
  return true;
}();
}  // namespace

}  // namespace game
