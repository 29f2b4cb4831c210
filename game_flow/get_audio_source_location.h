#pragma once
// Loads a sound from an address into the plain sound source of its object at
// scene start, from the asset store its scenes come from; nothing plays it
// from here. The address is a path of the data folder or a "file://" address
// of a file inside it; one that leaves the data folder is refused.
#include <memory>
#include <string>
#include <string_view>

#include "host/audio/audio.h"
#include "host/core/result.h"
#include "host/scene/component.h"

namespace host {
class AssetStore;
}

namespace game {

class GetAudioSourceLocation : public host::Component {
  HOST_TYPE(GetAudioSourceLocation)
 public:
  std::string url;                      // the address of the sound
  host::Ref<host::AudioSource> source;  // the object's own, taken at start

  void on_start() override;
};

// The clip at `address` from `store` (see GetAudioSourceLocation).
host::Result<std::shared_ptr<host::AudioClip>> fetch_clip(std::string_view address, host::AssetStore& store);

}  // namespace game
