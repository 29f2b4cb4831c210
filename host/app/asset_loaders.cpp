// Loaders for the assets of the render and animation areas, so that scene
// files ({"$asset": ...}) and the resource store find them.
#include <span>

#include "host/anim/animator_graph.h"
#include "host/audio/audio.h"
#include "host/data/asset_store.h"
#include "host/render/image.h"
#include "host/render/material.h"
#include "host/render/mesh.h"
#include "host/render/texture.h"

namespace host {
namespace {

AssetResult load_png(const AssetFile& f) {
  auto t = std::make_shared<Texture>();
  std::string error;
  auto bytes = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(f.bytes.data()), f.bytes.size());
  if (!decode_png(bytes, *t, &error)) return fail(error.empty() ? "not a PNG picture" : error);
  return std::shared_ptr<Asset>(std::move(t));
}

AssetResult load_graph(const AssetFile& f) {
  std::string error;
  std::shared_ptr<AnimatorGraph> g = parse_animator_graph(f.bytes, f.path, &error);
  if (!g) return fail(error.empty() ? f.path + ": not an animator graph" : error);
  return std::shared_ptr<Asset>(std::move(g));
}

const bool kRegistered = [] {
  auto& l = AssetLoaders::instance();
  l.add({"texture", {".png"}, "", load_png});
  // Animator graph files carry no "format" key.
  l.add({"animator", {".json"}, "", load_graph});
  // Shaders are known by name; the resource store asks the renderer.
  l.add_resolver("shader", [](std::string_view name) -> std::shared_ptr<Asset> { return Shader::find(name); });
  l.add_kind(typeid(Texture), "texture");
  l.add_kind(typeid(Shader), "shader");
  l.add_kind(typeid(Mesh), "mesh");
  l.add_kind(typeid(Material), "material");
  l.add_kind(typeid(Sprite), "sprite");
  l.add_kind(typeid(AnimatorGraph), "animator");
  l.add_kind(typeid(AudioClip), "sound");
  return true;
}();

}  // namespace
}  // namespace host
