/*
 * Loads one sound when the component starts and puts it in the AudioSource on the same object. The
 * address is first reduced to a path, an absolute path is then made relative to the data folder,
 * and the asset store loads the result. A failure at any step is logged and leaves the source's
 * clip as it was.
 */
#include "game_flow/get_audio_source_location.h"

#include <filesystem>

#include "host/app/scene_manager.h"
#include "host/data/asset_store.h"

namespace game {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kFileScheme = "file://";

// The path an address names: a "file://" address, or a path as it stands.
// There is no network, so no other scheme is fetched.
host::Result<std::string> address_path(std::string_view address) {
  if (address.starts_with(kFileScheme)) return std::string(address.substr(kFileScheme.size()));
  if (address.find("://") != std::string_view::npos)
    return host::fail("'" + std::string(address) + "' is not a file:// address; only files are fetched");
  return std::string(address);
}
}  // namespace

host::Result<std::shared_ptr<host::AudioClip>> fetch_clip(std::string_view address, host::AssetStore& store) {
  host::Result<std::string> path = address_path(address);
  if (!path) return host::Error{path.error()};
  std::string key = *path;
  if (fs::path(key).is_absolute()) {
    // Relative to the data folder wherever the program was started from.
    std::error_code ec;
    // Both sides are normalised because the comparison below is purely textual. With the folder
    // /game/data, /game/data/snd/a.wav gives the key snd/a.wav, while /game/other/a.wav gives
    // ../other/a.wav and is refused.
    const fs::path folder = fs::absolute(store.data_folder(), ec).lexically_normal();
    if (ec) return host::fail(key + ": the data folder cannot be found: " + ec.message());
    const fs::path rel = fs::path(key).lexically_normal().lexically_relative(folder);
    if (rel.empty() || rel == "." || rel.generic_string().starts_with(".."))
      return host::fail(key + ": the address leaves the data folder " + folder.generic_string());
    key = rel.generic_string();
  }
  return store.load_as<host::AudioClip>(key);
}

void GetAudioSourceLocation::on_start() {
  source.reset(object().get<host::AudioSource>());
  if (!source) {
    log().error("GetAudioSourceLocation: no AudioSource on the object; the sound '" + url + "' is not loaded",
                object().name);
    return;
  }
  host::SceneManager* scenes = world().find_service<host::SceneManager>();
  // Uses the scene manager's store when that service exists, and the shared one otherwise.
  auto clip = fetch_clip(url, scenes ? scenes->store() : host::AssetStore::shared());
  if (!clip) {
    log().error("GetAudioSourceLocation: cannot load the sound '" + url + "': " + clip.error(), object().name);
    return;
  }
  source->clip = *clip;
  log().info("GetAudioSourceLocation: loaded " + (*clip)->path + " into the AudioSource", object().name);
}

HOST_REGISTER(GetAudioSourceLocation, host::Component) {
  t.field("url", &GetAudioSourceLocation::url,
          "the sound: a path of the data folder, or a file:// address of a file inside it");
  t.field("source", &GetAudioSourceLocation::source, "the AudioSource on the same object (taken at start)");
}

}  // namespace game
